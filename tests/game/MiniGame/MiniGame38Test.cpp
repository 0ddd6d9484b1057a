// Mini-game 38 on the generated wall: the fit test, the snapping of a set-down brick, its sinking, the
// grip of a direct hit and of the pile, the cases in which a brick falls back, and the win.
#include "MiniGame/MiniGame38.h"

#include "PlayHarness.h"

#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>

#include <array>

using namespace minitest;

namespace
{

// A packing of the ten bricks into the free cells (origin column, row), listed in an order in which each
// brick rests where it is set.
struct SPlace
{
    int brick, column, row;
};
constexpr std::array<SPlace, 10> kPacking{{{0, 0, 0},
                                           {1, 5, 1},
                                           {6, 3, 0},
                                           {3, 0, 2},
                                           {4, 2, 2},
                                           {8, 7, 2},
                                           {5, 4, 3},
                                           {2, 1, 4},
                                           {9, 3, 4},
                                           {7, 4, 4}}};

class MiniGame38Test : public CPlay
{
  protected:
    void SetUp() override
    {
        CPlay::SetUp();
        ASSERT_EQ(mGame.Init(8), 0);
        ASSERT_EQ(mGame.Start(), 0);
    }
    const CMiniGame38::SBrick& Brick(int i) const { return mGame.GetBrick(i); }
    // A point of brick i's pile picture that its pick accepts.
    dvkmath::Vec3f OnPile(int i) const
    {
        const dvkmath::Vec3f centre = Brick(i).pile->GetPosition3D();
        float height = 0.0f;
        for (float dx = -60.0f; dx <= 60.0f; dx += 4.0f)
            for (float dz = -40.0f; dz <= 40.0f; dz += 4.0f)
            {
                const dvkmath::Vec3f p{centre.x + dx, 0.0f, centre.z + dz};
                if (Brick(i).pick->PickOrthoPointY(p, height))
                    return p;
            }
        ADD_FAILURE() << "no pick point for brick " << i;
        return centre;
    }
    void TakeFromPile(int i)
    {
        PressOn(mGame, OnPile(i));
        ASSERT_EQ(mGame.GetSelected(), i);
    }
    // A press that puts the held brick's origin at the play-plane point.
    void SetOriginAt(const dvkmath::Vec3f& origin)
    {
        const dvkmath::Vec3f grip = mGame.GetGrabOffset();
        PressOn(mGame, {origin.x - grip.x, 0.0f, origin.z - grip.z});
    }
    void SetInto(int i, int column, int row)
    {
        TakeFromPile(i);
        SetOriginAt(CMiniGame38::CellCorner(column, row));
    }
    int CellsOwnedBy(int i) const
    {
        int n = 0;
        for (int c = 0; c < CMiniGame38::kColumns; ++c)
            for (int r = 0; r < CMiniGame38::kRows; ++r)
                n += mGame.GetCell(c, r).owner == i;
        return n;
    }

    CMiniGame38 mGame{&mCore};
};

TEST_F(MiniGame38Test, StartWallsUpTheSixteenFixedCellsAndLeavesEveryBrickInThePile)
{
    int full = 0;
    for (int c = 0; c < CMiniGame38::kColumns; ++c)
        for (int r = 0; r < CMiniGame38::kRows; ++r)
        {
            full += mGame.GetCell(c, r).full;
            EXPECT_EQ(mGame.GetCell(c, r).owner, -1);
        }
    EXPECT_EQ(full, 16);
    EXPECT_EQ(mGame.GetCell(0, 5).full, 1);
    EXPECT_EQ(mGame.GetCell(2, 5).full, 0);
    EXPECT_EQ(mGame.GetCell(8, 1).full, 1);
    for (int i = 0; i < CMiniGame38::kBricks; ++i)
    {
        EXPECT_EQ(Brick(i).placed, 0);
        EXPECT_FLOAT_EQ(Brick(i).model->GetPosition3D().y, 256.0f + float(i));
    }
    EXPECT_EQ(mGame.GetSelected(), -1);
}

TEST_F(MiniGame38Test, FitsIgnoresTheBricksOwnCellsAndLetsEmptyShapeCellsLieOutside)
{
    mGame.PlaceInWall(9, 6, 0);
    struct SCase
    {
        int brick, column, row;
        bool fits;
    };
    const SCase cases[] = {
        {9, 6, 0, true},   // its own cell
        {8, 5, 0, false},  // brick 9's cell
        {8, 4, 0, true},   // beside it
        {0, 0, 0, true},   // the empty corner of the shape over a fixed cell
        {9, 8, 2, true},   // the empty shape columns beyond the right edge
        {0, -1, 0, false}, // a full cell beyond the left edge
        {9, 0, 5, false},  // a fixed cell
        {9, 2, 6, false},  // above the top
        {5, 2, -1, false}, // below the bottom
    };
    for (const SCase& c : cases)
        EXPECT_EQ(mGame.Fits(c.brick, c.column, c.row), c.fits)
            << c.brick << " at " << c.column << ", " << c.row;
    mGame.RemoveFromWall(9);
    EXPECT_EQ(CellsOwnedBy(9), 0);
    EXPECT_EQ(mGame.GetCell(6, 0).full, 0);
    EXPECT_TRUE(mGame.Fits(8, 5, 0));
}

TEST_F(MiniGame38Test, SnappingAddsAHalfCellAndTruncatesTowardZero)
{
    const float w = CMiniGame38::kCellWidth, h = CMiniGame38::kCellHeight;
    const float x0 = CMiniGame38::kLeft, z0 = CMiniGame38::kBottom;
    struct SCase
    {
        float cells; // the origin, in cells from the grid's corner
        int snapped;
    };
    const SCase cases[] = {{-1.49f, 0}, {-1.51f, -1}, {0.49f, 0}, {0.51f, 1}, {3.0f, 3}, {-2.6f, -2}};
    for (const SCase& c : cases)
    {
        EXPECT_EQ(CMiniGame38::SnapColumn(x0 + c.cells * w), c.snapped) << c.cells;
        EXPECT_EQ(CMiniGame38::SnapRow(z0 + c.cells * h), c.snapped) << c.cells;
    }
    // Played: the single brick set 0.4 cells off the corner of (2, 0) lands in (2, 0).
    TakeFromPile(9);
    SetOriginAt({x0 + 2.4f * w, 0.0f, z0 + 0.4f * h});
    EXPECT_EQ(Brick(9).placed, 1);
    EXPECT_EQ(mGame.GetCell(2, 0).owner, 9);
    EXPECT_EQ(Sounds().Count(L"mg38_RO_Take_1"), 1);
    EXPECT_EQ(mGame.GetSelected(), -1);
}

TEST_F(MiniGame38Test, ABrickSetInTheAirSinksAtNinePointEightRowsPerSecondSquaredOneRowAtATime)
{
    SetInto(9, 4, 5); // column 4 is free from top to bottom
    ASSERT_EQ(mGame.GetCell(4, 5).owner, 9);
    EXPECT_FLOAT_EQ(Brick(9).fallSpeed, 0.001f + 9.8f * 0.05f); // the setting frame sinks it at once
    EXPECT_FLOAT_EQ(Brick(9).fallOffset, (0.001f + 9.8f * 0.05f) * 0.05f);
    EXPECT_FLOAT_EQ(Brick(9).model->GetPosition3D().z,
                    CMiniGame38::kBottom + CMiniGame38::kCellHeight * (5.0f - Brick(9).fallOffset));
    int row = 5;
    float z = Brick(9).model->GetPosition3D().z;
    int frames = 0;
    while (Brick(9).row > 0 || Brick(9).fallOffset > 0.0f)
    {
        Frames(mGame, 1);
        ASSERT_LT(++frames, 40);
        EXPECT_GE(Brick(9).row, row - 1);
        EXPECT_EQ(CellsOwnedBy(9), 1);
        EXPECT_EQ(mGame.GetCell(4, Brick(9).row).owner, 9);
        EXPECT_LE(Brick(9).model->GetPosition3D().z, z);
        row = Brick(9).row;
        z = Brick(9).model->GetPosition3D().z;
    }
    EXPECT_NEAR(float(frames) * 0.05f, 1.0f, 0.1f); // five rows from rest: about sqrt(10 / 9.8) s
    EXPECT_FLOAT_EQ(Brick(9).fallSpeed, 0.0f);
    EXPECT_FLOAT_EQ(Brick(9).model->GetPosition3D().z, CMiniGame38::kBottom);
}

TEST_F(MiniGame38Test, TakingABrickOutOfTheWallFreesItsCellsAndTheBrickAboveSinksInTheSameFrame)
{
    SetInto(5, 4, 0);
    SetInto(9, 4, 2);
    Frames(mGame, 2);
    ASSERT_EQ(Brick(9).row, 2);
    ASSERT_FLOAT_EQ(Brick(9).fallOffset, 0.0f);
    PressOn(mGame, CMiniGame38::CellCorner(4, 0) + dvkmath::Vec3f{40.0f, 0.0f, 30.0f});
    EXPECT_EQ(mGame.GetSelected(), 5);
    EXPECT_EQ(CellsOwnedBy(5), 0);
    EXPECT_GT(Brick(9).fallOffset, 0.0f);
}

TEST_F(MiniGame38Test, ADirectHitKeepsTheGripAndThePileGivesAFixedOne)
{
    // From the pile: the origin one cell left of and below the cursor, half that for the single brick.
    TakeFromPile(0);
    EXPECT_FLOAT_EQ(mGame.GetGrabOffset().x, -80.0f);
    EXPECT_FLOAT_EQ(mGame.GetGrabOffset().y, 351.0f);
    EXPECT_FLOAT_EQ(mGame.GetGrabOffset().z, -63.2f);
    EXPECT_EQ(Sounds().Count(L"mg38_RO_Rotate_1"), 1);
    SetOriginAt(CMiniGame38::CellCorner(0, 0));
    ASSERT_EQ(Brick(0).placed, 1);
    ASSERT_EQ(mGame.Start(), 0);
    TakeFromPile(9);
    EXPECT_FLOAT_EQ(mGame.GetGrabOffset().x, -40.0f);
    EXPECT_FLOAT_EQ(mGame.GetGrabOffset().z, -31.6f);

    // In the wall: brick 0 taken on its far cell (3, 1) keeps the cursor where it took it; the reach is
    // measured across the board, so the height of the model does not shorten it.
    ASSERT_EQ(mGame.Start(), 0);
    SetInto(0, 0, 0);
    const dvkmath::Vec3f at = CMiniGame38::CellCorner(3, 1) + dvkmath::Vec3f{70.0f, 0.0f, 50.0f};
    PressOn(mGame, at);
    ASSERT_EQ(mGame.GetSelected(), 0);
    EXPECT_EQ(Brick(0).placed, 0);
    EXPECT_EQ(CellsOwnedBy(0), 0);
    const dvkmath::Vec3f corner = CMiniGame38::CellCorner(0, 0);
    EXPECT_NEAR(mGame.GetGrabOffset().x, corner.x - at.x, 0.01f);
    EXPECT_NEAR(mGame.GetGrabOffset().z, corner.z - at.z, 0.01f);
    EXPECT_FLOAT_EQ(mGame.GetGrabOffset().y, 351.0f);
    // The empty cell (0, 0) of its shape takes nothing.
    SetOriginAt(CMiniGame38::CellCorner(0, 0));
    ASSERT_EQ(Brick(0).placed, 1);
    PressOn(mGame, CMiniGame38::CellCorner(1, 0) - dvkmath::Vec3f{20.0f, 0.0f, -20.0f});
    EXPECT_EQ(mGame.GetSelected(), -1);
}

TEST_F(MiniGame38Test, ABrickThatDoesNotFitFallsBackFarFromTheGridOrOverTheHoleAndElseStaysInTheHand)
{
    const float w = CMiniGame38::kCellWidth, h = CMiniGame38::kCellHeight;
    struct SCase
    {
        float column, row; // the origin, in cells
        bool fallsBack;
        const char* what;
    };
    const SCase cases[] = {
        {-2.6f, 2.0f, true, "snapped column -2"},
        {11.0f, 2.0f, true, "snapped column 11"},
        {3.0f, 7.6f, true, "snapped row 8"},
        {3.0f, -2.6f, true, "snapped row -2"},
        {0.0f, 5.0f, true, "over the hole, on a fixed cell"},
        {-0.6f, 2.0f, false, "beside the hole, column -1"},
        {9.3f, 3.0f, false, "beside the hole, column 9 on a fixed row"},
    };
    for (const SCase& c : cases)
    {
        ASSERT_EQ(mGame.Start(), 0);
        Sounds().mPlayed.clear();
        TakeFromPile(9);
        SetOriginAt({CMiniGame38::kLeft + c.column * w, 0.0f, CMiniGame38::kBottom + c.row * h});
        EXPECT_EQ(Brick(9).placed, 0) << c.what;
        EXPECT_EQ(mGame.GetSelected(), 9) << c.what;
        EXPECT_EQ(mGame.GetFallBack() >= 0.0f, c.fallsBack) << c.what;
        EXPECT_EQ(Sounds().Count(L"mg38_Fly_1"), c.fallsBack ? 1 : 0) << c.what;
    }
    // Falling back: a third of a second, clicks do nothing meanwhile, then the brick is home.
    ASSERT_EQ(mGame.Start(), 0);
    TakeFromPile(9);
    SetOriginAt(CMiniGame38::CellCorner(0, 5));
    ASSERT_GE(mGame.GetFallBack(), 0.0f);
    const float z = Brick(9).model->GetPosition3D().z;
    EXPECT_NEAR(Brick(9).pile->GetAlpha(), 0.15f, 1e-4f); // 1 - (1 - 3 dt)
    PressOn(mGame, OnPile(8));
    EXPECT_EQ(mGame.GetSelected(), 9);
    EXPECT_NEAR(Brick(9).model->GetPosition3D().z, z - 15.0f, 1e-3f);
    Frames(mGame, 5);
    EXPECT_EQ(mGame.GetSelected(), -1);
    EXPECT_FLOAT_EQ(mGame.GetFallBack(), -1.0f);
    EXPECT_EQ(Brick(9).model->GetPosition3D(), Brick(9).home);
    EXPECT_FLOAT_EQ(Brick(9).pile->GetAlpha(), 1.0f);
    TakeFromPile(9);
}

TEST_F(MiniGame38Test, WhileTheRulesShowNoClickCountsButTheHeldBrickFollowsAndBricksSink)
{
    SetInto(9, 4, 5);
    TakeFromPile(8);
    Hint().mShown = true;
    PressOn(mGame, OnPile(5));
    EXPECT_EQ(mGame.GetSelected(), 8);
    PressOn(mGame, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(Brick(8).placed, 0);
    EXPECT_NEAR(Brick(8).model->GetPosition3D().x, mGame.GetGrabOffset().x, 0.01f);
    const int row = Brick(9).row;
    Frames(mGame, 10);
    EXPECT_LT(Brick(9).row, row);
}

TEST_F(MiniGame38Test, TheTenthBrickWinsAtOnceAndThenNothingMoves)
{
    for (size_t k = 0; k + 1 < kPacking.size(); ++k)
        SetInto(kPacking[k].brick, kPacking[k].column, kPacking[k].row);
    Frames(mGame, 2);
    EXPECT_FALSE(mGame.IsWon());
    const SPlace last = kPacking.back();
    SetInto(last.brick, last.column, last.row);
    EXPECT_TRUE(mGame.IsWon());
    EXPECT_EQ(mGame.GetEnded(), 1);
    PressOn(mGame, CMiniGame38::CellCorner(0, 1) + dvkmath::Vec3f{40.0f, 0.0f, 30.0f});
    EXPECT_EQ(mGame.GetSelected(), -1);
    EXPECT_EQ(Brick(0).placed, 1);
}

TEST_F(MiniGame38Test, TheScriptFillsTheWall)
{
    PlayScript(mGame, "MiniGame38", 2);
    EXPECT_TRUE(mGame.IsWon());
    for (int c = 0; c < CMiniGame38::kColumns; ++c)
        for (int r = 0; r < CMiniGame38::kRows; ++r)
            EXPECT_EQ(mGame.GetCell(c, r).full, 1) << c << ", " << r;
}

} // namespace
