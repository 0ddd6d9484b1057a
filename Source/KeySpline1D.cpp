// The scalar key spline: insertion in time order, tangents from the neighbouring chords, Hermite
// evaluation of a segment in Newton form.
#include "KeySpline1D.h"

#include <cmath>

bool CKeySpline1D::AddKey(float value, float time, bool rebuild)
{
    size_t at = 0;
    while (at < mTimes.size() && !(time < mTimes[at]))
    {
        if (time == mTimes[at])
            return false;
        ++at;
    }
    // Must come before the insertions, because GetSlope needs the old keys with their matching
    // tangents. It is the final tangent of the new key unless a rebuild follows.
    const float tangent = GetSlope(time);
    mTangents.insert(mTangents.begin() + std::ptrdiff_t(at), tangent);
    mTimes.insert(mTimes.begin() + std::ptrdiff_t(at), time);
    mValues.insert(mValues.begin() + std::ptrdiff_t(at), value);
    if (rebuild)
        BuildTangents(true);
    return true;
}

float CKeySpline1D::Slope(size_t k) const
{
    return (mValues[k + 1] - mValues[k]) / (mTimes[k + 1] - mTimes[k]);
}

// With exactly two keys both tangents equal the chord slope, which makes the squared and cubic
// terms zero and the curve a straight line.
void CKeySpline1D::BuildTangents(bool ends)
{
    const size_t n = mValues.size();
    if (ends)
    {
        if (n >= 3)
        {
            mTangents[0] = 0.75f * Slope(0) - 0.25f * Slope(1);
            mTangents[n - 1] = 0.75f * Slope(n - 2) - 0.25f * Slope(n - 3);
        }
        else if (n == 2)
            mTangents[0] = mTangents[1] = Slope(0);
        else if (n == 1)
            mTangents[0] = 0.0f;
    }
    // The bound is written k + 1 < n because n - 1 would wrap around for an empty curve.
    for (size_t k = 1; k + 1 < n; ++k)
    {
        const float before = mTimes[k] - mTimes[k - 1];
        const float after = mTimes[k + 1] - mTimes[k];
        // The shorter segment counts more. Values 0, 1, 9 at times 0, 1, 3 have chord slopes 1 and
        // 4, so the middle tangent is (1 * 4 + 2 * 1) / 3 = 2, the exact slope of the parabola
        // through them.
        mTangents[k] = (before * Slope(k) + after * Slope(k - 1)) / (mTimes[k + 1] - mTimes[k - 1]);
    }
}

// Callers make sure of two keys first. A time equal to an inner key belongs to the segment after
// it, and one at or past the last key to the last segment.
size_t CKeySpline1D::SegmentOf(float time) const
{
    size_t i = 1;
    while (!(time < mTimes[i]))
        if (++i == mTimes.size())
            return i - 1;
    return i;
}

float CKeySpline1D::GetValue(float time) const
{
    if (mValues.size() < 2)
        return 0.0f;
    const size_t i = SegmentOf(time);
    const float t0 = mTimes[i - 1], t1 = mTimes[i];
    const float h = t1 - t0, u = time - t0;
    const float m0 = mTangents[i - 1];
    const float s = (mValues[i] - mValues[i - 1]) / h;
    const float c2 = (s - m0) / h;
    const float c3 = (m0 + mTangents[i] - 2.0f * s) / (h * h);
    // From 0 at time 0 to 4 at time 2 with flat tangents, s = 2, c2 = 1 and c3 = -1, so time 1
    // gives 1 + 1 = 2, halfway up.
    return mValues[i - 1] + m0 * u + c2 * u * u + c3 * u * u * (time - t1);
}

float CKeySpline1D::GetSlope(float time) const
{
    if (mValues.size() < 2)
        return 0.0f;
    const size_t i = SegmentOf(time);
    const float t0 = mTimes[i - 1], t1 = mTimes[i];
    const float h = t1 - t0, u = time - t0;
    const float m0 = mTangents[i - 1];
    const float s = (mValues[i] - mValues[i - 1]) / h;
    const float c2 = (s - m0) / h;
    const float c3 = (m0 + mTangents[i] - 2.0f * s) / (h * h);
    // Differentiates the polynomial of GetValue term by term; the coefficients in both must stay
    // the same.
    return m0 + 2.0f * c2 * u + c3 * (u * u + 2.0f * u * (time - t1));
}

// The tangent lasts only until BuildTangents next recomputes that key, which AddKey with `rebuild`
// also causes.
void CKeySpline1D::SetNearestTangent(float tangent, float time)
{
    if (mTimes.empty())
        return;
    size_t nearest = 0;
    for (size_t k = 1; k < mTimes.size(); ++k)
        if (std::fabs(mTimes[k] - time) < std::fabs(mTimes[nearest] - time))
            nearest = k;
    mTangents[nearest] = tangent;
}

void CKeySpline1D::Clear()
{
    mValues.clear();
    mTangents.clear();
    mTimes.clear();
}
