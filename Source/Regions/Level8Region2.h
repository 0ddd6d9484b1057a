// The flying tag: after "a_fall" the tag flies in an arc to its target for a
// second, turning as it goes.
#pragma once

#include "Regions/BaseRegion.h"

class CLevel8Region2 : public CBaseRegion
{
  public:
    CLevel8Region2();

    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;
    // The flight's clock, then the region's frame.
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    void DrawObject(SBackObject& object) override;

    // Read access for the tests.
    int IsFlying() const { return mFlying; }
    float GetFlyTime() const { return mFlyTime; }

  private:
    void DrawFlight();

    int mFlying = 0;
    float mFlyTime = 0.0f;
};
