// The hint box of levels, regions and mini-games as the scene uses it: its queue of texts, its check box
// and its screen rectangle.
#pragma once

#include <dvkmath/dvkmath.h>

namespace dvkgame
{
class CMouseCursor;
}

class CHintMenu
{
  public:
    CHintMenu() = default;
    virtual ~CHintMenu() = default;
    CHintMenu(const CHintMenu&) = delete;
    CHintMenu& operator=(const CHintMenu&) = delete;

    // Flags: 0x80 once the box has closed (also when nothing is queued), 0x20 while its check box is ticked.
    virtual int UpdateHint(float /*dt*/, dvkgame::CMouseCursor* /*cursor*/) { return 0x80; }
    virtual void RenderHint() {}
    // True while a hint box is on screen (the mini-games take no input then).
    virtual bool IsHintShown() { return false; }
    // `all` set: empties the queue and closes the box.
    virtual void CloseHint(int /*all*/, float /*fadeSpeed*/) {}
    // The box's screen rectangle: left, top, right, bottom.
    virtual void GetBoxRect(dvkmath::Rect2f& out) { out = {}; }
    // Nonzero when "do not show tips again" is ticked.
    virtual int GetCheck() { return 0; }
};
