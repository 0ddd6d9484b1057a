// The board of evenly spaced points.
#include "MiniGame/PointGrid.h"

#include <cstddef>

// Fills one flat, row-major array of points, either computed from an origin and a step or copied
// from packed coordinates.
CPointGrid::CPointGrid(int rows, int cols, int x0, int z0, int step)
{
    if (rows <= 0 || cols <= 0)
        return;
    mPoints.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
        {
            SGridPoint& point = mPoints[static_cast<std::size_t>(r * cols + c)];
            point.x = static_cast<float>(x0 + r * step);
            point.z = static_cast<float>(z0 + c * step);
        }
}

void CPointGrid::SetPoints(const float* xyz, int count)
{
    // A count of zero or below gives an empty board, and the loop then never reads xyz.
    mPoints.assign(static_cast<std::size_t>(count > 0 ? count : 0), SGridPoint{});
    for (std::size_t i = 0; i < mPoints.size(); ++i)
    {
        mPoints[i].x = xyz[3 * i];
        mPoints[i].y = xyz[3 * i + 1];
        mPoints[i].z = xyz[3 * i + 2];
    }
}
