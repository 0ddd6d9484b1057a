// Signed distance shapes for the procedural pictures.
#include <dvkfixture/Shape.h>

#include <algorithm>
#include <cmath>

namespace dvkfixture
{

// Builds shapes as functions from a point to a signed distance, negative inside and positive
// outside. The factories make primitives, and the combining methods wrap copies of their operands
// in a new function, so a result does not depend on the operands' lifetime. Coverage and Normal
// then sample the finished function for painting.
CShape CShape::Ellipse(float cx, float cy, float rx, float ry)
{
    // The distance scaled by the gradient's length: close to exact near the edge, which is where it counts.
    return CShape(
        [=](float x, float y)
        {
            const float px = (x - cx) / rx, py = (y - cy) / ry;
            const float k = std::hypot(px, py);
            const float grad = std::hypot(px / rx, py / ry);
            // With both radii 10 and a point 12 from the centre, k is 1.2 and grad 0.12, giving 2.
            // At the centre grad is zero, so the smaller radius stands in.
            return grad > 1e-6f ? (k - 1.0f) * k / grad : -std::min(rx, ry);
        });
}

CShape CShape::RoundedRect(float left, float top, float right, float bottom, float radius)
{
    const float cx = (left + right) / 2, cy = (top + bottom) / 2;
    // Capping the radius at half the shorter side keeps hx and hy from going negative.
    const float r = std::min({radius, (right - left) / 2, (bottom - top) / 2});
    const float hx = (right - left) / 2 - r, hy = (bottom - top) / 2 - r;
    return CShape(
        [=](float x, float y)
        {
            const float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
            return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
        });
}

CShape CShape::Polygon(std::vector<SPoint2> corners)
{
    return CShape(
        [corners = std::move(corners)](float x, float y)
        {
            float best = 1e30f;
            bool inside = false;
            // Starting j at the last corner closes the outline; with no corners the result stays
            // 1e30, far outside.
            for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++)
            {
                const SPoint2 a = corners[j], b = corners[i];
                const float ex = b.x - a.x, ey = b.y - a.y, wx = x - a.x, wy = y - a.y;
                // The floor on the divisor lets coincident corners act as a point.
                const float t =
                    std::clamp((wx * ex + wy * ey) / std::max(ex * ex + ey * ey, 1e-12f), 0.0f, 1.0f);
                best = std::min(best, std::hypot(wx - ex * t, wy - ey * t));
                // Even-odd crossing test; when the two comparisons differ, ey cannot be zero.
                if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * ex / ey)
                    inside = !inside;
            }
            return inside ? -best : best;
        });
}

CShape CShape::Line(SPoint2 a, SPoint2 b, float width)
{
    return CShape(
        [=](float x, float y)
        {
            const float ex = b.x - a.x, ey = b.y - a.y, wx = x - a.x, wy = y - a.y;
            const float t = std::clamp((wx * ex + wy * ey) / std::max(ex * ex + ey * ey, 1e-12f), 0.0f, 1.0f);
            return std::hypot(wx - ex * t, wy - ey * t) - width / 2;
        });
}

float CShape::Coverage(float x, float y) const
{
    // The edge is blended over one unit: distance -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
    return std::clamp(0.5f - mDistance(x, y), 0.0f, 1.0f);
}

SPoint2 CShape::Normal(float x, float y) const
{
    const float dx = mDistance(x + 0.5f, y) - mDistance(x - 0.5f, y);
    const float dy = mDistance(x, y + 0.5f) - mDistance(x, y - 0.5f);
    const float length = std::hypot(dx, dy);
    // Points outward; a flat spot such as a circle's centre yields a zero vector.
    return length > 1e-6f ? SPoint2{dx / length, dy / length} : SPoint2{0.0f, 0.0f};
}

CShape CShape::Union(const CShape& other) const
{
    return CShape([a = *this, b = other](float x, float y) { return std::min(a(x, y), b(x, y)); });
}

CShape CShape::Minus(const CShape& other) const
{
    return CShape([a = *this, b = other](float x, float y) { return std::max(a(x, y), -b(x, y)); });
}

CShape CShape::Intersect(const CShape& other) const
{
    return CShape([a = *this, b = other](float x, float y) { return std::max(a(x, y), b(x, y)); });
}

CShape CShape::Grown(float by) const
{
    return CShape([a = *this, by](float x, float y) { return a(x, y) - by; });
}

CShape CShape::Moved(float dx, float dy) const
{
    return CShape([a = *this, dx, dy](float x, float y) { return a(x - dx, y - dy); });
}

} // namespace dvkfixture
