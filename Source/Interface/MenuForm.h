// What the game object calls on every menu form: per-frame update and drawing and the device re-init.
// The menus take the engine's GUI form base in place of this one when they are built on it.
#pragma once

namespace dvkgame
{
class CMouseCursor;
}

class CMenuForm
{
  public:
    CMenuForm() = default;
    virtual ~CMenuForm() = default;
    CMenuForm(const CMenuForm&) = delete;
    CMenuForm& operator=(const CMenuForm&) = delete;

    virtual int Update(float /*dt*/, dvkgame::CMouseCursor* /*cursor*/) { return 1; }
    virtual void Render() {}
    // Rebuilds device resources after a display-mode change; negative on failure.
    virtual int ReInit() { return 1; }
};
