// Mini-game 21 on the generated board: the tangled start, a win only once the last bolt has landed,
// puts that keep the bolt, the square the bolts stay in, the reset button under the hint box, and the
// crossing points kept per wire.
#include "MiniGame/MiniGame21.h"

#include "PlayHarness.h"

#include <dvkgame/GUIBaseObject.h>

using namespace minitest;

namespace
{

constexpr std::array<int, CMiniGame21::kBolts> kSolved{1, 0, 6, 2, 8, 9, 11, 15, 14, 5, 10};

class MiniGame21Test : public CBoltBoardPlay<CMiniGame21>
{
};

TEST_F(MiniGame21Test, TheStartHasFourteenBadWiresTenCrossingsAndAWireOverABolt)
{
    Frames(mGame, 1);
    EXPECT_EQ(mGame.BadWires(), 14);
    int crossings = 0;
    for (int i = 0; i < CMiniGame21::kWires; ++i)
        crossings += mGame.GetWire(i).mCrossCount;
    EXPECT_EQ(crossings, 10);
    for (int w : {2, 6, 5, 10})
        EXPECT_TRUE(mGame.GetWire(w).mSparking) << w;
    // Wire 3 runs over bolt 1 on the diagonal and lies on wire 4: bad without sparking.
    for (int w : {3, 4})
        EXPECT_TRUE(mGame.GetWire(w).mBad) << w;
    EXPECT_FALSE(mGame.GetWire(3).mSparking);
    EXPECT_FALSE(mGame.IsWon());
}

TEST_F(MiniGame21Test, TheUntangledLayoutWinsOnlyOnceTheLastBoltHasLanded)
{
    mGame.PlaceBolts(kSolved);
    // Bolt 9 taken out of hole 5 in the same frame, carried off and screwed back in.
    PressOn(mGame, Hole(5)); // in the first frame, before the layout could win
    ASSERT_TRUE(mGame.GetBolt(9).mHeld);
    Put(Hole(5));
    EXPECT_GT(mGame.GetBolt(9).mMoveProgress, 0.0f);
    EXPECT_FALSE(mGame.IsWon());
    EXPECT_EQ(mGame.BadWires(), 0);
    ASSERT_TRUE(RunUntil(
        mGame, [&] { return mGame.IsWon(); }, 5));
    EXPECT_FALSE(mGame.GetBolt(9).mHeld);
    EXPECT_EQ(Sounds().Count(L"21_ME_Vint_in"), 1);
    // After the win a click takes nothing.
    PressOn(mGame, Hole(1));
    EXPECT_FALSE(mGame.GetBolt(0).mHeld);
}

TEST_F(MiniGame21Test, APutWithNoFreeHoleNearKeepsTheBoltAndItStaysInTheSquare)
{
    Take(Hole(6)); // bolt 0
    ASSERT_TRUE(mGame.GetBolt(0).mHeld);
    Put({0.0f, 0.0f, 0.0f}); // 116 from every hole
    EXPECT_TRUE(mGame.GetBolt(0).mHeld);
    EXPECT_EQ(mGame.IsHolding(), 1);
    Put(Hole(5) + dvkmath::Vec3f{30, 0, 0}); // hole 5 is taken by bolt 1
    EXPECT_TRUE(mGame.GetBolt(0).mHeld);
    MoveTo(1010, 5);
    Frames(mGame, 2);
    EXPECT_FLOAT_EQ(mGame.GetBolt(0).mPosition.x, 248.0f);
    EXPECT_FLOAT_EQ(mGame.GetBolt(0).mPosition.z, 248.0f);
    Put(Hole(3) + dvkmath::Vec3f{20, 0, 20}); // free and within 40
    ASSERT_TRUE(RunUntil(
        mGame, [&] { return !mGame.GetBolt(0).mHeld; }, 5));
    EXPECT_FLOAT_EQ(mGame.GetBolt(0).mPosition.x, Hole(3).x);
    EXPECT_FLOAT_EQ(mGame.GetBolt(0).mPosition.z, Hole(3).z);
}

TEST_F(MiniGame21Test, TheResetButtonWorksUnderTheHintBoxButTheBoltsDoNot)
{
    Take(Hole(6));
    Put(Hole(3));
    Frames(mGame, 3);
    ASSERT_FLOAT_EQ(mGame.GetBolt(0).mPosition.x, Hole(3).x);
    Hint().mShown = true;
    PressOn(mGame, Hole(5));
    EXPECT_FALSE(mGame.GetBolt(1).mHeld);
    ASSERT_NE(mGame.GetResetButton(), nullptr);
    ClickAt(mGame, 890, 319);
    EXPECT_EQ(Sounds().Count(L"21_Button_1_up"), 1);
    EXPECT_FLOAT_EQ(mGame.GetBolt(0).mPosition.x, Hole(6).x);
    EXPECT_FLOAT_EQ(mGame.GetBolt(0).mPosition.z, Hole(6).z);
}

TEST_F(MiniGame21Test, AFailedSparkPoolIsMadeAgainAtTheNextStart)
{
    const bool sparks = mGame.HasSparks();
    ASSERT_EQ(mGame.Start(), 0); // a pool dropped by a failed set-up is made again, not used as null
    ASSERT_EQ(mGame.Start(), 0);
    EXPECT_EQ(mGame.HasSparks(), sparks);
    Frames(mGame, 2);
    if (sparks)
    {
        EXPECT_GT(mGame.LiveSparks(), 0); // the start's crossings spark
    }
}

TEST(MiniGame21Wires, AWireKeepsTenCrossingPointsAndAnEleventhStillCounts)
{
    // Wire 0 runs along x; wires 1 to 11 cross it upright.
    std::array<CMiniGame21::CNode, 24> bolts{};
    std::array<CMiniGame21::CRope, 12> wires{};
    bolts[0].mPosition = {-200, 0, 0};
    bolts[1].mPosition = {200, 0, 0};
    wires[0].mEndA = &bolts[0];
    wires[0].mEndB = &bolts[1];
    for (int k = 1; k <= 11; ++k)
    {
        const float x = -150.0f + 30.0f * float(k - 1);
        bolts[size_t(2 * k)].mPosition = {x, 0, -100};
        bolts[size_t(2 * k + 1)].mPosition = {x, 0, 100};
        wires[size_t(k)].mEndA = &bolts[size_t(2 * k)];
        wires[size_t(k)].mEndB = &bolts[size_t(2 * k + 1)];
    }
    EXPECT_EQ(CMiniGame21::TestWires(wires, bolts), 0);
    EXPECT_EQ(wires[0].mCrossCount, CMiniGame21::kMaxCrossPoints);
    for (const CMiniGame21::CRope& wire : wires)
    {
        EXPECT_TRUE(wire.mBad);
        EXPECT_TRUE(wire.mSparking);
    }
    EXPECT_FLOAT_EQ(wires[0].mCrossPoints[9].x, 120.0f);
    EXPECT_FLOAT_EQ(wires[0].mCrossPoints[9].y, 285.0f);
}

} // namespace
