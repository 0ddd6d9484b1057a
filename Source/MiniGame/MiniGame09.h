// Mini-game 09, the glass panes: nine comb-shaped panes of two kinds of glass dragged from the tray into
// a strip of 20 cells, which they must fill with the kinds alternating.
#pragma once

#include "MiniGame/BaseMiniGame.h"

#include <array>

class CMiniGame09 : public CBaseMiniGame
{
  public:
    static constexpr int kPanes = 9;
    static constexpr int kCells = 20;

    struct SPane
    {
        dvkgame::CStaticObject3D* lifted = nullptr; // shown while held or flying
        dvkgame::CStaticObject3D* resting = nullptr;
        dvkgame::CStaticObject3D* strip = nullptr; // its frame strip
        dvkgame::CTriangleObject3D* pick = nullptr;
        std::array<int, kCells> mask{}; // the kind (1 or 2) at a covered offset, else -1
        int column = 0;
        int placed = 0;
        int hover = 0;
    };

    explicit CMiniGame09(dvkgame::CGameCore* core);
    ~CMiniGame09() override;

    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Init(unsigned long flags) override;
    int Start() override;
    bool IsFinished() const override { return IsFinishedAfter(mEnd, mEndTime); }
    int Cancel() override { return CancelWith(mEnd, mEndTime); }
    int Skip() override { return SkipWith(mEnd, mEndTime); }

    // Places a pane with its left end at a cell; false (nothing changed) where it does not fit.
    bool TryPlacePane(int column, int pane);
    // Frees the cells of a placed pane.
    void LiftPane(int pane);

    // Read by the tests.
    int Cell(int k) const { return mCells[size_t(k)]; }
    const SPane& Pane(int i) const { return mPanes[size_t(i)]; }
    int GetHeld() const { return mHeld; }
    float GetFlyBack() const { return mFlyBack; }
    const dvkmath::Vec3f& GetHome(int i) const { return mHomes[size_t(i)]; }
    int GetEnd() const { return mEnd; }

  private:
    void Take();
    void Drop();
    void FlyBack(float dt);
    void PutHome(SPane& pane, int i);

    std::array<SPane, kPanes> mPanes{};
    std::array<int, kCells> mCells{};
    int mHeld = -1;
    dvkmath::Vec3f mGrabOffset{}, mCursor{};
    float mFlyBack = -1.0f;
    dvkmath::Vec3f mFlyStart{};
    std::array<dvkmath::Vec3f, kPanes> mHomes{};
    float mCellWidth = 0.0f;
    dvkmath::Vec3f mOrigin{};
    int mEnd = 0;
    float mEndTime = 0.0f;

    dvkgame::CStaticObject3D* mBack = nullptr;
    dvkgame::CTriangleObject3D* mField = nullptr;
};
