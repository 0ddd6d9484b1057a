// The matrix and vector helpers: assignment, products in row-vector order, lengths, normalising and
// subtraction.
#include "Utilities.h"

#include <gtest/gtest.h>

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

} // namespace
