// Crossing and on-wire tests, the board rounding and two particle callbacks.
#include "MiniGame/Geometry.h"

#include <cmath>

namespace
{
// Plain float arithmetic without shared state: a routine works from its arguments alone. The two
// segment tests turn a position along a segment into a fraction of its length with Fraction and
// accept it with StrictlyInside, and both particle colours go through FadeOut.
constexpr float kEnd = 0.01f;
constexpr float kFarEnd = 0.99f;

bool StrictlyInside(float t)
{
    return kEnd < t && t < kFarEnd;
}

// n / d, or NaN (which passes no bound) when d is 0.
float Fraction(float n, float d)
{
    return d != 0.0f ? n / d : NAN;
}
} // namespace

SSegmentCrossing IntersectSegments(float x1, float x2, float x3, float x4, float y1, float y2, float y3,
                                   float y4)
{
    SSegmentCrossing result;
    const float d = (x2 - x1) * (y4 - y3) - (x4 - x3) * (y2 - y1);
    const float ua = Fraction((x4 - x3) * (y1 - y3) - (y4 - y3) * (x1 - x3), d);
    const float ub = Fraction((x2 - x1) * (y1 - y3) - (y2 - y1) * (x1 - x3), d);
    // Lines (0, 0)-(10, 10) and (0, 10)-(10, 0) give d = -200 and ua = ub = 0.5, a hit at (5, 5).
    // With d = 0 both fractions are NaN and fail here.
    if (StrictlyInside(ua) && StrictlyInside(ub))
    {
        result.hit = 1;
        result.x = x1 + ua * (x2 - x1);
        result.y = y1 + ua * (y2 - y1);
    }
    return result;
}

int IsPointOnSegment(float px, float py, float ax, float ay, float bx, float by)
{
    const float tx = Fraction(px - bx, ax - bx);
    const float ty = Fraction(py - by, ay - by);
    // Across an upright segment tx is NaN or has no useful value, so px is compared directly and
    // only ty is bounded.
    if (std::fabs(ax - bx) < kEnd && std::fabs(ax - px) < kEnd && StrictlyInside(ty))
        return 2;
    if (std::fabs(ay - by) < kEnd && std::fabs(ay - py) < kEnd && StrictlyInside(tx))
        return 2;
    if (StrictlyInside(tx) && StrictlyInside(ty) && std::fabs(tx - ty) < kEnd)
        return 1;
    return 0;
}

int FloorToInt(float x)
{
    if (x > 0.0f)
        return static_cast<int>(x);
    // The shift makes truncation go down for negatives: -2.5 becomes 8998.5, then 8998, then -3.
    return static_cast<int>(x + 9001.0f) - 9001;
}

float ParticleSizeTimes2(float t)
{
    return 2.0f * t;
}

float ParticleSizeTimes20(float t)
{
    return 20.0f * t;
}

namespace
{
// `rgb` with the alpha byte of 1 - t: 255 at 1 or more, 0 at 0 or less, else rounded.
uint32_t FadeOut(float t, uint32_t rgb)
{
    const float a = 1.0f - t;
    if (a >= 1.0f)
        return 0xFF000000u | rgb;
    if (a <= 0.0f)
        return rgb;
    // For example, t = 0.5 gives 127.5 + 0.5 = 128.
    const auto alpha = static_cast<uint32_t>(255.0f * a + 0.5f);
    return (alpha << 24) + rgb;
}
} // namespace

uint32_t ParticleColorFadeWhite(float t)
{
    return FadeOut(t, 0xFFFFFFu);
}

uint32_t ParticleColorFadeRed(float t)
{
    return FadeOut(t, 0xFF0000u);
}
