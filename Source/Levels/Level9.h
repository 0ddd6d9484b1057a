// Level 9: on "a_move" the whole scene slides 256 units to the left and back within 6.5 s.
#pragma once

#include "Levels/BaseLevel.h"

class CLevel9 : public CBaseLevel
{
  public:
    static constexpr float kPanLength = 6.5f; // seconds

    CLevel9();
    ~CLevel9() override;

    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;
    void UpdateLevelEffects(float dt, dvkgame::CMouseCursor* cursor) override;
    void DrawObject(SBackObject& object) override;

    // The x translation of the scene at pan time t.
    static float PanOffset(float t);

    // Read access for the tests.
    int IsPanning() const { return mPanOn; }
    float GetSceneShift() const { return mSceneMatrix.m[3][0]; }

  private:
    int mPanOn = 0;
    float mPanTime = 0.0f;
};
