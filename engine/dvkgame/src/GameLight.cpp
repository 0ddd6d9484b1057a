// Lights handed to the renderer's light slots.
#include <dvkgame/GameCore.h>
#include <dvkgame/GameLight.h>

namespace dvkgame
{

// Keeps a light's settings and mirrors them into a renderer slot. Init claims the slot; the
// setters change the local copy and call Push, which does nothing without a slot, so settings made
// before Init reach the renderer when Init pushes them. The destructor frees the slot through the
// stored pointer, so the renderer must outlive the light.
CGameLight::CGameLight(dvkcore::CRenderSystem* render) : mRender(render) {}
CGameLight::CGameLight(CGameCore* core) : CGameLight(core ? core->GetRender() : nullptr) {}

CGameLight::~CGameLight()
{
    if (mRender && mSlot >= 0)
        mRender->FreeLight(mSlot);
}

int CGameLight::Init(const wchar_t* name)
{
    mName = name ? name : L"";
    if (!mRender)
        return E_FAIL;
    // A repeated Init keeps the slot it already has and only renames the light and pushes it
    // again.
    if (mSlot < 0)
        mSlot = mRender->AllocateLight();
    if (mSlot < 0)
        return E_FAIL;
    Push();
    return 0;
}

void CGameLight::Push()
{
    if (!mRender || mSlot < 0)
        return;
    mRender->SetLight(mSlot, mLight);
    mRender->LightEnable(mSlot, mEnabled);
}

void CGameLight::SetType(int type)
{
    mLight.Type = type;
    Push();
}

void CGameLight::SetDiffuse(const D3DXCOLOR& color)
{
    mLight.Diffuse = color;
    Push();
}

void CGameLight::SetAmbient(const D3DXCOLOR& color)
{
    mLight.Ambient = color;
    Push();
}

void CGameLight::SetSpecular(const D3DXCOLOR& color)
{
    mLight.Specular = color;
    Push();
}

void CGameLight::SetDirection(const dvkmath::Vec3f& direction)
{
    mLight.Direction = direction;
    Push();
}

void CGameLight::SetPosition(const dvkmath::Vec3f& position)
{
    mLight.Position = position;
    Push();
}

void CGameLight::SetRange(float range)
{
    mLight.Range = range;
    Push();
}

void CGameLight::SetAttenuation(float a0, float a1, float a2)
{
    mLight.Attenuation0 = a0;
    mLight.Attenuation1 = a1;
    mLight.Attenuation2 = a2;
    Push();
}

void CGameLight::Enable(bool enable)
{
    mEnabled = enable;
    Push();
}

} // namespace dvkgame
