// A key-framed curve in 3D: it passes through every key (a point at a time) and is evaluated at any time,
// as cubic Hermite segments (the default) or as straight segments. Items, glints and cut-scene moves fly
// along it.
#pragma once

#include <dvkmath/dvkmath.h>

#include <vector>

class CKeySpline
{
  public:
    CKeySpline() = default;
    ~CKeySpline();

    // Erases every key; the storage and mLinear stay.
    void Clear();
    // Inserts a key in time order; false (nothing changed) when a key of exactly that time exists. With
    // `rebuild` the tangents are recomputed, the end ones included.
    bool AddKey(const dvkmath::Vec3f& point, float time, bool rebuild);
    // Drops the last key; the other tangents keep their values.
    void RemoveLastKey();
    // Recomputes the interior tangents, and with `ends` the first and last ones.
    void BuildTangents(bool ends);
    // The curve at a time; (0, 0, 0) with fewer than two keys. Beyond the ends the end segments go on.
    dvkmath::Vec3f GetPoint(float time) const;
    // The cubic curve's derivative at a time (also for a linear curve).
    dvkmath::Vec3f GetTangent(float time) const;
    // Segment i (1..n-1) joins keys i-1 and i.
    dvkmath::Vec3f EvaluateSegment(size_t i, float time) const;
    dvkmath::Vec3f EvaluateSegmentTangent(size_t i, float time) const;
    // Gives the key nearest to a time (the first of equally near ones) the tangent; nothing without keys.
    void SetNearestTangent(const dvkmath::Vec3f& tangent, float time);

    std::vector<dvkmath::Vec3f> mPoints;
    std::vector<dvkmath::Vec3f> mTangents; // units per second, one per key
    std::vector<float> mTimes;             // strictly ascending
    int mLinear = 0;                       // 0: cubic Hermite segments; other: straight segments

  private:
    // The segment of a time: the first key index i >= 1 whose time is above it, at most n - 1.
    size_t SegmentOf(float time) const;
};
