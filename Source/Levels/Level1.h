// Level 1: on "a_start_garum" the creature Garum shows itself, drawn by the level in place of its two
// custom-drawn objects.
#pragma once

#include "Levels/BaseLevel.h"
#include "Levels/GarumShow.h"

class CLevel1 : public CBaseLevel
{
  public:
    CLevel1();
    ~CLevel1() override;

    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;
    void UpdateLevelEffects(float dt, dvkgame::CMouseCursor* cursor) override;
    // The creature in place of "S_Garum_01", the disc and the flash in place of "S_DiskSveta".
    void DrawObject(SBackObject& object) override;

    // Read access for the tests.
    const CGarumShow& GetShow() const { return mShow; }

  private:
    CGarumShow mShow;
};
