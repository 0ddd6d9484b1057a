// An area-weighted sampler of random points over a set of triangles (glints, particle emission).
#pragma once

#include <dvkmath/dvkmath.h>

#include <vector>

namespace dvkcore
{
class CMesh;
}

namespace dvkgame
{

class CGeometryRegion3D
{
  public:
    // True until a region has been built.
    bool IsEmpty() const { return mTriangles.empty(); }
    // Over the triangles of a mesh under a transform.
    void CreateRegion(const dvkcore::CMesh& mesh,
                      const dvkmath::Mat4f& transform = dvkmath::Mat4f::Identity());
    // Over a list of triangles, three corners each.
    void CreateRegion(const std::vector<dvkmath::Vec3f>& triangles);
    // A uniformly distributed point of the region (crt::rand); zero for an empty region.
    dvkmath::Vec3f GenPoint() const;
    void Release();

    // The reference area: emitters scale their particle count by GetPloshad / GetEtalonPloshad.
    void SetEtalonPloshad(float area) { mEtalonPloshad = area; }
    float GetEtalonPloshad() const { return mEtalonPloshad; }
    // The total area of the triangles.
    float GetPloshad() const { return mArea; }
    int GetCountTriangles() const { return static_cast<int>(mTriangles.size() / 3); }

  private:
    std::vector<dvkmath::Vec3f> mTriangles;
    std::vector<float> mCumulative; // running sum of the areas
    float mArea = 0.0f;
    float mEtalonPloshad = 0.0f;
};

} // namespace dvkgame
