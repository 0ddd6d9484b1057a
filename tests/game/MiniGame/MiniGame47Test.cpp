// Mini-game 47 on the generated rings: the start and its shuffle, the hand-over of the balls at the
// crossings, the ring a drag at a crossing chooses, the drag with the pointer held on the circle, the
// snapping, the run test (also across the end of a ring) and the stone that stays.
#include "MiniGame/MiniGame47.h"

#include "PlayHarness.h"

#include <dvkgame/MouseCursor.h>

#include <cmath>

using namespace minitest;

namespace
{

class MiniGame47Test : public CPlay
{
  protected:
    void SetUp() override
    {
        CPlay::SetUp();
        ASSERT_EQ(mGame.Init(8), 0);
        ASSERT_EQ(mGame.Start(), 0);
    }
    // The start without its shuffle.
    void SkipShuffle() { mGame.SetShuffleCount(0); }
    CMiniGame47::CBall& Ball(int i) { return mGame.GetBall(i); }
    // The screen point of a ring's place.
    SScreen Place(int ring, float place) const
    {
        const dvkmath::Vec3f& c = CMiniGame47::kCentres[size_t(ring)];
        const float a = place * CMiniGame47::kPlaceAngle;
        return ScreenOf(
            {c.x + CMiniGame47::kRadius * std::cos(a), 0.0f, c.z + CMiniGame47::kRadius * std::sin(a)});
    }
    // A drag of a ring from one of its places by `places` (the cursor along the circle), then the release.
    void Drag(int ring, float from, float places)
    {
        HoldAt(mGame, Place(ring, from));
        const int steps = int(std::ceil(std::fabs(places) / 0.4f));
        for (int i = 1; i <= steps; ++i)
        {
            const SScreen at = Place(ring, from + places * float(i) / float(steps));
            MoveTo(at.x, at.y);
            mGame.Update(0.05f, &mCursor);
        }
        Button(false);
        mGame.Update(0.05f, &mCursor);
    }
    int PlaceOf(int ball) { return CMiniGame47::PlaceOf(Ball(ball).mAngle); }
    // Every ball empty, then colour c on the given balls.
    void Paint(int colour, const std::vector<int>& balls)
    {
        for (int i = 0; i < CMiniGame47::kBalls; ++i)
            Ball(i).mColour = CMiniGame47::kNone;
        for (int i : balls)
            Ball(i).mColour = colour;
    }

    CMiniGame47 mGame{&mCore};
};

TEST_F(MiniGame47Test, TheRingsStartWithTheirColoursAndTheCrossingsOnTheRightRing)
{
    EXPECT_EQ(Ball(0).mColour, 0);
    EXPECT_EQ(Ball(1).mColour, 1);
    EXPECT_EQ(Ball(7).mColour, 1);
    EXPECT_EQ(Ball(20).mColour, 2);
    EXPECT_EQ(Ball(21).mColour, 3);
    EXPECT_EQ(Ball(23).mColour, CMiniGame47::kNone);
    EXPECT_EQ(Ball(37).mColour, CMiniGame47::kNone);
    EXPECT_EQ(Ball(23).mParts[CMiniGame47::kBody], nullptr);
    for (int c = 0; c < CMiniGame47::kColours; ++c)
        EXPECT_EQ(mGame.GetColourCount(c), c == 3 ? 8 : 10);
    // The crossings: right place 7 on left place 3, right place 13 on left place 17.
    EXPECT_EQ(mGame.GetCrossing(7), 1);
    EXPECT_EQ(mGame.GetCrossing(23), 1);
    EXPECT_EQ(mGame.GetCrossing(13), 2);
    EXPECT_EQ(mGame.GetCrossing(0), 0);
    EXPECT_EQ(mGame.FindPartner(7), 23);
    EXPECT_EQ(mGame.FindPartner(37), 13);
    EXPECT_EQ(mGame.FindPartner(0), -1);
}

TEST_F(MiniGame47Test, TheShuffleTurnsTheRingsTenTimesStartingWithTheRightOne)
{
    // At 0.05 s a frame the first turn takes the right ring three places back.
    ASSERT_TRUE(RunUntil(
        mGame, [&] { return mGame.GetShuffleCount() == 9; }, 20));
    EXPECT_EQ(PlaceOf(0), 17);
    EXPECT_EQ(PlaceOf(20), 0);
    EXPECT_EQ(mGame.GetActiveRing(), 1);
    // A press meanwhile grabs nothing.
    PressAt(mGame, Place(0, 17));
    EXPECT_EQ(mGame.GetInputLock(), 0);
    ASSERT_TRUE(RunUntil(
        mGame, [&] { return mGame.GetShuffleCount() == 0; }, 100));
    // The settle sound sounds after the first turn only: nothing clears its latch but a press.
    EXPECT_EQ(Sounds().Count(L"47_NE_Put_1"), 1);
    EXPECT_EQ(mGame.GetActiveRing(), 0);
    // The right ring owns both crossings.
    for (int i = 0; i < CMiniGame47::kBalls; ++i)
    {
        if (mGame.GetCrossing(i))
        {
            EXPECT_EQ(Ball(i).mColour == CMiniGame47::kNone, i >= CMiniGame47::kPlaces) << i;
        }
    }
    for (int i = 0; i < CMiniGame47::kBalls; ++i)
        EXPECT_NEAR(std::remainder(Ball(i).mAngle, CMiniGame47::kPlaceAngle), 0.0f, 1e-4f) << i;
}

TEST_F(MiniGame47Test, TheTurningRingTakesTheBallsAtTheCrossingsWithTheirLook)
{
    SkipShuffle();
    Ball(7).mStoneFlag = 1;
    Ball(7).mStoneProgress = 0.5f;
    auto* body = Ball(7).mParts[CMiniGame47::kBody];
    mGame.SetActiveRing(1);
    mGame.TakeCrossings();
    EXPECT_EQ(Ball(23).mColour, 1);
    EXPECT_EQ(Ball(23).mParts[CMiniGame47::kBody], body);
    EXPECT_EQ(Ball(23).mStoneFlag, 1);
    EXPECT_FLOAT_EQ(Ball(23).mStoneProgress, 0.5f);
    EXPECT_EQ(Ball(7).mColour, CMiniGame47::kNone);
    EXPECT_EQ(Ball(7).mParts[CMiniGame47::kBody], nullptr);
    EXPECT_EQ(Ball(7).mStoneFlag, 0);
    EXPECT_EQ(Ball(37).mColour, 1); // ball 13's yellow at the bottom
    // A drag of the left ring carries them off; the right ring's crossings are empty now.
    Drag(1, 10.0f, 2.0f);
    Frames(mGame, 8);
    EXPECT_EQ(PlaceOf(23), 5);
    EXPECT_EQ(Ball(7).mColour, CMiniGame47::kNone);
}

TEST_F(MiniGame47Test, AGrabAtACrossingWaitsForADiagonalMoveToChooseTheRing)
{
    SkipShuffle();
    struct SCase
    {
        int place;    // of the right ring: 7 top, 13 bottom
        float dx, dy; // screen movement (y down)
        int ring;     // -1: none chosen yet
    };
    const SCase cases[] = {
        {7, 4, -4, 0},  {7, -4, 4, 0},   {7, 4, 4, 1},   {7, 0, 5, -1},
        {13, 4, -4, 1}, {13, -4, -4, 0}, {13, 5, 0, -1},
    };
    for (const SCase& c : cases)
    {
        ASSERT_EQ(mGame.Start(), 0);
        SkipShuffle();
        mGame.SetActiveRing(1);
        const SScreen at = Place(0, float(c.place));
        HoldAt(mGame, at);
        ASSERT_EQ(mGame.GetCrossingChoice(), c.place == 7 ? 1 : 2);
        MoveTo(at.x + c.dx, at.y + c.dy);
        mGame.Update(0.05f, &mCursor);
        if (c.ring < 0)
            EXPECT_NE(mGame.GetCrossingChoice(), 0) << c.place << " " << c.dx << " " << c.dy;
        else
        {
            EXPECT_EQ(mGame.GetCrossingChoice(), 0);
            EXPECT_EQ(mGame.GetActiveRing(), c.ring) << c.place << " " << c.dx << " " << c.dy;
        }
        Button(false);
        mGame.Update(0.05f, &mCursor);
    }
}

TEST_F(MiniGame47Test, TheDraggedRingFollowsThePointerHeldOnItsCircleAndSettlesOnThePlaceNearest)
{
    SkipShuffle();
    const SScreen press = Place(0, 0.0f);
    HoldAt(mGame, press);
    ASSERT_EQ(mGame.GetInputLock(), 1);
    EXPECT_EQ(Sounds().Count(L"47_WO_Take_2"), 1);
    // Off the circle: the pointer is put back on it, in the cursor's direction from the centre.
    const SScreen off = Place(0, 1.0f);
    MoveTo(off.x - 40.0f, off.y);
    mGame.Update(0.05f, &mCursor);
    const dvkmath::Vec3f pinned = mCursor.GetPosition();
    const SScreen centre = ScreenOf(CMiniGame47::kCentres[0]);
    EXPECT_NEAR(std::hypot(pinned.x - centre.x, pinned.y - centre.y), CMiniGame47::kRadius, 1.0f);
    EXPECT_EQ(pinned.x, std::round(pinned.x));
    // 1.4 places on, released: it settles on place 1 in a quarter of a second.
    const SScreen to = Place(0, 1.4f);
    MoveTo(to.x, to.y);
    mGame.Update(0.05f, &mCursor);
    EXPECT_NEAR(Ball(0).mAngle, 1.4f * CMiniGame47::kPlaceAngle, 0.01f);
    Button(false);
    mGame.Update(0.05f, &mCursor);
    EXPECT_EQ(mGame.GetInputLock(), 0);
    EXPECT_FLOAT_EQ(Ball(0).mAngleTarget, CMiniGame47::kPlaceAngle);
    // A press while it settles does nothing.
    PressAt(mGame, Place(1, 10.0f));
    EXPECT_EQ(mGame.GetInputLock(), 0);
    Frames(mGame, 5);
    EXPECT_FLOAT_EQ(Ball(0).mAngle, CMiniGame47::kPlaceAngle);
    EXPECT_FALSE(mGame.AnySettling());
    EXPECT_EQ(Sounds().Count(L"47_NE_Put_1"), 1);
    EXPECT_EQ(PlaceOf(19), 0);
    // Its volume follows the way the ring settled, unclipped: 0.4 of a place gives about 1.44.
    ASSERT_EQ(Sounds().mVolumes.size(), 1u);
    EXPECT_EQ(Sounds().mVolumes[0].first, L"47_NE_Put_1");
    EXPECT_NEAR(Sounds().mVolumes[0].second, 0.4f * CMiniGame47::kPlaceAngle / 0.087f, 0.05f);
}

TEST_F(MiniGame47Test, AfterCancelABallIsStillTakenButItsRingNoLongerTurns)
{
    SkipShuffle();
    ASSERT_EQ(mGame.Cancel(), 1);
    HoldAt(mGame, Place(0, 0.0f));
    EXPECT_EQ(mGame.GetInputLock(), 1);
    const SScreen to = Place(0, 1.5f);
    MoveTo(to.x, to.y);
    mGame.Update(0.05f, &mCursor);
    EXPECT_FLOAT_EQ(Ball(0).mAngle, 0.0f);
    Button(false);
    mGame.Update(0.05f, &mCursor);
    EXPECT_FALSE(mGame.AnySettling());
    EXPECT_EQ(mGame.GetInputLock(), 1);
    EXPECT_FALSE(mGame.IsWon());
}

TEST_F(MiniGame47Test, SnappingRoundsToTheNearestPlaceAnExactHalfUpwards)
{
    SkipShuffle();
    const float p = CMiniGame47::kPlaceAngle;
    struct SCase
    {
        float angle, target;
    };
    const SCase cases[] = {{0.2f * p, 0.0f},       {0.6f * p, p},          {3.4f * p, 3.0f * p},
                           {19.4f * p, 19.0f * p}, {19.6f * p, 20.0f * p}, {0.5f * p, p}};
    for (const SCase& c : cases)
    {
        Ball(0).mAngle = c.angle;
        mGame.SetActiveRing(0);
        mGame.SnapRing();
        EXPECT_NEAR(Ball(0).mAngleTarget, c.target, 1e-5f) << c.angle / p;
    }
}

TEST_F(MiniGame47Test, AColourInOneRunOnARingTurnsToStoneAlsoAcrossTheRingsEndAndAtACrossing)
{
    SkipShuffle();
    struct SCase
    {
        std::vector<int> balls; // ten balls that carry red
        bool stone;
        const char* what;
    };
    const SCase cases[] = {
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, true, "right places 0-9"},
        {{35, 36, 37, 38, 39, 20, 21, 22, 23, 24}, true, "left places 15-4, across 39 to 20"},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 10}, false, "one place left out"},
        {{3, 4, 5, 6, 8, 9, 10, 11, 12, 23},
         true,
         "right places 3-12, the top crossing's red on the left ring"},
    };
    for (const SCase& c : cases)
    {
        ASSERT_EQ(mGame.Start(), 0);
        SkipShuffle();
        Paint(0, c.balls);
        Frames(mGame, 1);
        for (int i : c.balls)
            EXPECT_EQ(Ball(i).mStoneFlag, c.stone ? 1 : 0) << c.what;
        EXPECT_EQ(Sounds().Count(L"47_RO_Prevraschenie"), c.stone ? 1 : 0) << c.what;
        Sounds().mPlayed.clear();
    }
}

TEST_F(MiniGame47Test, AStoneColourStaysStoneWhenItsRunIsSplitAndTheWinNeedsAllFour)
{
    SkipShuffle();
    Paint(0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    Frames(mGame, 1);
    ASSERT_EQ(Ball(0).mStoneFlag, 1);
    Drag(1, 10.0f, 3.0f); // the left ring takes the top crossing's red round with it
    Frames(mGame, 8);
    EXPECT_EQ(Ball(23).mStoneFlag, 1);
    EXPECT_EQ(Ball(0).mStoneFlag, 1);
    Frames(mGame, 40);
    EXPECT_FLOAT_EQ(Ball(0).mStoneProgress, 1.0f);
    EXPECT_FALSE(mGame.IsWon());
}

TEST_F(MiniGame47Test, TheScriptSolvesTheShuffledRings)
{
    PlayScript(mGame, "MiniGame47", 60);
    EXPECT_TRUE(mGame.IsWon());
    for (int i = 0; i < CMiniGame47::kBalls; ++i)
    {
        if (Ball(i).mColour != CMiniGame47::kNone)
        {
            EXPECT_FLOAT_EQ(Ball(i).mStoneProgress, 1.0f) << i;
        }
    }
}

} // namespace
