// Level 14: the revolver's timeline and its drawing.
#include "Levels/Level14.h"

#include "Utilities.h"

#include <dvkgame/BaseGeometryObject.h>
#include <plat/wstr.h>

#include <cmath>
#include <numbers>

namespace
{

// Plays a timed scene of two shots: "a_vistrel2" starts it, UpdateLevelEffects steps it, and
// DrawObject draws from the times and bullet position the step leaves behind. Two clocks run side
// by side: mShotTime picks the phase (first bullet from 1, second from 2, the lamp's fall from 3),
// while mSwingTime drives the swing and ends the scene at 8.2. The step reports its progress to
// the scene logic as events.
constexpr float kSwingStart = 1.2f;
constexpr float kSwingEnd = 8.2f;
constexpr float kLaterPace = 1.94f; // the second bullet and the lamp's fall run faster
constexpr float kFallDepth = 600.0f;
const dvkmath::Vec3f kMuzzle{92.0f, 0.0f, 117.0f};
const dvkmath::Vec3f kRicochet{-163.0f, 0.0f, 267.0f};
const dvkmath::Vec3f kLamp{-24.0f, 0.0f, 360.0f};

constexpr const wchar_t* kSwinging[] = {L"S_Revolver", L"S_Remeshok_01", L"S_Remeshok_02"};
constexpr const wchar_t* kFalling[] = {L"S_Lampa14", L"S_Abajur"};
constexpr const wchar_t* kBullets[] = {L"S_Pulya_01", L"S_Pulya_02"};

// The comparison is exact, letter case included, unlike the event tests.
template <size_t N> bool OneOf(const std::wstring& name, const wchar_t* const (&names)[N])
{
    for (const wchar_t* n : names)
        if (name == n)
            return true;
    return false;
}

} // namespace

CLevel14::CLevel14() = default;
CLevel14::~CLevel14() = default;

int CLevel14::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    if (phase == ELogicPhase::Test)
        return 1;
    if (plat::IEqualsAscii(event, L"a_back_start"))
    {
        for (const wchar_t* name : kFalling)
            SetCustomDraw(name, 1);
        for (const wchar_t* name : kBullets)
            SetCustomDraw(name, 1);
        for (const wchar_t* name : kSwinging)
            SetCustomDraw(name, 1);
        mBulletShown = 0;
        mShotActive = 0;
    }
    else if (plat::IEqualsAscii(event, L"a_vistrel2"))
    {
        mShotActive = 1;
        mShotTime = 0.0f;
        mSwingTime = 0.0f;
    }
    return 1;
}

void CLevel14::Run(const wchar_t* event)
{
    RunLogicEvent(event, ELogicPhase::Run);
}

void CLevel14::FlyBullet(int bullet, const dvkmath::Vec3f& from, const dvkmath::Vec3f& to, float f)
{
    // A straight blend: at f = 0.25 the first bullet is at x = 92 * 0.75 - 163 * 0.25 = 28.25 and
    // z = 154.5.
    mBulletPos = from * (1.0f - f) + to * f;
    mBulletShown = bullet;
    MoveZoomedView(mBulletPos);
}

// The first shot comes half a second after the start; mShotTime then takes about 1 second to reach
// 2 and 1 / 1.94 = 0.52 seconds for each of the next two phases. The first flash's "on" and all
// the "off" events run again on later steps of their phase, while the events at 2, 3 and 4 run on
// the crossing step.
void CLevel14::StepTimeline(float dt)
{
    float& t = mShotTime;
    float& s = mSwingTime;
    // Until the first shot the timeline runs at double pace.
    if (t <= 1.0f)
    {
        s += 2.0f * dt;
        t += 2.0f * dt;
    }
    else
        s += dt;

    if (t <= 1.0f)
        return;
    if (t <= 2.0f)
    {
        Run(L"Vspishka_01_on");
        if (t > 1.2f)
            Run(L"Vspishka_01_off");
        t += dt;
        if (t > 2.0f)
            Run(L"Vspishka_02_on");
        FlyBullet(1, kMuzzle, kRicochet, t - 1.0f);
    }
    else if (t < 3.0f)
    {
        if (t > 2.4f)
            Run(L"Vspishka_02_off");
        t += kLaterPace * dt;
        if (t >= 3.0f)
            Run(L"Vspishka_03_on");
        FlyBullet(2, kRicochet, kLamp, t - 2.0f);
    }
    else if (t < 4.0f)
    {
        if (t > 3.4f)
            Run(L"Vspishka_03_off");
        t += kLaterPace * dt;
        if (t >= 4.0f)
            Run(L"a_vistrel3");
    }
    else
    {
        t += kLaterPace * dt;
        // The swing outlasts the shots: mSwingTime is only about 3 when mShotTime passes 4.
        // Clearing mShotTime also takes the lamp and shade out of DrawFalling.
        if (s >= kSwingEnd)
        {
            mShotActive = 0;
            mShotTime = 0.0f;
        }
    }
}

void CLevel14::UpdateLevelEffects(float dt, dvkgame::CMouseCursor* cursor)
{
    CBaseLevel::UpdateLevelEffects(dt, cursor);
    // Cleared before the step, so a bullet is drawn only in a frame whose step has placed it.
    mBulletShown = 0;
    if (mShotActive)
        StepTimeline(dt);
}

void CLevel14::DrawSwinging(dvkgame::CBaseGeometryObject& model)
{
    const float s = mSwingTime;
    // Goes from 1 at 1.2 to 0 at 8.2. At 1.7 it is 0.93, so the angle is 1 * 0.4 * 0.86 = 0.34
    // radians. The angle is zero at both ends, so the model meets its still pose without a jump.
    const float settle = (kSwingEnd - s) / 7.0f;
    const float angle = std::sin(std::numbers::pi_v<float> * (s - kSwingStart)) * 0.4f * settle * settle;
    const dvkmath::Vec3f was = model.GetDirection3D();
    dvkmath::Vec3f turned = was;
    model.SetDirection3D(Vec3RotateY(turned, angle));
    model.SetRender2D(0);
    model.Render();
    model.SetDirection3D(was);
    model.SetRender2D(1);
}

void CLevel14::DrawFalling(dvkgame::CBaseGeometryObject& model)
{
    // c goes from 0 to 1 while mShotTime goes from 3 to 4: at 0.5 the part is 600 * 0.25 = 150
    // lower and half faded.
    const float c = mShotTime - 3.0f;
    const dvkmath::Vec3f was = model.GetPosition3D();
    model.SetPosition3D({was.x, was.y, was.z - kFallDepth * c * c});
    model.SetAlpha(1.0f - c);
    model.Render();
    model.SetPosition3D(was);
    model.SetAlpha(1.0f);
}

void CLevel14::DrawObject(SBackObject& object)
{
    const std::wstring& name = object.mNameModel;
    dvkgame::CBaseGeometryObject* model = object.mVisual;
    // A bullet out of its turn is not drawn at all, while the other parts go to the base drawing
    // outside their time.
    if (name == kBullets[0] || name == kBullets[1])
    {
        const int bullet = name == kBullets[0] ? 1 : 2;
        if (model && mBulletShown == bullet)
        {
            const dvkmath::Vec3f was = model->GetPosition3D();
            model->SetPosition3D(mBulletPos);
            model->Render();
            model->SetPosition3D(was);
        }
    }
    else if (model && OneOf(name, kSwinging) && mSwingTime > kSwingStart && mSwingTime < kSwingEnd)
        DrawSwinging(*model);
    else if (model && OneOf(name, kFalling) && mShotTime >= 3.0f)
        DrawFalling(*model);
    else
        CBaseLevel::DrawObject(object);
}
