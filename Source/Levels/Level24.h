// Level 24: the bell, its clapper and the rope, a chain of three damped springs set swinging by a click.
#pragma once

#include "Levels/BaseLevel.h"

class CLevel24 : public CBaseLevel
{
  public:
    CLevel24();
    ~CLevel24() override;

    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;
    // The chain moves also while the episode updates the level without picking.
    void UpdateObjects(float dt) override;
    void UpdateLevelObjects(float dt, dvkgame::CMouseCursor* cursor) override;

    // Read access for the tests.
    float GetBellAngle() const { return mBellAngle; }
    float GetBellSpeed() const { return mBellSpeed; }
    float GetTongueAngle() const { return mTongueAngle; }
    float GetTongueSpeed() const { return mTongueSpeed; }
    float GetRopeAngle() const { return mRopeAngle; }
    void SetTongue(float angle, float speed)
    {
        mTongueAngle = angle;
        mTongueSpeed = speed;
    }

  private:
    void StartVisit();
    void StepSprings(float dt);
    void StepRope(float dt);

    float mBellAngle = 0.0f;
    float mBellSpeed = 0.0f;
    float mTongueAngle = 0.0f;
    float mTongueSpeed = 0.0f;
    float mRopeAngle = 0.0f;
    float mRopeSpeed = 0.0f;
    float mTongueDist = 0.0f;
    float mRopeDist = 0.0f;
};
