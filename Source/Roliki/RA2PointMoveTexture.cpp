// The texture offset move, and the texture-transform set-up it shares with the texture scroll.
#include "Roliki/RA2PointMoveTexture.h"

#include <dvkcore/RenderSystem.h>
#include <dvkcore/XmlAccess.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/StaticObject3D.h>

#include <algorithm>
#include <cmath>

namespace
{
// Slides a model's texture by changing the stage-0 texture matrix around its draw call. Update
// only advances the clock; Render checks the time window, asks Offset for the shift at that clock
// and draws the model through RenderWithTextureOffset.
constexpr int kTextureTransformFlags = 24;
constexpr int kTexture0 = 16;
constexpr uint32_t kCount2 = 2;
} // namespace

void RenderWithTextureOffset(dvkgame::CGameCore* core, float u, float v, const std::function<void()>& draw)
{
    dvkcore::CRenderSystem* render = core != nullptr ? core->GetRender() : nullptr;
    // Without a render system the drawing still happens, just unshifted.
    if (render == nullptr)
    {
        draw();
        return;
    }
    // The shift sits in the third row because Direct3D extends a two-coordinate (u, v) to (u, v,
    // 1) before multiplying.
    dvkmath::Mat4f offset = dvkmath::Mat4f::Identity();
    offset.m[2][0] = u;
    offset.m[2][1] = v;
    render->SetTextureStageState(0, kTextureTransformFlags, kCount2);
    render->SetTransform(kTexture0, offset);
    draw();
    // Stage state outlives the draw call, so without this reset whatever is drawn next would be
    // shifted too.
    render->SetTransform(kTexture0, dvkmath::Mat4f::Identity());
    render->SetTextureStageState(0, kTextureTransformFlags, 0);
}

int CRA2PointMoveTexture::Load(TiXmlElement* element, unsigned long /*flags*/)
{
    Init();
    dvkgame::CBaseGeometryObject* target = FindTarget(element, L".\\Source\\Roliki\\ra2pointmovetexture",
                                                      L"2point move anim can't find model %s");
    if (target == nullptr)
        return E_FAIL;
    mModel = dynamic_cast<dvkgame::CStaticObject3D*>(target);
    // A target of another kind is only warned about: Load still succeeds, and Render then does
    // nothing because mModel is null.
    if (mModel == nullptr)
        ROLIK_LOG(Warning, L".\\Source\\Roliki\\ra2pointmovetexture",
                  L"2point move texture: %s is no static model", target->GetName().c_str());
    ReadAttributeUpper(element, "FromX", mFromX);
    ReadAttributeUpper(element, "FromY", mFromY);
    ReadAttributeUpper(element, "ToX", mToX);
    ReadAttributeUpper(element, "ToY", mToY);
    ReadAttributeUpper(element, "ampX", mAmpX);
    ReadAttributeUpper(element, "ampY", mAmpY);
    ReadAttributeUpper(element, "shakeSpeed", mShakeSpeed);
    ReadAttributeUpper(element, "k1", mK1);
    ReadAttributeUpper(element, "k2", mK2);
    ReadAttributeUpper(element, "Easing", mEasing);
    ReadAttributeUpper(element, "easingParam", mEasingParam);
    ReadTiming(element, true);
    return 0;
}

dvkgame::CBaseGeometryObject* CRA2PointMoveTexture::GetTarget() const
{
    return mModel;
}

int CRA2PointMoveTexture::Update(float dt, dvkgame::CMouseCursor* /*cursor*/)
{
    mElapsed += dt;
    return 0;
}

int CRA2PointMoveTexture::Reset()
{
    mElapsed = 0.0f;
    return 0;
}

void CRA2PointMoveTexture::Offset(float& u, float& v) const
{
    // A length of 0 or less counts as completed, which also avoids the division.
    const float p = mLength > 0.0f ? std::clamp((mElapsed - mStart) / mLength, 0.0f, 1.0f) : 1.0f;
    float shakeU = 0.0f, shakeV = 0.0f;
    if (mAmpX * mAmpX + mAmpY * mAmpY > 0.0f)
    {
        // The phase is the time spent in the window times the speed, so it stops growing at the
        // end. At phase 0 the sine gives no shift in u, but the cosine already gives v the whole
        // of mAmpY.
        const float e = p * mLength * mShakeSpeed;
        shakeU = mAmpX * std::sin(mK1 * e);
        shakeV = mAmpY * std::cos(mK2 * e);
    }
    const float q = EaseByCode(mEasing, p, mEasingParam, mEasingParam);
    u = mFromX * (1.0f - q) + mToX * q + shakeU;
    v = mFromY * (1.0f - q) + mToY * q + shakeV;
}

int CRA2PointMoveTexture::Render()
{
    if (mModel == nullptr)
        return 0;
    // Both ends of the window belong to it; outside, nothing is drawn and the result is -1 instead
    // of 0.
    if (mElapsed < mStart || mElapsed > mStart + mLength)
        return -1;
    float u = 0.0f, v = 0.0f;
    Offset(u, v);
    RenderWithTextureOffset(mCore, u, v, [this] { mModel->Render(); });
    return 0;
}
