// The scalar twin of CKeySpline: a key-framed float curve through its keys, cubic Hermite segments with
// the same tangent rules. Cut-scene tracks (opacity, scale, a camera's angle) run on it.
#pragma once

#include <cstddef>
#include <vector>

class CKeySpline1D
{
  public:
    // Inserts a key in time order; false (nothing changed) when a key of that time exists. With `rebuild`
    // every tangent is recomputed.
    bool AddKey(float value, float time, bool rebuild);
    // Recomputes the interior tangents, and with `ends` the first and last ones.
    void BuildTangents(bool ends);
    // The curve at a time; 0 with fewer than two keys. Beyond the ends the end segments go on.
    float GetValue(float time) const;
    // The curve's derivative at a time; 0 with fewer than two keys.
    float GetSlope(float time) const;
    // Gives the key nearest to a time (the first of equally near ones) the tangent; nothing without keys.
    void SetNearestTangent(float tangent, float time);
    void Clear();
    size_t GetCountKeys() const { return mTimes.size(); }

    std::vector<float> mValues;
    std::vector<float> mTangents;
    std::vector<float> mTimes; // strictly ascending

  private:
    float Slope(size_t k) const;
    size_t SegmentOf(float time) const;
};
