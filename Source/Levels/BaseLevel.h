// The level base: a full-screen scene kept in gLevels for the whole run.
#pragma once

#include "Levels/BaseBack.h"

class CBaseLevel : public CBaseBack
{
public:
    CBaseLevel();
    ~CBaseLevel() override;

    // The level's frame while it fades in (objects only, nothing picked) and out; 0.
    virtual int UpdateWhileEntering(float /*dt*/, dvkgame::CMouseCursor* /*cursor*/) { return 0; }
    virtual int UpdateWhileLeaving(float /*dt*/, dvkgame::CMouseCursor* /*cursor*/) { return 0; }
    // Reduced drawing while the level fades in.
    virtual void RenderWhileEntering() {}
    // Resets the cursor of the open region, if one is open.
    virtual void ResetRegionCursor() {}
    virtual bool CanOpenDiary() { return true; }
};
