// The scrolling texture.
#include "Objects/ROMoveTexture.h"

#include "Objects/EffectXml.h"

#include <dvkcore/RenderSystem.h>
#include <dvkcore/d3dtypes.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/StaticObject3D.h>

#include <cmath>

namespace
{
// The setting sub-mesh 0 is drawn with (the default one when it names none).
int MeshSeting(dvkcore::CRenderSystem& render, const dvkcore::CMesh& mesh)
{
    const dvkcore::SSubMesh* s = mesh.GetSubMeshPtr(0);
    if (!s)
        return -1;
    // An index of 0 or more wins over the name. A name is looked up only without one, and a name
    // that gives a negative id falls through to the default just as an empty name does.
    if (s->renderSeting >= 0)
        return s->renderSeting;
    const int named =
        s->renderSetingName.empty() ? -1 : render.GetRenderSetingID(s->renderSetingName.c_str());
    return named >= 0 ? named : render.GetRenderSetingID(L"MT_TEXTURE_ALPHA_SMOOTH");
}
} // namespace

void RenderScrolledTexture(dvkcore::CRenderSystem& render, dvkgame::CStaticObject3D& model, float u, float v)
{
    dvkmath::Mat4f scroll = dvkmath::Mat4f::Identity();
    // Direct3D extends two-component texture coordinates to (u, v, 1), so the shift belongs in the
    // third row and not in the fourth, where a 3D translation sits.
    scroll.m[2][0] = u;
    scroll.m[2][1] = v;
    render.SetTransform(D3DTS_TEXTURE0, scroll);
    render.BindRenderSeting(MeshSeting(render, model.GetMesh()), 1, 0);
    render.SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    model.RenderEx(0, 1, 1, 1);
    // Transform and flags are device state that outlives the draw; left set, they would shift the
    // texture of whatever is drawn next through stage 0.
    render.SetTransform(D3DTS_TEXTURE0, dvkmath::Mat4f::Identity());
    render.SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
}

CROMoveTexture::CROMoveTexture(dvkgame::CGameCore* core) : CSingleModelEffect(core) {}

CROMoveTexture::~CROMoveTexture()
{
    CROMoveTexture::Release(0);
}

int CROMoveTexture::Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags)
{
    if (!props)
        return 0;
    mModel = LoadEffectModel(mGameCore, props, modelFile, flags | 8);
    ReadAttributeUpper(props, "Vx", mVx);
    ReadAttributeUpper(props, "Vy", mVy);
    // Vu and Vv fill the same fields as Vx and Vy and are read later, so they win when both
    // spellings are given.
    ReadAttributeUpper(props, "Vu", mVx);
    ReadAttributeUpper(props, "Vv", mVy);
    ReadAttributeUpper(props, "Dx", mDx);
    ReadAttributeUpper(props, "Dy", mDy);
    // SetAlpha multiplies by mAlphaOwn, so 1 applies the model's own alpha alone. The model must
    // be loaded by now, because SetAlpha does nothing without one.
    if (ReadAttributeUpper(props, "Alpha", mAlphaOwn))
        SetAlpha(1.0f);
    if (ReadAttributeUpper(props, "Infinity", mInfinity) && mInfinity == 0)
        mPlayState = 2;
    // Read after Infinity, so an explicit Play can still start a mover that Infinity 0 has just
    // set to stopped.
    ReadAttributeUpper(props, "Play", mPlayState);
    std::wstring material;
    if (ReadAttributeUpper(props, "Material", material) && mModel)
    {
        if (dvkcore::CRenderSystem* render = mGameCore ? mGameCore->GetRender() : nullptr)
            mModel->GetMesh().SetRenderSeting(0, render->GetRenderSetingID(material.c_str()));
        mModel->SetRender2D(0);
    }
    if (mModel)
    {
        SetLocationMatrix3D(mModel->GetLocationMatrix3D());
        mModel->SetLocationMatrix3D(dvkmath::Mat4f::Identity());
    }
    mU = mDx;
    mV = mDy;
    return 0;
}

void CROMoveTexture::Advance(float& offset, float speed)
{
    // The offset stays within -1 to 1 and keeps its sign: 0.95 + 0.1 = 1.05 becomes 0.05, and
    // -0.95 - 0.1 becomes -0.05. One subtraction is not enough for a big step: 2.5 becomes 1.5
    // here and 0.5 through fmod below.
    offset += speed;
    if (offset > 1.0f)
        offset -= 1.0f;
    else if (offset < -1.0f)
        offset += 1.0f;
    // A speed beyond one texture per frame would leave the range; the position within it is the same.
    if (std::fabs(offset) > 1.0f)
        offset = std::fmod(offset, 1.0f);
}

int CROMoveTexture::Update(float seconds, dvkgame::CMouseCursor*)
{
    if (mPlayState != 1)
        return 0;
    Advance(mU, mVx * seconds * float(mDirection));
    Advance(mV, mVy * seconds * float(mDirection));
    return 0;
}

void CROMoveTexture::Render()
{
    dvkcore::CRenderSystem* render = mGameCore ? mGameCore->GetRender() : nullptr;
    if (!mModel || !render)
        return;
    RenderScrolledTexture(*render, *mModel, mU, mV);
}

void CROMoveTexture::Play(int reverse)
{
    // Every start is from offset 0; Dx and Dy count only for the scroll that Load sets up.
    mU = mV = 0.0f;
    mPlayState = 1;
    mDirection = reverse ? -1 : 1;
}

void CROMoveTexture::Stop(int mode)
{
    if (mode == 1 || mInfinity == 0)
        mPlayState = 2;
}

void CROMoveTexture::SetAlpha(float alpha)
{
    if (mModel)
        mModel->GetMesh().SetAlphaAll(mAlphaOwn * alpha);
}
