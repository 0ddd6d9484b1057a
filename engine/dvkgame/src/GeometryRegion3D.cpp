// Random points spread evenly over the area of a set of triangles.
#include <dvkcore/Mesh.h>
#include <dvkgame/GeometryRegion3D.h>
#include <plat/crt.h>

#include <algorithm>
#include <cmath>

namespace dvkgame
{

// Builds a running sum of triangle areas and uses it to draw random points. GenPoint first picks a
// triangle with a chance proportional to its area, then a point inside it. Without triangles it
// returns a default point.
void CGeometryRegion3D::CreateRegion(const dvkcore::CMesh& mesh, const dvkmath::Mat4f& transform)
{
    std::vector<dvkmath::Vec3f> triangles = mesh.GetTriangles();
    for (dvkmath::Vec3f& p : triangles)
        p = transform.TransformPoint(p);
    CreateRegion(triangles);
}

void CGeometryRegion3D::CreateRegion(const std::vector<dvkmath::Vec3f>& triangles)
{
    // Leftover points that do not make a whole triangle are dropped: 8 points keep 6.
    mTriangles.assign(triangles.begin(),
                      triangles.begin() + static_cast<std::ptrdiff_t>(triangles.size() / 3 * 3));
    mCumulative.clear();
    mArea = 0.0f;
    for (size_t t = 0; t < mTriangles.size(); t += 3)
    {
        const dvkmath::Vec3f e1 = mTriangles[t + 1] - mTriangles[t];
        const dvkmath::Vec3f e2 = mTriangles[t + 2] - mTriangles[t];
        const dvkmath::Vec3f c{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z,
                               e1.x * e2.y - e1.y * e2.x};
        mArea += 0.5f * std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
        mCumulative.push_back(mArea);
    }
}

dvkmath::Vec3f CGeometryRegion3D::GenPoint() const
{
    if (mTriangles.empty())
        return {};
    auto random01 = [] { return static_cast<float>(crt::rand()) / static_cast<float>(crt::kRandMax); };
    size_t t = 0;
    if (mArea > 0.0f)
    {
        // Areas 1 and 3 give the sums 1 and 4; a pick of 2.5 falls in the second triangle, which
        // is chosen three times in four.
        const float pick = random01() * mArea;
        t = static_cast<size_t>(std::upper_bound(mCumulative.begin(), mCumulative.end(), pick) -
                                mCumulative.begin());
        // A random value of exactly 1 makes the search run past the last entry.
        t = std::min(t, mCumulative.size() - 1);
    }
    float u = random01(), v = random01();
    // Points in the far half of the parallelogram are mirrored back into the triangle, which keeps
    // the spread even.
    if (u + v > 1.0f)
    {
        u = 1.0f - u;
        v = 1.0f - v;
    }
    const dvkmath::Vec3f& a = mTriangles[t * 3];
    return a + (mTriangles[t * 3 + 1] - a) * u + (mTriangles[t * 3 + 2] - a) * v;
}

void CGeometryRegion3D::Release()
{
    mTriangles.clear();
    mCumulative.clear();
    mArea = 0.0f;
}

} // namespace dvkgame
