// Mini-game 45, the leaking wall: eight glass plates lie in a tray; a plate taken up doubles in size and
// is bolted onto a free bolt place of the wall; the game is won when the bolted plates cover all 29
// leaks. A bolted plate stays pinned while a plate bolted after it lies within 192 units.
#pragma once

#include "MiniGame/BaseMiniGame.h"
#include "MiniGame/Model.h"
#include "MiniGame/PointGrid.h"

#include <array>
#include <vector>

class CMiniGame45 : public CBaseMiniGame
{
  public:
    static constexpr int kPlates = 8;
    static constexpr int kColumns = 12;
    static constexpr int kRows = 8;
    static constexpr int kLeaks = 29;
    static constexpr float kFullTurn = 6.2831854820251465f;
    static constexpr std::array<int, 35> kBoltPlaces{9,  11, 12, 17, 19, 21, 22, 25, 27, 29, 33, 35,
                                                     36, 38, 42, 45, 46, 49, 50, 51, 57, 60, 61, 62,
                                                     65, 67, 69, 70, 75, 77, 81, 82, 84, 85, 86};
    static constexpr std::array<int, kLeaks> kLeakCells{4,  10, 13, 14, 18, 20, 26, 28, 30, 32,
                                                        34, 37, 41, 43, 44, 52, 53, 54, 55, 58,
                                                        59, 66, 68, 73, 74, 76, 78, 83, 94};
    enum EPlateState
    {
        kHeld = 0,
        kBolted = 1,
        kLoose = 2
    };

    // The wall's cells, cell column x 8 + row at (-355 + 64 column, 0, -140 + 64 row); the words: blocked
    // (outer ring or under a plate not in the hand), bolt place, leak.
    struct CCellGrid
    {
        CCellGrid(int rows, int cols, int x0, int z0, int step);
        std::vector<SGridCell> mCells;
    };
    // A plate: the glass, its bolt (turned by mAngle), the bolt's shadow and head, its pick mesh.
    struct SPlate : CModel
    {
        dvkgame::CStaticObject3D* mBolt = nullptr;
        dvkgame::CStaticObject3D* mBoltShadow = nullptr;
        dvkgame::CStaticObject3D* mBoltHead = nullptr;
        dvkgame::CTriangleObject3D* mPick = nullptr;
        dvkmath::Vec3f mHome{}; // its place in the tray
        int mHeld = 0;
        int mHover = 0;
        int mPlaced = 0;
        int mState = kLoose;
    };

    explicit CMiniGame45(dvkgame::CGameCore* core);
    ~CMiniGame45() override;

    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Init(unsigned long flags) override;
    int Start() override;
    bool IsFinished() const override { return IsFinishedAfter(mEnded, mEndTimer); }
    int Cancel() override { return CancelWith(mEnded, mEndTimer); }
    int Skip() override { return SkipWith(mEnded, mEndTimer); }

    // Whether the bolted plates cover all 29 leaks.
    bool CountCoveredLeaks() const;
    static bool InTray(const dvkmath::Vec3f& p);

    // Read by the tests.
    const SPlate& GetPlate(int k) const { return mPlates[size_t(k)]; }
    const SGridCell& GetCell(int cell) const { return mCells.mCells[size_t(cell)]; }
    float GetSize(int k) const;
    int GetDrawOrder(int k) const { return mDrawOrder[size_t(k)]; }
    int IsHolding() const { return mHolding; }

  private:
    void ResetBoard();
    void UpdateBlocked();
    // True when it took, refused, laid down or bolted a plate.
    bool HandleInput();
    void BringToFront(int plate);
    void UpdateSizes(float dt);
    void MovePlates(float dt);
    void UpdateHover();
    // A placed plate drawn after the one at `order` lies within 192 units of it.
    bool IsPinned(int order) const;
    // The plate under the cursor, the last drawn first, as its draw-order entry; -1 for none.
    int OrderUnderCursor() const;
    void PlacePlate(SPlate& plate);
    void DrawPlate(SPlate& plate, bool overlay);

    dvkgame::CStaticObject3D* mBack = nullptr; // "Back"
    std::array<SPlate, kPlates> mPlates{};
    CCellGrid mCells{kColumns, kRows, -355, -140, 64};
    std::array<int, kPlates> mDrawOrder{};
    dvkmath::Vec3f mCursor{};
    dvkmath::Vec3f mGrabOffset{};
    int mHolding = 0; // a plate is in the hand; the win sets it for good
    int mEnded = 0;
    float mEndTimer = 0.0f;
};
