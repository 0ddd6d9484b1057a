// Level 38: the radio's and the lamp's fragment bursts, the flying fruit and the two-leg view move.
#include "Levels/Level38.h"

#include <dvkcore/Mesh.h>
#include <dvkgame/StaticObject3D.h>
#include <plat/wstr.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{

// Logic events start the bursts and set a state and a clock for each movement; UpdateLevelEffects
// advances those clocks, and DrawObject turns the fruit clocks into positions. The thrown fruit,
// the banana and the view run separately, except that the end of the thrown fruit's flight starts
// the banana. The scene start event "a_back_start" marks both fruits for custom drawing and clears
// the states, so it has to come before the events that set them going.
const dvkmath::Vec3f kThrowFrom(622, 0, -170);
const dvkmath::Vec3f kHit(-390, 0, 245);
const dvkmath::Vec3f kFlyOnTo(-590, 0, 100);
const dvkmath::Vec3f kBananaTo(300, 0, -500);
const dvkmath::Vec3f kViewStart(330.5f, 0, 363.7f);
const dvkmath::Vec3f kViewRadio(323, 0, -169);
const dvkmath::Vec3f kViewEnd(211, 0, 67);

// f is not limited to 0..1, and GrapefruitAt relies on that: past 1 the result carries on along
// the line beyond b.
dvkmath::Vec3f Lerp(const dvkmath::Vec3f& a, const dvkmath::Vec3f& b, float f)
{
    return a * (1.0f - f) + b * f;
}

// Maps 0..1 to 0..1 with no speed at either end: 0.25 gives about 0.15, and 0.5 gives 0.5.
float Ease(float f)
{
    return (1.0f - std::cos(std::numbers::pi_v<float> * f)) / 2.0f;
}

} // namespace

CLevel38::CLevel38() = default;
CLevel38::~CLevel38() = default;

void CLevel38::BuildRadio()
{
    BuildFragmentList(*this, NumberedNames(L"S_ChasticyDinamika_0", 1, 7), mFragments);
}

void CLevel38::BuildLamp()
{
    BuildFragmentList(*this, NumberedNames(L"S_Chasticalampy_0", 1, 15), mFragments2);
}

int CLevel38::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    // A Test call must leave the clocks and fragment lists alone, so it is answered before the
    // event name is looked at.
    if (phase == ELogicPhase::Test)
        return 1;
    if (plat::IEqualsAscii(event, L"a_back_start"))
    {
        BuildRadio();
        BuildLamp();
        mFruitState = 0;
        mFruitTime = 0.0f;
        mBananaOn = 0;
        mBananaTime = 0.0f;
        mViewState = 0;
        SetCustomDraw(L"A_BananLetit", 1);
        SetCustomDraw(L"A_GrejpfrutLetit", 1);
    }
    else if (plat::IEqualsAscii(event, L"a_RadioVzriv"))
    {
        BuildRadio();
        // The radio's pieces fly as the window glass of level 21 does.
        StartFragmentBurst(mEffectParticles, mFragments, L"Back21_steklo");
    }
    else if (plat::IEqualsAscii(event, L"a_LampVzriv"))
    {
        BuildLamp();
        StartFragmentBurst(mEffectParticles, mFragments2, L"Back38_steklo");
    }
    else if (plat::IEqualsAscii(event, L"a_fly_apelsin"))
    {
        mFruitState = 1;
        mFruitTime = 0.0f;
    }
    else if (plat::IEqualsAscii(event, L"a_boom"))
        PlayClickAnimation(*this, L"O_gorilo1_01");
    else if (plat::IEqualsAscii(event, L"a_goto_radio"))
    {
        mViewState = 1;
        mViewTime = -1.0f; // a second of waiting before the first leg
    }
    return 1;
}

// Two arcs joined at the hit, where both give kHit and a scale of 0.3. Halfway through the throw,
// t = 0.5, the straight line is at (116, 0, 37.5), the arc adds 280 to z and the scale is 1.4. In
// the second arc c runs up to 2.5, so beyond c = 1 the parabola goes negative and the fruit drops
// far below kFlyOnTo.
dvkmath::Vec3f CLevel38::GrapefruitAt(float t, float& scale)
{
    if (t < 1.0f)
    {
        scale = 2.5f - 2.2f * t;
        return Lerp(kThrowFrom, kHit, t) + dvkmath::Vec3f(0, 0, 4.0f * t * (1.0f - t) * 280.0f);
    }
    const float c = t - 1.0f;
    scale = 0.3f;
    return Lerp(kHit, kFlyOnTo, c) + dvkmath::Vec3f(0, 0, 4.0f * c * (1.0f - c) * 150.0f);
}

dvkmath::Vec3f CLevel38::BananaAt(float b, float& scale)
{
    scale = 3.0f * b + 0.2f;
    return Lerp(kHit, kBananaTo, b) + dvkmath::Vec3f(0, 0, 4.0f * b * (1.0f - b) * 300.0f);
}

// The clamp makes the pauses: a time below 0 holds the start of the leg and a time above 1 holds
// its end.
dvkmath::Vec3f CLevel38::ViewCentre(int state, float time)
{
    const float f = Ease(std::clamp(time, 0.0f, 1.0f));
    return state == 1 ? Lerp(kViewStart, kViewRadio, f) : Lerp(kViewRadio, kViewEnd, f);
}

void CLevel38::UpdateLevelEffects(float dt, dvkgame::CMouseCursor* cursor)
{
    if (mFruitState != 0)
    {
        mFruitTime += dt;
        if (mFruitTime > 1.0f && mFruitState == 1)
        {
            // The state moves on before the event runs, so "a_boom" is raised once for each throw.
            mFruitState = 2;
            RunLogicEvent(L"a_boom", ELogicPhase::Run);
        }
        // The fruit's clock covers one second of throw and 2.5 seconds of flying on; only then
        // does the banana set off.
        if (mFruitTime > 3.5f)
        {
            mFruitTime = 1.0f;
            mFruitState = 0;
            mBananaOn = 1;
            mBananaTime = 0.0f;
        }
    }
    if (mBananaOn)
    {
        // At 1.5 per second the banana's clock reaches 1 after about 0.67 seconds.
        mBananaTime += 1.5f * dt;
        if (mBananaTime > 1.0f)
            mBananaOn = 0;
    }
    if (mViewState == 1)
    {
        mViewTime += dt;
        MoveZoomedView(ViewCentre(1, mViewTime));
        // The clock started at -1, so the first leg waits a second, moves for a second and rests
        // on the radio for a second more.
        if (mViewTime > 2.0f)
        {
            mViewTime = 0.0f;
            mViewState = 2;
        }
    }
    else if (mViewState == 2)
    {
        // Stopping at exactly 1 lets the last call place the view on kViewEnd before the state is
        // cleared.
        mViewTime = std::min(mViewTime + dt, 1.0f);
        MoveZoomedView(ViewCentre(2, mViewTime));
        if (mViewTime >= 1.0f)
            mViewState = 0;
    }
    CBaseLevel::UpdateLevelEffects(dt, cursor);
}

void CLevel38::DrawFlying(dvkgame::CBaseGeometryObject& model, const dvkmath::Vec3f& at, float scale)
{
    model.SetRender2D(0);
    if (auto* shaded = dynamic_cast<dvkgame::CStaticObject3D*>(&model))
        shaded->GetMesh().SetAllSmooth(0);
    // The model's own position is put back after rendering, so the flight never shifts where the
    // scene keeps it.
    const dvkmath::Vec3f home = model.GetPosition3D();
    model.SetPosition3D(at);
    model.SetScale(dvkmath::Vec3f(scale, 1.0f, scale));
    model.Render();
    model.SetPosition3D(home);
}

void CLevel38::DrawObject(SBackObject& object)
{
    dvkgame::CBaseGeometryObject* model = object.mVisual;
    float scale = 1.0f;
    if (object.mNameModel == L"A_GrejpfrutLetit")
    {
        // At exactly t = 1, the moment of the hit, the fruit is not drawn.
        if (model && mFruitState != 0 && mFruitTime != 1.0f)
            DrawFlying(*model, GrapefruitAt(mFruitTime, scale), scale);
        return;
    }
    if (object.mNameModel == L"A_BananLetit")
    {
        if (model && mBananaOn)
            DrawFlying(*model, BananaAt(mBananaTime, scale), scale);
        return;
    }
    CBaseLevel::DrawObject(object);
}
