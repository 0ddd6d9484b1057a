// Mini-game 38, bricks in a wall: a hole of 9 x 6 cells, 16 of them already walled up, and ten bricks of
// fixed shapes in a pile beside it. A brick is taken with a click and set into the hole with another; one
// that fits snaps to the grid and sinks as far as it can, one that does not falls back to the pile. The
// ten bricks fill the 38 free cells exactly.
#pragma once

#include "MiniGame/BaseMiniGame.h"

#include <array>

class CMiniGame38 : public CBaseMiniGame
{
  public:
    static constexpr int kBricks = 10;
    static constexpr int kColumns = 9;
    static constexpr int kRows = 6;
    static constexpr int kShapeWidth = 4;
    static constexpr int kShapeHeight = 3;
    // The lower left corner of cell (X, Z) lies at (kLeft + kCellWidth X, kBottom + kCellHeight Z).
    static constexpr float kLeft = -353.0f;
    static constexpr float kBottom = -140.0f;
    static constexpr float kCellWidth = 80.0f;
    static constexpr float kCellHeight = 63.2f;
    // A cell of a brick seen from its origin corner is found within this plane distance.
    static constexpr float kReach = 80.0f * 3.0f * 1.41f;
    // The fixed cells of the wall, row 5 at the top ('#' full).
    static constexpr std::array<const char*, kRows> kFixedRows{"##....###", "#......##", "......###",
                                                               "#........", "........#", "#......##"};

    struct SCell
    {
        int full = 0;
        int owner = -1; // the brick filling it; -1 for none and for the fixed cells
    };
    using Shape = std::array<std::array<int, kShapeHeight>, kShapeWidth>; // [x][z]
    struct SBrick
    {
        Shape shape{};
        dvkgame::CStaticObject3D* model = nullptr; // in the wall and in the hand; undrawn at home
        dvkgame::CStaticObject3D* pile = nullptr;  // in the pile, never moved
        dvkgame::CTriangleObject3D* pick = nullptr;
        dvkmath::Vec3f home{};
        int column = 0;
        int row = 0;
        int placed = 0;
        float fallOffset = 0.0f; // in rows below its row
        float fallSpeed = 0.0f;  // in rows per second
    };

    explicit CMiniGame38(dvkgame::CGameCore* core);
    ~CMiniGame38() override;

    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Init(unsigned long flags) override;
    int Start() override;
    bool IsFinished() const override { return IsFinishedAfter(mEnded, mEndTimer); }
    int Cancel() override { return CancelWith(mEnded, mEndTimer); }
    int Skip() override { return SkipWith(mEnded, mEndTimer); }

    void ResetShapes();
    void FillShape(int brick, int x0, int z0, int x1, int z1);
    // Whether brick i's full cells all lie in the grid, each free or its own, with its origin at (X, Z).
    bool Fits(int brick, int column, int row) const;
    void PlaceInWall(int brick, int column, int row);
    void RemoveFromWall(int brick);
    // The grid cell an origin point snaps to: +0.5 and truncated toward zero.
    static int SnapColumn(float x) { return static_cast<int>((x - kLeft) / kCellWidth + 0.5f); }
    static int SnapRow(float z) { return static_cast<int>((z - kBottom) / kCellHeight + 0.5f); }
    static dvkmath::Vec3f CellCorner(int column, int row)
    {
        return {kLeft + kCellWidth * float(column), 0.0f, kBottom + kCellHeight * float(row)};
    }

    // Read by the tests.
    const SBrick& GetBrick(int i) const { return mBricks[size_t(i)]; }
    const SCell& GetCell(int column, int row) const { return mWall[size_t(column * kRows + row)]; }
    int GetSelected() const { return mSelected; }
    float GetFallBack() const { return mFallBack; }
    const dvkmath::Vec3f& GetGrabOffset() const { return mGrabOffset; }
    int GetEnded() const { return mEnded; }

  private:
    void ResetBoard();
    void Pick();
    void SetDown();
    void StartFallBack();
    void UpdateSelected(float dt);
    void Sink(float dt);
    void TakeUp(int brick);
    SCell& Cell(int column, int row) { return mWall[size_t(column * kRows + row)]; }
    static bool InGrid(int column, int row)
    {
        return column >= 0 && column < kColumns && row >= 0 && row < kRows;
    }

    dvkgame::CStaticObject3D* mBack = nullptr;   // "s_back"
    dvkgame::CTriangleObject3D* mHole = nullptr; // "Dura_t_2"
    std::array<SCell, kColumns * kRows> mWall{}; // column by column: 6 X + Z
    std::array<SBrick, kBricks> mBricks{};
    int mSelected = -1;
    dvkmath::Vec3f mGrabOffset{};
    float mFallBack = -1.0f; // 1 down to 0 while the selected brick falls back, else -1
    dvkmath::Vec3f mCursor{};
    int mEnded = 0;
    float mEndTimer = 0.0f;
};
