// A key-framed curve for the panel's piece flights: points at strictly ascending times, joined by cubic
// Hermite segments whose tangents come from the neighbouring chords. Evaluated at any time; before the first
// and after the last key the end segments continue.
#pragma once

#include <dvkmath/dvkmath.h>

#include <vector>

class CPanelPath
{
  public:
    // Drops every key.
    void Clear();
    // Inserts a key in time order; false, changing nothing, when a key has exactly that time. With
    // `rebuild` the tangents are recomputed, the ends included.
    bool AddKey(const dvkmath::Vec3f& point, float time, bool rebuild);
    // Drops the last key; the other tangents stay.
    void RemoveLastKey();
    // Tangents of the interior keys, with `ends` also those of the first and last key.
    void BuildTangents(bool ends);
    // The point at a time; (0, 0, 0) with fewer than two keys.
    dvkmath::Vec3f GetPoint(float time) const;
    dvkmath::Vec3f GetTangent(float time) const;
    int GetCountKeys() const { return static_cast<int>(mTimes.size()); }

  private:
    int FindSegment(float time) const;
    dvkmath::Vec3f EvaluateSegment(int segment, float time) const;
    dvkmath::Vec3f EvaluateSegmentTangent(int segment, float time) const;

    std::vector<dvkmath::Vec3f> mPoints;
    std::vector<dvkmath::Vec3f> mTangents;
    std::vector<float> mTimes;
};
