// Mini-game 15, the magnet and key: the cursor is a magnet; a key within reach clings to it, obstacles
// stop it and a free key falls until it rests on one. The key brought near the goal solves the game.
#pragma once

#include "MiniGame/BaseMiniGame.h"
#include "MiniGame/Model.h"

class CMiniGame15 : public CBaseMiniGame
{
  public:
    static constexpr float kReach = 10.0f;
    static constexpr float kGoalRadius = 30.0f;

    explicit CMiniGame15(dvkgame::CGameCore* core);
    ~CMiniGame15() override;

    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Init(unsigned long flags) override;
    int Start() override;
    bool IsFinished() const override { return IsFinishedAfter(mEnd, mEndTime); }
    int Cancel() override { return CancelWith(mEnd, mEndTime); }
    int Skip() override { return SkipWith(mEnd, mEndTime); }

    // The per-start reset of the key.
    void ResetKey();
    // True when a board point lies on an obstacle.
    bool OnObstacle(const dvkmath::Vec3f& point) const;

    // Read and set by the tests.
    const dvkmath::Vec3f& GetKey() const { return mKey.mPosition; }
    void SetKey(const dvkmath::Vec3f& key) { mKey.mPosition = mKey.mStart = key; }
    bool IsAttached() const { return Attached() != 0; }
    int GetEnd() const { return mEnd; }
    float GetEndTime() const { return mEndTime; }
    const dvkmath::Vec3f& GetGoal() const { return mGoal; }

  private:
    // The key's holder keeps its position (mPosition), previous position (mStart), attached flag
    // (first free word), pulse flag and phase; the scene's holder keeps the background.
    int& Attached() { return mKey.mFlags[0]; }
    int Attached() const { return mKey.mFlags[0]; }
    void MoveKey(float dt, bool input);
    bool OverButtons(const dvkmath::Vec3f& point) const;

    CModel mKey;
    CModel mScene;
    dvkgame::CStaticObject3D* mMagnet = nullptr;
    dvkgame::CStaticObject3D* mGlass = nullptr;
    dvkgame::CTriangleObject3D* mObstacles = nullptr;
    dvkgame::CTriangleObject3D* mCloseArea = nullptr;
    dvkgame::CTriangleObject3D* mSkipArea = nullptr;
    dvkmath::Vec3f mCursor{};
    dvkmath::Vec3f mVelocity{};
    dvkmath::Vec3f mAcceleration{0.0f, 0.0f, -0.8f};
    dvkmath::Vec3f mGoal{-120.0f, 0.0f, 324.0f};
    int mEnd = 0;
    float mEndTime = 0.0f;
};
