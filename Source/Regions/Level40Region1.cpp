// The chainsaw region: the stage clock and the keyframes of the saw, the chain, the cart and the logs.
#include "Regions/Level40Region1.h"

#include "Regions/MaskDrawing.h"
#include "Regions/TextureScroll.h"
#include "Utilities.h"

#include <dvkgame/BaseGeometryObject.h>
#include <plat/wstr.h>

#include <cmath>

namespace
{

constexpr const wchar_t* kPicture = L"S_RegBenzopila";
constexpr const wchar_t* kMask = L"S_AlfaBack";
constexpr const wchar_t* kSaw = L"S_Benzopila";
constexpr const wchar_t* kChain = L"A_Cep";
constexpr const wchar_t* kCart = L"S_Vagonetka";
constexpr const wchar_t* kLog1 = L"S_Brevno_01";
constexpr const wchar_t* kLog2 = L"S_Brevno_02";

constexpr float kSwingAngle = 0.64f; // the saw's angle as it swings in
constexpr float kCutAngle = -0.9f;   // its angle after the cut
constexpr float kLowering = 70.0f;
constexpr float kCut = 300.0f;
constexpr float kCartSpeed = 300.0f; // units per second

dvkmath::Vec3f Heading(float angle)
{
    return {std::sin(angle), 0.0f, std::cos(angle)};
}

dvkmath::Vec3f Normalised(dvkmath::Vec3f v)
{
    return Vec3Normalize(v);
}

// The blend (1 - g) a + g b, normalised.
dvkmath::Vec3f Turned(const dvkmath::Vec3f& a, const dvkmath::Vec3f& b, float g)
{
    return Normalised((1.0f - g) * a + g * b);
}

// Draws the model at a position and direction of its own, then puts both back.
void DrawPlaced(dvkgame::CBaseGeometryObject& model, dvkmath::Vec3f at, float y,
                const dvkmath::Vec3f& direction)
{
    const dvkmath::Vec3f p = model.GetPosition3D();
    const dvkmath::Vec3f d = model.GetDirection3D();
    at.y = y;
    model.SetPosition3D(at);
    model.SetDirection3D(direction);
    model.Render();
    model.SetPosition3D(p);
    model.SetDirection3D(d);
}

} // namespace

CLevel40Region1::CLevel40Region1() = default;

int CLevel40Region1::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    if (phase == ELogicPhase::Test)
        return 1;
    if (plat::IEqualsAscii(event, L"a_back_start"))
    {
        for (const wchar_t* name : {kPicture, kMask, kSaw, kChain, kCart, kLog2, kLog1})
            SetCustomDraw(name, 1);
        mStage = 0;
    }
    else if (plat::IEqualsAscii(event, L"start_pila"))
    {
        mStage = 1;
        mStageTime = 0.0f;
    }
    return 1;
}

int CLevel40Region1::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    mChainPhase += 12.0f * dt;
    if (mChainPhase > 1.0f)
        mChainPhase -= 1.0f;
    AdvanceStages(dt);
    return CBaseRegion::Update(dt, cursor);
}

void CLevel40Region1::AdvanceStages(float dt)
{
    // A stage that ends lets the next one begin in the same frame; the lowering (stage 2) takes 2 s and
    // the last stage runs on.
    for (int stage = 1; stage <= 5; ++stage)
    {
        if (mStage != stage)
            continue;
        mStageTime += stage == 2 ? 0.5f * dt : dt;
        if (stage < 5 && mStageTime > 1.0f)
        {
            mStageTime = 0.0f;
            mStage = stage + 1;
        }
    }
}

void CLevel40Region1::DrawObject(SBackObject& object)
{
    const std::wstring& name = object.mNameModel;
    if (name == kMask || name == kChain)
        return; // drawn in the picture's and the saw's turns
    if (name == kPicture)
        DrawPicture(object);
    else if (name == kSaw)
        DrawSaw(object);
    else if (!object.mVisual)
        return;
    else if (name == kCart)
        DrawCart(*object.mVisual);
    else if (name == kLog2)
        DrawLog(*object.mVisual, {-400.0f, 0.0f, 100.0f}, 0.4f, 2.0f);
    else if (name == kLog1)
        DrawLog(*object.mVisual, {100.0f, 0.0f, -100.0f}, -0.9f, 7.0f);
    else
        CBaseRegion::DrawObject(object);
}

void CLevel40Region1::DrawPicture(SBackObject& picture)
{
    SetDepthTest(true);
    if (dvkgame::CBaseGeometryObject* mask = GetObjectModel(kMask))
    {
        const dvkmath::Vec3f p = mask->GetPosition3D();
        DrawMaskAt(mask, 50.0f);
        mask->SetPosition3D(p);
    }
    SetDepthTest(false);
    if (picture.mVisual)
        picture.mVisual->Render();
}

void CLevel40Region1::DrawSaw(SBackObject& saw)
{
    if (mStage == 0)
    {
        CBaseRegion::DrawObject(saw);
        return;
    }
    SetDepthTest(true);
    if (saw.mVisual)
        DrawSawPart(*saw.mVisual, 5.0f);
    if (dvkgame::CBaseGeometryObject* chain = GetObjectModel(kChain))
    {
        // The chain's texture runs along the blade.
        SetTextureScroll(-mChainPhase, 0.0f);
        DrawSawPart(*chain, 6.0f);
        ClearTextureScroll();
    }
    SetDepthTest(false);
}

void CLevel40Region1::DrawSawPart(dvkgame::CBaseGeometryObject& part, float y)
{
    const float g = mStageTime;
    const dvkmath::Vec3f p = part.GetPosition3D();
    const dvkmath::Vec3f d = part.GetDirection3D();
    switch (mStage)
    {
    case 1:
        DrawPlaced(part, p + (1.0f - g) * dvkmath::Vec3f{215.0f, 0.0f, 165.0f}, y,
                   Turned(Heading(kSwingAngle), d, g));
        break;
    case 2:
        DrawPlaced(part, {p.x, p.y, p.z - kLowering * g}, y, d);
        break;
    case 3:
        DrawPlaced(part, {p.x - kCut * g, p.y, p.z - kLowering}, y, Turned(d, Heading(kCutAngle), g));
        break;
    default: // the cut is done: the saw is lifted out of the wood
        DrawPlaced(part, {p.x - kCut, p.y, p.z}, y, Heading(kCutAngle));
        break;
    }
}

void CLevel40Region1::DrawCart(dvkgame::CBaseGeometryObject& cart)
{
    const float g = mStageTime;
    const dvkmath::Vec3f v = Normalised({-160.0f, 0.0f, -110.0f}) * kCartSpeed;
    dvkmath::Vec3f at = cart.GetPosition3D();
    if (mStage == 4)
        at = at + g * v;
    else if (mStage == 5)
        at = at + v + g * v; // it keeps rolling off the screen
    SetDepthTest(true);
    DrawPlaced(cart, at, 1.0f, cart.GetDirection3D());
    SetDepthTest(false);
}

void CLevel40Region1::DrawLog(dvkgame::CBaseGeometryObject& log, const dvkmath::Vec3f& offset, float angle,
                              float y)
{
    const float g = mStageTime;
    const dvkmath::Vec3f p = log.GetPosition3D();
    const dvkmath::Vec3f d = log.GetDirection3D();
    SetDepthTest(true);
    if (mStage == 4)
        DrawPlaced(log, p + g * offset, y, Turned(d, Heading(angle), g));
    else if (mStage == 5)
        DrawPlaced(log, p + offset, y, Heading(angle));
    else
        DrawPlaced(log, p, y, d);
    SetDepthTest(false);
}
