// The dusty light rays.
#include "Objects/LuchiPil.h"

#include "Objects/EffectXml.h"
#include "Utilities.h"

#include <dvkcore/RenderSystem.h>
#include <dvkgame/GameCore.h>
#include <plat/win32types.h>

#include <algorithm>

namespace
{
// Shows a model of light rays and, on top of it, the same mesh drawn again once per dust layer.
// The XML Load fills the mesh, the dust texture, the layers and the fade ranges; Update then moves
// the layer offsets and lets the opacity drift, and Render reads the results. The opacity on
// screen is the product of mCurrent, which drifts, and mObjectAlpha, which the owner sets.
// ApplyMaterial is where the two meet, so both Update and SetAlpha go through it.
constexpr const wchar_t* kSource = L".\\Source\\Objects\\LuchiPil";

// Leaves 0 <= min <= max whatever the data holds: -2 and -1 become 0 and 0, while 3 and 1 become 3
// and 3. The flag varies is false when the range has collapsed to one value.
void Bounds(const TiXmlElement* e, const char* lo, const char* hi, float& min, float& max, bool& varies)
{
    ReadAttributeUpper(e, lo, min);
    ReadAttributeUpper(e, hi, max);
    min = std::max(min, 0.0f);
    if (max < 0.0f || max < min)
        max = min;
    varies = min != max;
}
} // namespace

CLuchiPil::CLuchiPil(dvkgame::CGameCore* core)
    : CBaseGeometryObject(core, nullptr), mRenderSystem(core ? core->GetRender() : nullptr)
{
}

CLuchiPil::~CLuchiPil()
{
    CLuchiPil::Release(0);
    mRenderSystem = nullptr;
}

int CLuchiPil::Release(int flags)
{
    mLayers.clear();
    mMesh.Release();
    mDust.Release(flags);
    mMinDTime = mMaxDTime = mMinAlpha = mMaxAlpha = 0.0f;
    mWaitVaries = mAlphaVaries = false;
    mTimer = mWait = mDirection = 0.0f;
    mSpeed = 1.0f;
    return CBaseGeometryObject::Release(flags);
}

int CLuchiPil::Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags)
{
    // Clears the layers first, because the loop below appends to mLayers and a second load would
    // otherwise stack on the first.
    Release(0);
    if (!EffectLoadReady(kSource, mRenderSystem, props))
        return E_FAIL;
    const std::wstring file = EffectModelFile(props, modelFile);
    std::wstring nameModel, dust;
    if (!EffectName(props, "NameModel", nameModel))
    {
        EFFECT_ERROR(kSource, L"No find attribute  NameModel");
        return E_FAIL;
    }
    if (mRenderSystem->LoadMesh(file.c_str(), mMesh, nameModel.c_str(), flags, 0) < 0)
    {
        EFFECT_ERROR(kSource, L"Load luchi model.");
        return 0;
    }
    if (ReadAttributeUpper(props, "TexturePil", dust))
        mRenderSystem->LoadTexture(dust.c_str(), mDust, (flags & 4) != 0, false);
    for (const TiXmlElement* pil = IterateChildrenElementUpper(props, "Pil", nullptr); pil;
         pil = IterateChildrenElementUpper(props, "Pil", pil))
    {
        SPilLayer layer;
        ReadAttributeUpper(pil, "du", layer.mDu);
        ReadAttributeUpper(pil, "su", layer.mSu);
        ReadAttributeUpper(pil, "sv", layer.mSv);
        ReadAttributeUpper(pil, "Speed", layer.mSpeed);
        // The stage input is a camera-space position, so row 2 is weighted by depth: u = x * mSu +
        // z * mDu and v = y * mSv + z * mOffset.
        layer.mMatrix.m[0][0] = layer.mSu;
        layer.mMatrix.m[1][1] = layer.mSv;
        layer.mMatrix.m[2][0] = layer.mDu;
        layer.mMatrix.m[2][1] = 0.0f;
        mLayers.push_back(layer);
    }
    if (const TiXmlElement* luchi = FirstChildElementUpper(props, "Luchi"))
    {
        Bounds(luchi, "MinDTime", "MaxDTime", mMinDTime, mMaxDTime, mWaitVaries);
        Bounds(luchi, "MinAlpha", "MaxAlpha", mMinAlpha, mMaxAlpha, mAlphaVaries);
        ReadAttributeUpper(luchi, "Speed", mSpeed);
    }
    mDustSeting = mRenderSystem->GetRenderSetingID(L"MT_LUCHI_PIL");
    SetLocationMatrix3D(mMesh.GetTransform());
    mMaterial = mMesh.GetD3DMaterial(0);
    // The drift starts from the model's own diffuse alpha, so the first fade leaves from there
    // without a jump.
    mCurrent = mTarget = mMaterial.Diffuse.a;
    mDirection = 0.0f;
    mObjectAlpha = 1.0f;
    return 0;
}

void CLuchiPil::ApplyMaterial()
{
    if (mMesh.IsEmpty())
        return;
    mMaterial.Diffuse.a = mMaterial.Ambient.a = mObjectAlpha * mCurrent;
    mMesh.SetD3DMaterial(0, mMaterial);
}

int CLuchiPil::Update(float seconds, dvkgame::CMouseCursor*)
{
    for (SPilLayer& layer : mLayers)
    {
        layer.mOffset -= seconds * layer.mSpeed;
        // Keeps a falling offset near the range -1 to 0: -0.95 less 0.1 gives -1.05, which becomes
        // -0.05.
        if (layer.mOffset < -1.0f)
            layer.mOffset += 1.0f;
        layer.mMatrix.m[2][0] = layer.mDu;
        layer.mMatrix.m[2][1] = layer.mOffset;
    }
    // Both ranges must vary; with a single wait or a single alpha, the opacity stays as Load left
    // it.
    if (!(mWaitVaries && mAlphaVaries))
        return 0;
    mTimer += seconds;
    // mWait is 0 after Release, so the first Update picks a target at once. A later pick replaces
    // the target even if the fade has not reached it.
    if (mTimer >= mWait)
    {
        mTarget = mMinAlpha + (mMaxAlpha - mMinAlpha) * RandomFloat();
        mDirection = mCurrent > mTarget ? -1.0f : (mCurrent < mTarget ? 1.0f : 0.0f);
        mTimer = 0.0f;
        mWait = mMinDTime + (mMaxDTime - mMinDTime) * RandomFloat();
    }
    if (mDirection != 0.0f)
    {
        mCurrent += mDirection * seconds * mSpeed;
        // The test depends on the direction, and landing exactly on the target stops a long step
        // from overshooting it.
        if ((mDirection > 0.0f && mCurrent >= mTarget) || (mDirection < 0.0f && mCurrent <= mTarget))
        {
            mCurrent = mTarget;
            mDirection = 0.0f;
        }
    }
    ApplyMaterial();
    return 0;
}

void CLuchiPil::Render()
{
    if (!mRenderSystem)
        return;
    mRenderSystem->SetTransform(D3DTS_WORLD, GetTempMatrix3D());
    mRenderSystem->RenderMesh(mMesh, 0, 1);
    // The layers bind the model's own texture on stage 0 and keep the dust on stage 1.
    const dvkcore::CTexture rays = mMesh.IsEmpty() ? dvkcore::CTexture() : mMesh.GetTexture(0, 0);
    // Stage 1 state outlives this call, so it is put back after the loop; otherwise later draws
    // would get camera-space coordinates too.
    mRenderSystem->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEPOSITION);
    mRenderSystem->SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    for (const SPilLayer& layer : mLayers)
    {
        mRenderSystem->SetTransform(D3DTS_TEXTURE1, layer.mMatrix);
        mRenderSystem->BindRenderSeting(mDustSeting, 1, 0);
        mRenderSystem->BindTexture(0, rays);
        mRenderSystem->BindTexture(1, mDust);
        mRenderSystem->RenderMeshEx(mMesh, 0, 0, 1, 1);
    }
    mRenderSystem->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    mRenderSystem->SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
}

void CLuchiPil::LoadTransformForMesh()
{
    CBaseGeometryObject::LoadTransformForMesh();
    if (!mMesh.IsEmpty())
        SetLocationMatrix3D(mMesh.GetTransform());
}

void CLuchiPil::SetAlpha(float alpha)
{
    mObjectAlpha = std::clamp(alpha, 0.0f, 1.0f);
    ApplyMaterial();
}

int CLuchiPil::Load(unsigned long flags)
{
    mMesh.Load(flags);
    if (flags & 4)
        mDust.Load();
    return 1;
}

int CLuchiPil::UnLoad(unsigned long flags)
{
    mMesh.UnLoad(flags);
    return 1;
}
