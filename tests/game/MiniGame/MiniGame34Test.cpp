// Mini-game 34 on the generated board: only the six sized holes count, the first hole by index within 25
// decides, an occupied hole keeps the candle in hand (and still sounds), candles go home, the win.
#include "MiniGame/MiniGame34.h"

#include "PlayHarness.h"

#include <dvkgame/GameCore.h>
#include <dvkgame/ModelAnimation3D.h>

using namespace minitest;

namespace
{

class MiniGame34Test : public CPlay
{
  protected:
    void SetUp() override
    {
        CPlay::SetUp();
        gModelAnimationManager = mCore.GetAnimModelManager();
        ASSERT_EQ(mGame.Init(8), 0);
        ASSERT_EQ(mGame.Start(), 0);
    }
    void TearDown() override
    {
        gModelAnimationManager = nullptr;
        CPlay::TearDown();
    }
    // Takes candle i (from the row or a hole) and drops it at a play-plane point, carried there for a
    // frame first as a player's move does.
    void Put(int i, const dvkmath::Vec3f& at)
    {
        const CMiniGame34::SCandle& c = mGame.GetCandle(i);
        PressOn(mGame, c.mState == 0 ? c.mHome : c.mPosition);
        MoveTo(ScreenOf(at).x, ScreenOf(at).y);
        Frames(mGame, 1);
        PressOn(mGame, at);
    }
    // The first hole of a size, from hole `from` on.
    int HoleOf(int kind, int from = 0) const
    {
        for (int h = from; h < CMiniGame34::kHoles; ++h)
            if (CMiniGame34::kHoleKinds[size_t(h)] == kind)
                return h;
        return -1;
    }

    CMiniGame34 mGame{&mCore};
};

TEST_F(MiniGame34Test, OnlyTheSixSizedHolesWithTheirOwnSizeCount)
{
    struct SCase
    {
        int candle, hole;
        int counts; // fitting holes after the drop
    };
    const SCase cases[] = {
        {0, HoleOf(0), 1},  // small into small
        {1, HoleOf(2), 1},  // medium into large: stays, does not count
        {2, HoleOf(-1), 1}, // large into a hole without a size: stays, does not count
        {3, HoleOf(0, HoleOf(0) + 1), 2},
    };
    for (const SCase& c : cases)
    {
        Put(c.candle, mGame.GetHolePosition(c.hole));
        EXPECT_EQ(mGame.GetHole(c.hole).mSlot, c.candle) << c.hole;
        EXPECT_FALSE(mGame.IsHolding());
        EXPECT_EQ(mGame.CountFitting(), c.counts) << c.hole;
    }
    EXPECT_FALSE(mGame.IsWon());
    EXPECT_EQ(Sounds().Count(L"34_NE_Put_1"), 4);
}

TEST_F(MiniGame34Test, AnOccupiedHoleKeepsTheCandleInHandAndStillSounds)
{
    const int hole = HoleOf(1);
    Put(1, mGame.GetHolePosition(hole));
    // 20 to the side of the hole: still within 25 of it, and the hole decides, not the distance.
    Put(4, mGame.GetHolePosition(hole) + dvkmath::Vec3f{20, 0, 0});
    EXPECT_TRUE(mGame.IsHolding());
    EXPECT_EQ(mGame.GetCandle(4).mHeld, 1);
    EXPECT_EQ(mGame.GetHole(hole).mSlot, 1);
    EXPECT_EQ(Sounds().Count(L"34_NE_Put_1"), 2);
    // Farther than 25 from every hole: home with a fly sound.
    MoveTo(512, 384 - 300);
    Frames(mGame, 1);
    PressAt(mGame, {512, 90});
    EXPECT_FALSE(mGame.IsHolding());
    EXPECT_EQ(mGame.GetCandle(4).mState, 0);
    EXPECT_EQ(mGame.GetCandle(4).mPosition, mGame.GetCandle(4).mHome);
    EXPECT_EQ(Sounds().Count(L"34_Fly_1"), 1);
}

TEST_F(MiniGame34Test, TakingACandleFromAHoleFreesItAtOnce)
{
    const int hole = HoleOf(2);
    Put(2, mGame.GetHolePosition(hole));
    PressOn(mGame, mGame.GetCandle(2).mPosition);
    EXPECT_TRUE(mGame.IsHolding());
    EXPECT_EQ(mGame.GetHole(hole).mHeld, 0);
    EXPECT_EQ(mGame.GetHole(hole).mSlot, -1);
}

TEST_F(MiniGame34Test, EveryCandleInItsSizeWinsAndThenNothingIsTaken)
{
    PlayScript(mGame, "MiniGame34", 1);
    EXPECT_EQ(mGame.CountFitting(), CMiniGame34::kCandles);
    ASSERT_TRUE(mGame.IsWon());
    EXPECT_TRUE(mGame.IsHolding());
    const dvkmath::Vec3f at = mGame.GetCandle(0).mPosition;
    PressOn(mGame, at);
    EXPECT_EQ(mGame.GetCandle(0).mHeld, 0);
    EXPECT_EQ(mGame.GetCandle(0).mHover, 0);
}

TEST_F(MiniGame34Test, NoClickCountsUnderTheHintBox)
{
    Hint().mShown = true;
    PressOn(mGame, mGame.GetCandle(0).mHome);
    EXPECT_FALSE(mGame.IsHolding());
    Hint().mShown = false;
    PressOn(mGame, mGame.GetCandle(0).mHome);
    EXPECT_TRUE(mGame.IsHolding());
}

} // namespace
