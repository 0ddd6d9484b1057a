// Mini-game 35: the net built from a small fixture (merging within 2.0, the ways of Dijkstra with ties
// to the lower index, no way at all, the limits of the tables) and played on the generated net (green
// only along the outline, the win on exactly 36 green segments, the eraser).
#include "MiniGame/MiniGame35.h"

#include "PlayHarness.h"

#include <dvkgame/GUIBaseObject.h>

using namespace minitest;

namespace
{

using V = dvkmath::Vec3f;

// A square 0-1-3-2 (sides 10) whose ends meet within 2.0, and apart from it the lines 4-5 and 6-7 with
// 6 lying 2.5 from 4.
std::vector<V> FixtureNet()
{
    return {{0, 0, 0},  {10, 0, 0},     {0.5f, 0, 0.5f}, {0, 0, 10},  {10, 0, 0},     {10, 0, 10},
            {0, 0, 10}, {10, 0, 10.8f}, {50, 0, 50},     {60, 0, 50}, {52.5f, 0, 50}, {50, 0, 60}};
}

class MiniGame35Net : public CPlay
{
  protected:
    CMiniGame35 mGame{&mCore};
};

TEST_F(MiniGame35Net, EndsWithin2MergeIntoNodesInTheOrderTheyFirstAppear)
{
    ASSERT_TRUE(mGame.BuildNet(FixtureNet(), 8));
    EXPECT_EQ(mGame.GetNodeCount(), 8);
    EXPECT_EQ(mGame.GetNode(3).mPos, (V{10, 0, 10}));
    EXPECT_EQ(mGame.GetNode(6).mPos, (V{52.5f, 0, 50})); // 2.5 from node 4: a node of its own
    EXPECT_EQ(mGame.GetNode(0).mLastNeighbour, 1);       // joined to 1 and 2
    EXPECT_FLOAT_EQ(mGame.GetDistance(0, 1), 10.0f);
    EXPECT_FLOAT_EQ(mGame.GetDistance(1, 0), 10.0f);
    EXPECT_FLOAT_EQ(mGame.GetDistance(0, 3), 0.0f);
}

TEST_F(MiniGame35Net, TheShortestWayTakesTheLowerIndexOnATieAndNoWayIsEmpty)
{
    ASSERT_TRUE(mGame.BuildNet(FixtureNet(), 8));
    EXPECT_EQ(mGame.FindPath(0, 3), (std::vector<int>{3, 1, 0})); // 0-1-3 and 0-2-3 are both 20 long
    EXPECT_EQ(mGame.FindPath(2, 1), (std::vector<int>{1, 0, 2}));
    EXPECT_TRUE(mGame.FindPath(0, 4).empty());
    EXPECT_TRUE(mGame.FindPath(4, 4).empty()); // a click on the stroke's own start
}

TEST_F(MiniGame35Net, ANetBeyondTheTablesLimitsFailsWithoutWritingPastThem)
{
    std::vector<V> odd = FixtureNet();
    odd.pop_back();
    EXPECT_FALSE(mGame.BuildNet(odd, 8));
    EXPECT_FALSE(mGame.BuildNet(FixtureNet(), 7)); // merges into one node more than the table holds
    EXPECT_FALSE(mGame.BuildNet(FixtureNet(), 9)); // or into fewer
    std::vector<V> star;                           // eleven lines from one point
    for (int k = 0; k < 11; ++k)
        star.insert(star.end(), {V{0, 0, 0}, V{float(10 * (k + 1)), 0, 5}});
    EXPECT_FALSE(mGame.BuildNet(star, 12));
    EXPECT_EQ(LogCount(L"minigame 35 net"), 4);
}

class MiniGame35Test : public CPlay
{
  protected:
    void SetUp() override
    {
        CPlay::SetUp();
        ASSERT_EQ(mGame.Init(8), 0);
        ASSERT_EQ(mGame.Start(), 0);
    }
    // A click on node n, then frames until its segments are drawn.
    void Click(int n)
    {
        PressOn(mGame, mGame.GetNode(n).mPos);
        RunUntil(
            mGame, [&] { return !mGame.IsDrawing(); }, 40);
    }
    int Outline(int i) const
    {
        return CMiniGame35::kOutline[size_t((i + CMiniGame35::kOutlineLength) % CMiniGame35::kOutlineLength)];
    }
    void Erase()
    {
        const dvkmath::Rect2f r = mGame.GetEraseButton()->GetRectScreen();
        ClickAt(mGame, (r.left + r.right) / 2.0f, (r.top + r.bottom) / 2.0f);
    }

    CMiniGame35 mGame{&mCore};
};

TEST_F(MiniGame35Test, TheGeneratedNetHasTheOutlineJoinedByItsShortestWays)
{
    EXPECT_EQ(mGame.GetNodeCount(), CMiniGame35::kNodes);
    for (int i = 0; i < CMiniGame35::kOutlineLength; ++i)
    {
        EXPECT_EQ(mGame.GetNode(Outline(i)).mIndex, 0);
        EXPECT_EQ(mGame.GetNode(Outline(i)).mNext, &mGame.GetNode(Outline(i + 1)));
        EXPECT_EQ(mGame.FindPath(Outline(i), Outline(i + 1)).size(), 2u) << i;
    }
}

TEST_F(MiniGame35Test, SegmentsAreGreenOnlyBetweenConsecutiveOutlineNodes)
{
    Click(Outline(0));
    EXPECT_EQ(mGame.GetFromNode(), Outline(0));
    EXPECT_EQ(Sounds().Count(L"35_Karandash"), 1);
    Click(Outline(1));
    ASSERT_EQ(mGame.GetSegments().size(), 1u);
    EXPECT_EQ(mGame.GetSegments()[0].mIndex, 0);
    EXPECT_EQ(mGame.GetCorrectCount(), 1);
    EXPECT_EQ(mGame.GetNode(Outline(1)).mState, 1);
    // On to a neighbour off the outline: red.
    const CMiniGame35::CNode& from = mGame.GetNode(Outline(1));
    int off = -1;
    for (int k = 0; k <= from.mLastNeighbour && off < 0; ++k)
        if (from.mNeighbours[size_t(k)]->mIndex == 1)
            off = from.mNeighbours[size_t(k)]->mNodeIndex;
    ASSERT_GE(off, 0);
    Click(off);
    ASSERT_EQ(mGame.GetSegments().size(), 2u);
    EXPECT_EQ(mGame.GetSegments()[1].mIndex, 1);
    EXPECT_EQ(mGame.GetCorrectCount(), 1);
    // A click far from every node changes nothing.
    PressAt(mGame, {1000, 20});
    EXPECT_EQ(mGame.GetSegments().size(), 2u);
    EXPECT_EQ(mGame.GetFromNode(), off);
}

TEST_F(MiniGame35Test, TheWinComesOnExactly36AndAnOvershootWaitsForTheEraser)
{
    // A way between outline nodes of two or more green segments only.
    std::vector<int> twoGreen;
    for (int a = 0; a < CMiniGame35::kOutlineLength && twoGreen.empty(); ++a)
        for (int d = 2; d < 5 && twoGreen.empty(); ++d)
            if (mGame.FindPath(Outline(a + d), Outline(a)).size() == size_t(d + 1))
            {
                const std::vector<int> way = mGame.FindPath(Outline(a + d), Outline(a));
                bool along = true;
                for (int k = 0; k <= d; ++k)
                    along = along && way[size_t(k)] == Outline(a + k);
                if (along)
                    twoGreen = {Outline(a), Outline(a + d), d};
            }
    ASSERT_FALSE(twoGreen.empty());
    // Back and forth on one outline segment up to 35, ending at the long way's start; then the long
    // green way carries the count past 36.
    const int next = mGame.GetNode(twoGreen[0]).mNext->mNodeIndex;
    Click(next);
    for (int k = 0; k < 35; ++k)
        Click(k % 2 == 0 ? twoGreen[0] : next);
    ASSERT_EQ(mGame.GetCorrectCount(), 35);
    Click(twoGreen[1]);
    EXPECT_GT(mGame.GetCorrectCount(), 36);
    EXPECT_FALSE(mGame.IsWon());
    Erase();
    EXPECT_EQ(Sounds().Count(L"35_Lastik"), 1);
    EXPECT_EQ(mGame.GetCorrectCount(), 0);
    EXPECT_TRUE(mGame.GetSegments().empty());
    EXPECT_EQ(mGame.GetFromNode(), -1);

    PlayScript(mGame, "MiniGame35", 0);
    ASSERT_TRUE(RunUntil(
        mGame, [&] { return mGame.IsWon(); }, 10));
    EXPECT_EQ(mGame.GetCorrectCount(), 36);
    Erase(); // the eraser still works while the game closes
    EXPECT_TRUE(mGame.GetSegments().empty());
    EXPECT_TRUE(mGame.IsWon());
}

TEST_F(MiniGame35Test, NoClickCountsUnderTheHintBox)
{
    Hint().mShown = true;
    PressOn(mGame, mGame.GetNode(Outline(0)).mPos);
    EXPECT_EQ(mGame.GetFromNode(), -1);
    Hint().mShown = false;
    Click(Outline(0));
    EXPECT_EQ(mGame.GetFromNode(), Outline(0));
}

} // namespace
