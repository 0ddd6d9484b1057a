// Mini-game 04, the burning lens: the lens carried over the picture focuses two spots that shrink near a
// target; held close to it long enough, the focus starts a fire.
#pragma once

#include "MiniGame/BaseMiniGame.h"

#include <array>

class CMiniGame04 : public CBaseMiniGame
{
  public:
    static constexpr int kSmoke = 100;

    struct SSmoke
    {
        dvkmath::Vec3f position{}, velocity{};
        float age = 1.0f; // 1 or more: free
        float strength = 0.0f;
    };

    explicit CMiniGame04(dvkgame::CGameCore* core);
    ~CMiniGame04() override;

    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Init(unsigned long flags) override;
    int Start() override;
    bool IsFinished() const override { return IsFinishedAfter(mEnd, mEndTime); }
    int Cancel() override { return CancelWith(mEnd, mEndTime); }
    int Skip() override { return SkipWith(mEnd, mEndTime); }

    // The focus distance: the x difference and half the z difference from the lens to the target.
    float Distance() const;

    // Read by the tests.
    const dvkmath::Vec3f& GetLens() const { return mLens; }
    const dvkmath::Vec3f& GetHome() const { return mHome; }
    const dvkmath::Vec3f& GetTarget() const { return mTarget; }
    float GetBurnTime() const { return mBurnTime; }
    bool IsHeld() const { return mHeld != 0; }
    int LiveSmoke() const;
    int GetEnd() const { return mEnd; }
    float GetEndTime() const { return mEndTime; }

  private:
    void UpdateSmoke(float dt, float d);

    dvkmath::Vec3f mHome{}, mOffsetA{}, mOffsetB{};
    dvkmath::Vec3f mLens{}, mTarget{}, mGrabOffset{}, mCursor{};
    unsigned char mHeld = 0;
    float mScale = 1.0f;
    float mSmokeStrength = 0.0f;
    float mEmitTimer = 0.0f;
    float mBurnTime = 0.0f;
    std::array<SSmoke, kSmoke> mSmoke{};
    int mEnd = 0;
    float mEndTime = 0.0f;

    dvkgame::CStaticObject3D* mBack = nullptr;
    dvkgame::CStaticObject3D* mLensModel = nullptr;
    dvkgame::CStaticObject3D* mSpotA = nullptr;
    dvkgame::CStaticObject3D* mSpotB = nullptr;
    dvkgame::CStaticObject3D* mLayer1 = nullptr;
    dvkgame::CStaticObject3D* mLayer2 = nullptr;
    dvkgame::CStaticObject3D* mPuff = nullptr;
    dvkgame::CTriangleObject3D* mLensPick = nullptr;
};
