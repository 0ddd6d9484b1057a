// The animated game piece: the two tweens, the pulse, the spin and the swing.
#include "MiniGame/Model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

TEST(Model, AnIdleTweenNeverMovesThePosition)
{
    for (float progress : {0.0f, -0.5f})
    {
        CModel piece;
        piece.mTarget = {100, 0, 100};
        piece.mMoveProgress = progress;
        piece.mAngleTarget = 2.0f;
        piece.mAngleProgress = progress;
        piece.Update(0.5f, 1, 1.0f);
        EXPECT_EQ(piece.mPosition, (dvkmath::Vec3f{}));
        EXPECT_FLOAT_EQ(piece.mAngle, 0.0f);
    }
}

TEST(Model, ALinearTweenOvershootsForOneCallThenSnapsToTheTarget)
{
    CModel piece;
    piece.mTarget = {100, 0, 0};
    piece.mMoveProgress = 0.5f;
    piece.mMoveSpeed = 8.0f;
    piece.Update(0.1f, 1, 0.0f); // 0.5 -> 1.3
    EXPECT_NEAR(piece.mPosition.x, 130.0f, 1e-3f);
    EXPECT_GT(piece.mMoveProgress, 1.0f);
    piece.Update(0.1f, 1, 0.0f);
    EXPECT_EQ(piece.mPosition, piece.mTarget);
    EXPECT_FLOAT_EQ(piece.mMoveProgress, 0.0f);

    CModel eased = CModel();
    eased.mTarget = {100, 0, 0};
    eased.mMoveProgress = 0.5f;
    eased.mMoveSpeed = 8.0f;
    eased.Update(0.1f, 0, 0.0f);
    EXPECT_LT(eased.mPosition.x, 100.0f); // the eased curve comes back below 1 past it
}

TEST(Model, TheEasedTweenPassesTheMidpointAtHalfTime)
{
    CModel piece;
    piece.mStart = {0, 0, 0};
    piece.mTarget = {0, 0, 200};
    piece.mMoveProgress = 1e-6f;
    piece.mMoveSpeed = 2.0f; // 0.5 s
    piece.Update(0.25f, 0, 0.0f);
    EXPECT_NEAR(piece.mPosition.z, 100.0f, 1e-2f);
}

TEST(Model, TheAngleTweenBeatsTheSpinAndPulseAndSwingShareThePhase)
{
    CModel piece;
    piece.mSpin = 1;
    piece.mSpinSpeed = 10.0f;
    piece.mAngleStart = 0.0f;
    piece.mAngleTarget = 1.0f;
    piece.mAngleProgress = 0.25f;
    piece.Update(0.25f, 0, 0.0f); // progress 0.5: eased value 0.5, the spin's 2.5 is overwritten
    EXPECT_NEAR(piece.mAngle, 0.5f, 1e-5f);
    piece.Update(0.5f, 0, 0.0f);
    piece.Update(0.0f, 0, 0.0f); // progress at 1: snaps to the target
    EXPECT_FLOAT_EQ(piece.mAngle, 1.0f);

    CModel pulse;
    pulse.mPulse = 1;
    pulse.Update(0.0f, 0, 0.0f);
    EXPECT_FLOAT_EQ(pulse.mPulseScale, 1.5f);
    pulse.mSwing = 1;
    pulse.Update(0.5f, 0, 2.0f); // the pulse runs first, then the swing writes the phase
    EXPECT_NEAR(pulse.mPhase, 2.0f * std::sin(0.5f), 1e-5f);
    EXPECT_NEAR(pulse.mPulseScale, 0.5f * std::cos(4.0f) + 1.0f, 1e-5f);
}

} // namespace
