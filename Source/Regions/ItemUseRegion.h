// The common ground of the regions where an inventory item is used continuously on a target (sprayed,
// rubbed, melted): the visit reset at "a_back_start", the use test (button held on the target's pick mesh),
// the use sound and the depth-tested drawing of the item's own model.
#pragma once

#include "Regions/BaseRegion.h"

#include <initializer_list>
#include <string>

namespace dvkgame
{
class CStaticObject3D;
}

class CItemUseRegion : public CBaseRegion
{
  public:
    // Test returns 1 at once; "a_back_start" starts the visit. 1 (not handled) in every case.
    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;

    bool IsUsing() const { return mUsing != 0; }
    bool IsItemHeld() const { return mItemHeld != 0; }

  protected:
    // The visit's reset: the use flags; the classes add their objects and progress.
    virtual void StartVisit();
    // The left mouse button is held (the engine's input; the tests replace it).
    virtual bool IsUseButtonDown();
    // The use sound through the game's sound system; nothing without one.
    virtual void PlayUseSound(const std::wstring& name, bool loop);
    virtual void StopUseSound(const std::wstring& name, float fade);
    virtual bool IsUseSoundPlaying(const std::wstring& name);

    // Recomputes mUsing: the button is held (with the item on the cursor when `needsItem`) and the cursor's
    // world point lies on the pick mesh `target`. True when the use starts in this frame.
    bool TestUse(const std::wstring& target, dvkgame::CMouseCursor* cursor, bool needsItem);
    // Stops the sound with a half-second fade while it plays.
    void FadeOutUseSound(const std::wstring& name);
    void MarkCustomDraw(std::initializer_list<const wchar_t*> names);
    // The named model as a static model (null when it is missing or of another kind).
    dvkgame::CStaticObject3D* StaticModel(const std::wstring& name);
    // Draws a model with the depth test on, at height `height` when given (its position kept after when
    // `restore`), truncated to its scale when `truncate`.
    void DrawDepthTested(dvkgame::CBaseGeometryObject* model, const float* height, bool restore,
                         bool truncate);

    int mUsing = 0;
    int mItemHeld = 0;
};
