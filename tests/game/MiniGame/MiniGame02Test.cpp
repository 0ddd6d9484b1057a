// Mini-game 02 on the generated page: the snap distance, drops on and off the board, the drawing order,
// Skip and the solved page.
#include "MiniGame/MiniGame02.h"

#include "MiniGameFixture.h"

using namespace minitest;

namespace
{

struct SPoint
{
    float x, y;
};
// The generated layout: page cell k (4 x 6 cells of 75 from (80, 160)) and scrap k's scattered start.
SPoint PlaceAt(int k)
{
    // Cell centres: k = 5 is column 1, row 1, so (192.5, 272.5).
    return {117.5f + 75.0f * float(k % 4), 197.5f + 75.0f * float(k / 4)};
}
SPoint StartAt(int k)
{
    // Five scraps to a row: k = 5 starts the second row at (540, 250).
    return {540.0f + 90.0f * float(k % 5), 150.0f + 100.0f * float(k / 5)};
}

class MiniGame02Test : public MiniGameFixture
{
  protected:
    void SetUp() override
    {
        MiniGameFixture::SetUp();
        // A failed assertion here ends the set-up and keeps the test body from running on a game
        // that did not load.
        ASSERT_EQ(mGame.Init(8), 0);
        mGame.Start();
    }
    // Two separate presses, not a drag: the first takes the scrap, the second lays it down.
    void Carry(SPoint from, SPoint to)
    {
        PressAt(mGame, from.x, from.y);
        PressAt(mGame, to.x, to.y);
    }
    // Entries follow the drawing order, which a drop changes, so the scrap's entry is looked up
    // afresh on each call.
    const CMiniGame02::SScrap& Scrap(int k) { return mGame.Entry(mGame.FindEntry(k)); }

    CMiniGame02 mGame{&mCore};
};

TEST_F(MiniGame02Test, AScrapSnapsInBelowFifteenUnitsFromItsPlace)
{
    struct SCase
    {
        float offset;
        int placed;
    } cases[] = {{0.0f, 1}, {14.9f, 1}, {15.0f, 0}, {40.0f, 0}};
    // Each case carries a fresh scrap, because one that has snapped in cannot be taken again. The
    // limit itself is outside: scrap 2, dropped at x = 282.5 for its place at 267.5, stays loose.
    int k = 0;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.offset);
        Carry(StartAt(k), {PlaceAt(k).x + c.offset, PlaceAt(k).y});
        EXPECT_EQ(Scrap(k).placed, c.placed);
        EXPECT_EQ(mGame.GetHeld(), -1);
        ++k;
    }
    EXPECT_EQ(mSound.Count(L"mg02_PA_Insert_1"), 2);
    EXPECT_EQ(mSound.Count(L"mg02_PA_Put_1"), 2); // the others stay where they were dropped
}

TEST_F(MiniGame02Test, AnOffBoardDropReturnsToWhereTheScrapWasPickedUp)
{
    Carry(StartAt(3), {700, 650}); // moved on the board first
    // A copy, so the later carry cannot change the value compared against.
    const dvkmath::Vec3f moved = Scrap(3).position;
    EXPECT_NE(moved, mGame.StartPosition(3));
    Carry({700, 650}, {512, 740}); // its middle below the board
    EXPECT_EQ(mSound.Count(L"mg02_Fly_1"), 1);
    EXPECT_NEAR(Scrap(3).position.x, moved.x, 1e-3f);
    EXPECT_NEAR(Scrap(3).position.z, moved.z, 1e-3f);
}

TEST_F(MiniGame02Test, TheScrapDroppedLastIsDrawnOnTopAndPlacedScrapsCannotBeTakenAgain)
{
    Carry(StartAt(0), PlaceAt(0));
    // The last entry is the one drawn on top.
    EXPECT_EQ(mGame.Entry(CMiniGame02::kScraps - 1).scrap, 0);
    Carry(StartAt(5), {700, 650});
    EXPECT_EQ(mGame.Entry(CMiniGame02::kScraps - 1).scrap, 5);
    PressAt(mGame, PlaceAt(0).x, PlaceAt(0).y);
    EXPECT_EQ(mGame.GetHeld(), -1);
}

TEST_F(MiniGame02Test, SkipPlacesEveryScrapWhereItLiesWithoutAFlash)
{
    Carry(StartAt(1), {700, 650});
    const dvkmath::Vec3f moved = Scrap(1).position;
    EXPECT_EQ(mGame.Skip(), 1);
    // Here k counts entries, not scrap numbers; the loop covers them all, so the order does not
    // matter.
    for (int k = 0; k < CMiniGame02::kScraps; ++k)
    {
        EXPECT_EQ(mGame.Entry(k).placed, 1);
        EXPECT_FLOAT_EQ(mGame.Entry(k).lift, 1.0f);
    }
    EXPECT_EQ(Scrap(1).position, moved);
    EXPECT_TRUE(mGame.IsWon());
}

TEST_F(MiniGame02Test, TheLastScrapInPlaceSolvesThePage)
{
    for (int k = 0; k < CMiniGame02::kScraps; ++k)
    {
        // Checked before each carry, so a win that came before the last scrap would fail here.
        EXPECT_EQ(mGame.GetEnd(), 0);
        Carry(StartAt(k), PlaceAt(k));
    }
    EXPECT_EQ(mGame.GetEnd(), 1);
    EXPECT_TRUE(mGame.IsWon());
}

} // namespace
