// Mini-game 34, candles in holes: six lit candles of three sizes stand in a row; the player lifts them one
// at a time and sets each into one of twelve holes of a board. Six holes have a size (two of each); the
// game is solved when every candle stands in a hole of its own size.
#pragma once

#include "MiniGame/BaseMiniGame.h"
#include "MiniGame/Model.h"

#include <array>

namespace dvkgame
{
class CModelAnimation3D;
}

class CMiniGame34 : public CBaseMiniGame
{
  public:
    static constexpr int kCandles = 6;
    static constexpr int kHoles = 12;
    // The size of each hole (0 small, 1 medium, 2 large, -1 none).
    static constexpr std::array<int, kHoles> kHoleKinds{1, 0, -1, -1, 0, 2, -1, 2, -1, -1, 1, -1};

    // A candle: mModel its side view in the row; the top view, flames, shadows, glow and two picks.
    struct SCandle : CModel
    {
        dvkgame::CStaticObject3D* mTop = nullptr;       // top view (in hand or in a hole)
        dvkgame::CStaticObject3D* mFlame = nullptr;     // side-view flame
        dvkgame::CStaticObject3D* mTopFlame = nullptr;  // top-view flame
        dvkgame::CStaticObject3D* mShadow = nullptr;    // side-view shadow
        dvkgame::CStaticObject3D* mTopShadow = nullptr; // top-view shadow
        dvkgame::CStaticObject3D* mGlow = nullptr;
        dvkgame::CTriangleObject3D* mPick = nullptr;  // at the row
        dvkgame::CTriangleObject3D* mPick2 = nullptr; // follows the lifted candle
        dvkmath::Vec3f mHome{};
        int mHeld = 0;
        int mHover = 0;
        float mScaleFactor = 1.0f;
        int mState = 0; // 1 once lifted (in hand or in a hole)
        int mKind = 0;
    };
    // A hole: its pick mesh (for its position), occupied flag, the candle in it, its size.
    struct SHole
    {
        dvkgame::CTriangleObject3D* mPick = nullptr;
        int mHeld = 0;
        int mSlot = -1;
        int mKind = -1;
    };
    // A flame animation and its speed.
    struct SFire
    {
        dvkgame::CModelAnimation3D* mAnim = nullptr;
        float mSpeed = 1.0f;
    };

    explicit CMiniGame34(dvkgame::CGameCore* core);
    ~CMiniGame34() override;

    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Init(unsigned long flags) override;
    int Start() override;
    bool IsFinished() const override { return IsFinishedAfter(mEnded, mEndTimer); }
    int Cancel() override { return CancelWith(mEnded, mEndTimer); }
    int Skip() override { return SkipWith(mEnded, mEndTimer); }

    // The occupied holes whose candle has the hole's size.
    int CountFitting() const;

    // Read by the tests.
    const SCandle& GetCandle(int i) const { return mCandles[static_cast<size_t>(i)]; }
    const SHole& GetHole(int h) const { return mHoles[static_cast<size_t>(h)]; }
    dvkmath::Vec3f GetHolePosition(int h) const;
    int IsHolding() const { return mHolding; }

  private:
    void ResetBoard();
    void HandleInput();
    void SendHome(SCandle& candle);
    void UpdateCandles(float dt);

    CModel mBack; // mModel "s_back"
    std::array<SCandle, kCandles> mCandles{};
    std::array<SHole, kHoles> mHoles{};
    std::array<SFire, kCandles> mFires{};
    std::array<SFire, kCandles> mTopFires{};
    dvkmath::Vec3f mCursor{};
    int mEnded = 0;
    int mHolding = 0; // also set for good by the win
    float mEndTimer = 0.0f;
};
