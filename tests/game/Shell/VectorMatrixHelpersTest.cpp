// The matrix and vector helpers: assignment, products in row-vector order, rotations about Y, lengths,
// normalising, subtraction and scaling.
#include "Utilities.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

TEST(VectorMatrixHelpers, TheProductAppliesTheFirstMatrixFirstAndMayWriteOverAnInput)
{
    dvkmath::Mat4f scale = dvkmath::Mat4f::Identity();
    scale.m[0][0] = 2.0f;
    dvkmath::Mat4f shift = dvkmath::Mat4f::Identity();
    shift.m[3][0] = 10.0f;
    dvkmath::Mat4f out;
    EXPECT_EQ(&Mat4Multiply(out, scale, shift), &out);
    EXPECT_FLOAT_EQ(out.m[0][0], 2.0f);
    EXPECT_FLOAT_EQ(out.m[3][0], 10.0f); // scaled, then shifted: the shift stays 10
    Mat4Multiply(shift, shift, scale);   // shifted, then scaled: the shift doubles
    EXPECT_FLOAT_EQ(shift.m[3][0], 20.0f);

    dvkmath::Mat4f copy;
    Mat4Assign(copy, out);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(copy.m[r][c], out.m[r][c]);
}

TEST(VectorMatrixHelpers, LengthsNormalisingAndSubtraction)
{
    EXPECT_FLOAT_EQ(Vec3Length({3, 4, 0}), 5.0f);
    EXPECT_FLOAT_EQ(Vec3Length({0, 1, 0}), 1.0f);
    dvkmath::Vec3f v{0, 3, 4};
    EXPECT_EQ(&Vec3Normalize(v), &v);
    EXPECT_FLOAT_EQ(v.y, 0.6f);
    EXPECT_FLOAT_EQ(v.z, 0.8f);
    dvkmath::Vec3f zero{};
    Vec3Normalize(zero);
    EXPECT_EQ(zero.x + zero.y + zero.z, 0.0f); // no division by zero

    dvkmath::Vec3f result;
    EXPECT_EQ(&Vec3Subtract({5, 5, 5}, result, {1, 2, 3}), &result);
    EXPECT_FLOAT_EQ(result.x, 4.0f);
    EXPECT_FLOAT_EQ(result.y, 3.0f);
    EXPECT_FLOAT_EQ(result.z, 2.0f);
}

TEST(VectorMatrixHelpers, LengthsAreExactWhereTheirSquareIsOneOrZero)
{
    // 0.6^2 + 0.8^2 rounds to exactly 1 in the double sum: no root is taken, the vector stays bit-exact.
    dvkmath::Vec3f unit{0.6f, 0.0f, 0.8f};
    EXPECT_EQ(Vec3LengthSquared(unit), 1.0f);
    EXPECT_EQ(Vec3Length(unit), 1.0f);
    const dvkmath::Vec3f before = unit;
    Vec3Normalize(unit);
    EXPECT_EQ(unit.x, before.x);
    EXPECT_EQ(unit.z, before.z);
    EXPECT_EQ(Vec3Length({}), 0.0f);
    // A large vector: its square stays within float range and the root brings the length back.
    EXPECT_FLOAT_EQ(Vec3Length({1e19f, 0.0f, 0.0f}), 1e19f);

    dvkmath::Vec3f scaled;
    const dvkmath::Vec3f source{1, -2, 3};
    EXPECT_EQ(&Vec3Multiply(source, 2.0f, scaled), &scaled);
    EXPECT_EQ(scaled.x, 2.0f);
    EXPECT_EQ(scaled.y, -4.0f);
    EXPECT_EQ(scaled.z, 6.0f);
    EXPECT_EQ(source.x, 1.0f);
}

TEST(VectorMatrixHelpers, RotationsAboutYTurnPlusXTowardsPlusZAndTheLeftMatrixAppliesFirst)
{
    const float quarter = 1.5707964f;
    dvkmath::Vec3f v{1, 5, 0};
    Vec3RotateY(v, quarter);
    EXPECT_NEAR(v.x, 0.0f, 1e-6f);
    EXPECT_EQ(v.y, 5.0f);
    EXPECT_NEAR(v.z, 1.0f, 1e-6f);
    dvkmath::Vec3f odd{NAN, 1, INFINITY};
    Vec3RotateY(odd, 0.0f); // a zero turn touches nothing
    EXPECT_TRUE(std::isnan(odd.x));
    EXPECT_TRUE(std::isinf(odd.z));

    dvkmath::Mat4f turn;
    Mat4RotationY(turn, quarter);
    // The row vector (1, 0, 0) becomes row 0 of the matrix.
    EXPECT_NEAR(turn.m[0][0], 0.0f, 1e-6f);
    EXPECT_NEAR(turn.m[0][2], 1.0f, 1e-6f);

    dvkmath::Mat4f shift = dvkmath::Mat4f::Identity();
    shift.m[3][0] = 1.0f;
    Mat4MultiplyAssign(shift, turn); // shifted, then turned: the origin lands on (0, 0, 1)
    EXPECT_NEAR(shift.m[3][0], 0.0f, 1e-6f);
    EXPECT_NEAR(shift.m[3][2], 1.0f, 1e-6f);
}

} // namespace
