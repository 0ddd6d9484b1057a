// Mini-game 03, the axe timing: an axe swings to and fro; a click in the right part of the swing above
// the log splits it. Eight split logs solve the game; every split makes the swing 10 % faster.
#pragma once

#include "MiniGame/BaseMiniGame.h"

#include <array>

class CMiniGame03 : public CBaseMiniGame
{
  public:
    static constexpr int kLogs = 5;
    static constexpr int kSplitsToWin = 8;
    static constexpr float kTargets[kLogs] = {77.0f, -2.0f, -15.0f, -63.0f, 41.0f};

    enum EPhase
    {
        kDone = -1,
        kSwinging = 0,
        kChop = 1,
        kBeside = 2,
        kWrongMoment = 3,
        kNextLog = 4
    };

    explicit CMiniGame03(dvkgame::CGameCore* core);
    ~CMiniGame03() override;

    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Init(unsigned long flags) override;
    int Start() override;
    bool IsFinished() const override { return IsFinishedAfter(mEnd, mEndTime); }
    int Cancel() override { return CancelWith(mEnd, mEndTime); }
    int Skip() override { return SkipWith(mEnd, mEndTime); }

    // The axe on its swing at swing position s (0..2): at A for 0 and 2, at B for 1.
    dvkmath::Vec3f SwingPoint(float s) const;

    // Read by the tests.
    int GetPhase() const { return mPhase; }
    int GetLog() const { return mLog; }
    int GetSplits() const { return mSplits; }
    float GetSwing() const { return mSwing; }
    float GetAxeX() const;
    const dvkmath::Vec3f& GetA() const { return mA; }
    const dvkmath::Vec3f& GetB() const { return mB; }
    int GetEnd() const { return mEnd; }
    void SetSwing(float s) { mSwing = s; }

  private:
    void Click();
    void Blow(float t, float dt);
    void Split();
    void PlaceAxe(float x, float z);

    dvkmath::Vec3f mA{0.0f, 280.0f, 0.0f}, mB{0.0f, 280.0f, 0.0f};
    std::array<dvkmath::Vec3f, kLogs> mLeftStarts{}, mRightStarts{};
    int mLog = 0;
    int mPhase = kSwinging;
    float mSwing = 0.0f;
    int mSplits = 0;
    float mPhaseTime = 0.0f;
    float mSpeed = 0.0f;
    float mClickX = 0.0f;
    unsigned char mSplitPending = 1;
    std::array<dvkmath::Vec3f, 2> mHalfVelocity{};
    std::array<float, 2> mHalfAngle{}, mHalfSpin{};
    float mSwayClock = 0.0f;
    int mEnd = 0;
    float mEndTime = 0.0f;

    dvkgame::CStaticObject3D* mBack = nullptr;
    dvkgame::CStaticObject3D* mAxe = nullptr;
    std::array<dvkgame::CStaticObject3D*, 5> mLeaves{};
    std::array<dvkgame::CStaticObject3D*, kLogs> mMarks{};
    std::array<dvkgame::CStaticObject3D*, kLogs> mLefts{};
    std::array<dvkgame::CStaticObject3D*, kLogs> mRights{};
};
