// The texture flip-book model.
#include "Objects/AnimTexture3D.h"

#include "Objects/EffectXml.h"

#include <dvkcore/RenderSystem.h>
#include <dvkgame/GameCore.h>
#include <plat/win32types.h>

#include <algorithm>
#include <cmath>

namespace
{
// Draws one mesh whose texture is swapped over time. Load reads the mesh, then the numbered
// pictures, then the timing and alpha; Update turns elapsed seconds into a frame index, and Render
// binds the texture at that index. mFrameCount gates both, so an object without frames neither
// advances nor draws.
constexpr const wchar_t* kSource = L".\\Source\\Objects\\AnimTexture3D";
constexpr int kMaxFrames = 99;
} // namespace

CAnimTexture3D::CAnimTexture3D(dvkgame::CGameCore* core)
    : CBaseGeometryObject(core, nullptr), mRenderSystem(core ? core->GetRender() : nullptr)
{
}

CAnimTexture3D::~CAnimTexture3D()
{
    CAnimTexture3D::Release(0);
}

int CAnimTexture3D::Release(int flags)
{
    for (dvkcore::CTexture& frame : mFrames)
        frame.Release(flags);
    mFrames.clear();
    mModel.Release();
    mTime = mFrameTime = 0.0f;
    // The count drops to zero together with mFrames, so that Render cannot index the emptied
    // vector.
    mCurrent = mFrameCount = 0;
    return CBaseGeometryObject::Release(flags);
}

int CAnimTexture3D::Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags)
{
    Release(0);
    if (!EffectLoadReady(kSource, mRenderSystem, props))
        return E_FAIL;
    const std::wstring file = EffectModelFile(props, modelFile);
    std::wstring nameModel, base;
    if (!EffectName(props, "NameModel", nameModel))
    {
        EFFECT_ERROR(kSource, L"No find attribute NameModel");
        return E_FAIL;
    }
    if (mRenderSystem->LoadMesh(file.c_str(), mModel, nameModel.c_str(), flags, 0) < 0)
    {
        EFFECT_ERROR(kSource, L"Load animation texture mesh model.");
        // A mesh that fails to load is logged but reported as 0, unlike a missing attribute. The
        // frame count is still zero, so nothing is drawn.
        return 0;
    }
    if (!EffectName(props, "BaseTexture", base))
    {
        EFFECT_ERROR(kSource, L"No find attribute BaseTexture");
        return E_FAIL;
    }
    std::wstring ext = L".tga";
    ReadAttributeUpper(props, "ExtTexture", ext);
    for (int i = 1; i <= kMaxFrames; ++i)
    {
        // The frames end at the first number without a picture.
        const std::wstring frame = base + TwoDigits(i) + ext;
        if (!mRenderSystem->HasTexture(frame.c_str()))
            break;
        dvkcore::CTexture texture;
        // A picture that exists but fails to load also ends the series, so the frames have no
        // gaps.
        if (mRenderSystem->LoadTexture(frame.c_str(), texture, (flags & 4) != 0, false) < 0)
            break;
        mFrames.push_back(texture);
    }
    ReadAttributeUpper(props, "DeltaTime", mFrameTime);
    std::wstring renderName;
    if (ReadAttributeUpper(props, "Render", renderName) && !renderName.empty())
        mModel.SetRenderSeting(0, mRenderSystem->GetRenderSetingID(renderName.c_str()));
    float alpha = 1.0f;
    ReadAttributeUpper(props, "Alpha", alpha);
    mFrameCount = int(mFrames.size());
    mModel.SetAlphaAll(std::clamp(alpha, 0.0f, 1.0f));
    SetLocationMatrix3D(mModel.GetTransform());
    return 0;
}

int CAnimTexture3D::Update(float seconds, dvkgame::CMouseCursor*)
{
    // Without a positive frame time the first picture stays, and the divisions below never see
    // zero.
    if (mFrameCount <= 0 || mFrameTime <= 0.0f)
        return 0;
    mTime += seconds;
    // Every whole frame time passed advances one frame. Far more than a frame holds are counted at once,
    // so that a tiny frame time cannot keep the frame busy.
    if (mTime / mFrameTime > 1000.0f)
    {
        // With 8 frames of 0.25 s, mCurrent 3 and mTime 301.125, 1204 whole frames have passed: (3
        // + 1204) mod 8 is 7, and 0.125 s remains.
        const double frames = std::floor(double(mTime) / double(mFrameTime));
        mCurrent = int(std::fmod(double(mCurrent) + frames, double(mFrameCount)));
        // Rounding could leave a tiny negative remainder, which is cut to zero.
        mTime = float(std::max(0.0, double(mTime) - frames * double(mFrameTime)));
    }
    while (mTime >= mFrameTime)
    {
        if (++mCurrent >= mFrameCount)
            mCurrent = 0;
        mTime -= mFrameTime;
    }
    return 0;
}

void CAnimTexture3D::Render()
{
    if (!mRenderSystem || mCurrent < 0 || mCurrent >= mFrameCount)
        return;
    mRenderSystem->SetTransform(D3DTS_WORLD, GetTempMatrix3D());
    mRenderSystem->BindTexture(0, mFrames[size_t(mCurrent)]);
    mRenderSystem->RenderMeshEx(mModel, 1, 0, 1, 1);
}

int CAnimTexture3D::Load(unsigned long flags)
{
    // Bit 4 selects the textures, as it does in the LoadTexture call of the long Load; the mesh
    // gets the flags unchanged.
    if (flags & 4)
        for (dvkcore::CTexture& frame : mFrames)
            frame.Load();
    mModel.Load(flags);
    return 1;
}

int CAnimTexture3D::UnLoad(unsigned long flags)
{
    mModel.UnLoad(flags);
    return 1;
}

void CAnimTexture3D::SetAlpha(float alpha)
{
    // Passed on as given, whereas the Alpha attribute is clamped to 0..1 at load.
    mModel.SetAlphaAll(alpha);
}
