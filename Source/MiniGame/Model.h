// A game piece that moves on its own: one model pointer, free fields for the owner's state and five
// animations that one Update advances (position tween, scale pulse, spin, angle tween, swing). It only
// computes values; the owner applies them to its models.
#pragma once

#include <dvkmath/dvkmath.h>

#include <array>

namespace dvkgame
{
class CStaticObject3D;
}

class CModel
{
  public:
    CModel() = default;
    virtual ~CModel() = default; // it has virtual functions: the warnings-as-errors build asks for this
    CModel(const CModel&) = default;
    CModel& operator=(const CModel&) = default;

    // Advances every running animation by dt seconds; `linear` chooses the linear position tween (else
    // eased), `amplitude` scales the swing.
    virtual void Update(float dt, int linear, float amplitude);

    int mWord = 0;
    dvkgame::CStaticObject3D* mModel = nullptr; // the owner creates and deletes it
    std::array<int, 3> mWords{};
    int mSpare = 0;
    std::array<int, 6> mMoreWords{};
    std::array<dvkmath::Vec3f, 2> mVectors{};
    dvkmath::Vec3f mStart{};
    dvkmath::Vec3f mPosition{};
    dvkmath::Vec3f mTarget{};
    std::array<dvkmath::Vec3f, 2> mMoreVectors{};
    std::array<dvkmath::Vec3f, 5> mDirections{{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}}};
    std::array<int, 3> mFlags{};
    int mPulse = 0;
    int mSpin = 0;
    int mSwing = 0;
    float mMoveProgress = 0.0f; // the tween runs while above 0
    float mSwingPhase = 0.0f;
    std::array<float, 5> mFloats{};
    float mPulseScale = 0.0f;
    std::array<float, 6> mMoreFloats{};
    float mPhase = 0.0f; // the pulse's phase; the swing writes its value here
    float mAngle = 0.0f;
    float mAngleTarget = 0.0f;
    float mAngleStart = 0.0f;
    float mFloat = 0.0f;
    float mAngleProgress = 0.0f;
    float mMoveSpeed = 1.0f; // progress per second of both tweens
    float mSpinSpeed = 1.0f;
    std::array<int, 6> mIndices{-1, 0, 0, 0, -1, -1};
};
