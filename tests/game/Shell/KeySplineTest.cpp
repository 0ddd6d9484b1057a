// The key spline: keys kept in time order, tangents from the neighbouring chords, the cubic curve through
// its keys and the straight one, and the ends.
#include "KeySpline.h"

#include <gtest/gtest.h>

namespace
{

CKeySpline Parabola()
{
    CKeySpline spline;
    // Out of time order on purpose: the keys are kept ascending.
    spline.AddKey({4, 0, 0}, 2.0f, true);
    spline.AddKey({0, 0, 0}, 0.0f, true);
    spline.AddKey({1, 0, 0}, 1.0f, true);
    return spline;
}

TEST(KeySpline, ThreeKeysGiveTheirTangentsAndTheCurvePassesThroughThem)
{
    const CKeySpline spline = Parabola();
    ASSERT_EQ(spline.mTimes, (std::vector<float>{0.0f, 1.0f, 2.0f}));
    EXPECT_FLOAT_EQ(spline.mTangents[0].x, 0.0f);
    EXPECT_FLOAT_EQ(spline.mTangents[1].x, 2.0f);
    EXPECT_FLOAT_EQ(spline.mTangents[2].x, 2.0f);
    EXPECT_FLOAT_EQ(spline.GetPoint(0.5f).x, 0.25f);
    EXPECT_EQ(spline.GetPoint(1.0f).x, 1.0f);
    EXPECT_EQ(spline.GetPoint(2.0f).x, 4.0f);
    EXPECT_FLOAT_EQ(spline.GetTangent(1.0f).x, 2.0f); // an interior key starts the next segment
}

TEST(KeySpline, ADuplicateTimeIsRefusedAndChangesNothing)
{
    CKeySpline spline = Parabola();
    EXPECT_FALSE(spline.AddKey({9, 9, 9}, 1.0f, true));
    EXPECT_EQ(spline.mPoints.size(), 3u);
    EXPECT_EQ(spline.mTangents.size(), 3u);
    EXPECT_EQ(spline.mPoints[1].x, 1.0f);
    EXPECT_FLOAT_EQ(spline.mTangents[1].x, 2.0f);
}

TEST(KeySpline, FewKeysTwoKeysAndStraightSegments)
{
    CKeySpline spline;
    EXPECT_EQ(spline.GetPoint(3.0f).x, 0.0f);
    spline.RemoveLastKey(); // nothing to remove
    spline.AddKey({5, 1, 0}, 1.0f, true);
    EXPECT_EQ(spline.GetPoint(1.0f).x, 0.0f); // one key is no curve yet

    // Two keys: both tangents are the chord, so the cubic is the straight line at constant speed.
    spline.AddKey({9, 1, 0}, 3.0f, true);
    EXPECT_FLOAT_EQ(spline.mTangents[0].x, 2.0f);
    EXPECT_FLOAT_EQ(spline.GetPoint(1.5f).x, 6.0f);
    EXPECT_FLOAT_EQ(spline.GetPoint(4.0f).x, 11.0f); // the end segment goes on

    CKeySpline straight = Parabola();
    straight.mLinear = 1;
    EXPECT_FLOAT_EQ(straight.GetPoint(1.5f).x, 2.5f);
    EXPECT_FLOAT_EQ(straight.GetPoint(3.0f).x, 7.0f);
    EXPECT_FLOAT_EQ(straight.GetTangent(1.0f).x, 2.0f); // still the cubic derivative

    // Removing the last key leaves the former middle key the end, with its old tangent.
    straight.RemoveLastKey();
    EXPECT_EQ(straight.mPoints.size(), 2u);
    EXPECT_FLOAT_EQ(straight.mTangents[1].x, 2.0f);
    straight.Clear();
    EXPECT_TRUE(straight.mTimes.empty());
    EXPECT_EQ(straight.mLinear, 1);
}

} // namespace
