// Drawn models: load by name, placement from the file transform, and the draw variants.
#include <dvkcore/MeshDraw.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/StaticObject3D.h>

#include <algorithm>

namespace dvkgame
{
// Holds one mesh and draws it at the object's temp matrix in several variants. LoadModel fills the
// mesh and copies its file transform into the object's location. The plain, overlay, shadow and
// truncated draws meet in DrawWithStates, which packs the object's state into draw options, while
// RenderEx builds its own. GetAABBox reads the same mesh and matrix to give bounds.
CStaticObject3D::CStaticObject3D(CGameCore* core, CBaseObject* parent) : CBaseGeometryObject(core, parent) {}

CStaticObject3D::~CStaticObject3D() = default;

int CStaticObject3D::LoadModel(const std::wstring& file, const std::wstring& name, unsigned long flags,
                               int reserved)
{
    // The previous mesh is dropped before the lookup and the load, so after a failure there is no
    // old model left to draw.
    mMesh.Release();
    dvkcore::CRenderSystem* render = RenderSystemToLoad(name);
    // Failure is 0 and success is 1 here, while the point and triangle objects return E_FAIL and
    // 0, so callers can't share one check.
    if (!render)
        return 0;
    if (render->LoadMesh(file.c_str(), mMesh, name.c_str(), flags, reserved) < 0)
        return 0;
    mFileModel = file;
    // A name given to the object beforehand wins over the model's name.
    if (mName.empty())
        mName = name;
    LoadTransformForMesh();
    return 1;
}

int CStaticObject3D::Load(unsigned long flags)
{
    return mMesh.Load(flags);
}
int CStaticObject3D::UnLoad(unsigned long flags)
{
    return mMesh.UnLoad(flags);
}

int CStaticObject3D::Release(int)
{
    mMesh.Release();
    mFileModel.clear();
    return 0;
}

void CStaticObject3D::LoadTransformForMesh()
{
    if (!mMesh.IsEmpty())
        SetLocationMatrix3D(mMesh.GetTransform());
}

int CStaticObject3D::ReInit()
{
    return mMesh.Load(0x3);
}

void CStaticObject3D::DrawWithStates(int variant, float strength, const dvkmath::Mat4f& world,
                                     const D3DXCOLOR* colour)
{
    dvkcore::CRenderSystem* render = GetRenderSystem();
    // Hidden objects and empty meshes leave quietly, so callers needn't test for a loaded model
    // first.
    if (!render || !mVisible || mMesh.IsEmpty())
        return;
    dvkcore::SMeshDrawOptions o;
    o.variant = static_cast<dvkcore::EMeshDraw>(variant);
    o.setup2D = mRender2D != 0;
    o.alpha = mAlpha;
    o.strength = strength;
    // A null colour keeps the default from SMeshDrawOptions; only the shadow draw passes one.
    if (colour)
        o.colour = *colour;
    // The x and z scales go out as the U and V scales; the y scale has no part in it.
    o.scaleU = mScale.x;
    o.scaleV = mScale.z;
    dvkcore::DrawMesh(*render, mMesh, world, o);
}

void CStaticObject3D::Render()
{
    DrawWithStates(int(dvkcore::EMeshDraw::Normal), 1.0f, mTemp, nullptr);
}

void CStaticObject3D::RenderEx(int applySeting, int bindTextures, int applyMaterial, int)
{
    dvkcore::CRenderSystem* render = GetRenderSystem();
    if (!render || !mVisible || mMesh.IsEmpty())
        return;
    // Built here because DrawWithStates has no way to carry the three switches. The options not
    // set below, such as variant and strength, keep their defaults, and the unnamed last parameter
    // is ignored.
    dvkcore::SMeshDrawOptions o;
    o.setup2D = mRender2D != 0;
    o.alpha = mAlpha;
    o.applySeting = applySeting != 0;
    o.bindTextures = bindTextures != 0;
    o.applyMaterial = applyMaterial != 0;
    dvkcore::DrawMesh(*render, mMesh, mTemp, o);
}

void CStaticObject3D::RenderAsOverlay(float strength)
{
    DrawWithStates(int(dvkcore::EMeshDraw::Overlay), strength, mTemp, nullptr);
}

void CStaticObject3D::RenderAsOverlayZ(float strength)
{
    DrawWithStates(int(dvkcore::EMeshDraw::OverlayZ), strength, mTemp, nullptr);
}

void CStaticObject3D::RenderShadow(float dx, float dz, float strength)
{
    RenderShadow(dx, dz, strength, D3DXCOLOR(0.0f, 0.0f, 0.0f, 1.0f));
}

void CStaticObject3D::RenderShadow(float dx, float dz, float strength, const D3DXCOLOR& colour)
{
    // Works on a copy so that mTemp, which the other draws use, stays where it is. Row 3 holds the
    // translation, so the shift is added after rotation and scale: an x of 10 with dx 2 draws at
    // 12.
    dvkmath::Mat4f moved = mTemp;
    moved.m[3][0] += dx;
    moved.m[3][2] += dz;
    DrawWithStates(int(dvkcore::EMeshDraw::Shadow), strength, moved, &colour);
}

void CStaticObject3D::RenderTruncateTexture()
{
    DrawWithStates(int(dvkcore::EMeshDraw::TruncateTexture), 1.0f, mTemp, nullptr);
}

dvkmath::AABBox3f CStaticObject3D::GetAABBox(int flag) const
{
    const dvkmath::AABBox3f& box = mMesh.GetBox();
    if (flag == 0)
        return box;
    dvkmath::AABBox3f out;
    // Rotation can make any corner the outermost one, so all eight are transformed. The three bits
    // of i choose max or min for x, y and z: i = 5 takes max x, min y, max z.
    for (int i = 0; i < 8; ++i)
    {
        const dvkmath::Vec3f corner{(i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                                    (i & 4) ? box.max.z : box.min.z};
        const dvkmath::Vec3f p = mTemp.TransformPoint(corner);
        // The first corner seeds both ends, so the result doesn't depend on what a new box
        // contains.
        if (i == 0)
            out.min = out.max = p;
        out.min = {std::min(out.min.x, p.x), std::min(out.min.y, p.y), std::min(out.min.z, p.z)};
        out.max = {std::max(out.max.x, p.x), std::max(out.max.y, p.y), std::max(out.max.z, p.z)};
    }
    return out;
}

} // namespace dvkgame
