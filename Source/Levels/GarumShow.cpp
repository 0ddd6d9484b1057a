// The creature Garum's appearance: its clocks, the jolt, and the drawing of the creature and the disc.
#include "Levels/GarumShow.h"

#include "Back/BaseBack.h"
#include "Levels/LevelEffects.h"

#include <dvkgame/StaticObject3D.h>
#include <plat/wstr.h>

#include <algorithm>
#include <cmath>

namespace
{

// Plays a timed show on two clocks. Step advances them, DrawCreature fades in rays, body and glow
// on the first clock and starts the second when the body has closed, and DrawDisc draws rings and
// a flash on the second. Step ends the show once the second clock passes 4 seconds, so the owner
// must call both Step and DrawCreature for it to finish.
constexpr float kJoltLength = 0.2f; // seconds
constexpr float kDiscLength = 4.0f; // seconds of the disc phase; the creature goes at half of it
constexpr float kOpenAt = 4.0f;     // show time the body starts to open
constexpr float kOpening = 0.48f;   // seconds to open
constexpr float kClosing = 0.2f;    // seconds to close, from kOpenAt + 1
constexpr float kFrameSpan = 7.99f; // frames 0 .. 7 over an opening or a closing
constexpr int kRings = 4;

dvkgame::CStaticObject3D* Shaped(dvkgame::CBaseGeometryObject* model)
{
    return dynamic_cast<dvkgame::CStaticObject3D*>(model);
}

} // namespace

void CGarumShow::Reset()
{
    mGarumTime = mDiscTime = 0.0f;
    mGarumActive = mDiscActive = 0;
}

void CGarumShow::Start()
{
    Reset();
    mGarumActive = 1;
}

bool CGarumShow::Step(float dt, CBaseBack& scene, dvkmath::Mat4f& sceneMatrix)
{
    if (mGarumActive)
        mGarumTime += dt;
    if (!mDiscActive)
        return false;
    sceneMatrix.m[3][2] = SceneJolt(mDiscTime / kJoltLength);
    scene.ApplyZoomMatrix();
    mDiscTime += dt;
    if (mDiscTime <= kDiscLength)
        return false;
    mDiscActive = mGarumActive = 0;
    return true;
}

// For example, t = 4.24 gives u = 0.24 and int(3.995) = 3, t = 4.8 holds frame 7, t = 5.1 gives 3
// again on the way back, and past t = 5.2 the body counts as closed. The span of 7.99 keeps the
// index below 8.
int CGarumShow::BodyFrame(float t, bool& closed)
{
    closed = false;
    const float u = t - kOpenAt;
    if (u <= 0.0f)
        return 0;
    if (u < kOpening)
        return int(u / kOpening * kFrameSpan);
    if (u <= 1.0f)
        return kFrames - 1;
    const float closing = (1.0f - (u - 1.0f) / kClosing) * kFrameSpan;
    closed = closing < 0.0f;
    return closed ? 0 : int(closing);
}

void CGarumShow::DrawCreature(CBaseBack& scene)
{
    if (!mGarumActive || mDiscTime > kDiscLength / 2.0f)
        return;
    const float a = std::min(mGarumTime / 2.0f, 1.0f);
    for (int i = 0; i < kRays; ++i)
        if (dvkgame::CStaticObject3D* ray =
                Shaped(scene.GetObjectModel(plat::WFormat(L"S_LuchGaruma_%.2d", i + 1))))
        {
            ray->SetAlpha(a / 2.0f);
            ray->Render();
            ray->SetAlpha(1.0f);
            // The strength swings between 0.3 and 0.9 of the fade-in, and i * i shifts the sine so
            // the rays do not shimmer together.
            ray->RenderAsOverlay((0.3f * std::sin(float(i * i) + 5.0f * mGarumTime) + 0.6f) * a);
        }
    bool closed = false;
    const int frame = BodyFrame(mGarumTime, closed);
    // The body stays closed from now on, so without the second test the disc clock would go back
    // to 0 at each drawing.
    if (closed && !mDiscActive)
    {
        mDiscActive = 1;
        mDiscTime = 0.0f;
    }
    if (dvkgame::CBaseGeometryObject* body = scene.GetObjectModel(plat::WFormat(L"S_Garum_0%i", frame + 1)))
    {
        body->SetAlpha(a * a * a);
        body->Render();
    }
    if (dvkgame::CStaticObject3D* glow = Shaped(scene.GetObjectModel(L"S_GarumOverlay")))
        glow->RenderAsOverlay((0.1f * std::sin(2.0f * mGarumTime) + 0.1f) * a);
}

void CGarumShow::DrawDisc(CBaseBack& scene)
{
    if (!mGarumActive)
        return;
    if (dvkgame::CStaticObject3D* disc = Shaped(scene.GetObjectModel(L"S_DiskSveta")))
        for (int k = 0; k < kRings; ++k)
        {
            // Each ring lasts 0.5 s and starts 0.2 s after the one before. At disc time 0.5 the
            // first is gone, the second has v = 0.6, the third 0.2 and the fourth has not begun.
            const float v = (mDiscTime - 0.2f * float(k)) * 2.0f;
            if (v <= 0.0f || v >= 1.0f)
                continue;
            disc->SetScale(15.0f * v, 1.0f, 15.0f * v);
            disc->GetMesh().SetAllSmooth(1);
            disc->RenderAsOverlay(1.0f - v);
        }
    DrawFlash(scene);
}

void CGarumShow::DrawFlash(CBaseBack& scene)
{
    dvkgame::CStaticObject3D* flash = Shaped(scene.GetObjectModel(L"S_Vspishka"));
    if (!flash)
        return;
    flash->SetRender2D(0);
    flash->GetMesh().SetAllSmooth(0);
    const float r = std::min(mDiscTime / 2.0f, 2.0f);
    // Kept and put back at the end, because the flight is computed from the model's own place on
    // each call.
    const dvkmath::Vec3f was = flash->GetPosition3D();
    float alpha = 0.0f;
    if (r <= 1.0f)
    {
        // From its place towards the centre, turning and growing.
        flash->SetPosition3D(was * (1.0f - r));
        const float w = 1.0f - 10.0f * std::pow(r, 1.0f / 8.0f);
        flash->SetDirection3D({std::sin(w), 0.0f, std::cos(w)});
        flash->SetScale(30.0f * r, 1.0f, 30.0f * r);
        alpha = r * r;
    }
    else
    {
        flash->SetPosition3D({});
        flash->SetScale(30.0f, 1.0f, 30.0f);
        alpha = 2.0f - r;
    }
    flash->SetAlpha(alpha);
    flash->Render();
    flash->RenderAsOverlay(alpha);
    flash->SetPosition3D(was);
}
