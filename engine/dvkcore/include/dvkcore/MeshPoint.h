// An ordered point list of a point-set file; the order of the points carries meaning for some users.
#pragma once

#include <dvkcore/BaseMesh.h>
#include <dvkmath/dvkmath.h>

#include <vector>

namespace dvkcore
{

class CMeshPoint : public CBaseMesh
{
  public:
    CMeshPoint() = default;

    int GetCountPoint() const { return static_cast<int>(mPoints.size()); }
    // placed = true: the point under its placement (the file transform, or the owning object's current
    // placement once one is set); false: the point as stored in the file. Out of range: zero.
    dvkmath::Vec3f GetPoint(int index, bool placed) const;
    // Copies up to `count` points into `out`; the number copied.
    int GetListPoint(dvkmath::Vec3f* out, int count, bool placed) const;
    // The same into a list sized to the number copied.
    int GetListPoint(std::vector<dvkmath::Vec3f>& out, int count, bool placed) const;
    const std::vector<dvkmath::Vec3f>& GetPoints() const { return mPoints; }
    void SetPoints(std::vector<dvkmath::Vec3f> points) { mPoints = std::move(points); }

    // The placement the placed points follow; set by the file transform on load and by the owning
    // object whenever it moves.
    void SetPlacement(const dvkmath::Mat4f& placement) { mPlacement = placement; }
    const dvkmath::Mat4f& GetPlacement() const { return mPlacement; }

    void Release();

  private:
    std::vector<dvkmath::Vec3f> mPoints;
    dvkmath::Mat4f mPlacement = dvkmath::Mat4f::Identity();
};

} // namespace dvkcore
