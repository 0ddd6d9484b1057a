// A pick mesh of a pick-mesh file: triangles tested from above on the world plane, with a point region
// built over them for glints. It is picked with the same temp matrix a model is drawn with.
#pragma once

#include <dvkcore/Mesh.h>
#include <dvkgame/BaseGeometryObject.h>
#include <dvkgame/GeometryRegion3D.h>

#include <string>
#include <vector>

namespace dvkgame
{

class CTriangleObject3D : public CBaseGeometryObject
{
  public:
    explicit CTriangleObject3D(CGameCore* core = nullptr, CBaseObject* parent = nullptr);
    ~CTriangleObject3D() override;

    // Loads the named pick mesh and takes its file transform; 0 on success, E_FAIL when the file or the
    // mesh is missing.
    int LoadModel(const std::wstring& file, const std::wstring& name, unsigned long flags, int reserved = 0);

    // Nonzero when the point lies on the mesh seen along the y axis (edges included); `height` is then
    // the y of the highest hit triangle at that point: a greater height is nearer the viewer.
    int PickOrthoPointY(const dvkmath::Vec3f& point, float& height) const;

    // Builds the point region over the triangles as placed now.
    void CreateRegion();
    CGeometryRegion3D& GetRegion() { return mRegion; }
    const CGeometryRegion3D& GetRegion() const { return mRegion; }

    void UpdateTempMatrix() override;
    void LoadTransformForMesh() override;
    int Release(int flags = 0) override;
    // Pick meshes draw nothing; with DVK_SHOW_PICK=1 their outlines are drawn.
    void Render() override;

    const dvkcore::CMesh& GetMesh() const { return mMesh; }
    int GetCountTriangles() const { return static_cast<int>(mLocal.size() / 3); }
    // The triangles as placed now (temp matrix applied), three corners each.
    const std::vector<dvkmath::Vec3f>& GetPlacedTriangles() const;

  private:
    void PlaceTriangles() const;

    dvkcore::CMesh mMesh;
    std::vector<dvkmath::Vec3f> mLocal;
    mutable std::vector<dvkmath::Vec3f> mPlaced;
    mutable dvkmath::AABBox3f mPlacedBox;
    mutable bool mPlacedValid = false;
    CGeometryRegion3D mRegion;
};

} // namespace dvkgame
