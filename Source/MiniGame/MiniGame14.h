// Mini-game 14, the ring lock: four concentric rings; the player turns the outermost one, and each
// ring's notch carries the next ring inward after almost a full turn. A hole that comes close to its
// ball is pulled under it and latches; the lock opens with all four latched and the mouse released.
#pragma once

#include "MiniGame/BaseMiniGame.h"

#include <array>

class CMiniGame14 : public CBaseMiniGame
{
  public:
    static constexpr int kRings = 4;

    struct SRing
    {
        // This ring's notch carries the next ring inward.
        void Couple(float dt, CMiniGame14& game);

        dvkgame::CStaticObject3D* ring = nullptr;
        dvkgame::CStaticObject3D* hole = nullptr;
        dvkgame::CStaticObject3D* finger = nullptr; // rings 1-3
        dvkgame::CStaticObject3D* ball = nullptr;
        dvkgame::CTriangleObject3D* grip = nullptr; // ring 0
        dvkmath::Vec3f holeStart{}, fingerStart{};
        float angle = 0.0f;
        float fingerAngle = 0.0f;
        float notch = 0.0f, notchWidth = 0.0f;
        float brightness = 1.0f; // the ball's scale
        float pulse = 0.0f;
        int click = 0;
        SRing* next = nullptr;
        int latched = 0;
    };

    explicit CMiniGame14(dvkgame::CGameCore* core);
    ~CMiniGame14() override;

    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Init(unsigned long flags) override;
    int Start() override;
    bool IsFinished() const override { return IsFinishedAfter(mEnd, mEndTime); }
    int Cancel() override { return CancelWith(mEnd, mEndTime); }
    int Skip() override { return SkipWith(mEnd, mEndTime); }

    void ResetRings();
    void HandleDrag(float dt, dvkgame::CMouseCursor* cursor);

    // Read and driven by the tests.
    SRing& Ring(int i) { return mRings[size_t(i)]; }
    const dvkmath::Vec3f& Centre() const { return mCentre; }
    bool IsDragging() const { return mDragging != 0; }
    float GetOverlayAlpha() const { return mOverlayAlpha; }
    int GetEnd() const { return mEnd; }
    // Where a ring's hole, or a point of it that started at `start`, lies at the ring's angle.
    dvkmath::Vec3f Turned(const SRing& ring, const dvkmath::Vec3f& start) const;

  private:
    void PlaceHoles();
    void Snap(float dt);
    void Latch(float dt);

    dvkgame::CStaticObject3D* mBack = nullptr;
    dvkgame::CStaticObject3D* mOverlay = nullptr;
    dvkmath::Vec3f mCursor{};
    dvkmath::Vec3f mPreviousCursor{}, mGrab{}, mDirection{}, mPreviousDirection{};
    dvkmath::Vec3f mCentre{};
    int mEnd = 0;
    int mHover = 0;
    int mDragging = 0;
    float mEndTime = 0.0f;
    float mDepth = 0.0f;
    float mIntro = 0.0f, mFade = 0.0f, mOverlayAlpha = 1.0f;
    std::array<SRing, kRings> mRings{};
};
