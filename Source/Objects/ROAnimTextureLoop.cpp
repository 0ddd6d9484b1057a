// The texture flip-book.
#include "Objects/ROAnimTextureLoop.h"

#include "Objects/EffectXml.h"
#include "Objects/Points.h"
#include "Objects/ROAnimModelLoop.h"

#include <dvkcore/RenderSystem.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/StaticObject3D.h>

#include <algorithm>

namespace
{
// Animates one mesh by swapping the texture on its first submesh. Loading from XML creates the
// model, colours it and requests the numbered textures; Update then advances a signed phase and
// puts the matching texture on the mesh, and Render draws the mesh with whatever texture it last
// received. The frame choice is shared with the model flip-book through FlipBookIndex. The model
// and the render system may both be absent, and the methods then skip the work that needs them.
const wchar_t* const kSource = L".\\Source\\Objects\\ROAnimTextureLoop";
}

CROAnimTextureLoop::CROAnimTextureLoop(dvkgame::CGameCore* core)
    : CBaseGeometryObject(nullptr, nullptr), mGameCore(core)
{
}

CROAnimTextureLoop::~CROAnimTextureLoop()
{
    CROAnimTextureLoop::Release(0);
}

int CROAnimTextureLoop::Release(int)
{
    for (int i = 0; i < mCountKadr; ++i)
        mTextures[size_t(i)].Release(1);
    mModel.reset();
    return 0;
}

// The submesh is copied, changed and written back through SetSubMesh. It needs a mesh with
// content, as submesh 0 is read without a further test.
void CROAnimTextureLoop::ApplyColour()
{
    if (!mModel || mModel->GetMesh().IsEmpty())
        return;
    const D3DXCOLOR colour(mColor);
    dvkcore::SSubMesh sub = mModel->GetMesh().GetSubMesh(0);
    sub.material.Diffuse = sub.material.Ambient = sub.material.Specular = colour;
    mModel->GetMesh().SetSubMesh(0, sub);
}

int CROAnimTextureLoop::Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags)
{
    dvkcore::CRenderSystem* render = mGameCore ? mGameCore->GetRender() : nullptr;
    std::wstring nameModel;
    if (EffectName(props, "NameModel", nameModel))
    {
        mModel = std::make_unique<dvkgame::CStaticObject3D>(mGameCore);
        if (!mModel->LoadModel(EffectModelFile(props, modelFile, "FileModel"), nameModel, flags | 8, 0))
            mModel.reset();
    }
    if (ReadAttributeUpper(props, "CountKadr", mCountKadr))
        mCountKadr = std::clamp(mCountKadr, 0, kMaxFrames);
    float perSecond = 0.0f;
    // The speed is in cycles per second: 8 textures a second over 16 is 0.5, so a full cycle takes
    // two seconds.
    if (EffectFinite(props, "CountKadrSek", perSecond, kSource, __LINE__))
        mSpeed = mCountKadr > 0 ? perSecond / float(mCountKadr) : 0.0f;
    ReadAttributeUpper(props, "Napr", mNapr);
    ReadAttributeUpper(props, "TextreName", mTextreName);
    ReadAttributeUpper(props, "TextreName2", mTextreName2);
    if (const TiXmlAttribute* colour = FindUpper(props, "Color"))
        mColor = DwordValue(colour);
    if (ReadAttributeUpper(props, "Infinity", mInfinity) && mInfinity == 0)
        mPlayState = 2;
    if (mModel)
    {
        // Has to follow the reading of Color, or the material would get the earlier value of
        // mColor.
        ApplyColour();
        std::wstring material;
        if (ReadAttributeUpper(props, "Material", material) && render)
            mModel->GetMesh().SetRenderSeting(0, render->GetRenderSetingID(material.c_str()));
        mModel->SetRender2D(0);
    }
    // File names count from 1 while slots count from 0: the name with number 1 between its prefix
    // and suffix goes into slot 0.
    if (render)
        for (int i = 1; i <= mCountKadr; ++i)
            render->LoadTexture((mTextreName + TwoDigits(i) + mTextreName2).c_str(), mTextures[size_t(i - 1)],
                                (flags & 4) != 0, false);
    return 0;
}

int CROAnimTextureLoop::Load(unsigned long flags)
{
    // Textures are loaded only when bit 4 is set in the flags; the model is loaded either way.
    if (flags & 4)
        for (int i = 0; i < mCountKadr; ++i)
            mTextures[size_t(i)].Load();
    if (mModel)
        mModel->Load(flags);
    return 1;
}

int CROAnimTextureLoop::UnLoad(unsigned long flags)
{
    if (mModel)
        mModel->UnLoad(flags);
    return 1;
}

int CROAnimTextureLoop::Update(float seconds, dvkgame::CMouseCursor*)
{
    if (mPlayState != 1 || mCountKadr <= 0)
        return 0;
    mPhase += mSpeed * seconds * float(mNapr);
    // One step back is enough while an update moves less than a whole cycle: 1.05 becomes 0.05.
    // Beyond that, the clamping in FlipBookIndex still keeps the index inside the series.
    if (mPhase > 1.0f)
        mPhase -= 1.0f;
    else if (mPhase < -1.0f)
        mPhase += 1.0f;
    // The early return above guarantees a positive count, so FlipBookIndex cannot give -1 here. As
    // the texture is set only here, a halted series keeps showing the last one.
    if (mModel && !mModel->GetMesh().IsEmpty())
        mModel->GetMesh().SetTexture(0, 0, mTextures[size_t(FlipBookIndex(mPhase, mNapr, mCountKadr))]);
    return 0;
}

void CROAnimTextureLoop::Render()
{
    if (!mModel)
        return;
    dvkcore::CRenderSystem* render = mGameCore ? mGameCore->GetRender() : nullptr;
    if (render)
    {
        // Two-coordinate texture transforms are on for this draw alone; the stage is switched off
        // again afterwards so that later draws do not inherit it.
        render->SetTransform(D3DTS_TEXTURE0, dvkmath::Mat4f::Identity());
        render->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    }
    mModel->Render();
    if (render)
    {
        render->SetTransform(D3DTS_TEXTURE0, dvkmath::Mat4f::Identity());
        render->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    }
}

void CROAnimTextureLoop::SetAlpha(float alpha)
{
    const float a = float(mColor >> 24) / 255.0f * alpha;
    // Only the top byte, the alpha, is replaced; the lower 24 bits of colour are kept.
    mColor = (mColor & 0x00FFFFFFu) | ChannelToByte(a) << 24;
    ApplyColour();
}

void CROAnimTextureLoop::Stop(int mode)
{
    if (mode == 1 || mInfinity == 0)
        mPlayState = 2;
    mPhase = 0.0f;
}

void CROAnimTextureLoop::UpdateTempMatrix()
{
    CBaseGeometryObject::UpdateTempMatrix();
    if (mModel)
        mModel->SetWorldMatrix3D(GetWorldMatrix3D());
}

int CROAnimTextureLoop::GetLoadedTextures() const
{
    return int(std::count_if(mTextures.begin(), mTextures.end(), [](const auto& t) { return !t.IsEmpty(); }));
}
