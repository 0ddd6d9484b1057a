// Mini-game 45 on the generated wall: the blocked cells, taking and growing plates, bolting within 32
// of a free bolt place, laying a plate back in the tray, the 192-unit pin, and the win at a bolting.
#include "MiniGame/MiniGame45.h"

#include "PlayHarness.h"

#include <cmath>

using namespace minitest;

namespace
{

class MiniGame45Test : public CPlay
{
  protected:
    void SetUp() override
    {
        CPlay::SetUp();
        ASSERT_EQ(mGame.Init(8), 0);
        ASSERT_EQ(mGame.Start(), 0);
    }
    static dvkmath::Vec3f CellPoint(int cell)
    {
        return {-355.0f + 64.0f * float(cell / 8), 0.0f, -140.0f + 64.0f * float(cell % 8)};
    }
    const CMiniGame45::SPlate& Plate(int k) const { return mGame.GetPlate(k); }
    // The plate taken at its centre, carried for `frames` frames to a point and clicked there.
    void Carry(int k, const dvkmath::Vec3f& to, int frames = 4)
    {
        PressOn(mGame, Plate(k).mPosition);
        MoveTo(ScreenOf(to).x, ScreenOf(to).y);
        Frames(mGame, frames);
        PressOn(mGame, to);
    }

    CMiniGame45 mGame{&mCore};
};

TEST_F(MiniGame45Test, TheRingAndTheCellsUnderLoosePlatesAreBlocked)
{
    for (int cell : {0, 7, 8, 15, 88, 95, 40, 47})
        EXPECT_EQ(mGame.GetCell(cell).mWord1, 1) << cell;
    for (int cell : CMiniGame45::kBoltPlaces)
        EXPECT_EQ(mGame.GetCell(cell).mWord1, 0) << cell; // the tray lies below the wall
    // A plate bolted at 27 blocks its neighbours, and only while it is not in the hand.
    Carry(7, CellPoint(27));
    ASSERT_EQ(Plate(7).mState, CMiniGame45::kBolted);
    Frames(mGame, 1);
    EXPECT_EQ(mGame.GetCell(35).mWord1, 1);
    EXPECT_EQ(mGame.GetCell(19).mWord1, 1);
    PressOn(mGame, Plate(7).mPosition); // taken off again
    Frames(mGame, 1);
    EXPECT_EQ(mGame.GetCell(35).mWord1, 0);
}

TEST_F(MiniGame45Test, ATakenPlateGrowsToTwoAndKeepsItsSizeWhenBolted)
{
    PressOn(mGame, Plate(7).mPosition);
    EXPECT_EQ(Sounds().Count(L"45_GL_Take_1"), 1);
    Frames(mGame, 1);
    EXPECT_NEAR(mGame.GetSize(7), 1.4f, 1e-4f); // 8 per second, from the frame after the take
    Frames(mGame, 2);
    EXPECT_FLOAT_EQ(mGame.GetSize(7), 2.0f);
    MoveTo(ScreenOf(CellPoint(27)).x, ScreenOf(CellPoint(27)).y);
    Frames(mGame, 1);
    PressOn(mGame, CellPoint(27));
    ASSERT_EQ(Plate(7).mState, CMiniGame45::kBolted);
    EXPECT_FLOAT_EQ(mGame.GetSize(7), 2.0f);
    // Plate 6 bolted two frames after it was taken stays smaller.
    Carry(6, CellPoint(67), 1);
    ASSERT_EQ(Plate(6).mState, CMiniGame45::kBolted);
    const float size = mGame.GetSize(6);
    EXPECT_LT(size, 2.0f);
    Frames(mGame, 5);
    EXPECT_FLOAT_EQ(mGame.GetSize(6), size);
}

TEST_F(MiniGame45Test, APlateBoltsOnlyWithin32OfAFreeBoltPlace)
{
    struct SCase
    {
        dvkmath::Vec3f offset;
        int cell; // where it bolts, -1 nowhere
    };
    const SCase cases[] = {{{31, 0, 0}, 27}, {{0, 0, -31}, 27}, {{0, 0, -33}, -1}, {{23, 0, 23}, -1}};
    for (const SCase& c : cases)
    {
        ASSERT_EQ(mGame.Start(), 0);
        Frames(mGame, 3);
        Carry(7, CellPoint(27) + c.offset);
        if (c.cell < 0)
        {
            EXPECT_EQ(Plate(7).mState, CMiniGame45::kHeld);
            EXPECT_EQ(mGame.IsHolding(), 1);
            continue;
        }
        EXPECT_EQ(Plate(7).mState, CMiniGame45::kBolted);
        EXPECT_FLOAT_EQ(Plate(7).mPosition.x, CellPoint(c.cell).x);
        EXPECT_FLOAT_EQ(Plate(7).mPosition.z, CellPoint(c.cell).z);
    }
    // Not on a place another plate lies over: 35 is under plate 7 at 27.
    ASSERT_EQ(mGame.Start(), 0);
    Sounds().mPlayed.clear();
    Carry(7, CellPoint(27));
    Frames(mGame, 1);
    Carry(6, CellPoint(35));
    EXPECT_EQ(Plate(6).mState, CMiniGame45::kHeld);
    EXPECT_EQ(Sounds().Count(L"45_ME_Vint_in"), 1);
}

TEST_F(MiniGame45Test, APlateLetGoInTheTrayLiesLooseOnTopAndShrinksBack)
{
    PressOn(mGame, Plate(7).mPosition);
    const dvkmath::Vec3f to{-100, 0, -300};
    MoveTo(ScreenOf(to).x, ScreenOf(to).y);
    Frames(mGame, 4);
    PressOn(mGame, to);
    EXPECT_EQ(Plate(7).mState, CMiniGame45::kLoose);
    EXPECT_EQ(Sounds().Count(L"45_GL_Put_1"), 1);
    EXPECT_FLOAT_EQ(Plate(7).mPosition.x, to.x);
    EXPECT_EQ(mGame.GetDrawOrder(CMiniGame45::kPlates - 1), 7);
    Frames(mGame, 3);
    EXPECT_FLOAT_EQ(mGame.GetSize(7), 1.0f);
    PressOn(mGame, to); // the top plate there is taken
    EXPECT_EQ(Plate(7).mState, CMiniGame45::kHeld);
}

TEST_F(MiniGame45Test, ABoltedPlateIsPinnedWhileALaterOneLiesWithin192)
{
    Carry(7, CellPoint(27));
    Frames(mGame, 1);
    Carry(6, CellPoint(29)); // 128 away
    ASSERT_EQ(Plate(6).mState, CMiniGame45::kBolted);
    Frames(mGame, 1);
    MoveTo(ScreenOf(Plate(7).mPosition).x, ScreenOf(Plate(7).mPosition).y);
    Frames(mGame, 1);
    EXPECT_EQ(Plate(7).mHover, 0);
    PressOn(mGame, Plate(7).mPosition);
    EXPECT_EQ(Sounds().Count(L"45_GL_Take_1_2"), 1);
    EXPECT_EQ(Plate(7).mState, CMiniGame45::kBolted);
    PressOn(mGame, Plate(6).mPosition); // the later one comes off, then the first is free
    EXPECT_EQ(Sounds().Count(L"45_ME_Vint_out"), 1);
    EXPECT_EQ(Plate(6).mState, CMiniGame45::kHeld);
}

TEST_F(MiniGame45Test, TheWinIsDecidedAtTheBoltingThatCoversTheLastLeak)
{
    PlayScript(mGame, "MiniGame45", 0);
    EXPECT_TRUE(mGame.IsWon());
    EXPECT_TRUE(mGame.CountCoveredLeaks());
    EXPECT_EQ(Plate(0).mState, CMiniGame45::kLoose); // the spare plate is not needed
    PressOn(mGame, Plate(1).mPosition);              // nothing can be taken after the win
    EXPECT_EQ(Plate(1).mState, CMiniGame45::kBolted);
}

TEST_F(MiniGame45Test, WhileTheRulesShowNoPlateIsTaken)
{
    Hint().mShown = true;
    PressOn(mGame, Plate(7).mPosition);
    EXPECT_EQ(Plate(7).mState, CMiniGame45::kLoose);
}

} // namespace
