// Pick meshes: triangles placed by the temp matrix and tested from above on the x-z plane.
#include <dvkcore/MeshDraw.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/win32types.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace dvkgame
{
namespace
{
// Points this close to an edge (world units) count as inside.
constexpr float kEdgeTolerance = 0.01f;

bool ShowPickMeshes()
{
    // The variable is read at each call, and only the exact value 1 turns the outlines on.
    const char* v = std::getenv("DVK_SHOW_PICK");
    return v && std::strcmp(v, "1") == 0;
}

// Height of the triangle's plane at (x, z) when the point lies on the triangle seen from above.
bool HitTriangle(const dvkmath::Vec3f& a, const dvkmath::Vec3f& b, const dvkmath::Vec3f& c, float x, float z,
                 float& y)
{
    // Twice the signed area on the x-z plane. Its sign follows the winding, and dividing by it
    // below makes the weights positive inside for either winding. With (x, z) corners a (0, 0), b
    // (4, 0) and c (0, 3), d is 12.
    const float d = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
    if (std::fabs(d) < 1e-9f)
        return false; // seen edge-on from above
    // Barycentric weights; the weight of a corner is the distance to the opposite edge times that
    // edge's length over d, which turns the tolerance in world units into one per weight.
    const float wa = ((b.x - x) * (c.z - z) - (c.x - x) * (b.z - z)) / d;
    // In the same triangle the point (1, 1) gets wa 5/12, wb 3/12 and, as the three sum to 1, wc
    // 4/12.
    const float wb = ((c.x - x) * (a.z - z) - (a.x - x) * (c.z - z)) / d;
    const float wc = 1.0f - wa - wb;
    auto edge = [](const dvkmath::Vec3f& p, const dvkmath::Vec3f& q)
    { return std::hypot(q.x - p.x, q.z - p.z); };
    const float ad = std::fabs(d);
    // Edge bc there is 5 long, so wa may fall to -0.01 * 5 / 12, about -0.0042, which is 0.01
    // units outside that edge.
    if (wa < -kEdgeTolerance * edge(b, c) / ad || wb < -kEdgeTolerance * edge(c, a) / ad ||
        wc < -kEdgeTolerance * edge(a, b) / ad)
        return false;
    y = wa * a.y + wb * b.y + wc * c.y;
    return true;
}

} // namespace

CTriangleObject3D::CTriangleObject3D(CGameCore* core, CBaseObject* parent) : CBaseGeometryObject(core, parent)
{
}

CTriangleObject3D::~CTriangleObject3D() = default;

int CTriangleObject3D::LoadModel(const std::wstring& file, const std::wstring& name, unsigned long flags,
                                 int reserved)
{
    mMesh.Release();
    mLocal.clear();
    mRegion.Release();
    // Everything derived from the old mesh is dropped before the load, so after a failure the next
    // query rebuilds an empty list instead of answering from old triangles.
    mPlacedValid = false;
    dvkcore::CRenderSystem* render = RenderSystemToLoad(name);
    if (!render)
        return E_FAIL;
    if (render->LoadMesh(file.c_str(), mMesh, name.c_str(), flags, reserved) < 0)
        return E_FAIL;
    // The untransformed corners are kept, so each new placement starts from them and rounding
    // doesn't build up over moves.
    mLocal = mMesh.GetTriangles();
    if (mName.empty())
        mName = name;
    LoadTransformForMesh();
    return 0;
}

void CTriangleObject3D::LoadTransformForMesh()
{
    if (!mMesh.IsEmpty())
        SetLocationMatrix3D(mMesh.GetTransform());
}

void CTriangleObject3D::UpdateTempMatrix()
{
    CBaseGeometryObject::UpdateTempMatrix();
    // Only marks the placed corners as stale. The work waits for the next query, so several moves
    // in a row cost one rebuild.
    mPlacedValid = false;
}

void CTriangleObject3D::PlaceTriangles() const
{
    // With no corners the loop doesn't run and mPlacedBox keeps its old values, so the box means
    // something only when mPlaced isn't empty.
    mPlaced.resize(mLocal.size());
    for (size_t i = 0; i < mLocal.size(); ++i)
    {
        mPlaced[i] = mTemp.TransformPoint(mLocal[i]);
        if (i == 0)
            mPlacedBox.min = mPlacedBox.max = mPlaced[i];
        mPlacedBox.min = {std::min(mPlacedBox.min.x, mPlaced[i].x), std::min(mPlacedBox.min.y, mPlaced[i].y),
                          std::min(mPlacedBox.min.z, mPlaced[i].z)};
        mPlacedBox.max = {std::max(mPlacedBox.max.x, mPlaced[i].x), std::max(mPlacedBox.max.y, mPlaced[i].y),
                          std::max(mPlacedBox.max.z, mPlaced[i].z)};
    }
    // Fills the cache from a const method. Code that changes mLocal or mTemp has to clear this
    // flag, or queries go on using the old positions.
    mPlacedValid = true;
}

const std::vector<dvkmath::Vec3f>& CTriangleObject3D::GetPlacedTriangles() const
{
    if (!mPlacedValid)
        PlaceTriangles();
    return mPlaced;
}

int CTriangleObject3D::PickOrthoPointY(const dvkmath::Vec3f& point, float& height) const
{
    const std::vector<dvkmath::Vec3f>& tri = GetPlacedTriangles();
    // Must come before the box test, since an empty list leaves the box unset.
    if (tri.empty())
        return 0;
    // The box is widened by the edge tolerance so it can't reject a point that HitTriangle would
    // still accept.
    if (point.x < mPlacedBox.min.x - kEdgeTolerance || point.x > mPlacedBox.max.x + kEdgeTolerance ||
        point.z < mPlacedBox.min.z - kEdgeTolerance || point.z > mPlacedBox.max.z + kEdgeTolerance)
        return 0;
    bool hit = false;
    float best = 0.0f;
    // Three corners make a triangle, and an incomplete last group is passed over: 7 corners give
    // triangles at 0 and 3, and the seventh is ignored.
    for (size_t t = 0; t + 2 < tri.size(); t += 3)
    {
        float y = 0.0f;
        // Where surfaces overlap, the highest one wins. The hit flag lets the first height count
        // even when it is below zero.
        if (HitTriangle(tri[t], tri[t + 1], tri[t + 2], point.x, point.z, y) && (!hit || y > best))
        {
            best = y;
            hit = true;
        }
    }
    // On a miss the caller's height is left as it was.
    if (hit)
        height = best;
    return hit ? 1 : 0;
}

void CTriangleObject3D::CreateRegion()
{
    // The region takes the triangles as placed at this call; a later move marks only the placed
    // corners stale.
    mRegion.CreateRegion(GetPlacedTriangles());
}

int CTriangleObject3D::Release(int)
{
    mMesh.Release();
    mLocal.clear();
    mPlaced.clear();
    mPlacedValid = false;
    mRegion.Release();
    return 0;
}

void CTriangleObject3D::Render()
{
    if (!ShowPickMeshes())
        return;
    if (dvkcore::CRenderSystem* render = GetRenderSystem())
        dvkcore::DrawTriangleOutlines(*render, GetPlacedTriangles(), 0xFFFF00FF);
}

} // namespace dvkgame
