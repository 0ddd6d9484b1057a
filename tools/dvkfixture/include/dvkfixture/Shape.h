// Shapes for procedural pictures, as signed distance functions in picture pixels (negative inside), so
// one shape gives its antialiased fill, a soft shadow, an outline, a glow and a bevel's light.
#pragma once

#include <functional>
#include <vector>

namespace dvkfixture
{

struct SPoint2
{
    float x = 0.0f, y = 0.0f;
};

class CShape
{
  public:
    using Distance = std::function<float(float x, float y)>;

    explicit CShape(Distance distance) : mDistance(std::move(distance)) {}

    static CShape Ellipse(float cx, float cy, float rx, float ry);
    static CShape RoundedRect(float left, float top, float right, float bottom, float radius);
    // A simple polygon, corners in order around its edge.
    static CShape Polygon(std::vector<SPoint2> corners);
    // A stroke along a segment with round ends.
    static CShape Line(SPoint2 a, SPoint2 b, float width);

    float operator()(float x, float y) const { return mDistance(x, y); }
    // How much of the pixel centred at (x, y) the shape covers, 0..1.
    float Coverage(float x, float y) const;
    // The outward normal (unit) at a point, from the distance's gradient.
    SPoint2 Normal(float x, float y) const;

    CShape Union(const CShape& other) const;
    CShape Minus(const CShape& other) const;
    CShape Intersect(const CShape& other) const;
    CShape Grown(float by) const;
    CShape Moved(float dx, float dy) const;

  private:
    Distance mDistance;
};

} // namespace dvkfixture
