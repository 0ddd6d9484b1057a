// Level 29: seven bricks that must be done in their numbered order slide the hatch open step by step;
// four stars turn and pulse.
#pragma once

#include "Levels/BaseLevel.h"

// Seconds since the program started, advanced only by level 29 (the stars turn on from where they were).
extern float gLevel29Time;

class CLevel29 : public CBaseLevel
{
  public:
    static constexpr int kBricks = 7;

    CLevel29();
    ~CLevel29() override;

    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;
    void DrawObject(SBackObject& object) override;
    // Keeps the hatch height in the saved state, then the level's reset.
    void OnReset(int value) override;
    void UpdateLevelEffects(float dt, dvkgame::CMouseCursor* cursor) override;

    // The number of bricks done in order before the first one that is not.
    void CountPlacedBricks();

    // Read access for the tests.
    int GetPlacedCount() const { return mPlacedCount; }
    float GetHatch() const { return mHatch; }
    float GetHatchTarget() const { return mHatchTarget; }

  private:
    bool IsBrickDone(int orderEntry);
    void CheckBrickOrder();
    void DrawHatch(dvkgame::CBaseGeometryObject& hatch);
    void DrawStar(dvkgame::CBaseGeometryObject& star, float turn, float pulse);

    int mBrickOrder[kBricks] = {0, 1, 2, 3, 4, 5, 6};
    int mPlacedCount = 0;
    float mHatchTarget = 0.0f;
    float mHatch = 0.0f;
};
