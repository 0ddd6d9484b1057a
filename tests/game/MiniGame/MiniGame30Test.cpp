// Mini-game 30: the port directions of the four kinds, the flood's depth bound and the flow count on
// small fixture nets; on the generated boards the batch-timed board check, a turning fitting's old
// ports, the dry board while node 1 turns, the board change at half of its fade, the clicks it and a win
// refuse, and the win without a drop pool.
#include "MiniGame/MiniGame30.h"

#include "PlayHarness.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <utility>

using namespace minitest;

namespace
{

using CNode = CMiniGame30::CNode;
constexpr float kHalfPi = 1.5707964f;

// Screen directions: 0 up (+z), 1 right (+x), 2 down, 3 left.
dvkmath::Vec3f Screen(int d)
{
    static const dvkmath::Vec3f kDirs[4] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
    return kDirs[d & 3];
}

void SetUpNode(CNode& node, char kind, int quarterTurns, dvkmath::Vec3f at)
{
    node.mPortKinds = CMiniGame30::PortKindsOf(kind);
    node.mAngle = float(quarterTurns) * kHalfPi;
    node.mHome = at;
    node.UpdatePortDirections();
}

void Link(CNode& a, CNode& b)
{
    for (CNode*& slot : a.mLinks)
        if (!slot)
        {
            slot = &b;
            break;
        }
    for (CNode*& slot : b.mLinks)
        if (!slot)
        {
            slot = &a;
            break;
        }
}

TEST(MiniGame30Ports, EachKindsOutletsTurnClockwiseWithTheAngle)
{
    struct SCase
    {
        char kind;
        int turns;
        std::vector<int> outlets; // screen directions of the outlets
    };
    const SCase cases[] = {
        {'A', 0, {0}},    {'A', 1, {1}},       {'A', 6, {2}}, // the angle is never wrapped
        {'B', 0, {0, 2}}, {'B', 1, {1, 3}},    {'C', 0, {0, 1}},
        {'C', 3, {3, 0}}, {'D', 0, {0, 1, 3}}, {'D', 2, {2, 3, 1}},
    };
    for (const SCase& c : cases)
    {
        CNode node;
        SetUpNode(node, c.kind, c.turns, {});
        std::vector<int> outlets;
        for (int k = 0; k < 4; ++k)
        {
            // Port k points a quarter further clockwise than port k - 1.
            EXPECT_LT(dvkmath::Length(node.mPorts[size_t(k)] - Screen(c.turns + k)), 1e-5f)
                << c.kind << c.turns << " port " << k;
            if (node.mPortKinds[size_t(k)])
                outlets.push_back((c.turns + k) % 4);
        }
        EXPECT_EQ(outlets, c.outlets) << c.kind << " at " << c.turns;
    }
}

// A row of kind-A fittings along x, each one's outlet facing the next one's inlet.
struct SChain
{
    explicit SChain(int count) : nodes(size_t(count))
    {
        for (int i = 0; i < count; ++i)
            SetUpNode(nodes[size_t(i)], 'A', 1, {100.0f * float(i), 250.0f, 0.0f});
        for (int i = 0; i + 1 < count; ++i)
            Link(nodes[size_t(i)], nodes[size_t(i + 1)]);
    }
    std::vector<CNode> nodes;
};

TEST(MiniGame30Flood, WaterReachesThirteenLinksAndNoFurther)
{
    SChain chain(16);
    chain.nodes[0].mWet = 1;
    chain.nodes[0].Flood(14);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(chain.nodes[size_t(i)].mWet, i <= 13 ? 1 : 0) << "node " << i;
}

TEST(MiniGame30Flood, AnOutletFacingAnOutletPassesNoWater)
{
    SChain chain(3);
    SetUpNode(chain.nodes[1], 'A', 3, chain.nodes[1].mHome); // its outlet faces back at node 0
    chain.nodes[0].mWet = 1;
    chain.nodes[0].Flood(14);
    EXPECT_EQ(chain.nodes[1].mWet, 0);
    EXPECT_EQ(chain.nodes[2].mWet, 0);
}

TEST(MiniGame30Flow, ALinkCountsOnceAndOnlyOutOfAWetOutlet)
{
    struct SCase
    {
        const char* what;
        int turnsA, turnsB; // node A at x 0, node B at x 100
        int wetA, wetB;
        int flow;
    };
    const SCase cases[] = {
        {"outlets facing each other, both wet", 1, 3, 1, 1, 1},
        {"a wet outlet towards the dry neighbour's outlet", 1, 3, 1, 0, 1},
        {"a dry node's outlet", 1, 0, 0, 0, 0},
        {"a wet outlet pointing away", 3, 0, 1, 0, 0},
    };
    for (const SCase& c : cases)
    {
        std::vector<CNode> nodes(2);
        SetUpNode(nodes[0], 'A', c.turnsA, {0, 250, 0});
        SetUpNode(nodes[1], 'A', c.turnsB, {100, 250, 0});
        Link(nodes[0], nodes[1]);
        nodes[0].mWet = c.wetA;
        nodes[1].mWet = c.wetB;
        EXPECT_EQ(CMiniGame30::CountFlow(nodes.data(), 2), c.flow) << c.what;
    }
}

// The clicks of the generated script, board by board (a pause of 30 frames or more ends a board).
std::vector<std::vector<SScreen>> ScriptBoards()
{
    std::ifstream in("Data/MiniGame/Scripts/MiniGame30_solve.txt");
    std::vector<std::vector<SScreen>> boards(1);
    std::string line;
    int last = -1;
    bool hint = false;
    while (std::getline(in, line))
    {
        if (line.rfind("# The rules hint first", 0) == 0)
            hint = true;
        std::istringstream words(line);
        int frame = 0;
        std::string action, button;
        SScreen at{};
        if (line.empty() || line[0] == '#' || !(words >> frame >> action >> button >> at.x >> at.y))
            continue;
        if (std::exchange(hint, false))
            continue;
        if (last >= 0 && frame - last >= 30)
            boards.emplace_back();
        boards.back().push_back(at);
        last = frame;
    }
    return boards;
}

class MiniGame30Test : public CPlay
{
  protected:
    void SetUp() override
    {
        CPlay::SetUp();
        ASSERT_EQ(mGame.Init(8), 0);
        ASSERT_EQ(mGame.Start(), 0);
        mBoards = ScriptBoards();
        ASSERT_EQ(mBoards.size(), 3u);
    }
    // The board's clicks, each fitting's turn done before the next click.
    void PlayBoard(int board)
    {
        for (const SScreen& at : mBoards[size_t(board)])
        {
            PressAt(mGame, at);
            Frames(mGame, 3);
        }
    }
    SScreen NodeScreen(int j) const { return ScreenOf(mGame.GetNode(mGame.GetBoard(), j).mHome); }

    CMiniGame30 mGame{&mCore};
    std::vector<std::vector<SScreen>> mBoards;
};

TEST_F(MiniGame30Test, ASolvedBoardIsNoticedOnlyAtABatch)
{
    PlayBoard(0);
    // Frames of 0.01 s: the change begins in the frame whose batch clock wrapped round.
    float clock = CMiniGame30::GetBatchClock();
    for (int i = 0; i < 40 && mGame.GetChangeProgress() <= 0.0f; ++i)
    {
        clock = CMiniGame30::GetBatchClock();
        Frames(mGame, 1, 0.01f);
    }
    ASSERT_GT(mGame.GetChangeProgress(), 0.0f);
    EXPECT_LT(CMiniGame30::GetBatchClock(), clock);
    EXPECT_EQ(mGame.GetLastFlowCount(), CMiniGame30::kFlowCounts[0]);
}

TEST_F(MiniGame30Test, TheBoardChangesAtHalfTheFadeWithTheDropsCleared)
{
    PlayBoard(0);
    ASSERT_TRUE(RunUntil(
        mGame, [&] { return mGame.GetChangeProgress() > 0.0f; }, 20));
    // Clicks during the change turn nothing.
    const float angle = mGame.GetNode(0, 3).mAngle;
    PressAt(mGame, NodeScreen(3));
    EXPECT_EQ(mGame.GetNode(0, 3).mMoveProgress, 0.0f);
    EXPECT_EQ(mGame.GetNode(0, 3).mAngle, angle);
    float before = mGame.GetChangeProgress();
    while (mGame.GetBoard() == 0 && mGame.GetChangeProgress() > 0.0f)
    {
        EXPECT_GT(mGame.GetOverlayAlpha(), 0.0f);
        before = mGame.GetChangeProgress();
        Frames(mGame, 1);
    }
    EXPECT_EQ(mGame.GetBoard(), 1);
    EXPECT_LT(before, 0.5f);
    EXPECT_GE(mGame.GetChangeProgress(), 0.5f);
    EXPECT_EQ(mGame.LiveDrops(), 0);
    ASSERT_TRUE(RunUntil(
        mGame, [&] { return mGame.GetChangeProgress() <= 0.0f; }, 30));
    EXPECT_EQ(mGame.IsBusy(), 0);
    EXPECT_LE(mGame.GetOverlayAlpha(), 0.0f); // the plate is clear again
}

TEST_F(MiniGame30Test, ATurningFittingKeepsItsPortsAndWhileNodeOneTurnsAllIsDry)
{
    Frames(mGame, 2);
    const CNode& first = mGame.GetNode(0, 1);
    ASSERT_EQ(first.mWet, 1); // the source runs into its inlet at the start
    const std::array<dvkmath::Vec3f, 4> ports = first.mPorts;
    PressAt(mGame, NodeScreen(1));
    for (int f = 0; f < 3 && first.mMoveProgress > 0.0f; ++f)
    {
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(dvkmath::Length(first.mPorts[size_t(k)] - ports[size_t(k)]), 0.0f);
        for (int j = 0; j < CMiniGame30::kNodeCounts[0]; ++j)
            EXPECT_EQ(mGame.GetNode(0, j).mWet, 0) << j;
        Frames(mGame, 1);
    }
    EXPECT_EQ(first.mMoveProgress, 0.0f);
    EXPECT_NEAR(first.mAngle, first.mAngleStart + kHalfPi, 1e-5f);
    EXPECT_LT(dvkmath::Length(first.mPorts[3] - ports[0]), 1e-4f); // a quarter on
    EXPECT_GT(Sounds().Count(L"30_NE_Put_1"), 0);
}

TEST_F(MiniGame30Test, AfterAWinClicksTurnNothingAfterACancelTheyStillDo)
{
    for (int b = 0; b < 3; ++b)
    {
        PlayBoard(b);
        ASSERT_TRUE(RunUntil(
            mGame, [&] { return b == 2 ? mGame.IsWon() : mGame.GetBoard() == b + 1 && !mGame.IsBusy(); }, 60))
            << "board " << b + 1;
    }
    PressAt(mGame, NodeScreen(0));
    EXPECT_EQ(mGame.GetNode(2, 0).mMoveProgress, 0.0f);

    mGame.Start();
    ClickAt(mGame, kCancelButton.x, kCancelButton.y);
    PressAt(mGame, NodeScreen(0));
    EXPECT_GT(mGame.GetNode(0, 0).mMoveProgress, 0.0f);
    EXPECT_FALSE(mGame.IsWon());
}

TEST_F(MiniGame30Test, WithoutADropPoolTheBoardsAreStillSolved)
{
    mGame.DropPool();
    for (int b = 0; b < 3; ++b)
    {
        PlayBoard(b);
        RunUntil(
            mGame, [&] { return b == 2 ? mGame.IsWon() : mGame.GetBoard() == b + 1 && !mGame.IsBusy(); }, 60);
    }
    EXPECT_TRUE(mGame.IsWon());
    EXPECT_FALSE(mGame.HasDropPool());
}

} // namespace
