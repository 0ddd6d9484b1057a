// Mini-game 01 on the generated board: the cord traced to the goal, drops that keep the piece, the flight
// back, and pieces moved back to the tray.
#include "MiniGame/MiniGame01.h"

#include "MiniGameFixture.h"

#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>

#include <cmath>

using namespace minitest;

namespace
{

struct SPoint
{
    float x, y;
};
SPoint CellAt(int x, int z)
{
    return {112.0f + 40.0f * float(x), 584.0f - 40.0f * float(z)};
}
SPoint SlotAt(int i)
{
    return {640.0f + 110.0f * float(i % 3), 260.0f + 100.0f * float(i / 3)};
}

// Piece (from its own slot) -> cell: the generated board's route through all twelve pieces.
constexpr int kRoute[12][3] = {{5, 5, 8}, {2, 5, 7}, {9, 5, 6}, {7, 6, 6}, {10, 6, 5}, {8, 7, 5},
                               {4, 7, 4}, {0, 6, 4}, {1, 5, 4}, {6, 4, 4}, {3, 4, 3},  {11, 4, 2}};

class MiniGame01Test : public MiniGameFixture
{
  protected:
    void SetUp() override
    {
        MiniGameFixture::SetUp();
        ASSERT_EQ(mGame.Init(8), 0);
        ASSERT_EQ(LogCount(L"badly positioned"), 0);
        mGame.Start();
    }
    void Press(SPoint p) { PressAt(mGame, p.x, p.y); }
    void Carry(SPoint from, SPoint to)
    {
        Press(from);
        Press(to);
    }
    void LayRoute(int steps)
    {
        for (int i = 0; i < steps; ++i)
            Carry(SlotAt(kRoute[i][0]), CellAt(kRoute[i][1], kRoute[i][2]));
    }

    CMiniGame01 mGame{&mCore};
};

TEST_F(MiniGame01Test, TheBoardGeometryComesFromTheTwoFixedCordModels)
{
    EXPECT_EQ(mGame.Cell(1, 0).content, CMiniGame01::kBlocked);
    EXPECT_EQ(mGame.Cell(8, 9).content, CMiniGame01::kBlocked);
    EXPECT_EQ(mGame.Cell(2, 4).content, CMiniGame01::kBlocked); // the fixed rock
    EXPECT_EQ(mGame.Cell(5, 8).content, -1);
    EXPECT_EQ(mGame.GetCordCount(), 8);
}

// A point from the models or the cursor that is NaN, infinite or far off gives no cell, and the cell it
// reports stays -1 rather than what an overflowing conversion leaves.
TEST_F(MiniGame01Test, NoCellForANonFiniteOrFarPoint)
{
    const float nan = std::nanf("");
    for (const float v : {nan, INFINITY, -INFINITY, 3e9f, -3e9f, 2147483648.0f})
        for (const dvkmath::Vec3f& p : {dvkmath::Vec3f{v, 0.0f, -100.0f}, dvkmath::Vec3f{-100.0f, 0.0f, v}})
        {
            int x = 5, z = 5;
            EXPECT_FALSE(mGame.CellOf(p, x, z)) << v;
            EXPECT_EQ(x, -1) << v;
            EXPECT_EQ(z, -1) << v;
        }
}

TEST_F(MiniGame01Test, TheCordWinsOnlyWhenItLeavesTheGoalCellHeadingRight)
{
    LayRoute(11);
    EXPECT_EQ(mGame.GetCordCount(), 19);
    const CMiniGame01::SCordStep& last = mGame.CordStep(mGame.GetCordCount());
    EXPECT_EQ(last.x, 4);
    EXPECT_EQ(last.z, 3);
    EXPECT_EQ(mGame.GetEnd(), 0);
    EXPECT_FALSE(mGame.IsWon());

    LayRoute(0);
    Carry(SlotAt(11), CellAt(4, 2));
    EXPECT_EQ(mGame.GetCordCount(), 20);
    EXPECT_EQ(mGame.GetEnd(), 1);
    EXPECT_TRUE(mGame.IsWon());
    EXPECT_FLOAT_EQ(mGame.GetEndTime(), 0.05f); // the board runs before the end timer in that frame
}

TEST_F(MiniGame01Test, DropsOnBlockedOrOccupiedCellsOrFullSlotsKeepThePiece)
{
    Carry(SlotAt(0), CellAt(5, 8));
    ASSERT_EQ(mGame.Cell(5, 8).content, 0);
    Press(SlotAt(1));
    ASSERT_EQ(mGame.GetDragged(), 1);
    for (SPoint p : {CellAt(0, 3), CellAt(6, 7), CellAt(5, 8), SlotAt(2)})
    {
        Press(p);
        EXPECT_EQ(mGame.GetDragged(), 1);
    }
    EXPECT_EQ(mSound.Count(L"mg01_NE_Put_1"), 1);
}

TEST_F(MiniGame01Test, AFarDropFliesBackToItsSlotInAQuarterSecond)
{
    Press(SlotAt(4));
    Press({560, 690}); // neither board nor tray
    EXPECT_EQ(mSound.Count(L"mg01_Fly_1"), 1);
    EXPECT_EQ(mGame.Slot(4).piece, 4);
    Frames(mGame, 4); // 0.2 s
    EXPECT_EQ(mGame.GetDragged(), 4);
    Frames(mGame, 2);
    EXPECT_EQ(mGame.GetDragged(), -1);
    EXPECT_FLOAT_EQ(mGame.GetFlyProgress(), -1.0f);
    EXPECT_EQ(mGame.Piece(4).model->GetPosition3D(), mGame.SlotPick(4)->GetPosition3D());
}

TEST_F(MiniGame01Test, APieceMovedBackToTheTrayDoesNotTraceTheCord)
{
    Carry(SlotAt(5), CellAt(5, 8));
    ASSERT_EQ(mGame.GetCordCount(), 9);
    Carry(CellAt(5, 8), SlotAt(5)); // its slot is empty again
    EXPECT_EQ(mGame.Cell(5, 8).content, -1);
    EXPECT_EQ(mGame.Slot(5).piece, 5);
    EXPECT_EQ(mGame.GetCordCount(), 9);
    Carry(SlotAt(0), CellAt(3, 8)); // a drop off the cord traces again from the fixed end
    EXPECT_EQ(mGame.GetCordCount(), 8);
}

TEST_F(MiniGame01Test, APieceDroppedBackOnItsOwnCellSettlesAtOnce)
{
    Carry(SlotAt(0), CellAt(5, 8));
    Carry(CellAt(5, 8), CellAt(5, 8));
    EXPECT_EQ(mGame.GetDragged(), -1);
    EXPECT_EQ(mGame.Cell(5, 8).content, 0);
    EXPECT_EQ(mSound.Count(L"mg01_NE_Put_1"), 2);
    EXPECT_EQ(mSound.Count(L"mg01_Fly_1"), 0);
}

} // namespace
