// The animated game piece.
#include "MiniGame/Model.h"

#include "MiniGame/BaseMiniGame.h"

#include <cmath>

// Advances whichever animations are switched on, each from its own flag or progress value, and
// leaves the results in the fields for the owner to read.
void CModel::Update(float dt, int linear, float amplitude)
{
    if (mMoveProgress > 0.0f)
    {
        if (mMoveProgress < 1.0f)
        {
            // The new progress is used even past 1: the linear tween overshoots for that one call.
            mMoveProgress += mMoveSpeed * dt;
            const float w = linear ? mMoveProgress : EaseInOut(mMoveProgress);
            mPosition = mStart * (1.0f - w) + mTarget * w;
        }
        else
        {
            // Landing takes a separate call after progress reaches 1, which removes any overshoot
            // and stops the tween.
            mPosition = mTarget;
            mMoveProgress = 0.0f;
        }
    }
    if (mPulse)
    {
        mPhase += 8.0f * dt;
        mPulseScale = 0.5f * std::cos(mPhase) + 1.0f;
    }
    if (mSpin)
        mAngle += mSpinSpeed * dt;
    if (mAngleProgress > 0.0f)
    {
        if (mAngleProgress < 1.0f)
        {
            mAngleProgress += mMoveSpeed * dt;
            const float e = EaseInOut(mAngleProgress);
            mAngle = mAngleStart * (1.0f - e) + mAngleTarget * e;
        }
        else
        {
            mAngleProgress = 0.0f;
            mAngle = mAngleTarget;
        }
    }
    if (mSwing)
    {
        mSwingPhase += dt;
        // Pulse and swing share mPhase; the swing runs last, so with both on its value replaces
        // the pulse's.
        mPhase = std::sin(mSwingPhase) * amplitude;
    }
}
