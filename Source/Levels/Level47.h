// Level 47: four star sprites turn and pulse and two glows flicker without end; on "a_garum_start"
// thirteen clouds grow in, whirl for about nine seconds, then fly together towards one point as they fade.
#pragma once

#include "Levels/BaseLevel.h"

#include <array>

// The stars' and glows' clock: kept for the whole run, so they keep their phase across scene visits.
extern float gGlowClock;

class CLevel47 : public CBaseLevel
{
  public:
    static constexpr int kClouds = 13;
    static constexpr float kWhirlLength = 9.0f; // seconds of the cloud clock
    static constexpr float kGatherRate = 0.8f;  // per second

    CLevel47();
    ~CLevel47() override;

    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;
    void UpdateLevelEffects(float dt, dvkgame::CMouseCursor* cursor) override;
    void DrawObject(SBackObject& object) override;

    // Read access for the tests.
    int AreCloudsOn() const { return mCloudsOn; }
    int IsGathering() const { return mGathering; }
    float GetCloudTime() const { return mCloudTime; }
    float GetCloudScale() const { return mCloudScale; }
    float GetCloudFade() const { return mCloudFade; }
    float GetGather() const { return mGather; }
    float GetSpinFast() const { return mSpinFast; }
    float GetSpinSlow() const { return mSpinSlow; }

  private:
    void ClearClouds();
    bool DrawCloud(SBackObject& object);
    bool DrawGlowOrStar(SBackObject& object);

    float mCloudTime = 0.0f;
    float mGather = 0.0f;
    float mCloudScale = 0.0f;
    float mCloudFade = 0.0f;
    float mSpinFast = 0.0f;
    float mSpinSlow = 0.0f;
    std::array<dvkmath::Vec3f, kClouds> mCloudHome{};
    int mCloudsOn = 0;
    int mGathering = 0;
};
