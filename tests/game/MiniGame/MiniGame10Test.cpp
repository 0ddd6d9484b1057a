// Mini-game 10 on the generated safe: only a book carrying nothing is taken, the support links, gravity,
// the second hint after each rules hint, and the win with the folder's glow before the closing.
#include "MiniGame/MiniGame10.h"

#include "MiniGameFixture.h"

#include <dvkgame/StaticObject3D.h>

using namespace minitest;

namespace
{

// The screen point of a grid cell's centre.
std::pair<float, float> CellPoint(int column, int row)
{
    return {338.0f + 15.0f * float(column) + 7.5f, 679.0f - 15.0f * float(row) - 7.5f};
}

class MiniGame10Test : public MiniGameFixture
{
  protected:
    void SetUp() override
    {
        MiniGameFixture::SetUp();
        ASSERT_EQ(mGame.Init(8), 0);
        mGame.Start();
        Frames(mGame, 2); // the second hint's turn (the double knows no hints), then input
    }
    // The book on top of the lower stack and the one under it.
    int Top() const
    {
        for (int i = 0; i < CMiniGame10::kBooks; ++i)
            if (mGame.Book(i).carries == -1)
                return i;
        return -1;
    }
    void Click(std::pair<float, float> at) { PressAt(mGame, at.first, at.second); }
    // The held book is carried over a point for a frame, then dropped there.
    void Drop(std::pair<float, float> at)
    {
        MoveTo(at.first, at.second);
        Frames(mGame, 1);
        Click(at);
    }
    // Takes a book at its second cell.
    void Take(int book) { Click(CellPoint(mGame.Book(book).column + 1, mGame.Book(book).row)); }

    CMiniGame10 mGame{&mCore};
};

TEST_F(MiniGame10Test, OnlyABookCarryingNothingIsTaken)
{
    const int top = Top();
    ASSERT_GE(top, 0);
    const int under = mGame.Book(top).restsOn;
    ASSERT_GE(under, 0);
    EXPECT_EQ(mGame.Book(under).carries, top);
    Take(under);
    EXPECT_EQ(mGame.GetHeld(), -1);
    EXPECT_EQ(mSound.Count(L"mg10_PA_Take_2"), 0);
    Take(top);
    EXPECT_EQ(mGame.GetHeld(), top);
    EXPECT_EQ(mSound.Count(L"mg10_PA_Take_2"), 1);
    EXPECT_EQ(mGame.Book(under).carries, -1); // free now
    EXPECT_EQ(mGame.Cell(mGame.Book(top).column, mGame.Book(top).row).type, 0);
    // A drop where it does not fit (onto the book below) keeps it in the hand, silent.
    Drop(CellPoint(mGame.Book(under).column + 1, mGame.Book(under).row));
    EXPECT_EQ(mGame.GetHeld(), top);
    EXPECT_EQ(mSound.Count(L"mg10_PA_Put_2"), 0);
}

TEST_F(MiniGame10Test, ABookIsLinkedToTheBookUnderItButToNoneWhereAWallLiesUnderIt)
{
    for (int i = 0; i < CMiniGame10::kBooks; ++i)
        mGame.LiftBook(i);
    mGame.PlaceBook(6, 0, 20); // 17 wide, on the shelf
    EXPECT_EQ(mGame.Book(6).restsOn, -1);
    ASSERT_TRUE(mGame.BookFits(0, 0, 21));
    mGame.PlaceBook(0, 0, 21); // 15 wide, beside the ledge at columns 15-17
    EXPECT_EQ(mGame.Book(0).restsOn, 6);
    EXPECT_EQ(mGame.Book(6).carries, 0);
    EXPECT_FALSE(mGame.BookFits(8, 4, 21)); // into the ledge
    mGame.PlaceBook(8, 3, 22);              // over book 0 and the ledge
    EXPECT_EQ(mGame.Book(8).restsOn, -1);
    EXPECT_EQ(mGame.Book(0).carries, -1);
    mGame.LiftBook(0);
    EXPECT_EQ(mGame.Book(6).carries, -1);
    EXPECT_EQ(mGame.Cell(0, 21).owner, -1);
    EXPECT_EQ(mGame.Cell(15, 21).owner, -1); // the ledge stays
    EXPECT_EQ(mGame.Cell(15, 21).type, CMiniGame10::kSolid);
}

TEST_F(MiniGame10Test, ABookDroppedInMidAirFallsWithGravityOf98RowsPerSecondSquared)
{
    const int top = Top();
    Take(top);
    // Dropped with its corner at column 3, row 35: one row above the ledge of row 33.
    Drop(CellPoint(4, 35));
    ASSERT_EQ(mGame.GetHeld(), -1);
    const CMiniGame10::SBook& book = mGame.Book(top);
    EXPECT_EQ(book.row, 35);
    EXPECT_FLOAT_EQ(book.fallSpeed, 0.001f + 98.0f * 0.05f); // the drop frame ran gravity once
    Frames(mGame, 1);
    EXPECT_NEAR(book.fallSpeed, 0.001f + 98.0f * 0.1f, 1e-3f);
    EXPECT_NEAR(book.fall, 0.05f * (0.001f + 98.0f * 0.05f) + 0.05f * (0.001f + 98.0f * 0.1f), 1e-3f);
    EXPECT_EQ(book.row, 35);
    Frames(mGame, 1); // past a whole row: it lands on the ledge
    EXPECT_EQ(book.row, 34);
    EXPECT_EQ(book.fallSpeed, 0.0f);
    EXPECT_EQ(book.fall, 0.0f);
    EXPECT_EQ(book.restsOn, -1);
    EXPECT_EQ(mGame.Cell(4, 34).owner, top);
    EXPECT_EQ(mGame.Cell(4, 35).owner, -1);
}

TEST_F(MiniGame10Test, TheSecondHintFollowsEachRulesHint)
{
    EXPECT_TRUE(mGame.IsSecondHintDone());
    mHint.mShown = true; // the rules hint again, from the hint button
    Frames(mGame, 2);
    EXPECT_FALSE(mGame.IsSecondHintDone());
    Take(Top());
    EXPECT_EQ(mGame.GetHeld(), -1); // blocked
    mHint.mShown = false;
    Take(Top()); // the frame that opens the second hint takes no input
    EXPECT_TRUE(mGame.IsSecondHintDone());
    EXPECT_EQ(mGame.GetHeld(), -1);
    Take(Top());
    EXPECT_GE(mGame.GetHeld(), 0);
}

TEST_F(MiniGame10Test, TheWinGlowsTheFolderThreeSecondsThenClosesAtOnce)
{
    PlayScript(mGame, "MiniGame10", 0);
    ASSERT_EQ(mGame.GetStage(), 1);
    EXPECT_TRUE(mGame.IsWon());
    EXPECT_EQ(mGame.GetEnd(), 0);
    for (int i = 0; i < CMiniGame10::kBooks; ++i)
        EXPECT_GE(mGame.Book(i).row, 20) << i;
    Frames(mGame, 58);
    EXPECT_EQ(mGame.GetStage(), 1);
    EXPECT_EQ(mSound.Count(L"Minigame_Win"), 1); // the game's, never the base's again
    Frames(mGame, 2);
    EXPECT_EQ(mGame.GetStage(), 2);
    EXPECT_EQ(mGame.GetEnd(), 1);
    Frames(mGame, 21);
    EXPECT_TRUE(mGame.IsFinished());
}

} // namespace
