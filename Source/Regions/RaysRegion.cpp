// The rays region: the clock of the animation, the turning rays and the drawing of the floating objects.
#include "Regions/RaysRegion.h"

#include "Regions/TextureScroll.h"

#include <dvkgame/StaticObject3D.h>
#include <plat/wstr.h>

#include <cmath>

namespace
{

// Animates six named models from one clock that restarts with each start event. Update advances
// the clock and turns the rays; DrawObject derives a common drift and sway from it and passes them
// to the drawing step for the tile, the face or a stripe, while the rays get only a pulse. Offsets
// are applied around a render call and taken back, so the models' stored positions stay fixed.
constexpr const wchar_t* kRay1 = L"A_LuchKrutitsya_01";
constexpr const wchar_t* kRay2 = L"A_LuchKrutitsya_02";
constexpr const wchar_t* kTile = L"S_PlitkuVzyali";
constexpr const wchar_t* kFace = L"A_OverlayMordy";
constexpr const wchar_t* kStripe3 = L"A_Polosa03";
constexpr const wchar_t* kStripe4 = L"A_Polosa04";

} // namespace

SRaysMotion RaysMotion(float t, float drift, float sway)
{
    // The direction is a unit vector turned by a from +z. With a sway of 0.03 it leans at most
    // 0.03 radians, about 1.7 degrees, to either side.
    const float a = sway * std::sin(2.0f * t);
    // The phase of 4 means that the motion does not begin at the rest place: with a drift of 3, z
    // is about -2.27 at t = 0.
    return {{drift * std::sin(1.5f * t), 0.0f, drift * std::sin(2.5f * t + 4.0f)},
            {std::sin(a), 0.0f, std::cos(a)}};
}

dvkgame::CStaticObject3D* PrepareFloating(dvkgame::CBaseGeometryObject* model)
{
    // A failed cast covers a null model as well, so callers need only one check.
    auto* shaped = dynamic_cast<dvkgame::CStaticObject3D*>(model);
    if (!shaped)
        return nullptr;
    shaped->SetRender2D(0);
    shaped->GetMesh().SetAllSmooth(0);
    return shaped;
}

void DrawPulsingRay(dvkgame::CStaticObject3D& ray, float q)
{
    const float a0 = ray.GetAlpha();
    // CRaysRegion passes q between 0.3 and 0.7, so this pass uses 3 to 7 percent of the ray's
    // alpha and the overlay 30 to 70 percent.
    ray.SetAlpha(a0 * 0.1f * q);
    ray.Render();
    ray.SetAlpha(a0);
    ray.RenderAsOverlay(a0 * q);
    ray.SetScaleX(1.0f);
    ray.SetScaleZ(1.0f);
}

void TurnRays(dvkgame::CBaseGeometryObject* first, dvkgame::CBaseGeometryObject* second, float dt, float k)
{
    if (first)
        first->RotateAxisY(dt * k);
    if (second)
        second->RotateAxisY(-dt * 1.2f * k);
}

CRaysRegion::CRaysRegion(float raySpeed, const SRaysStyle& style) : mRaySpeed(raySpeed), mStyle(style) {}

int CRaysRegion::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    // The test phase leaves before anything changes, so asking about the event does not restart
    // the clock.
    if (phase == ELogicPhase::Test || !plat::IEqualsAscii(event, L"a_back_start"))
        return 1;
    // DrawObject checks for the same six names, so the two lists must change together.
    for (const wchar_t* name : {kRay1, kRay2, kTile, kFace, kStripe3, kStripe4})
        SetCustomDraw(name, 1);
    mTime = 0.0f;
    return 1;
}

int CRaysRegion::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    mTime += dt;
    TurnRays(GetObjectModel(kRay1), GetObjectModel(kRay2), dt, mRaySpeed);
    return CBaseRegion::Update(dt, cursor);
}

void CRaysRegion::DrawObject(SBackObject& object)
{
    const std::wstring& name = object.mNameModel;
    const bool ray1 = name == kRay1;
    const bool ray2 = name == kRay2;
    const bool ours = ray1 || ray2 || name == kTile || name == kFace || name == kStripe3 || name == kStripe4;
    if (!ours)
    {
        CBaseRegion::DrawObject(object);
        return;
    }
    dvkgame::CStaticObject3D* model = PrepareFloating(object.mVisual);
    if (!model)
        return;
    const float t = mTime;
    const SRaysMotion motion = RaysMotion(t, mStyle.drift, mStyle.sway);
    if (ray1 || ray2)
        DrawPulsingRay(*model, 0.2f * std::sin((ray1 ? mStyle.pulse1 : mStyle.pulse2) * t) + 0.5f);
    else if (name == kTile)
        DrawTile(*model, motion);
    else if (name == kFace)
        DrawFace(*model, motion);
    else if (name == kStripe3)
        DrawStripe(*model, motion, 0.12f * t, 0.1f * t);
    else
        DrawStripe(*model, motion, 0.1f * t, 0.2f * t);
}

void CRaysRegion::DrawTile(dvkgame::CStaticObject3D& tile, const SRaysMotion& motion)
{
    // The direction stays swayed: it is set anew each frame.
    tile.SetDirection3D(motion.sway);
    // The offset is added to the stored position, so without the restore below the drift would add
    // up frame after frame.
    const dvkmath::Vec3f p = tile.GetPosition3D();
    tile.SetPosition3D(p + motion.offset);
    tile.Render();
    tile.SetPosition3D(p);
}

void CRaysRegion::DrawFace(dvkgame::CStaticObject3D& face, const SRaysMotion& motion)
{
    const float a0 = face.GetAlpha();
    const dvkmath::Vec3f p = face.GetPosition3D();
    face.SetPosition3D(p + motion.offset);
    face.SetDirection3D(motion.sway);
    // The factor swings between 0 and 0.1, so the overlay is at most a tenth of the face's alpha.
    face.RenderAsOverlay(a0 * (0.05f * std::sin(8.0f * mTime) + 0.05f));
    face.SetPosition3D(p);
    face.SetAlpha(a0);
}

void CRaysRegion::DrawStripe(dvkgame::CStaticObject3D& stripe, const SRaysMotion& motion, float u, float v)
{
    const float a0 = stripe.GetAlpha();
    // The scroll has to be set before the stripe is rendered and cleared afterwards, or it would
    // carry over to whatever is drawn next.
    SetTextureScroll(u, v);
    const dvkmath::Vec3f p = stripe.GetPosition3D();
    stripe.SetPosition3D(p + motion.offset);
    stripe.SetDirection3D(motion.sway);
    stripe.RenderAsOverlay(a0 * 0.25f);
    stripe.SetPosition3D(p);
    ClearTextureScroll();
    stripe.SetAlpha(a0);
}
