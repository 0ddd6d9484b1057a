// The flying-pebble region: its light, its flight and its drawing under that
// light alone.
#include "Regions/Level2Region1.h"

#include "EngineGlobals.h"
#include "Regions/MaskDrawing.h"
#include "Utilities.h"

#include <dvkcore/RenderSystem.h>
#include <dvkgame/BaseGeometryObject.h>
#include <dvkgame/GameLight.h>
#include <plat/wstr.h>

#include <cmath>
#include <numbers>

namespace
{

// Runs a flight clock from 0 to 1 and draws the pebble from it. "a_fly" starts the clock,
// UpdateRegionEffects advances it and spins the model, and DrawObject reads it to place, shrink
// and light the pebble. The light is made switched off in InitBack, is on just while the pebble is
// drawn, and is freed in Release. Before the first flight the clock is 0, so the pebble rests at
// full size; after a flight it stays at 1, where the scale is 0.
constexpr const wchar_t* kPebble = L"A_Kamushek";
constexpr int kAmbientState = 139; // D3DRS_AMBIENT
constexpr uint32_t kDimAmbient = 0xFF0A0A0Au;
constexpr uint32_t kWhiteAmbient = 0xFFFFFFFFu;
constexpr float kRange = 10000.0f;
constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;

// The pebble's light at flight time t: full at the start, out at the end.
void FadeLight(dvkgame::CGameLight& light, float t)
{
    // One factor scales the range and every colour, so the warm tint keeps its proportions: at t =
    // 0.5 the range is 5000 and the diffuse about 0.5, 0.457, 0.365.
    const float f = 1.0f - t;
    light.SetRange(f * kRange);
    light.SetAmbient(0.3f * f, 0.3f * f, 0.3f * f, f);
    light.SetDiffuse(f, 0.913725f * f, 0.729412f * f, f);
    light.SetSpecular(f, f, f, f);
}

void EnableSceneLight(bool on)
{
    if (gLight)
        gLight->Enable(on);
}

} // namespace

CLevel2Region1::CLevel2Region1() = default;
// Defined here because the header only forward-declares CGameLight, and unique_ptr needs the full
// type to delete it.
CLevel2Region1::~CLevel2Region1() = default;

int CLevel2Region1::InitBack(CBaseEpisod* episode, CBaseBack* parent)
{
    CreateLight();
    return CBaseRegion::InitBack(episode, parent);
}

void CLevel2Region1::CreateLight()
{
    // InitBack runs at every episode start and resume: the earlier light gives
    // its slot back first.
    mLight.reset();
    mLight = std::make_unique<dvkgame::CGameLight>(gGameCore);
    mLight->Init(L"LightKamushek");
    mLight->SetType(1);
    mLight->SetDiffuse(1.0f, 0.913725f, 0.729412f, 1.0f);
    mLight->SetAmbient(0.3f, 0.3f, 0.3f, 1.0f);
    mLight->SetSpecular(1.0f, 1.0f, 1.0f, 1.0f);
    mLight->SetPosition({400.0f, 500.0f, 500.0f});
    mLight->SetRange(kRange);
    mLight->SetAttenuation(1.0f, 0.0f, 0.0f);
    mLight->Enable(false);
}

int CLevel2Region1::Release(int flags)
{
    mLight.reset();
    return CBaseRegion::Release(flags);
}

int CLevel2Region1::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    if (phase == ELogicPhase::Test)
        return 1;
    if (plat::IEqualsAscii(event, L"a_back_start"))
        SetCustomDraw(kPebble, 1);
    else if (plat::IEqualsAscii(event, L"a_fly"))
    {
        mFlying = 1;
        mFlyTime = 0.0f;
    }
    return 1;
}

void CLevel2Region1::UpdateRegionEffects(float dt, dvkgame::CMouseCursor* cursor)
{
    if (mFlying)
    {
        if (dvkgame::CBaseGeometryObject* pebble = GetObjectModel(kPebble))
        {
            // This axis is at right angles to the flight direction in DrawPebble, so the pebble
            // tumbles along its path.
            dvkmath::Vec3f axis{-27.0f, 0.0f, -124.0f};
            pebble->RotateAxis(Vec3Normalize(axis), 4.0f * dt);
        }
        mFlyTime += 0.6f * dt;
        // The flight lasts 1 / 0.6, about 1.67 s. Past 1 the light factor would turn negative and
        // the pebble would grow again, so the clock is held at 1.
        if (mFlyTime > 1.0f)
        {
            mFlyTime = 1.0f;
            mFlying = 0;
        }
    }
    CBaseRegion::UpdateRegionEffects(dt, cursor);
}

void CLevel2Region1::DrawObject(SBackObject& object)
{
    if (object.mNameModel != kPebble || !object.mVisual)
    {
        CBaseRegion::DrawObject(object);
        return;
    }
    // The states changed from here on are set to fixed values afterwards, not to saved ones: scene
    // light on, white ambient, depth test off.
    EnableSceneLight(false);
    if (mLight)
        mLight->Enable(true);
    if (gRenderSystem)
        gRenderSystem->SetRenderState(kAmbientState, kDimAmbient);
    SetDepthTest(true);
    DrawPebble(*object.mVisual);
    EnableSceneLight(true);
    if (mLight)
        mLight->Enable(false);
    if (gRenderSystem)
        gRenderSystem->SetRenderState(kAmbientState, kWhiteAmbient);
    SetDepthTest(false);
}

void CLevel2Region1::DrawPebble(dvkgame::CBaseGeometryObject& pebble)
{
    const float t = mFlyTime;
    // The flight is an offset from this resting position, which is put back after rendering;
    // otherwise the offsets would add up frame by frame.
    const dvkmath::Vec3f p = pebble.GetPosition3D();
    // Eased twice: it leaves slowly, speeds up and settles into the end of the
    // curve.
    const float e = std::sin(kHalfPi * std::sin(kHalfPi * t));
    pebble.SetPosition3D(p + e * dvkmath::Vec3f{-124.0f, 0.0f, 27.0f});
    const float grown = t * (2.0f - t);
    // The size lags behind the movement: at t = 0.5 the pebble has covered about 0.90 of its way,
    // while grown is 0.75 and the scale still about 0.68.
    const float scale = 1.0f - grown * grown * grown * grown;
    pebble.SetScale(scale, scale, scale);
    if (mLight)
        FadeLight(*mLight, t);
    pebble.Render();
    pebble.SetPosition3D(p);
}
