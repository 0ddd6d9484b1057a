// The flying pebble with its own light: after "a_fly" the pebble spins away
// along a curve, shrinking, while its warm point light fades out.
#pragma once

#include "Regions/BaseRegion.h"

#include <memory>

namespace dvkgame
{
class CGameLight;
}

class CLevel2Region1 : public CBaseRegion
{
  public:
    CLevel2Region1();
    ~CLevel2Region1() override;

    // Makes the pebble's light (anew at every call), then the region's InitBack.
    int InitBack(CBaseEpisod* episode, CBaseBack* parent) override;
    // Frees the light, then the region's Release.
    int Release(int flags = 0) override;
    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;
    // The pebble's spin and the flight's clock, then the region's effects.
    void UpdateRegionEffects(float dt, dvkgame::CMouseCursor* cursor) override;
    void DrawObject(SBackObject& object) override;

    // Read access for the tests.
    int IsFlying() const { return mFlying; }
    float GetFlyTime() const { return mFlyTime; }
    dvkgame::CGameLight* GetLight() const { return mLight.get(); }

  private:
    void CreateLight();
    void DrawPebble(dvkgame::CBaseGeometryObject& pebble);

    std::unique_ptr<dvkgame::CGameLight> mLight;
    float mFlyTime = 0.0f;
    int mFlying = 0;
};
