// Mini-game 24 on the generated rack: the axis a drag chooses, the bumps at the rack's ends, the settle
// on whole cells (also from exactly half-way), the deliveries one per frame, and the conveyor loop.
#include "MiniGame/MiniGame24.h"

#include "PlayHarness.h"

#include <utility>
#include <vector>

using namespace minitest;

namespace
{

constexpr int E = CMiniGame24::kEmpty;

class MiniGame24Test : public CPlay
{
  protected:
    void SetUp() override
    {
        CPlay::SetUp();
        ASSERT_EQ(mGame.Init(8), 0);
        ASSERT_EQ(mGame.Start(), 0);
    }
    static SScreen Cell(int column, int row) { return ScreenOf(CMiniGame24::CellPoint(column * 4 + row)); }
    // A drag from a cell's centre through the given offsets (a frame each), released a frame later.
    void DragBy(int column, int row, const std::vector<std::pair<float, float>>& offsets)
    {
        const SScreen from = Cell(column, row);
        std::vector<std::pair<float, float>> points{{from.x, from.y}};
        for (const auto& [dx, dy] : offsets)
            points.push_back({from.x + dx, from.y + dy});
        points.push_back(points.back());
        DragAlong(mGame, points);
    }
    // A straight drag by (dx, dy) in steps of at most 20 pixels, then frames for the settle and a bump.
    void Drag(int column, int row, float dx, float dy)
    {
        std::vector<std::pair<float, float>> offsets;
        const int steps = std::max(1, int(std::max(std::fabs(dx), std::fabs(dy)) / 20.0f));
        for (int i = 1; i <= steps; ++i)
            offsets.push_back({dx * float(i) / float(steps), dy * float(i) / float(steps)});
        DragBy(column, row, offsets);
        Frames(mGame, 10); // the settle, and a bump where the line stops exactly at an end
    }
    std::vector<int> Column(int c) const
    {
        return {mGame.GetCell(c, 0), mGame.GetCell(c, 1), mGame.GetCell(c, 2), mGame.GetCell(c, 3)};
    }
    std::vector<int> Row(int r) const
    {
        return {mGame.GetCell(0, r), mGame.GetCell(1, r), mGame.GetCell(2, r)};
    }

    CMiniGame24 mGame{&mCore};
};

TEST_F(MiniGame24Test, TheDragIsAColumnWhenItsUpwardPartIsAsLargeAfterMoreThanThreeUnits)
{
    struct SCase
    {
        float dx, dy;
        int direction; // -1 no drag
    };
    const SCase cases[] = {{3, 0, -1},  {2, 2, -1},    {30, 20, 0}, {-30, 4, 0},
                           {20, 30, 1}, {-20, -30, 1}, {0, 4, 1}};
    for (const SCase& c : cases)
    {
        ASSERT_EQ(mGame.Start(), 0);
        HoldAt(mGame, Cell(1, 2));
        EXPECT_EQ(Sounds().Count(L"24_PA_Put_2") > 0, true);
        MoveTo(Cell(1, 2).x + c.dx, Cell(1, 2).y + c.dy);
        Frames(mGame, 1);
        EXPECT_EQ(mGame.GetDirection(), c.direction) << c.dx << " " << c.dy;
        Button(false);
        Frames(mGame, 12);
        EXPECT_EQ(Column(1), (std::vector<int>{E, 7, 4, 5})); // nothing moved by a whole cell
    }
}

TEST_F(MiniGame24Test, AnEndBumpsOncePerContactAndAgainAfterLeavingItByMoreThanTwo)
{
    // Row 1: load 0 already stands at the left end.
    DragBy(0, 1, {{-10, 0}, {-20, 0}, {-30, 0}, {5, 0}, {-10, 0}, {-20, 0}});
    EXPECT_EQ(Sounds().Count(L"24_PA_Take_2"), 2);
    Frames(mGame, 12);
    EXPECT_EQ(Row(1), (std::vector<int>{0, 7, E}));
    EXPECT_EQ(mGame.IsBumping(), 0);
    EXPECT_FLOAT_EQ(mGame.GetLoad(0).mPosition.x, CMiniGame24::CellPoint(1).x);
}

TEST_F(MiniGame24Test, ALineSettlesOnTheCellWithinHalfACellAndFromHalfWayOnTheLowerOne)
{
    Drag(0, 1, 152, 0); // 152 from column 0: back there
    EXPECT_EQ(Row(1), (std::vector<int>{0, 7, E}));
    Drag(0, 1, 153, 0); // 152 from column 1: there
    EXPECT_EQ(Row(1), (std::vector<int>{E, 0, 7}));
    Drag(1, 1, -152.5f, 0); // exactly half-way: the lower index, column 0
    EXPECT_EQ(Row(1), (std::vector<int>{0, 7, E}));
    Drag(0, 1, 0, -59); // column 0 half a row up: rows 0-2
    EXPECT_EQ(Column(0), (std::vector<int>{0, 1, 2, E}));
    for (int k = 0; k < CMiniGame24::kLoads; ++k)
    {
        const dvkmath::Vec3f& p = mGame.GetLoad(k).mPosition;
        int cells = 0;
        for (int cell = 0; cell < CMiniGame24::kCells; ++cell)
            if (mGame.GetCell(cell / 4, cell % 4) == k)
            {
                ++cells;
                EXPECT_NEAR(p.x, CMiniGame24::CellPoint(cell).x, 0.01f) << k;
                EXPECT_NEAR(p.z, CMiniGame24::CellPoint(cell).z, 0.01f) << k;
            }
        EXPECT_EQ(cells, 1) << k;
    }
}

TEST_F(MiniGame24Test, BagsAtTheirExitsRideOffOnePerFrameAndOthersStay)
{
    Drag(0, 1, 0, -118); // the small bag 0 on top of column 0: not its exit
    EXPECT_EQ(mGame.GetLoad(0).mOnShelf, 1);
    Drag(1, 1, 0, -118); // column 1 up: the large bag 7 on its top
    EXPECT_EQ(mGame.GetLoad(7).mOnShelf, 1);
    // Row 0 one to the right: bag 0 reaches column 1's top, bag 7 column 2's.
    const SScreen from = Cell(0, 0);
    std::vector<std::pair<float, float>> points{{from.x, from.y}};
    for (int i = 1; i <= 16; ++i)
        points.push_back({from.x + 305.0f * float(i) / 16.0f, from.y});
    points.push_back(points.back());
    DragAlong(mGame, points);
    const int first = FramesUntil(
        mGame, [&] { return mGame.GetDelivered() == 1; }, 20);
    ASSERT_GE(first, 0);
    Frames(mGame, 1);
    EXPECT_EQ(mGame.GetDelivered(), 2);
    EXPECT_EQ(Sounds().Count(L"24_PA_Box"), 2);
    EXPECT_EQ(Row(0), (std::vector<int>{E, 0, 7})); // the empty shelves stay
    Drag(1, 0, 0, 118);                             // and still move with their column
    EXPECT_EQ(Column(1), (std::vector<int>{E, 0, 4, 5}));
}

// The games are loaded with the game, long before one is played: loading one starts no sound.
TEST_F(MiniGame24Test, LoadingTheGameLeavesTheConveyorSilent)
{
    const int loops = Sounds().Loops(L"24_Konveer"); // the fixture's own game started one
    CMiniGame24 loaded{&mCore};
    ASSERT_EQ(loaded.Init(8), 0);
    EXPECT_EQ(Sounds().Loops(L"24_Konveer"), loops);
}

TEST_F(MiniGame24Test, TheConveyorLoopsFromTheStartAndStopsOnAWinSkipAndCancel)
{
    EXPECT_TRUE(Sounds().IsLooping(L"24_Konveer"));
    PlayScript(mGame, "MiniGame24", 10);
    ASSERT_TRUE(mGame.IsWon());
    EXPECT_FALSE(Sounds().IsLooping(L"24_Konveer"));
    for (const SScreen& button : {kOkButton, kCancelButton})
    {
        ASSERT_EQ(mGame.Start(), 0);
        EXPECT_TRUE(Sounds().IsLooping(L"24_Konveer"));
        ClickAt(mGame, button.x, button.y);
        EXPECT_FALSE(Sounds().IsLooping(L"24_Konveer"));
    }
}

TEST_F(MiniGame24Test, WhileTheRulesShowNoLineMoves)
{
    Hint().mShown = true;
    Drag(0, 1, 0, -118);
    EXPECT_EQ(Column(0), (std::vector<int>{E, 0, 1, 2}));
}

} // namespace
