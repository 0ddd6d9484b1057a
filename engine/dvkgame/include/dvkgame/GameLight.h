// A named light of the renderer: directional (type 3), point (1) or spot (2, drawn as a point light),
// with colours, direction, position, range and attenuation; switched on and off with Enable.
#pragma once

#include <dvkcore/RenderSystem.h>
#include <dvkcore/d3dtypes.h>

#include <string>

namespace dvkgame
{

class CGameCore;

class CGameLight
{
  public:
    CGameLight() : CGameLight(static_cast<dvkcore::CRenderSystem*>(nullptr)) {}
    explicit CGameLight(dvkcore::CRenderSystem* render);
    // The core's render system.
    explicit CGameLight(CGameCore* core);
    ~CGameLight();
    CGameLight(const CGameLight&) = delete;
    CGameLight& operator=(const CGameLight&) = delete;

    // Names the light and takes a light slot of the renderer (switched off); negative when none is free.
    int Init(const wchar_t* name);
    const std::wstring& GetName() const { return mName; }

    void SetType(int type);
    void SetDiffuse(const D3DXCOLOR& color);
    void SetDiffuse(float r, float g, float b, float a) { SetDiffuse(D3DXCOLOR(r, g, b, a)); }
    void SetAmbient(const D3DXCOLOR& color);
    void SetAmbient(float r, float g, float b, float a) { SetAmbient(D3DXCOLOR(r, g, b, a)); }
    void SetSpecular(const D3DXCOLOR& color);
    void SetSpecular(float r, float g, float b, float a) { SetSpecular(D3DXCOLOR(r, g, b, a)); }
    void SetDirection(const dvkmath::Vec3f& direction);
    void SetPosition(const dvkmath::Vec3f& position);
    void SetRange(float range);
    void SetAttenuation(float a0, float a1, float a2);
    void Enable(bool enable);
    bool IsEnabled() const { return mEnabled; }
    const dvkcore::D3DLIGHT9& GetLight() const { return mLight; }

  private:
    void Push();

    dvkcore::CRenderSystem* mRender = nullptr;
    std::wstring mName;
    dvkcore::D3DLIGHT9 mLight;
    int mSlot = -1;
    bool mEnabled = false;
};

} // namespace dvkgame
