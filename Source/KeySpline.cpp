// The key spline: key insertion in time order, the tangents from the neighbouring chords, and the
// Hermite (Newton form) or straight evaluation of a segment.
#include "KeySpline.h"

#include <cmath>

namespace
{
using dvkmath::Vec3f;

Vec3f Add(const Vec3f& a, const Vec3f& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

Vec3f Sub(const Vec3f& a, const Vec3f& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Vec3f Mul(const Vec3f& v, float s)
{
    return {v.x * s, v.y * s, v.z * s};
}

Vec3f Div(const Vec3f& v, float s)
{
    return {v.x / s, v.y / s, v.z / s};
}

// The chord slope of keys k and k + 1.
Vec3f Slope(const CKeySpline& s, size_t k)
{
    return Div(Sub(s.mPoints[k + 1], s.mPoints[k]), s.mTimes[k + 1] - s.mTimes[k]);
}
} // namespace

CKeySpline::~CKeySpline()
{
    Clear();
}

// The three arrays are emptied together because the same index means the same key in each of them.
void CKeySpline::Clear()
{
    mPoints.clear();
    mTangents.clear();
    mTimes.clear();
}

bool CKeySpline::AddKey(const dvkmath::Vec3f& point, float time, bool rebuild)
{
    // Finds the slot before the first later key: with times 0 and 2, time 1 gives slot 1. An equal
    // time leaves before anything is inserted, which keeps every segment duration above zero for
    // the divisions by it.
    size_t at = 0;
    while (at < mTimes.size() && !(time < mTimes[at]))
    {
        if (time == mTimes[at])
            return false;
        ++at;
    }
    // Sampled before the insertions, while the three arrays still have equal lengths and describe
    // the old curve. Without a rebuild the new key keeps this tangent, so a point placed exactly
    // on a cubic curve leaves its shape unchanged. The first two keys get a zero tangent here.
    const Vec3f tangent = GetTangent(time);
    mTangents.insert(mTangents.begin() + std::ptrdiff_t(at), tangent);
    mTimes.insert(mTimes.begin() + std::ptrdiff_t(at), time);
    mPoints.insert(mPoints.begin() + std::ptrdiff_t(at), point);
    if (rebuild)
        BuildTangents(true);
    return true;
}

void CKeySpline::RemoveLastKey()
{
    if (!mPoints.empty())
        mPoints.pop_back();
    if (!mTimes.empty())
        mTimes.pop_back();
    if (!mTangents.empty())
        mTangents.pop_back();
}

// Overwrites tangents set through SetNearestTangent: the interior ones on every call, the end ones
// only with `ends`. Without keys nothing is written.
void CKeySpline::BuildTangents(bool ends)
{
    const size_t n = mPoints.size();
    if (ends)
    {
        if (n >= 3)
        {
            mTangents[0] = Sub(Mul(Slope(*this, 0), 0.75f), Mul(Slope(*this, 1), 0.25f));
            mTangents[n - 1] = Sub(Mul(Slope(*this, n - 2), 0.75f), Mul(Slope(*this, n - 3), 0.25f));
        }
        else if (n == 2)
            mTangents[0] = mTangents[1] = Slope(*this, 0);
        else if (n == 1)
            mTangents[0] = {};
    }
    // Each neighbouring chord weighted by the duration of the other segment.
    for (size_t k = 1; k + 1 < n; ++k)
    {
        const float before = mTimes[k] - mTimes[k - 1];
        const float after = mTimes[k + 1] - mTimes[k];
        mTangents[k] = Div(Add(Mul(Slope(*this, k), before), Mul(Slope(*this, k - 1), after)),
                           mTimes[k + 1] - mTimes[k - 1]);
    }
}

// Needs at least two keys, since it reads mTimes[1] at once; GetPoint and GetTangent check this
// first. With times 0, 1 and 3, time -1 gives segment 1, time 1 already gives segment 2, and time
// 5 stays in segment 2.
size_t CKeySpline::SegmentOf(float time) const
{
    size_t i = 1;
    while (!(time < mTimes[i]))
        if (++i == mTimes.size())
            return i - 1;
    return i;
}

dvkmath::Vec3f CKeySpline::GetPoint(float time) const
{
    if (mPoints.size() < 2)
        return {};
    return EvaluateSegment(SegmentOf(time), time);
}

dvkmath::Vec3f CKeySpline::GetTangent(float time) const
{
    if (mPoints.size() < 2)
        return {};
    return EvaluateSegmentTangent(SegmentOf(time), time);
}

dvkmath::Vec3f CKeySpline::EvaluateSegment(size_t i, float time) const
{
    const float t0 = mTimes[i - 1], t1 = mTimes[i];
    const float h = t1 - t0, u = time - t0;
    const Vec3f& p0 = mPoints[i - 1];
    if (mLinear != 0)
    {
        // The share is not clamped, so a time outside the segment carries the straight line on
        // past its keys.
        const float d = u / h;
        return Add(Mul(p0, 1.0f - d), Mul(mPoints[i], d));
    }
    const Vec3f& m0 = mTangents[i - 1];
    const Vec3f slope = Div(Sub(mPoints[i], p0), h);
    const Vec3f c2 = Div(Sub(slope, m0), h);
    const Vec3f c3 = Div(Sub(Add(m0, mTangents[i]), Mul(slope, 2.0f)), h * h);
    // At t0 every term but p0 is zero. At t1 the last term vanishes and c2 has made up the rest of
    // the chord, so the curve meets the second key whatever the tangents are.
    return Add(Add(Add(p0, Mul(m0, u)), Mul(c2, u * u)), Mul(c3, u * u * (time - t1)));
}

// The derivative of the cubic in EvaluateSegment with the same coefficients, so the two must
// change together. It yields m0 at t0 and the second key's tangent at t1, which makes neighbouring
// segments join smoothly.
dvkmath::Vec3f CKeySpline::EvaluateSegmentTangent(size_t i, float time) const
{
    const float t0 = mTimes[i - 1], t1 = mTimes[i];
    const float h = t1 - t0, u = time - t0;
    const Vec3f& m0 = mTangents[i - 1];
    const Vec3f slope = Div(Sub(mPoints[i], mPoints[i - 1]), h);
    const Vec3f c2 = Div(Sub(slope, m0), h);
    const Vec3f c3 = Div(Sub(Add(m0, mTangents[i]), Mul(slope, 2.0f)), h * h);
    return Add(Add(m0, Mul(c2, 2.0f * u)), Mul(c3, u * u + 2.0f * u * (time - t1)));
}

void CKeySpline::SetNearestTangent(const dvkmath::Vec3f& tangent, float time)
{
    if (mTimes.empty())
        return;
    size_t nearest = 0;
    // The strict comparison keeps the earlier key on a tie.
    for (size_t k = 1; k < mTimes.size(); ++k)
        if (std::fabs(mTimes[k] - time) < std::fabs(mTimes[nearest] - time))
            nearest = k;
    mTangents[nearest] = tangent;
}
