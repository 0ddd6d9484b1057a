// Mini-game 01, the fuse cord: twelve cord pieces carried from a tray onto a 10 x 10 board so that the
// cord, traced from its fixed stretch, reaches the goal cell heading right.
#pragma once

#include "MiniGame/BaseMiniGame.h"

#include <array>

class CMiniGame01 : public CBaseMiniGame
{
  public:
    static constexpr int kPieces = 12;
    static constexpr int kBlocked = 500;
    static constexpr int kFixedCount = 17;
    static constexpr int kStaples = 19;

    struct SCell
    {
        int endA = 0, endB = 0;
        int content = -1; // -1 empty, 0..11 a piece, 500 blocked
    };
    struct SPiece
    {
        int homeX = -1, homeZ = -1;
        int endA = 0, endB = 0;
        bool shown = false;
        dvkgame::CStaticObject3D* model = nullptr;
        dvkgame::CStaticObject3D* shadow = nullptr;
    };
    struct SSlot
    {
        int endA = 0, endB = 0;
        int piece = -1;
    };
    struct SCordStep
    {
        int x = 0, z = 0, heading = 0;
    };

    explicit CMiniGame01(dvkgame::CGameCore* core);
    ~CMiniGame01() override;

    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Release(int flags = 0) override;
    int Init(unsigned long flags) override;
    int Start() override;
    bool IsFinished() const override { return IsFinishedAfter(mEnd, mEndTime); }
    int Cancel() override { return CancelWith(mEnd, mEndTime); }
    int Skip() override { return SkipWith(mEnd, mEndTime); }

    // The step of a direction: 0 up (+z), 1 right, 2 down, 3 left; (0, 0) for any other value.
    static void DirectionStep(int direction, int& dx, int& dz);
    // Traces the cord from its fixed stretch and wins when it ends at (4, 2) heading right.
    void TraceCord();
    // The cell of a board point; false when it is off the board.
    bool CellOf(const dvkmath::Vec3f& point, int& x, int& z) const;
    dvkmath::Vec3f CellCentre(int x, int z, float y) const;
    // A click at a board point, as the left button's press handles it.
    void Click(const dvkmath::Vec3f& point);

    // Read by the tests.
    const SCell& Cell(int x, int z) const { return mCells[size_t(x * 10 + z)]; }
    const SSlot& Slot(int i) const { return mSlots[size_t(i)]; }
    const SPiece& Piece(int i) const { return mPieces[size_t(i)]; }
    int GetCordCount() const { return mCordCount; }
    const SCordStep& CordStep(int i) const { return mCord[size_t(i)]; }
    int GetDragged() const { return mDragged; }
    float GetFlyProgress() const { return mFlyProgress; }
    int GetEnd() const { return mEnd; }
    float GetEndTime() const { return mEndTime; }
    dvkgame::CTriangleObject3D* SlotPick(int i) const { return mSlotPicks[size_t(i)]; }

  private:
    void Take(const dvkmath::Vec3f& point);
    void Drop(const dvkmath::Vec3f& point);
    int SlotUnder(const dvkmath::Vec3f& point) const;
    void EndDrag();
    void PlacePiece(int piece, const dvkmath::Vec3f& at);

    std::array<SCell, 100> mCells{};
    std::array<SPiece, kPieces> mPieces{};
    std::array<SSlot, kPieces> mSlots{};
    std::array<SCordStep, 34> mCord{};
    int mCordCount = 0;
    float mX0 = 0, mZ0 = 0, mDx = 1, mDz = 1;

    int mDragged = -1;
    int mSourceSlot = -1;
    int mSourceCell = -1;
    int mSourceX = 0, mSourceZ = 0;
    dvkmath::Vec3f mGrabOffset{};
    float mFlyProgress = -1.0f;
    dvkmath::Vec3f mFlyStart{}, mFlyEnd{};
    dvkmath::Vec3f mCursor{};

    int mEnd = 0;
    float mEndTime = 0.0f;

    dvkgame::CStaticObject3D* mBack = nullptr;
    dvkgame::CStaticObject3D* mArrow = nullptr;
    dvkgame::CStaticObject3D* mArrowShadow = nullptr;
    dvkgame::CStaticObject3D* mLamp = nullptr;
    std::array<dvkgame::CStaticObject3D*, kStaples> mStaples{};
    std::array<dvkgame::CStaticObject3D*, kFixedCount> mFixed{};
    std::array<dvkgame::CTriangleObject3D*, kPieces> mSlotPicks{};
    std::array<dvkgame::CStaticObject3D*, kPieces> mPieceModels{};
    std::array<dvkgame::CStaticObject3D*, kPieces> mPieceShadows{};
};
