// Mini-game 47, two rings of balls: two rings of twenty places overlap and share a place at the top and
// one at the bottom. A ball is dragged along its ring and the whole ring turns with it, settling on the
// nearest place; balls pass between the rings at the shared places. A colour whose balls all stand in one
// unbroken run on a ring turns to stone; the game is won when all four have. Ten automatic turns mix the
// rings at the start.
#pragma once

#include "MiniGame/BaseMiniGame.h"
#include "MiniGame/Model.h"

#include <array>
#include <string>

class CMiniGame47 : public CBaseMiniGame
{
  public:
    static constexpr int kBalls = 40;
    static constexpr int kPlaces = 20;
    static constexpr int kColours = 4;
    static constexpr int kNone = 4;
    static constexpr float kRadius = 238.0f;
    static constexpr float kPi = 3.14159265f;
    static constexpr float kTwoPi = 6.2831853f;
    static constexpr float kPlaceAngle = kPi / 10.0f;
    static constexpr int kTopCrossing = 23;    // left place 3, the same place as right place 7
    static constexpr int kBottomCrossing = 37; // left place 17, the same place as right place 13
    // Ring 0 is the right ring (balls 0-19), ring 1 the left (balls 20-39).
    static constexpr std::array<dvkmath::Vec3f, 2> kCentres{
        {{140.0f, 255.0f, 33.5f}, {-140.0f, 255.0f, 33.5f}}};

    enum EPart
    {
        kBody,
        kShadow,
        kGlint,
        kLowerShadow,
        kPattern,
        kParts
    };
    enum EStonePart
    {
        kStonePattern,
        kStoneLowerShadow,
        kStoneShadow,
        kStoneOutline,
        kStoneGlint
    };

    // A ball: CModel's mAngle is its angle on the ring, mAngleStart / mAngleTarget / mMoveProgress /
    // mMoveSpeed its settle, mStart / mPosition its last and current position.
    class CBall : public CModel
    {
      public:
        // The settle towards the target place; `settleSound` is the game's latch of the settle sound.
        void UpdateAngle(float dt, const dvkmath::Vec3f& centre, int& settleSound);
        // Its position from its angle about the centre.
        void PlaceOnRing(const dvkmath::Vec3f& centre);
        bool IsSettling() const { return mMoveProgress > 0.0f; }

        std::array<dvkgame::CStaticObject3D*, kParts> mParts{}; // null for an empty ball
        std::array<dvkgame::CStaticObject3D*, kParts> mSaved{}; // the parts it started with
        std::array<dvkgame::CStaticObject3D*, 5> mStone{};
        dvkmath::Mat4f mPatternMatrix = dvkmath::Mat4f::Identity();
        int mIndex = 0;
        int mRing = 0;
        int mColour = kNone;
        int mStartColour = kNone;
        int mStoneFlag = 0;
        int mHover = 0;
        dvkmath::Vec3f mHome{};
        float mHomeAngle = 0.0f;
        float mStoneProgress = 0.0f;
    };

    explicit CMiniGame47(dvkgame::CGameCore* core);
    ~CMiniGame47() override;

    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Release(int flags = 0) override;
    int Init(unsigned long flags) override;
    int Start() override;
    bool IsFinished() const override { return IsFinishedAfter(mEnded, mEndTimer); }
    int Cancel() override { return CancelWith(mEnded, mEndTimer); }
    int Skip() override { return SkipWith(mEnded, mEndTimer); }

    void ResetGame();
    void TurnRing();
    void SnapRing();
    void TakeCrossings();
    // 1 at the top crossing, 2 at the bottom one, else 0.
    int GetCrossing(int ball) const;
    // The ball of the other ring at the same place; -1 for none.
    int FindPartner(int ball) const;

    // Read and set up by the tests.
    CBall& GetBall(int i) { return mBalls[size_t(i)]; }
    const CBall& GetBall(int i) const { return mBalls[size_t(i)]; }
    int GetActiveRing() const { return mActiveRing; }
    void SetActiveRing(int ring) { mActiveRing = ring; }
    int GetShuffleCount() const { return mShuffleCount; }
    void SetShuffleCount(int count) { mShuffleCount = count; }
    int GetCrossingChoice() const { return mCrossingChoice; }
    int GetInputLock() const { return mInputLock; }
    float GetAngleStep() const { return mAngleStep; }
    void SetAngleStep(float step) { mAngleStep = step; }
    int GetColourCount(int colour) const { return mColourCounts[size_t(colour)]; }
    int GetEnded() const { return mEnded; }
    bool AnySettling() const;
    // The place number (0-19) the ball stands on, from its angle.
    static int PlaceOf(float angle);

  private:
    void HandleInput(dvkgame::CMouseCursor* cursor);
    void Shuffle(float dt);
    void UpdateStones(float dt);
    void TestRuns();
    float FlatDistance(int a, int b) const;
    void DrawBall(CBall& ball);

    CModel mBack; // "Fon"
    std::array<CBall, kBalls> mBalls{};
    dvkmath::Vec3f mLastDrag{};
    dvkmath::Vec3f mPress{};
    dvkmath::Vec3f mCursor{};
    int mEnded = 0;
    int mInputLock = 0;
    int mActiveRing = 0;
    int mCrossingChoice = 0;
    float mAngleStep = 0.0f;
    float mEndTimer = 0.0f;
    float mShuffleProgress = 0.0f;
    std::array<int, 10> mRunList{};
    std::array<int, kColours> mColourCounts{};
    int mCrossingIndex = 0;
    int mShuffleCount = 0;
    std::array<std::wstring, kColours> mBodyNames{L"Shar_red", L"Shar_yellow", L"Shar_green", L"Shar_blue"};
    int mSettleSound = 0;
    int mStoneSound = 0;
};
