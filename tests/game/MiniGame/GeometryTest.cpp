// The shared mini-game geometry: crossings, points on wires, the board rounding, the particle callbacks
// and the point grid, as one table of edge cases.
#include "MiniGame/Geometry.h"

#include "MiniGame/PointGrid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace
{

// Crossing of (x1, y1)-(x2, y2) with (x3, y3)-(x4, y4), in reading order.
SSegmentCrossing Cross(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4)
{
    // IntersectSegments takes the four x values first and then the four y values. Passing points
    // in reading order directly would compile and give wrong crossings.
    return IntersectSegments(x1, x2, x3, x4, y1, y2, y3, y4);
}

// One 64-bit result type serves every row: it holds a colour such as 0xFFFFFFFF without turning
// negative, and a floor of -3 as well.
struct SCase
{
    const char* name;
    std::function<int64_t()> run;
    int64_t expected;
};

TEST(MiniGameGeometry, EdgeCases)
{
    // Crossings too close to an end are refused on both segments: in the far-end row segment 2
    // runs from y = -99 to 1 and is met at 99 % of its length. IsPointOnSegment answers 2 on an
    // axis-parallel segment, 1 on a diagonal and 0 for a miss or an end point. Half life gives
    // alpha 0x80, as 127.5 is rounded up to 128.
    const SCase cases[] = {
        {"an X crosses", [] { return Cross(0, 0, 100, 100, 0, 100, 100, 0).hit; }, 1},
        {"a shared end bolt never crosses", [] { return Cross(0, 0, 100, 100, 0, 0, 100, 0).hit; }, 0},
        {"1 % from an end does not count", [] { return Cross(0, 0, 100, 0, 1, -50, 1, 50).hit; }, 0},
        {"2 % from an end counts", [] { return Cross(0, 0, 100, 0, 2, -50, 2, 50).hit; }, 1},
        {"near the far end of segment 2", [] { return Cross(0, 0, 100, 0, 50, -99, 50, 1).hit; }, 0},
        {"parallel", [] { return Cross(0, 0, 100, 0, 0, 10, 100, 10).hit; }, 0},
        {"collinear and overlapping", [] { return Cross(0, 0, 100, 0, 50, 0, 150, 0).hit; }, 0},
        {"along an axis, strictly inside", [] { return IsPointOnSegment(0, 50, 0, 0, 0, 100); }, 2},
        {"along the other axis", [] { return IsPointOnSegment(30, 5, 100, 5, 0, 5); }, 2},
        {"off an axis segment", [] { return IsPointOnSegment(1, 50, 0, 0, 0, 100); }, 0},
        {"diagonal, equal fractions", [] { return IsPointOnSegment(25, 25, 100, 100, 0, 0); }, 1},
        {"diagonal, off the line", [] { return IsPointOnSegment(25, 40, 100, 100, 0, 0); }, 0},
        {"at end a", [] { return IsPointOnSegment(100, 100, 100, 100, 0, 0); }, 0},
        {"at end b", [] { return IsPointOnSegment(0, 50, 0, 0, 0, 50); }, 0},
        {"a zero-length segment", [] { return IsPointOnSegment(10, 10, 10, 10, 10, 10); }, 0},
        {"floor 2.7", [] { return FloorToInt(2.7f); }, 2},
        {"floor 0", [] { return FloorToInt(0.0f); }, 0},
        {"floor -0.5", [] { return FloorToInt(-0.5f); }, -1},
        {"floor -3", [] { return FloorToInt(-3.0f); }, -3},
        {"floor -2.5", [] { return FloorToInt(-2.5f); }, -3},
        {"fade at birth", [] { return ParticleColorFadeWhite(0.0f); }, 0xFFFFFFFF},
        {"fade at half life", [] { return ParticleColorFadeWhite(0.5f); }, 0x80FFFFFF},
        {"fade expired", [] { return ParticleColorFadeWhite(1.0f); }, 0x00FFFFFF},
        {"size at half life", [] { return static_cast<int64_t>(ParticleSizeTimes20(0.5f)); }, 10},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(c.run(), c.expected) << c.name;

    const SSegmentCrossing x = Cross(0, 0, 100, 100, 0, 100, 100, 0);
    EXPECT_FLOAT_EQ(x.x, 50.0f);
    EXPECT_FLOAT_EQ(x.y, 50.0f);
    // A miss reports (0, 0), which could also be a real crossing, so callers have to look at hit
    // first.
    const SSegmentCrossing miss = Cross(0, 0, 100, 0, 0, 10, 100, 10);
    EXPECT_EQ(miss.x, 0.0f);
    EXPECT_EQ(miss.y, 0.0f);
}

TEST(MiniGameGeometry, TheBoardGridRunsRowsAlongXAndColumnsAlongZ)
{
    // The arguments are rows, columns, first x, first z and spacing. The last line is at -246 + 3
    // * 164 = 246, so this board is centred on zero.
    const CPointGrid grid(4, 4, -246, -246, 164);
    ASSERT_EQ(grid.Count(), 16);
    const float at[] = {-246, -82, 82, 246};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            // Points are stored row by row, so the index is the row times the number of columns
            // plus the column.
            const SGridPoint& p = grid.mPoints[static_cast<size_t>(r * 4 + c)];
            EXPECT_EQ(p.x, at[r]);
            EXPECT_EQ(p.z, at[c]);
            EXPECT_EQ(p.y, 0.0f);
            EXPECT_EQ(p.mFlag, 0);
        }
    // With six columns, index 7 is 1 * 6 + 1, and its x is -296 + 90 = -206. Mixing up rows and
    // columns would give another value here.
    EXPECT_EQ(CPointGrid(3, 6, -296, -222, 90).mPoints[7].x, -206.0f); // row 1, column 1
    EXPECT_EQ(CPointGrid().Count(), 0);
}

// The new count does not depend on the old size: a board of 4 points becomes one of 24, and the
// flag set before is gone.
TEST(MiniGameGeometry, SetPointsReplacesTheBoardByTwentyFourTriples)
{
    CPointGrid grid(2, 2, 0, 0, 10);
    grid.mPoints[0].mFlag = 1;
    // SetPoints reads three floats for each of its 24 points, so the array must hold 72.
    float xyz[3 * CPointGrid::kSetPointsCount];
    for (int i = 0; i < 3 * CPointGrid::kSetPointsCount; ++i)
        xyz[i] = static_cast<float>(i);
    grid.SetPoints(xyz);
    ASSERT_EQ(grid.Count(), 24);
    EXPECT_EQ(grid.mPoints[0].mFlag, 0);
    // Point 23 starts at float 23 * 3 = 69, which shows that the triples are read as x, y, z
    // without gaps.
    EXPECT_EQ(grid.mPoints[23].x, 69.0f);
    EXPECT_EQ(grid.mPoints[23].y, 70.0f);
    EXPECT_EQ(grid.mPoints[23].z, 71.0f);
}

} // namespace
