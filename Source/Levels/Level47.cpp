// Level 47: the cloud show's clock and the drawing of the clouds, glows and stars.
#include "Levels/Level47.h"

#include <dvkgame/StaticObject3D.h>
#include <plat/wstr.h>

#include <cmath>

// Drives a timed cloud show and an endless play of glows and stars. UpdateLevelEffects turns the
// elapsed time into shared scale, fade, spin and gathering values, and DrawObject applies them
// through DrawCloud, with the table giving each cloud its own pulse, strength and turn. Both
// "a_back_start" and "a_garum_start" clear the show, but only the second starts it. This clock is
// left out of that clearing and runs whether or not the clouds are on.
float gGlowClock = 0.0f;

namespace
{

enum class ESpin
{
    Fast,
    Slow,
    SlowThird // 0.3 of the slow angle
};

struct SCloud
{
    const wchar_t* name;
    float pulse;    // the alpha pulses as abs(sin(pulse t)); 0: a steady alpha
    float strength; // the alpha's maximum
    ESpin spin;
    bool circles; // circles the origin until the gathering
};

// In the order the scene start marks them for custom drawing.
constexpr SCloud kCloudTable[CLevel47::kClouds] = {
    {L"oblako_mini_1_01", 0.5f, 0.6f, ESpin::Fast, true},
    {L"oblako_mini_1_02", 0.5f, 0.6f, ESpin::Fast, true},
    {L"oblako_mini_1_03", 0.5f, 0.6f, ESpin::Fast, false},
    {L"oblako_mini_1_04", 0.8f, 0.6f, ESpin::Slow, false},
    {L"oblako_mini_1_05", 0.5f, 0.6f, ESpin::Fast, false},
    {L"oblako_mini_1_06", 0.3f, 0.6f, ESpin::Slow, false},
    {L"oblako_mini_2_01", 0.2f, 0.4f, ESpin::Fast, false},
    {L"oblako_mini_2_02", 0.4f, 0.4f, ESpin::Slow, false},
    {L"oblako_mini_2_03", 0.1f, 0.4f, ESpin::Fast, false},
    {L"oblako_mini_2_04", 0.7f, 0.4f, ESpin::Fast, false},
    {L"oblako_mini_2_05", 0.2f, 0.4f, ESpin::Fast, false},
    {L"oblako_02", 0.0f, 0.7f, ESpin::SlowThird, false},
    {L"oblako_01", 0.0f, 0.9f, ESpin::Slow, false},
};

constexpr const wchar_t* kStars[] = {L"A_ZvezdaIzGlaz_01", L"A_ZvezdaIzGlaz_02", L"A_ZvezdaIzGlaz_03",
                                     L"A_ZvezdaIzGlaz_04"};
constexpr const wchar_t* kGlows[] = {L"A_Zarevo_01", L"A_Zarevo_02"};
const dvkmath::Vec3f kGatherPoint{25.0f, 0.0f, 77.0f};

// Gives the cloud's index in the table, which is also its index in mCloudHome, or -1 for other
// objects.
int CloudOf(const std::wstring& name)
{
    for (int i = 0; i < CLevel47::kClouds; ++i)
        if (name == kCloudTable[i].name)
            return i;
    return -1;
}

} // namespace

CLevel47::CLevel47() = default;
CLevel47::~CLevel47() = default;

// With scale and fade at 0 the clouds do not show, which is what hides them before the show, as
// DrawCloud does not look at mCloudsOn.
void CLevel47::ClearClouds()
{
    mCloudsOn = mGathering = 0;
    mCloudTime = mGather = mCloudScale = mCloudFade = 0.0f;
    mSpinFast = mSpinSlow = 0.0f;
    mCloudHome.fill({});
}

int CLevel47::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    if (phase == ELogicPhase::Test)
        return 1;
    if (plat::IEqualsAscii(event, L"a_back_start"))
    {
        ClearClouds();
        for (const wchar_t* star : kStars)
            SetCustomDraw(star, 1);
        for (const wchar_t* glow : kGlows)
            SetCustomDraw(glow, 1);
        for (const SCloud& cloud : kCloudTable)
            SetCustomDraw(cloud.name, 1);
    }
    else if (plat::IEqualsAscii(event, L"a_garum_start"))
    {
        ClearClouds();
        mCloudsOn = 1;
    }
    return 1;
}

void CLevel47::UpdateLevelEffects(float dt, dvkgame::CMouseCursor* cursor)
{
    gGlowClock += dt;
    if (mCloudsOn)
    {
        mCloudTime += dt;
        const float t = mCloudTime;
        if (t > 0.0f && t < 1.0f)
            mCloudScale = mCloudFade = t; // growing and fading in
        if (t > 0.0f && t < kWhirlLength)
        {
            // The angles grow only during the whirl, so the clouds gather without turning: after
            // nine seconds the fast angle is about -1.8 radians and the slow one about -0.9.
            mSpinFast = -0.2f * t;
            mSpinSlow = -0.1f * t;
        }
        if (t > kWhirlLength)
        {
            mGathering = 1;
            // Scale and fade fall at the rate the gathering grows. From nearly 1 they take about
            // 1.25 seconds to reach 0, just as the clouds arrive at the gathering point.
            mCloudScale -= kGatherRate * dt;
            mCloudFade -= kGatherRate * dt;
            mGather += kGatherRate * dt;
            if (mCloudFade <= 0.0f)
                mCloudsOn = mGathering = 0;
        }
    }
    CBaseLevel::UpdateLevelEffects(dt, cursor);
}

// True means the object is a cloud and needs no more drawing, even when it has no model.
bool CLevel47::DrawCloud(SBackObject& object)
{
    const int i = CloudOf(object.mNameModel);
    if (i < 0)
        return false;
    dvkgame::CBaseGeometryObject* model = object.mVisual;
    if (!model)
        return true;
    const SCloud& cloud = kCloudTable[i];
    const float t = mCloudTime;
    model->SetScale(mCloudScale, 1.0f, mCloudScale);
    // A pulse of 0 has to be caught here, since sin(0) would keep that cloud invisible. For a
    // pulse of 0.5 and strength 0.6, one second into the show the alpha is about 0.29 times the
    // fade.
    const float pulse = cloud.pulse > 0.0f ? std::fabs(std::sin(cloud.pulse * t)) : 1.0f;
    model->SetAlpha(pulse * cloud.strength * mCloudFade);
    const float angle = cloud.spin == ESpin::Fast   ? mSpinFast
                        : cloud.spin == ESpin::Slow ? mSpinSlow
                                                    : 0.3f * mSpinSlow;
    model->SetAngleAxisY(angle);
    dvkmath::Vec3f& home = mCloudHome[size_t(i)];
    // The home is recorded on each draw until the gathering starts and then left alone. Recording
    // it during the flight would blend from an already moved position and pull the cloud in too
    // soon.
    if (mGathering)
        model->SetPosition3D(home * (1.0f - mGather) + kGatherPoint * mGather);
    else
    {
        home = model->GetPosition3D();
        if (cloud.circles)
            model->SetPosition3D(
                {100.0f * std::cos(5.0f * mSpinFast), 0.0f, 100.0f * std::sin(5.0f * mSpinFast)});
    }
    CBaseLevel::DrawObject(object);
    return true;
}

bool CLevel47::DrawGlowOrStar(SBackObject& object)
{
    const std::wstring& name = object.mNameModel;
    const float g = gGlowClock;
    auto* model = dynamic_cast<dvkgame::CStaticObject3D*>(object.mVisual);
    if (name == kGlows[0] || name == kGlows[1])
    {
        if (!model)
            return true;
        // Swings between 0.4 and 0.6 about three times a second. Both glows take it as alpha, but
        // only the first takes it as scale.
        const float s = 0.5f + 0.1f * std::sin(20.0f * g);
        if (name == kGlows[0])
            model->SetScale(s, 1.0f, s);
        model->GetMesh().SetAlphaAll(s);
        model->Render();
        return true;
    }
    for (int k = 0; k < 4; ++k)
    {
        if (name != kStars[k])
            continue;
        if (!model)
            return true;
        // The size swings between 0.2 and 0.4.
        const float size = 0.3f + 0.1f * std::sin(4.0f * g);
        model->SetScale(size, 1.0f, size);
        // The first two stars are overlays and turn one way; the other two are rendered normally
        // and turn the opposite way, since sine and cosine change places.
        if (k < 2)
        {
            model->SetDirection3D({std::cos(g), 0.0f, std::sin(g)});
            model->RenderAsOverlay(model->GetAlpha());
        }
        else
        {
            model->SetDirection3D({std::sin(g), 0.0f, std::cos(g)});
            model->Render();
        }
        return true;
    }
    return false;
}

void CLevel47::DrawObject(SBackObject& object)
{
    if (DrawCloud(object) || DrawGlowOrStar(object))
        return;
    CBaseLevel::DrawObject(object);
}
