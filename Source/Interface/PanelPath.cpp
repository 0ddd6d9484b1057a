// The piece flights' curve: cubic Hermite segments in Newton form.
#include "Interface/PanelPath.h"

using dvkmath::Vec3f;

// Keeps a space curve as three parallel arrays of points, tangents and times, sorted by time and
// equal in length. AddKey and RemoveLastKey change all three together, BuildTangents derives the
// tangents from the chord slopes, and GetPoint and GetTangent pick a segment with FindSegment and
// evaluate its cubic. Without a rebuild a new key keeps the tangent the curve had there before.
void CPanelPath::Clear()
{
    mPoints.clear();
    mTangents.clear();
    mTimes.clear();
}

bool CPanelPath::AddKey(const Vec3f& point, float time, bool rebuild)
{
    size_t at = mTimes.size();
    for (size_t j = 0; j < mTimes.size(); ++j)
    {
        if (time == mTimes[j])
            return false;
        if (time < mTimes[j])
        {
            at = j;
            break;
        }
    }
    // Taken before the insertions, because GetTangent needs the three arrays in step; with fewer
    // than two keys it is zero.
    const Vec3f tangent = GetTangent(time);
    mTangents.insert(mTangents.begin() + long(at), tangent);
    mTimes.insert(mTimes.begin() + long(at), time);
    mPoints.insert(mPoints.begin() + long(at), point);
    if (rebuild)
        BuildTangents(true);
    return true;
}

void CPanelPath::RemoveLastKey()
{
    if (!mPoints.empty())
        mPoints.pop_back();
    if (!mTimes.empty())
        mTimes.pop_back();
    if (!mTangents.empty())
        mTangents.pop_back();
}

void CPanelPath::BuildTangents(bool ends)
{
    const int n = GetCountKeys();
    if (n == 0)
        return;
    // The division relies on AddKey having refused equal times.
    const auto slope = [this](int k) { return (mPoints[k + 1] - mPoints[k]) / (mTimes[k + 1] - mTimes[k]); };
    if (ends)
    {
        if (n >= 3)
        {
            mTangents[0] = slope(0) * 0.75f - slope(1) * 0.25f;
            mTangents[n - 1] = slope(n - 2) * 0.75f - slope(n - 3) * 0.25f;
        }
        else if (n == 2)
            mTangents[0] = mTangents[1] = slope(0);
        else
            mTangents[0] = Vec3f{};
    }
    // Each chord is weighted by the length of the opposite interval, so the nearer neighbour
    // counts more: with times 0, 1 and 4 the slope before the middle key gets 3/4 and the one
    // after it 1/4.
    for (int k = 1; k + 1 < n; ++k)
        mTangents[k] = (slope(k) * (mTimes[k] - mTimes[k - 1]) + slope(k - 1) * (mTimes[k + 1] - mTimes[k])) /
                       (mTimes[k + 1] - mTimes[k - 1]);
}

// Returns the index of the segment's end key and needs at least two keys. With times 0, 1 and 2,
// time -3 gives 1, time 1 gives 2 and time 5 gives 2.
int CPanelPath::FindSegment(float time) const
{
    const int n = GetCountKeys();
    int i = 1;
    while (i < n && !(time < mTimes[i]))
        ++i;
    return i < n ? i : n - 1;
}

Vec3f CPanelPath::GetPoint(float time) const
{
    if (GetCountKeys() < 2)
        return {};
    return EvaluateSegment(FindSegment(time), time);
}

Vec3f CPanelPath::GetTangent(float time) const
{
    if (GetCountKeys() < 2)
        return {};
    return EvaluateSegmentTangent(FindSegment(time), time);
}

Vec3f CPanelPath::EvaluateSegment(int i, float t) const
{
    const float t0 = mTimes[i - 1], t1 = mTimes[i], h = t1 - t0, u = t - t0;
    const Vec3f s = (mPoints[i] - mPoints[i - 1]) / h;
    // With c2 and c3 the cubic meets both points and both tangents; the c3 term vanishes at either
    // end.
    const Vec3f c2 = (s - mTangents[i - 1]) / h;
    const Vec3f c3 = (mTangents[i - 1] + mTangents[i] - s * 2.0f) / (h * h);
    return mPoints[i - 1] + mTangents[i - 1] * u + c2 * (u * u) + c3 * (u * u * (t - t1));
}

Vec3f CPanelPath::EvaluateSegmentTangent(int i, float t) const
{
    const float t0 = mTimes[i - 1], t1 = mTimes[i], h = t1 - t0, u = t - t0;
    const Vec3f s = (mPoints[i] - mPoints[i - 1]) / h;
    const Vec3f c2 = (s - mTangents[i - 1]) / h;
    const Vec3f c3 = (mTangents[i - 1] + mTangents[i] - s * 2.0f) / (h * h);
    return mTangents[i - 1] + c2 * (2.0f * u) + c3 * (u * u + 2.0f * u * (t - t1));
}
