// Point lists of point-set files, as stored and as placed.
#include <dvkcore/MeshPoint.h>

#include <algorithm>

namespace dvkcore
{

// Hands out points as stored or moved by the placement matrix, singly or as lists, with a default
// point for a bad index.
dvkmath::Vec3f CMeshPoint::GetPoint(int index, bool placed) const
{
    if (index < 0 || index >= GetCountPoint())
        return {};
    const dvkmath::Vec3f& p = mPoints[static_cast<size_t>(index)];
    return placed ? mPlacement.TransformPoint(p) : p;
}

// Fills at most count entries and returns how many were written.
int CMeshPoint::GetListPoint(dvkmath::Vec3f* out, int count, bool placed) const
{
    if (!out || count <= 0)
        return 0;
    const int n = std::min(count, GetCountPoint());
    for (int i = 0; i < n; ++i)
        out[i] = GetPoint(i, placed);
    return n;
}

// Resizes out to fit, so a negative count empties it.
int CMeshPoint::GetListPoint(std::vector<dvkmath::Vec3f>& out, int count, bool placed) const
{
    out.resize(static_cast<size_t>(std::clamp(count, 0, GetCountPoint())));
    return GetListPoint(out.data(), static_cast<int>(out.size()), placed);
}

// The placement returns to identity too.
void CMeshPoint::Release()
{
    mPoints.clear();
    mPlacement = dvkmath::Mat4f::Identity();
    ResetBase();
}

} // namespace dvkcore
