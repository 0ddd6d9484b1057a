// The constant texture scroll.
#include "Roliki/RAMoveTexture.h"

#include "Roliki/RA2PointMoveTexture.h"
#include "Roliki/RolikActionsManager.h"

#include <dvkcore/XmlAccess.h>
#include <dvkgame/StaticObject3D.h>

#include <algorithm>

// Draws a static model with its texture shifted in proportion to the time since the action's
// start. Update only advances the clock; Render works out the offset from it and draws the model
// in the chosen mode with that offset applied. This entry point loads with mode 0, while
// LoadWithRenderMode lets the caller choose.
int CRAMoveTexture::Load(TiXmlElement* element, unsigned long flags)
{
    return LoadWithRenderMode(element, flags, 0);
}

int CRAMoveTexture::LoadWithRenderMode(TiXmlElement* element, unsigned long /*flags*/, int renderMode)
{
    Init();
    const wchar_t* source = L".\\Source\\Roliki\\RAMoveTexture";
    dvkgame::CBaseGeometryObject* target = FindTarget(element, source, L"transform anim can't find model %s");
    if (target == nullptr)
        return E_FAIL;
    mModel = dynamic_cast<dvkgame::CStaticObject3D*>(target);
    // The load still succeeds with a null mModel; Render then draws nothing and GetTarget returns
    // null.
    if (mModel == nullptr)
        ROLIK_LOG(Warning, source, L"move texture: %s is no static model", target->GetName().c_str());
    ReadTiming(element);
    ReadAttributeUpper(element, "vx", mVx);
    ReadAttributeUpper(element, "vy", mVy);
    mRenderMode = renderMode;
    return 0;
}

// Defined here because converting to the base pointer needs the full CStaticObject3D, which the
// header only declares.
dvkgame::CBaseGeometryObject* CRAMoveTexture::GetTarget() const
{
    return mModel;
}

int CRAMoveTexture::Update(float dt, dvkgame::CMouseCursor* /*cursor*/)
{
    mElapsed += dt;
    return 0;
}

int CRAMoveTexture::Reset()
{
    mElapsed = 0.0f;
    return 0;
}

float CRAMoveTexture::ScrollTime() const
{
    const float t = mElapsed - mStart;
    // A negative length gives 0 here, as std::min would otherwise return that negative length.
    if (mLength < 0.0f || t < 0.0f)
        return 0.0f;
    // With start 2 and length 3, a clock of 4 gives 2 and a clock of 10 gives 3, so the texture
    // keeps its last offset after the window.
    return std::min(t, mLength);
}

int CRAMoveTexture::Render()
{
    if (mModel == nullptr)
        return 0;
    const float tau = ScrollTime();
    RenderWithTextureOffset(mCore, mVx * tau, mVy * tau,
                            [this]
                            {
                                // Only the overlay and shadow calls are handed the model's alpha;
                                // unlisted modes, 0 from Load among them unless a case claims it,
                                // draw normally.
                                switch (mRenderMode)
                                {
                                case kRolikRenderOverlay:
                                    mModel->RenderAsOverlay(mModel->GetAlpha());
                                    break;
                                case kRolikRenderShadow:
                                    mModel->RenderShadow(0.0f, 0.0f, mModel->GetAlpha());
                                    break;
                                case kRolikRenderTruncate:
                                    mModel->RenderTruncateTexture();
                                    break;
                                default:
                                    mModel->Render();
                                    break;
                                }
                            });
    return 0;
}
