// The falling painting: after "a_fall" the painting drops behind its mask for
// 0.8 s and is then gone.
#pragma once

#include "Regions/BaseRegion.h"

class CLevel12Region1 : public CBaseRegion
{
  public:
    CLevel12Region1();

    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;
    // The fall's clock, then the region's frame.
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    void DrawObject(SBackObject& object) override;

    // Read access for the tests.
    int IsFalling() const { return mFalling; }
    float GetFallTime() const { return mFallTime; }

  private:
    void DrawFall();

    int mFalling = 0;
    float mFallTime = 0.0f;
};
