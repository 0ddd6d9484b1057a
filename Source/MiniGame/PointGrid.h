// The board records several mini-games share: a point with a flag, a cell with three words, and a grid of
// evenly spaced points on the play plane (row index along x, column index along z).
#pragma once

#include <vector>

struct SGridPoint
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    int mFlag = 0; // the using game's word (mini-games 21 and 42: a bolt rests here)
};

// The element of the games' cell arrays; the three words mean what the using game says.
struct SGridCell
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    int mWord1 = 0;
    int mWord2 = 0;
    int mWord3 = 0;
};

class CPointGrid
{
  public:
    // An empty grid, filled later by SetPoints.
    CPointGrid() = default;
    // rows x cols points; point r * cols + c is at x = x0 + r * step, z = z0 + c * step, y 0.
    CPointGrid(int rows, int cols, int x0, int z0, int step);

    // Replaces the board by the points of `count` consecutive x, y, z triples (flags cleared).
    void SetPoints(const float* xyz, int count = kSetPointsCount);
    int Count() const { return static_cast<int>(mPoints.size()); }

    static constexpr int kSetPointsCount = 24;

    std::vector<SGridPoint> mPoints;
};
