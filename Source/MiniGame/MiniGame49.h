// Mini-game 49, the balance: eleven coins in four piles are carried onto the two pans of a balance
// whose right pan holds a fixed weight of 2; the game is won with every coin on a pan and the beam at
// rest level.
#pragma once

#include "MiniGame/BaseMiniGame.h"
#include "MiniGame/Model.h"

#include <array>

class CMiniGame49 : public CBaseMiniGame
{
  public:
    static constexpr int kCoins = 11;
    static constexpr int kLeaves = 20;
    static constexpr int kRightPan = 0;
    static constexpr int kLeftPan = 1;
    static constexpr float kTilt = 0.11921222507953644f;
    static constexpr std::array<int, kCoins> kValues{1, 1, 1, 2, 2, 2, 3, 3, 3, 5, 5};

    // A coin: mModel as it lies in a pile, mModel2 on a pan; its flight is CModel's tween (speed 8).
    struct CCoin : CModel
    {
        dvkgame::CStaticObject3D* mModel2 = nullptr;
        dvkgame::CTriangleObject3D* mPick = nullptr;
        dvkmath::Vec3f mHome{}; // the bottom of its value's pile
        int mHeld = 0;
        int mHover = 0;
        int mPlaced = 0; // on a pan or flying to one
        int mState = 0;  // 0 drawn as in a pile, 1 as on a pan
        int mIndex = -1; // the pan it lies on
        int mValue = 0;
        float mThickness = 0.0f;
        float mStackOffset = 0.0f; // its height above its pan or the bottom of its pile
    };
    // A pan: its x and y stay at mHome, the beam sets its z.
    struct CCap : CModel
    {
        dvkgame::CTriangleObject3D* mPick = nullptr;
        dvkmath::Vec3f mHome{};
        int mWeight = 0;
        void Reset();
    };
    // The beam, seen only through the heights of the pans: a damped swing towards the tilt of the
    // heavier side.
    struct CScale : CModel
    {
        CCap* mRightPan = nullptr;
        CCap* mLeftPan = nullptr;
        float mArm = 0.0f;
        float mVelocity = 0.0f;
        float mAccel = 0.0f;
        int mDiff = 0;
        int mLastDiff = 0;
        void UpdateBeam(float dt);
    };

    explicit CMiniGame49(dvkgame::CGameCore* core);
    ~CMiniGame49() override;

    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Init(unsigned long flags) override;
    int Start() override;
    bool IsFinished() const override { return IsFinishedAfter(mEnded, mEndTimer); }
    int Cancel() override { return CancelWith(mEnded, mEndTimer); }
    int Skip() override { return SkipWith(mEnded, mEndTimer); }

    // Read by the tests.
    const CCoin& GetCoin(int k) const { return mCoins[size_t(k)]; }
    const CCap& GetPan(int k) const { return mPans[size_t(k)]; }
    const CScale& GetBeam() const { return mBeam; }
    int GetDrawOrder(int k) const { return mDrawOrder[size_t(k)]; }
    int IsHolding() const { return mHolding; }
    int GetEnded() const { return mEnded; }

  private:
    void ResetBoard();
    void HandleInput();
    void Take(CCoin& coin);
    void Drop(CCoin& coin);
    void GoHome(CCoin& coin);
    void BringToFront(int coin);
    // The coin under the cursor, the last drawn first; -1 for none.
    int CoinUnderCursor() const;
    // The held coin (the highest index), or -1.
    int HeldCoin() const;
    // The coins on their pans ride with them; every pick follows its model.
    void PlacePieces();

    dvkgame::CStaticObject3D* mBack = nullptr; // "S_back"
    std::array<CModel, kLeaves> mLeaves{};
    std::array<CCoin, kCoins> mCoins{};
    std::array<CCap, 2> mPans{};
    CScale mBeam;
    std::array<dvkgame::CStaticObject3D*, 2> mKnees{};
    std::array<int, kCoins> mDrawOrder{};
    dvkmath::Vec3f mCursor{};
    int mHolding = 0; // a coin is held; the win sets it for good
    int mEnded = 0;
    float mEndTimer = 0.0f;
};
