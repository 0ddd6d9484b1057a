// Point lists as placed objects: the list's placement follows the object's temp matrix.
#include <dvkcore/RenderSystem.h>
#include <dvkgame/PointObject3D.h>
#include <plat/win32types.h>

namespace dvkgame
{
// Loads a point list, takes the transform that came with it as the object's location, and from
// then on passes mTemp to the list at each UpdateTempMatrix.
CPointObject3D::CPointObject3D(CGameCore* core, CBaseObject* parent) : CBaseGeometryObject(core, parent) {}

CPointObject3D::~CPointObject3D() = default;

int CPointObject3D::LoadModel(const std::wstring& file, const std::wstring& name, unsigned long flags,
                              int reserved)
{
    // The old points go before anything can fail, so a failed load doesn't leave them behind.
    mPoints.Release();
    dvkcore::CRenderSystem* render = RenderSystemToLoad(name);
    if (!render)
        return E_FAIL;
    if (render->LoadMesh(file.c_str(), mPoints, name.c_str(), flags, reserved) < 0)
        return E_FAIL;
    if (mName.empty())
        mName = name;
    LoadTransformForMesh();
    return 0;
}

void CPointObject3D::LoadTransformForMesh()
{
    if (!mPoints.GetNameModel().empty())
        SetLocationMatrix3D(mPoints.GetTransform());
}

void CPointObject3D::UpdateTempMatrix()
{
    CBaseGeometryObject::UpdateTempMatrix();
    // The base call runs first so that the list receives mTemp as that call leaves it.
    mPoints.SetPlacement(mTemp);
}

int CPointObject3D::Release(int)
{
    mPoints.Release();
    return 0;
}

} // namespace dvkgame
