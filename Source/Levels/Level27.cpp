// Level 27: the creature show's models, clocks, fading values and drawing.
#include "Levels/Level27.h"

#include "EngineGlobals.h"
#include "Levels/LevelEffects.h"

#include <dvkcore/RenderSystem.h>
#include <dvkgame/StaticObject3D.h>
#include <plat/wstr.h>

#include <algorithm>
#include <cmath>

namespace
{

constexpr const wchar_t* kShowFile = L"Set1_back_027_anim_02.DVKM";
constexpr const wchar_t* kGlitchTexture = L"FX_gluk_02_s.tga";
constexpr const wchar_t* kRaySeting = L"MT_TEXTURE_ALPHA_SMOOTH_SECONDTEX_MULTALPHA";
constexpr const wchar_t* kPlainSeting = L"MT_TEXTURE_ALPHA_SMOOTH";

} // namespace

CLevel27::CLevel27() = default;

CLevel27::~CLevel27()
{
    // Inside a destructor the virtual call reaches this class's FreeModels, not an override, so a
    // derived class has to free its own models itself.
    FreeModels();
}

std::unique_ptr<dvkgame::CStaticObject3D> CLevel27::LoadShowModel(const wchar_t* file,
                                                                  const std::wstring& name)
{
    auto model = std::make_unique<dvkgame::CStaticObject3D>(gGameCore);
    // A result of 0 counts as failure and gives null. A missing ray or spot is then skipped by
    // OwnModels and the draw methods.
    if (model->LoadModel(file, name, 8) == 0)
        return nullptr;
    return model;
}

void CLevel27::LoadModels()
{
    for (int i = 0; i < kRays; ++i)
        mRays[size_t(i)] = LoadShowModel(kShowFile, plat::WFormat(L"Back_027_anim_Luchi_%.2d", i + 1));
    mSpot = LoadShowModel(kShowFile, L"Back_027_anim_Piatno");
    // After a negative result the texture is released, because DrawRays decides by IsEmpty whether
    // to put it on the rays.
    if (gRenderSystem && gRenderSystem->LoadTexture(kGlitchTexture, mGlitchTexture, true, false) < 0)
        mGlitchTexture.Release();
}

void CLevel27::FreeModels()
{
    for (auto& ray : mRays)
        ray.reset();
    mSpot.reset();
    mGlitchTexture.Release();
}

// The pointers are borrowed from mRays and mSpot and are valid until FreeModels runs, so callers
// use the list at once and do not keep it.
std::vector<dvkgame::CStaticObject3D*> CLevel27::OwnModels() const
{
    std::vector<dvkgame::CStaticObject3D*> models;
    for (const auto& ray : mRays)
        if (ray)
            models.push_back(ray.get());
    if (mSpot)
        models.push_back(mSpot.get());
    return models;
}

int CLevel27::InitBack(CBaseEpisod* episode, CBaseBack* parent)
{
    FreeModels(); // InitBack runs at every episode start and resume
    LoadModels();
    return CBaseLevel::InitBack(episode, parent);
}

int CLevel27::Release(int flags)
{
    FreeModels();
    return CBaseLevel::Release(flags);
}

int CLevel27::Load(unsigned long flags)
{
    for (dvkgame::CStaticObject3D* model : OwnModels())
        model->Load(flags);
    return CBaseLevel::Load(flags);
}

int CLevel27::UnLoad(unsigned long flags)
{
    for (dvkgame::CStaticObject3D* model : OwnModels())
        model->UnLoad(flags);
    return CBaseLevel::UnLoad(flags);
}

void CLevel27::StartShow(int on)
{
    // The anchor is taken over even when the show is off; DrawObject then draws nothing in its
    // place.
    SetCustomDraw(Anchor(), 1);
    // A second a_GarumStart during a running show begins it again from the fade-in, as the clock
    // goes back to 0.
    mShowTime = 0.0f;
    mShowOn = on;
}

int CLevel27::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    if (phase == ELogicPhase::Test)
        return 1;
    if (plat::IEqualsAscii(event, L"a_back_start") || plat::IEqualsAscii(event, L"a_back_beg"))
        StartShow(0);
    else if (plat::IEqualsAscii(event, L"a_GarumStart"))
        StartShow(1);
    return 1;
}

void CLevel27::UpdateLevelEffects(float dt, dvkgame::CMouseCursor* cursor)
{
    // Both clocks run on with the show off and StartShow leaves them alone, so the rays, wobble
    // and pulse start at whatever phase they have reached.
    mRayClock += dt;
    mScrollClock += dt;
    if (mShowOn)
    {
        mShowTime += dt;
        // The clock can pass 7 s by part of a frame, but the show is then off before drawing, so
        // the negative alpha ShowAlpha would give there is not used.
        if (mShowTime > kShowLength)
            mShowOn = 0;
    }
    for (dvkgame::CStaticObject3D* model : OwnModels())
        model->SetWorldMatrix3D(mSceneMatrix);
    CBaseLevel::UpdateLevelEffects(dt, cursor);
}

float CLevel27::ShowAlpha(float t)
{
    // The fade-in is t itself: 0.25 at 0.25 s and 1 from 1 s on. At 6.8 s the fade-out gives 1 -
    // 0.2 / 0.4 = 0.5, and at 7 s it reaches 0.
    return t > 6.6f ? 1.0f - (t - 6.6f) / 0.4f : std::min(t, 1.0f);
}

float CLevel27::CreatureScale(float t)
{
    // The square makes the swelling start without a jump: 1 at 6 s, 3.5 at 6.5 s and 11 at 7 s.
    return t > 6.0f ? 1.0f + 10.0f * (t - 6.0f) * (t - 6.0f) : 1.0f;
}

float CLevel27::RayScrollSpeed(int i)
{
    // The index goes through a sine only to give the rays different fixed speeds, so that they do
    // not scroll in step; ray 0 gets about 0.82.
    return 0.8f + 0.2f * std::sin(float(i * (i + 1)) + 0.12f);
}

dvkmath::Vec3f CLevel27::Wobble() const
{
    // The x swing repeats after about 3.1 s and the z swing after about 1.8 s, so the path is not
    // a plain circle.
    return {3.0f * std::sin(2.0f * mRayClock), 0.0f, -3.0f * std::cos(3.4f * mRayClock)};
}

void CLevel27::DrawRays()
{
    const float alpha = RayAlpha();
    for (int i = 0; i < kRays; ++i)
    {
        dvkgame::CStaticObject3D* ray = mRays[size_t(i)].get();
        if (!ray)
            continue;
        // Two layers scrolling at right angles, multiplied together.
        ShiftTexture(0, 0.0f, mScrollClock);
        ShiftTexture(1, RayScrollSpeed(i) * mRayClock, 0.0f);
        // Stage 1 reads texture coordinate set 0 here, so both layers use the same coordinates and
        // differ just by their shifts. The index is put back to 1 after the ray is drawn.
        if (gRenderSystem)
            gRenderSystem->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
        dvkcore::CMesh& mesh = ray->GetMesh();
        if (!mGlitchTexture.IsEmpty())
            for (int m = 0; m < mesh.GetCountSubMesh(); ++m)
                mesh.SetTexture(m, 1, mGlitchTexture);
        SetModelSeting(*ray, kRaySeting);
        ray->SetAlpha(alpha);
        ray->Render();
        // The shifts, the coordinate index and the seting are put back after each ray, or they
        // would carry over into whatever is drawn next.
        ResetTextureShift(0);
        ResetTextureShift(1);
        if (gRenderSystem)
            gRenderSystem->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
        SetModelSeting(*ray, kPlainSeting);
    }
}

void CLevel27::DrawCreature(SBackObject& anchor)
{
    dvkgame::CBaseGeometryObject* creature = anchor.mVisual;
    if (!creature)
        return;
    const float scale = CreatureScale(mShowTime);
    const dvkmath::Vec3f home = creature->GetPosition3D();
    creature->SetPosition3D(home + Wobble());
    creature->SetAlpha(ShowAlpha(mShowTime));
    creature->SetScale(scale, 1.0f, scale);
    creature->Render();
    // The wobble is added to the position read before drawing. Without this step it would pile up
    // from frame to frame and the creature would drift away.
    creature->SetPosition3D(home);
}

void CLevel27::DrawSpot()
{
    if (!mSpot)
        return;
    const float a = ShowAlpha(mShowTime);
    const float pulse = std::sin(4.0f * mRayClock);
    // The pulse moves the bracket between 0.2 and 1.0, so at full show alpha this pass runs from
    // 0.04 to 0.2. The overlay pass below is the stronger one, 0.2 to 1.0 at the same alpha.
    mSpot->SetAlpha(0.2f * a * (0.6f + 0.4f * pulse));
    mSpot->Render();
    mSpot->SetAlpha(1.0f);
    mSpot->RenderAsOverlay(0.6f + 0.4f * a * pulse);
}

void CLevel27::DrawObject(SBackObject& object)
{
    if (object.mNameModel != Anchor())
    {
        CBaseLevel::DrawObject(object);
        return;
    }
    if (!mShowOn)
        return;
    // The order sets the layering: the creature is drawn over the rays, and the spot comes last.
    DrawRays();
    DrawCreature(object);
    DrawSpot();
}
