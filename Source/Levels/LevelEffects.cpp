// Sounds, fragment bursts, draw states, the jolt and the stone light of the scripted levels and regions.
#include "Levels/LevelEffects.h"

#include "Back/BaseBack.h"
#include "EngineGlobals.h"
#include "Objects/ROModelAnimatoinList.h"

#include <dvkcore/RenderSystem.h>
#include <dvkcore/d3dtypes.h>
#include <dvkgame/GameLight.h>
#include <dvkgame/GameSoundSystem.h>
#include <dvkgame/ParticleSystem.h>
#include <dvkgame/StaticObject3D.h>

// Gives scripted scenes their sounds, model bursts and the draw, texture and light states of their
// own drawing. The helpers keep no data and work on engine globals; gRenderSystem, gSoundSystem
// and gLight are tested for null before use. State changes outlast a call: ShiftTexture is undone
// by ResetTextureShift and UseOwnLight by UseSceneLight, while CBlendedTexturing undoes its own
// when destroyed. A burst goes from names through BuildFragmentList and FragmentBurstRecord to the
// particle system.
void PlaceAndRender(dvkgame::CBaseGeometryObject* model, const dvkmath::Vec3f& at)
{
    if (!model)
        return;
    model->SetPosition3D(at);
    model->Render();
}

void PlayLevelSound(const wchar_t* name)
{
    if (gSoundSystem)
        gSoundSystem->PlaySound(name, 0.0f, 1);
}

void BuildFragmentList(CBaseBack& scene, const std::vector<std::wstring>& names, FragmentList& out)
{
    out.clear();
    // A missing object or one of another class gives null, which is kept so that out[i] still
    // belongs to names[i].
    for (const std::wstring& name : names)
        out.push_back(dynamic_cast<dvkgame::CStaticObject3D*>(scene.GetObjectModel(name)));
}

std::vector<std::wstring> NumberedNames(const std::wstring& prefix, int first, int last)
{
    std::vector<std::wstring> names;
    // Both ends are included and the number is not padded: "st" with 9 and 10 gives "st9" and
    // "st10". With first above last the result is empty.
    for (int i = first; i <= last; ++i)
        names.push_back(prefix + std::to_wstring(i));
    return names;
}

dvkgame::CParamInitEmiterStaticObj3D FragmentBurstRecord(const FragmentList& list,
                                                         const std::wstring& emitter)
{
    dvkgame::CParamInitEmiterStaticObj3D record;
    record.mPieceCount = int(list.size());
    record.mEmitCount = int(list.size());
    record.mStaticFlag1 = 1;
    record.mStaticFlag2 = 1;
    record.SetStaticObjects(list);
    record.mEmiterName = emitter;
    record.mPieceFlag = 1;
    return record;
}

void StartFragmentBurst(dvkgame::CParticleSystem* particles, const FragmentList& list,
                        const std::wstring& emitter)
{
    if (particles)
        particles->AddEmiter(FragmentBurstRecord(list, emitter), 0.0f);
}

void PlayClickAnimation(CBaseBack& scene, const std::wstring& object)
{
    // The cast yields null for a missing object as well as for one of another class, and both are
    // passed over silently.
    if (auto* animated = dynamic_cast<CROModelAnimatoinList*>(scene.GetObjectModel(object)))
        animated->PlayClickAnim();
}

void ShiftTexture(int stage, float u, float v)
{
    if (!gRenderSystem)
        return;
    dvkmath::Mat4f shift = dvkmath::Mat4f::Identity();
    shift.m[2][0] = u; // (u, v, 1, 0) x matrix: the shift stands in row 2
    shift.m[2][1] = v;
    gRenderSystem->SetTransform(D3DTS_TEXTURE0 + stage, shift);
    // The flag makes the stage apply the matrix and hand on two coordinates; without it the matrix
    // set above would have no effect.
    gRenderSystem->SetTextureStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
}

void ResetTextureShift(int stage)
{
    if (!gRenderSystem)
        return;
    gRenderSystem->SetTransform(D3DTS_TEXTURE0 + stage, dvkmath::Mat4f::Identity());
    gRenderSystem->SetTextureStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
}

void SetTextureAddress(int stage, uint32_t mode)
{
    if (!gRenderSystem)
        return;
    gRenderSystem->SetSamplerState(stage, D3DSAMP_ADDRESSU, mode);
    gRenderSystem->SetSamplerState(stage, D3DSAMP_ADDRESSV, mode);
}

void SetModelSeting(dvkgame::CStaticObject3D& model, const wchar_t* name)
{
    dvkcore::CRenderSetingsManager* setings =
        gRenderSystem ? gRenderSystem->GetRenderSetingsManager() : nullptr;
    // A missing renderer, a missing manager and an unknown name all end as a negative id, and then
    // no sub-mesh is touched.
    const int id = setings ? setings->GetID(name) : -1;
    if (id < 0)
        return;
    for (int i = 0; i < model.GetMesh().GetCountSubMesh(); ++i)
        model.GetMesh().SetRenderSeting(i, id);
}

CBlendedTexturing::CBlendedTexturing(uint32_t srcBlend, uint32_t destBlend, bool alphaTest)
{
    if (!gRenderSystem)
        return;
    Set(-1, D3DRS_LIGHTING, 1);
    Set(-1, D3DRS_SHADEMODE, 2); // Gouraud
    Set(-1, D3DRS_FOGENABLE, 0);
    Set(-1, D3DRS_FILLMODE, 3); // solid
    Set(-1, D3DRS_ALPHABLENDENABLE, 1);
    Set(-1, D3DRS_SRCBLEND, srcBlend);
    Set(-1, D3DRS_DESTBLEND, destBlend);
    Set(-1, D3DRS_ALPHATESTENABLE, alphaTest ? 1 : 0);
    Set(-1, D3DRS_ALPHAREF, 1);
    // With the reference at 1, this comparison drops just the pixels whose alpha is 0.
    Set(-1, D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    Set(-1, D3DRS_COLORVERTEX, 0);
    Set(-1, D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
    for (const int type : {D3DTSS_COLOROP, D3DTSS_ALPHAOP})
        Set(0, type, D3DTOP_MODULATE);
    for (const int type : {D3DTSS_COLORARG1, D3DTSS_ALPHAARG1})
        Set(0, type, D3DTA_TEXTURE);
    for (const int type : {D3DTSS_COLORARG2, D3DTSS_ALPHAARG2})
        Set(0, type, D3DTA_DIFFUSE);
    Set(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    Set(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
}

CBlendedTexturing::~CBlendedTexturing()
{
    if (!gRenderSystem)
        return;
    // Undone from last to first: were a state set twice, the value saved first would be written
    // last and win. Without a renderer at construction the list is empty.
    for (auto it = mSaved.rbegin(); it != mSaved.rend(); ++it)
        if (it->stage < 0)
            gRenderSystem->SetRenderState(it->type, it->value);
        else
            gRenderSystem->SetTextureStageState(it->stage, it->type, it->value);
}

// The old value must be read before the new one is written, or the destructor would put back the
// value set here. The renderer needs no test because the constructor returns before the first call
// when there is none.
void CBlendedTexturing::Set(int stage, int type, uint32_t value)
{
    if (stage < 0)
    {
        mSaved.push_back({stage, type, gRenderSystem->GetRenderState(type)});
        gRenderSystem->SetRenderState(type, value);
    }
    else
    {
        mSaved.push_back({stage, type, gRenderSystem->GetTextureStageState(stage, type)});
        gRenderSystem->SetTextureStageState(stage, type, value);
    }
}

// The curve is a parabola: q = 0.25 gives -196 x 0.25 x 0.75 = -36.75 and q = 0.5 gives -49. Only
// the upper end is cut off, so callers should start at 0.
float SceneJolt(float q)
{
    return q < 1.0f ? -49.0f * 4.0f * q * (1.0f - q) : 0.0f;
}

std::unique_ptr<dvkgame::CGameLight> MakeFallLight()
{
    auto light = std::make_unique<dvkgame::CGameLight>(gGameCore);
    light->Init(L"LightObval");
    light->SetType(1);
    light->SetDiffuse(1.0f, 233.0f / 255.0f, 186.0f / 255.0f, 1.0f);
    light->SetAmbient(0.3f, 0.3f, 0.3f, 1.0f);
    light->SetSpecular(1.0f, 1.0f, 1.0f, 1.0f);
    light->SetPosition({400.0f, 1000.0f, 1000.0f});
    light->SetRange(10000.0f);
    // Only the constant term is set, so within the range the brightness does not fall with
    // distance.
    light->SetAttenuation(1.0f, 0.0f, 0.0f);
    light->Enable(false);
    return light;
}

// The states stay set after the call, so the caller draws its models next and then calls
// UseSceneLight. A null `own` still switches the scene light off and sets the ambient colour.
// Without `cull` the culling mode stays as it was.
void UseOwnLight(dvkgame::CGameLight* own, uint32_t ambient, bool cull)
{
    if (gLight)
        gLight->Enable(false);
    if (own)
        own->Enable(true);
    if (!gRenderSystem)
        return;
    gRenderSystem->SetRenderState(D3DRS_AMBIENT, ambient);
    gRenderSystem->SetZEnable(1);
    if (cull)
        gRenderSystem->SetCullModeEnable(1);
}

void UseSceneLight(dvkgame::CGameLight* own)
{
    if (gLight)
        gLight->Enable(true);
    if (own)
        own->Enable(false);
    if (!gRenderSystem)
        return;
    // These are fixed values, not the ones found before UseOwnLight; a caller that had others must
    // set them again.
    gRenderSystem->SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFF);
    gRenderSystem->SetZEnable(0);
    gRenderSystem->SetCullModeEnable(0);
}
