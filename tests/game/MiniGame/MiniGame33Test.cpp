// Mini-game 33 on the generated board: a pivot's clockwise turn, the slide and the jump back with the
// states passed on, four turns restoring the board, the pause before the stage fade, the stage change,
// and the stillness under the hint box.
#include "MiniGame/MiniGame33.h"

#include "PlayHarness.h"

#include <queue>

using namespace minitest;

namespace
{

// A board as 18 bits, stone j at bit j.
uint32_t Bits(const CMiniGame33& game)
{
    uint32_t bits = 0;
    for (int j = 0; j < CMiniGame33::kStones; ++j)
        bits |= uint32_t(game.GetStone(j).mState) << j;
    return bits;
}

uint32_t Pattern(int offset)
{
    uint32_t bits = 0;
    for (int j = 0; j < CMiniGame33::kStones; ++j)
        bits |= uint32_t(CMiniGame33::kPatterns[size_t(offset + j)]) << j;
    return bits;
}

// The clockwise turn round pivot m as the rules say it, to search with.
uint32_t Turned(uint32_t b, int m)
{
    const int c = m / 5, r = m % 5;
    const int tl = 6 * c + r + 1, tr = tl + 6, bl = 6 * c + r, br = bl + 6;
    auto bit = [&](int j) { return (b >> j) & 1u; };
    const uint32_t nTr = bit(tl), nBr = bit(tr), nBl = bit(br), nTl = bit(bl);
    b &= ~((1u << tl) | (1u << tr) | (1u << bl) | (1u << br));
    return b | nTl << tl | nTr << tr | nBl << bl | nBr << br;
}

std::vector<int> Search(uint32_t from, uint32_t to)
{
    std::vector<int> via(1u << 18, -1);
    std::vector<uint32_t> parent(1u << 18);
    std::queue<uint32_t> open;
    open.push(from);
    via[from] = 10;
    while (!open.empty() && via[to] < 0)
    {
        const uint32_t b = open.front();
        open.pop();
        for (int m = 0; m < 10; ++m)
            if (const uint32_t n = Turned(b, m); via[n] < 0)
            {
                via[n] = m;
                parent[n] = b;
                open.push(n);
            }
    }
    std::vector<int> turns;
    for (uint32_t b = to; via[to] >= 0 && b != from; b = parent[b])
        turns.insert(turns.begin(), via[b]);
    return turns;
}

class MiniGame33Test : public CPlay
{
  protected:
    void SetUp() override
    {
        CPlay::SetUp();
        ASSERT_EQ(mGame.Init(8), 0);
        ASSERT_EQ(mGame.Start(), 0);
    }
    // A click on pivot m, then frames until the turn is over.
    void TurnPivot(int m)
    {
        PressOn(mGame, mGame.GetPivotPoint(m));
        RunUntil(
            mGame, [&] { return mGame.GetStone(0).mMoveProgress <= 0.0f && !AnyMoving(); }, 20);
    }
    bool AnyMoving() const
    {
        for (int j = 0; j < CMiniGame33::kStones; ++j)
            if (mGame.GetStone(j).mMoveProgress > 0.0f)
                return true;
        return false;
    }

    CMiniGame33 mGame{&mCore};
};

TEST_F(MiniGame33Test, APivotTurnsItsFourStonesClockwise)
{
    // Pivot 0: top-left 1, top-right 7, bottom-right 6, bottom-left 0.
    const uint32_t before = Bits(mGame);
    const dvkmath::Vec3f topRight = mGame.GetStone(7).mPosition;
    PressOn(mGame, mGame.GetPivotPoint(0));
    EXPECT_EQ(Sounds().Count(L"33_RO_Rotate_1"), 1);
    EXPECT_TRUE(mGame.IsBusy());
    EXPECT_EQ(mGame.GetStone(1).mTarget, topRight); // top-left slides to the top-right's place
    Frames(mGame, 3);
    EXPECT_EQ(Bits(mGame), before); // the states pass on only when the slide ends
    Frames(mGame, 3);
    EXPECT_FALSE(mGame.IsBusy());
    EXPECT_EQ(Bits(mGame), Turned(before, 0));
    for (int j : {0, 1, 6, 7})
    {
        EXPECT_FLOAT_EQ(mGame.GetStone(j).mMoveProgress, 0.0f);
        EXPECT_EQ(mGame.GetStone(j).mPosition, mGame.GetStone(j).mStart); // back at its own place
    }
    EXPECT_EQ(mGame.GetStone(7).mState, 1); // stage 1 starts with stone 1 marked, 7 plain
    EXPECT_EQ(mGame.GetStone(1).mState, 0);
}

TEST_F(MiniGame33Test, FourTurnsRestoreTheBoardAndStrayOrBusyClicksDoNothing)
{
    const uint32_t before = Bits(mGame);
    for (int m : {3, 3, 3})
        TurnPivot(m);
    EXPECT_NE(Bits(mGame), before);
    TurnPivot(3);
    EXPECT_EQ(Bits(mGame), before);

    PressAt(mGame, ScreenOf(mGame.GetPivotPoint(3) + dvkmath::Vec3f{-46, 0, 0})); // left of column 0
    EXPECT_FALSE(mGame.IsBusy());
    PressOn(mGame, mGame.GetPivotPoint(3));
    PressOn(mGame, mGame.GetPivotPoint(4)); // while the first turn slides
    Frames(mGame, 8);
    EXPECT_EQ(Bits(mGame), Turned(before, 3));
    EXPECT_EQ(Sounds().Count(L"33_RO_Rotate_1"), 5);
}

TEST_F(MiniGame33Test, AMatchWaitsOneSecondThenTheFadeBringsTheNextStage)
{
    const std::vector<int> turns = Search(Pattern(0), Pattern(54));
    ASSERT_FALSE(turns.empty());
    for (int m : turns)
        TurnPivot(m);
    ASSERT_TRUE(mGame.IsMatched());
    EXPECT_TRUE(mGame.IsBusy());
    const int pause = FramesUntil(
        mGame, [&] { return mGame.GetFadeProgress() > 0.0f; }, 40);
    EXPECT_NEAR(pause, 21, 1);              // one second of the match timer
    PressOn(mGame, mGame.GetPivotPoint(0)); // no turn during the fade
    EXPECT_FALSE(AnyMoving());
    ASSERT_TRUE(RunUntil(
        mGame, [&] { return mGame.GetStage() == 1; }, 20));
    EXPECT_EQ(Bits(mGame), Pattern(18));
    EXPECT_GT(mGame.GetFadeAlpha(), 0.8f); // the change happens under the darkest plate
    ASSERT_TRUE(RunUntil(
        mGame, [&] { return !mGame.IsBusy(); }, 20));
    EXPECT_FLOAT_EQ(mGame.GetFadeAlpha(), 0.0f);
    EXPECT_FALSE(mGame.IsWon());
}

TEST_F(MiniGame33Test, TheThirdMatchWinsAndSetsTheGearsGoing)
{
    PlayScript(mGame, "MiniGame33", 0);
    ASSERT_TRUE(RunUntil(
        mGame, [&] { return mGame.IsWon(); }, 40));
    EXPECT_EQ(mGame.GetStage(), 2);
    EXPECT_TRUE(mGame.IsGearsRunning());
    const uint32_t solved = Bits(mGame);
    PressOn(mGame, mGame.GetPivotPoint(0));
    Frames(mGame, 10);
    EXPECT_EQ(Bits(mGame), solved);
    EXPECT_GT(mGame.GetChainClock(), 0.5f);
    EXPECT_GE(Sounds().Count(L"33_Drel"), 1);
}

TEST_F(MiniGame33Test, NothingMovesUnderTheHintBox)
{
    Hint().mShown = true;
    PressOn(mGame, mGame.GetPivotPoint(0));
    Frames(mGame, 10);
    EXPECT_FALSE(mGame.IsBusy());
    EXPECT_EQ(Bits(mGame), Pattern(0));
    Hint().mShown = false;
    TurnPivot(0);
    EXPECT_EQ(Bits(mGame), Turned(Pattern(0), 0));
}

} // namespace
