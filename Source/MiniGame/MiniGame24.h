// Mini-game 24, the bags on sliding shelves: eight shelves with bags stand in a rack of 3 columns and 4
// rows; a drag slides a whole row or column, which settles on whole cells. A bag that arrives in the
// top cell of the column meant for its size rides away on the conveyor; with all eight gone it is won.
#pragma once

#include "MiniGame/BaseMiniGame.h"
#include "MiniGame/Model.h"

#include <array>

class CMiniGame24 : public CBaseMiniGame
{
  public:
    static constexpr int kColumns = 3;
    static constexpr int kRows = 4;
    static constexpr int kCells = kColumns * kRows;
    static constexpr int kLoads = 8;
    static constexpr int kEmpty = 99;
    // The load in each cell (index 4 column + row, row 0 on top) at the start.
    static constexpr std::array<int, kCells> kStartGrid{99, 0, 1, 2, 99, 7, 4, 5, 99, 99, 3, 6};
    static constexpr std::array<int, kLoads> kExitColumns{1, 1, 0, 0, 0, 2, 2, 2};

    // A shelf with its bag: CModel's tween settles it (mMoveSpeed 8); mModel is the shelf.
    struct SLoad : CModel
    {
        dvkgame::CStaticObject3D* mBag = nullptr;
        dvkgame::CTriangleObject3D* mTrayPick = nullptr;
        dvkgame::CTriangleObject3D* mBagPick = nullptr;
        dvkmath::Vec3f mGrab{}; // cursor minus position at the last press
        dvkmath::Vec3f mRest{}; // where the last drag step left it: the base of the bump
        int mInLine = 0;
        int mHover = 0;
        int mOnShelf = 1;
        float mBump = 0.0f;
        int mId = 0;
        int mExitColumn = 0;
        int mBumped = 0;
    };
    struct SBar : CModel
    {
        dvkmath::Vec3f mHome{};
    };

    explicit CMiniGame24(dvkgame::CGameCore* core);
    ~CMiniGame24() override;

    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Init(unsigned long flags) override;
    int Start() override;
    bool IsFinished() const override { return IsFinishedAfter(mEnded, mEndTimer); }
    // Both also stop the conveyor.
    int Cancel() override;
    int Skip() override;

    static dvkmath::Vec3f CellPoint(int cell);

    // Read by the tests.
    const SLoad& GetLoad(int k) const { return mLoads[size_t(k)]; }
    int GetCell(int column, int row) const { return mGrid[size_t(column * kRows + row)]; }
    int GetDirection() const { return mDirection; }
    int IsBumping() const { return mBumping; }
    int GetDelivered() const;
    int GetEnded() const { return mEnded; }

  private:
    // The start layout and the conveyor loop started again.
    void Reset();
    // The start layout alone: every bag on its shelf, nothing dragged.
    void ResetBoard();
    void PlaceLoads();
    void HandlePress();
    void HandleDragStart();
    void UpdateDrag(dvkgame::CMouseCursor* cursor);
    void HandleRelease();
    // The cell a load of the line settles in: one within the tolerance, else the nearest of the line.
    int SettleCell(const SLoad& load) const;
    void LockCursor(dvkgame::CMouseCursor* cursor);
    void ReleaseBumps();
    void UpdateLoads(float dt);
    void Deliver();
    void RunConveyor(float dt);
    void RunBumps(float dt);
    bool HitsLoad(const SLoad& load) const;
    void StopConveyor();

    dvkgame::CStaticObject3D* mBack = nullptr; // "S_Back_minigame_sumky"
    dvkgame::CStaticObject3D* mTop = nullptr;  // "S_Back_minigame_sumky_Top"
    std::array<SLoad, kLoads> mLoads{};
    std::array<int, kCells> mGrid{};
    SBar mRowBar;
    SBar mColumnBar;
    dvkmath::Vec3f mCursor{};
    dvkmath::Vec3f mPress{};
    dvkmath::Vec3f mPressLock{};
    int mDragColumn = 0;
    int mDragRow = 0;
    int mPicked = -1;
    int mDragging = 0;   // also set for good by the win
    int mDirection = -1; // 0 row, 1 column
    int mLastDirection = -1;
    int mBumpSide = -1;
    int mBumping = 0;
    int mSettleSound = 0;
    int mEnded = 0;
    float mEndTimer = 0.0f;
};
