// A drawn model of a model file, placed by its file transform, with the draw variants the game uses
// (docs/scene-objects.md): plain, with the caller's states, additive overlay, shadow, truncated texture.
#pragma once

#include <dvkcore/Mesh.h>
#include <dvkcore/d3dtypes.h>
#include <dvkgame/BaseGeometryObject.h>

#include <string>

namespace dvkgame
{

class CStaticObject3D : public CBaseGeometryObject
{
  public:
    explicit CStaticObject3D(CGameCore* core = nullptr, CBaseObject* parent = nullptr);
    ~CStaticObject3D() override;

    // Loads the named model and takes its file transform; 1 on success, 0 when the file or the model
    // is missing (the object is then empty).
    int LoadModel(const std::wstring& file, const std::wstring& name, unsigned long flags, int reserved = 0);

    int Load(unsigned long flags) override;
    using CBaseGeometryObject::Load;
    int UnLoad(unsigned long flags) override;
    int Release(int flags = 0) override;
    void LoadTransformForMesh() override;
    int ReInit() override;

    // Each sub-mesh with its setting, material, textures and the alpha of mesh and object.
    void Render() override;
    // The same with switches: 0 keeps what the caller bound (setting, textures, material).
    void RenderEx(int applySeting, int bindTextures, int applyMaterial, int bindStreams);
    // Once more additively (source alpha, one) with alpha x strength, without the depth test.
    void RenderAsOverlay(float strength);
    // The same with the depth test on.
    void RenderAsOverlayZ(float strength);
    // The silhouette filled with a colour (black by default), alpha x strength, moved by (dx, 0, dz).
    void RenderShadow(float dx, float dz, float strength);
    void RenderShadow(float dx, float dz, float strength, const D3DXCOLOR& colour);
    // The texture cut to the object's scale (u by scale x, v by scale z from u = v = 0), alpha-tested
    // with depth writes, so that with the depth test on it masks later objects where it is solid.
    void RenderTruncateTexture();

    // flag 0: the mesh box in model space; 1: the box under the object's current placement.
    dvkmath::AABBox3f GetAABBox(int flag) const;
    dvkcore::CMesh& GetMesh() { return mMesh; }
    const dvkcore::CMesh& GetMesh() const { return mMesh; }
    const std::wstring& GetFileModel() const { return mFileModel; }
    bool IsLoaded() const { return !mMesh.IsEmpty(); }

  private:
    // World transform of this object's draws (the 2D or the camera set-up).
    void ApplyTransform(const dvkmath::Mat4f& world);
    void DrawWithStates(int setup, float strength, const dvkmath::Mat4f& world, const D3DXCOLOR* colour);

    dvkcore::CMesh mMesh;
    std::wstring mFileModel;
};

} // namespace dvkgame
