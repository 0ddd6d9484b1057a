// Mini-game 41 on the generated mine: sliding lines held at the board's edges, the axis a drag chooses,
// the settle on whole cells (also from exactly half-way), the route test with its blocked train and the
// error loop, and the three stages with their layouts and signs.
#include "MiniGame/MiniGame41.h"

#include "PlayHarness.h"

#include <utility>
#include <vector>

using namespace minitest;

namespace
{

constexpr int E = CMiniGame41::kEmpty;

class MiniGame41Test : public CPlay
{
  protected:
    void SetUp() override
    {
        CPlay::SetUp();
        ASSERT_EQ(mGame.Init(8), 0);
        ASSERT_EQ(mGame.Start(), 0);
    }
    static SScreen Cell(int r, int c) { return ScreenOf(CMiniGame41::CellPoint(r * 6 + c)); }
    // A drag from a cell's centre by (dx, dy) screen pixels in steps of 10, released a frame later.
    void Drag(int r, int c, float dx, float dy)
    {
        const SScreen from = Cell(r, c);
        std::vector<std::pair<float, float>> points{{from.x, from.y}};
        const int steps = std::max(1, int(std::max(std::fabs(dx), std::fabs(dy)) / 10.0f));
        for (int i = 1; i <= steps; ++i)
            points.push_back({from.x + dx * float(i) / float(steps), from.y + dy * float(i) / float(steps)});
        points.push_back(points.back());
        DragAlong(mGame, points);
        Frames(mGame, 4);
    }
    std::vector<int> Row(int r) const
    {
        std::vector<int> out;
        for (int c = 0; c < 6; ++c)
            out.push_back(mGame.GetCell(r, c));
        return out;
    }
    std::vector<int> Column(int c) const
    {
        std::vector<int> out;
        for (int r = 0; r < 6; ++r)
            out.push_back(mGame.GetCell(r, c));
        return out;
    }
    // Every cart of the stage in exactly one cell and resting on its point.
    void ExpectConsistent() const
    {
        for (int k = 0; k < CMiniGame41::kStageCarts[size_t(mGame.GetStage())]; ++k)
        {
            int cells = 0;
            for (int i = 0; i < CMiniGame41::kCells; ++i)
                if (mGame.GetCell(i / 6, i % 6) == k)
                {
                    ++cells;
                    EXPECT_NEAR(mGame.GetCart(k).mPosition.x, CMiniGame41::CellPoint(i).x, 0.01f) << k;
                    EXPECT_NEAR(mGame.GetCart(k).mPosition.z, CMiniGame41::CellPoint(i).z, 0.01f) << k;
                }
            EXPECT_EQ(cells, 1) << k;
            EXPECT_EQ(mGame.GetCart(k).mInLine, 0) << k;
        }
    }
    // Lays a board out for the route tests.
    void Lay(const CMiniGame41::SLayout& layout)
    {
        mGame.CopyLayout(layout);
        mGame.PlacePieces();
    }

    CMiniGame41 mGame{&mCore};
};

TEST_F(MiniGame41Test, ALineSlidesByWholeCellsAndKeepsItsGaps)
{
    Drag(3, 1, 0, -200); // column 1 up two cells: carts 0, 3, 6 from rows 2-4 to rows 0-2
    EXPECT_EQ(Column(1), (std::vector<int>{0, 3, 6, E, E, E}));
    Drag(0, 1, 300, 0); // row 0 (cart 0 alone) three cells right
    EXPECT_EQ(Row(0), (std::vector<int>{E, E, E, E, 0, E}));
    EXPECT_EQ(Sounds().Count(L"41_ME_Click_1"), 2);
    ExpectConsistent();
}

TEST_F(MiniGame41Test, ALineIsHeldAtTheEdgeWithOneStopSoundPerContact)
{
    // Row 2 (carts at columns 1-3) pushed 250 left: held with its first cart on column 0.
    const SScreen from = Cell(2, 2);
    std::vector<std::pair<float, float>> points{{from.x, from.y}};
    for (int i = 1; i <= 25; ++i)
        points.push_back({from.x - 10.0f * float(i), from.y});
    for (int i = 1; i <= 5; ++i) // back off the edge by 50, then against it again
        points.push_back({from.x - 100.0f + 10.0f * float(i), from.y});
    for (int i = 1; i <= 10; ++i)
        points.push_back({from.x - 50.0f - 10.0f * float(i), from.y});
    points.push_back(points.back());
    DragAlong(mGame, points);
    EXPECT_EQ(Sounds().Count(L"41_ME_Stop"), 2);
    Frames(mGame, 4);
    EXPECT_EQ(Row(2), (std::vector<int>{0, 1, 2, E, E, E}));
    ExpectConsistent();
}

TEST_F(MiniGame41Test, TheDragsFirstMovementChoosesTheAxis)
{
    struct SCase
    {
        float dx, dy;
        int axis; // -1 none
    };
    const SCase cases[] = {{3, 0, -1}, {2, 2, -1}, {30, 20, 0}, {20, 30, 1}, {-20, 30, 1}, {-30, 4, 0}};
    for (const SCase& c : cases)
    {
        ASSERT_EQ(mGame.Start(), 0);
        const SScreen at = Cell(3, 2);
        MoveTo(at.x, at.y);
        Button(true);
        mGame.Update(0.05f, &mCursor);
        MoveTo(at.x + c.dx, at.y + c.dy);
        Frames(mGame, 1);
        EXPECT_EQ(mGame.GetAxis(), c.axis) << c.dx << " " << c.dy;
        Button(false);
        mGame.Update(0.05f, &mCursor);
        Frames(mGame, 4);
        EXPECT_EQ(Row(3), (std::vector<int>{E, 3, 4, 5, E, E})); // released within 50: back on its cells
        ExpectConsistent();
    }
}

TEST_F(MiniGame41Test, ALineReleasedHalfWaySettlesOnTheLowerCellsAndStaysOnTheGrid)
{
    Drag(2, 2, 50, 0); // row 2 exactly half-way to the right: the lower cells, where it was
    EXPECT_EQ(Row(2), (std::vector<int>{E, 0, 1, 2, E, E}));
    ExpectConsistent();
    Drag(3, 2, 0, 50); // column 2 half-way down: rows 2-4 again
    EXPECT_EQ(Column(2), (std::vector<int>{E, E, 1, 4, 7, E}));
    ExpectConsistent();
    // A later drag of row 3 moves row 3 alone.
    Drag(3, 1, 100, 0);
    EXPECT_EQ(Row(3), (std::vector<int>{E, E, 3, 4, 5, E}));
    EXPECT_EQ(Row(2), (std::vector<int>{E, 0, 1, 2, E, E}));
    ExpectConsistent();
}

TEST_F(MiniGame41Test, TheSignPlacesStandBesideRowsOneToFourOfTheTrainColumn)
{
    for (int place = 0; place < 4; ++place)
    {
        const dvkmath::Vec3f sign = mGame.GetSignPlace(place);
        EXPECT_NEAR(sign.z, CMiniGame41::CellPoint((place + 1) * 6 + 4).z, 10.0f) << place;
        EXPECT_GT(sign.x, CMiniGame41::CellPoint(5).x + 50.0f) << place;
        // Stage 0: the sign of type k at place k.
        EXPECT_EQ(mGame.GetSign(CMiniGame41::kStageSigns[0][size_t(place)]).mPosition.x, sign.x);
        EXPECT_EQ(mGame.GetSign(CMiniGame41::kStageSigns[0][size_t(place)]).mPosition.z, sign.z);
    }
}

// Stage 0 with column 4 holding the signed cargoes 0, 1, 2, 3 in rows 1-4 and cart 5 above or not.
CMiniGame41::SLayout Ready(bool blocked)
{
    CMiniGame41::SLayout l;
    l.fill(E);
    l[1 * 6 + 4] = 0;
    l[2 * 6 + 4] = 1;
    l[3 * 6 + 4] = 2;
    l[4 * 6 + 4] = 3;
    l[blocked ? 4 : 0] = 5;
    for (int k : {4, 6, 7, 8})
        l[size_t(30 + k - 4)] = k;
    return l;
}

TEST_F(MiniGame41Test, ACartAboveTheReadyColumnPulsesAndLoopsTheErrorUntilItIsMoved)
{
    Lay(Ready(true));
    Frames(mGame, 3);
    EXPECT_EQ(mGame.IsTrainRunning(), 0);
    EXPECT_EQ(mGame.GetCart(5).mPulse, 1);
    EXPECT_EQ(Sounds().Loops(L"41_Poezd_error"), 1); // started once, looping
    EXPECT_TRUE(Sounds().IsLooping(L"41_Poezd_error"));
    Drag(0, 4, -100, 0); // cart 5 out of the way: the train comes
    EXPECT_FALSE(Sounds().IsLooping(L"41_Poezd_error"));
    EXPECT_EQ(mGame.IsTrainRunning(), 1);
    EXPECT_EQ(Sounds().Count(L"41_Poezd"), 1);
}

TEST_F(MiniGame41Test, TheErrorLoopEndsWithCancelSkipAndAFreshStart)
{
    for (int way = 0; way < 3; ++way)
    {
        ASSERT_EQ(mGame.Start(), 0);
        Lay(Ready(true));
        Frames(mGame, 2);
        ASSERT_TRUE(Sounds().IsLooping(L"41_Poezd_error"));
        if (way == 0)
            ClickAt(mGame, kCancelButton.x, kCancelButton.y);
        else if (way == 1)
            ClickAt(mGame, kOkButton.x, kOkButton.y);
        else
            mGame.Start();
        EXPECT_FALSE(Sounds().IsLooping(L"41_Poezd_error")) << way;
    }
}

TEST_F(MiniGame41Test, AReadyColumnWithAFreeTopCellSendsTheTrainAndLaysOutTheNextStage)
{
    Lay(Ready(false));
    Frames(mGame, 1);
    EXPECT_EQ(mGame.IsTrainRunning(), 1);
    Drag(4, 1, 100, 0); // no slide while the train runs
    EXPECT_EQ(mGame.GetCell(4, 1), E);
    ASSERT_TRUE(RunUntil(
        mGame, [&] { return mGame.GetStage() == 1; }, 200));
    EXPECT_EQ(mGame.IsTrainRunning(), 0);
    EXPECT_EQ(mGame.GetTrainState(), 0);
    for (int i = 0; i < CMiniGame41::kCells; ++i)
        EXPECT_EQ(mGame.GetCell(i / 6, i % 6), CMiniGame41::kLayouts[1][size_t(i)]) << i;
    for (int place = 0; place < 4; ++place)
        EXPECT_EQ(mGame.GetSign(CMiniGame41::kStageSigns[1][size_t(place)]).mPosition.z,
                  mGame.GetSignPlace(place).z);
    ExpectConsistent();
}

TEST_F(MiniGame41Test, TheScriptRunsThreeTrainsAndTheThirdWins)
{
    PlayScript(mGame, "MiniGame41", 150); // the last train leaves in about five seconds
    EXPECT_EQ(mGame.GetStage(), 2);
    EXPECT_TRUE(mGame.IsWon());
    EXPECT_EQ(Sounds().Count(L"41_Poezd"), 3);
}

TEST_F(MiniGame41Test, WhileTheRulesShowNoLineSlides)
{
    Hint().mShown = true;
    Drag(3, 1, 100, 0);
    EXPECT_EQ(Row(3), (std::vector<int>{E, 3, 4, 5, E, E}));
}

} // namespace
