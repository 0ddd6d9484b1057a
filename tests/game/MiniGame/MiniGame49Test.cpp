// Mini-game 49 on the generated balance: the piles, taking and dropping coins, the beam's damped swing
// towards the sign of the imbalance against the right pan's fixed 2, and the win only at rest.
#include "MiniGame/MiniGame49.h"

#include "PlayHarness.h"

#include <cmath>

using namespace minitest;

namespace
{

constexpr int kRight = CMiniGame49::kRightPan, kLeft = CMiniGame49::kLeftPan;

class MiniGame49Test : public CPlay
{
  protected:
    void SetUp() override
    {
        CPlay::SetUp();
        ASSERT_EQ(mGame.Init(8), 0);
        ASSERT_EQ(mGame.Start(), 0);
    }
    const CMiniGame49::CCoin& Coin(int k) const { return mGame.GetCoin(k); }
    // A press on the band of coin k that the coin above it leaves free.
    void Take(int k) { PressOn(mGame, Coin(k).mPosition + dvkmath::Vec3f{0, 0, 3}); }
    // The held coin carried over a point for a frame, then dropped there.
    void DropAt(const dvkmath::Vec3f& at)
    {
        MoveTo(ScreenOf(at).x, ScreenOf(at).y);
        Frames(mGame, 1);
        PressOn(mGame, at);
    }
    void DropOnPan(int pan) { DropAt(mGame.GetPan(pan).mPosition + dvkmath::Vec3f{0, 0, 10}); }
    void Carry(int k, int pan)
    {
        Take(k);
        DropOnPan(pan);
        Frames(mGame, 4);
    }

    CMiniGame49 mGame{&mCore};
};

TEST_F(MiniGame49Test, TheCoinsStandInFourPilesAndTheRightPanHoldsTwo)
{
    for (int k = 0; k < CMiniGame49::kCoins; ++k)
    {
        const CMiniGame49::CCoin& c = Coin(k);
        const int below = k > 0 && CMiniGame49::kValues[size_t(k - 1)] == c.mValue ? k - 1 : -1;
        if (below >= 0)
            EXPECT_FLOAT_EQ(c.mPosition.z, Coin(below).mPosition.z + c.mThickness) << k;
        else
            EXPECT_FLOAT_EQ(c.mPosition.z, c.mHome.z) << k;
        EXPECT_EQ(c.mIndex, -1);
    }
    EXPECT_EQ(mGame.GetPan(kRight).mWeight, 2);
    EXPECT_EQ(mGame.GetPan(kLeft).mWeight, 0);
}

TEST_F(MiniGame49Test, EmptyPansSinkRightWithADampedSwingThatOvershoots)
{
    Frames(mGame, 1);
    const float tilt = CMiniGame49::kTilt;
    // One step of stiffness 10 and damping 5 from rest towards -tilt.
    EXPECT_FLOAT_EQ(mGame.GetBeam().mAngleTarget, -tilt);
    EXPECT_NEAR(mGame.GetBeam().mAngle, -10.0f * tilt * 0.05f * 0.05f, 1e-7f);
    float lowest = 0.0f;
    for (int i = 0; i < 200; ++i)
    {
        Frames(mGame, 1);
        lowest = std::min(lowest, mGame.GetBeam().mAngle);
    }
    EXPECT_LT(lowest, -tilt); // past the target before it settles
    EXPECT_NEAR(mGame.GetBeam().mAngle, -tilt, 1e-4f);
    const float arm = mGame.GetBeam().mArm;
    EXPECT_NEAR(mGame.GetPan(kRight).mPosition.z, arm * std::sin(-tilt) - 60.0f, 1e-3f);
    EXPECT_NEAR(mGame.GetPan(kLeft).mPosition.z, arm * std::sin(-tilt - 3.14159265f) - 60.0f, 1e-3f);
    EXPECT_LT(mGame.GetPan(kRight).mPosition.z, mGame.GetPan(kLeft).mPosition.z);
}

TEST_F(MiniGame49Test, TheTargetTiltFollowsOnlyTheSignOfTheImbalance)
{
    // Coin 10 (a 5) left: 5 against 2; then coin 2 (a 1) right: 5 against 3; then coins 9, 8 right.
    Carry(10, kLeft);
    EXPECT_EQ(mGame.GetPan(kLeft).mWeight, 5);
    EXPECT_FLOAT_EQ(mGame.GetBeam().mAngleTarget, CMiniGame49::kTilt);
    Carry(2, kRight);
    EXPECT_FLOAT_EQ(mGame.GetBeam().mAngleTarget, CMiniGame49::kTilt);
    Carry(9, kRight);
    EXPECT_EQ(mGame.GetPan(kRight).mWeight, 8);
    EXPECT_FLOAT_EQ(mGame.GetBeam().mAngleTarget, -CMiniGame49::kTilt);
    // Equal coins on both pans do not level it: 5 + 3 + 3 against 2 + 1 + 5 + 3.
    Carry(8, kLeft);
    Carry(7, kRight);
    Carry(6, kLeft);
    EXPECT_EQ(mGame.GetPan(kLeft).mWeight, 11);
    EXPECT_EQ(mGame.GetPan(kRight).mWeight, 11);
    EXPECT_FLOAT_EQ(mGame.GetBeam().mAngleTarget, 0.0f);
}

TEST_F(MiniGame49Test, ACoinTakenFromUnderOthersLetsThemSlideDown)
{
    const float z1 = Coin(1).mPosition.z, z2 = Coin(2).mPosition.z;
    Take(0);
    EXPECT_EQ(Coin(0).mHeld, 1);
    EXPECT_EQ(Sounds().Count(L"49_Moneta_1"), 1);
    Frames(mGame, 4);
    EXPECT_FLOAT_EQ(Coin(1).mPosition.z, z1 - 8.0f);
    EXPECT_FLOAT_EQ(Coin(2).mPosition.z, z2 - 8.0f);
    // The same on a pan: the 2 under the 3 is taken, the 3 comes down on the pan.
    DropOnPan(kRight);
    Frames(mGame, 4);
    Carry(8, kRight);
    EXPECT_FLOAT_EQ(Coin(8).mStackOffset, 8.0f);
    Take(0);
    EXPECT_EQ(Coin(0).mHeld, 1);
    EXPECT_EQ(mGame.GetPan(kRight).mWeight, 5);
    Frames(mGame, 4);
    EXPECT_FLOAT_EQ(Coin(8).mStackOffset, 0.0f);
    EXPECT_NEAR(Coin(8).mPosition.z, mGame.GetPan(kRight).mPosition.z, 1e-3f);
}

TEST_F(MiniGame49Test, ACoinLetGoElsewhereOrRightClickedGoesBackOnTopOfItsPile)
{
    const float top = Coin(2).mPosition.z;
    Take(2);
    DropAt({0, 0, 300}); // over neither pan
    EXPECT_EQ(mGame.IsHolding(), 0);
    Frames(mGame, 4);
    EXPECT_FLOAT_EQ(Coin(2).mPosition.z, top);
    EXPECT_EQ(mGame.GetDrawOrder(CMiniGame49::kCoins - 1), 2);

    Take(0); // the bottom one: it goes back on top
    MoveTo(600, 200);
    Frames(mGame, 1);
    RightPress(mGame);
    Frames(mGame, 4);
    EXPECT_EQ(Coin(0).mHeld, 0);
    EXPECT_FLOAT_EQ(Coin(0).mPosition.z, top);
    EXPECT_EQ(Sounds().Count(L"49_Fly_1"), 2);
    EXPECT_EQ(Sounds().Count(L"49_Moneta_in"), 0);
    Carry(0, kLeft);
    EXPECT_EQ(Sounds().Count(L"49_Moneta_in"), 1);
}

TEST_F(MiniGame49Test, TheWinWaitsForTheBeamToRestLevelThenNoCoinCanBeTaken)
{
    for (int k : {6, 7, 3, 4, 0, 1, 2})
        Carry(k, kRight);
    for (int k : {9, 10, 8})
        Carry(k, kLeft);
    Take(5);
    DropOnPan(kLeft);
    EXPECT_EQ(mGame.GetPan(kLeft).mWeight, mGame.GetPan(kRight).mWeight);
    Frames(mGame, 4); // landed, every coin placed, the beam still swinging
    EXPECT_FALSE(mGame.IsWon());
    ASSERT_TRUE(RunUntil(
        mGame, [&] { return mGame.IsWon(); }, 200));
    EXPECT_LT(std::fabs(mGame.GetBeam().mAngle), 0.01f);
    EXPECT_LT(std::fabs(mGame.GetBeam().mVelocity), 0.01f);
    Take(5);
    EXPECT_EQ(Coin(5).mHeld, 0);
}

TEST_F(MiniGame49Test, WhileTheRulesShowNoCoinIsTaken)
{
    Hint().mShown = true;
    Take(2);
    EXPECT_EQ(Coin(2).mHeld, 0);
    EXPECT_EQ(Coin(2).mHover, 0);
}

} // namespace
