// The portal shot: pulsing lights, the flare and the motes pulled into the portal.
#include "Roliki/Rolik03_06.h"

#include "Roliki/RolikActions.h"
#include "Roliki/RolikActionsManager.h"

#include <dvkcore/RenderSystem.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/crt.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
// Runs a shot whose lights pulse and whose motes are pulled towards the origin, timed by mClock.
// LoadShot looks the models up, and their users check for null; Start zeroes the clock and
// scatters the motes in two halves. Update lets the shot's actions run first, then overwrites the
// light alphas and moves the motes. Render draws the one mote model again at each mote's place,
// between two ranges of the shot's objects.
const wchar_t* const kSource = L".\\Source\\Roliki\\Rolik03_06";
// From 4 to 4.5 the motes only drift, as the pull in StepMote is still 0.
constexpr float kMotesShow = 4.0f;

float Random01()
{
    return float(crt::rand()) / float(crt::kRandMax);
}
} // namespace

int CRolik03_06::LoadShot(unsigned long flags, const std::wstring& file)
{
    if (!file.empty())
        mManager->LoadCadrXml(file, flags);
    mMote = mManager->Find(L"par_chastica");
    for (int i = 0; i < 8; ++i)
        mRays[i] = mManager->Find(L"luchik_0" + std::to_wstring(i + 1));
    mGlow = mManager->Find(L"zasvet_obshiy");
    mPortal = mManager->Find(L"portal_svet");
    mPortal1 = mManager->Find(L"portal_svet_01");
    mPortal2 = mManager->Find(L"portal_svet_02");
    mPortalOverlay = mManager->Find(L"portal_svet_overlay");
    if (mMote != nullptr)
        mMote->SetRender2D(0);
    Init();
    return 0;
}

int CRolik03_06::PlaceHalf(int half, const wchar_t* pickModel, float c)
{
    dvkgame::CTriangleObject3D area(mCore);
    if (area.LoadModel(L"R3_06.DVKT", pickModel, 9) != 0)
    {
        ROLIK_LOG(Error, kSource, L"R03_06 fail load model %s", pickModel);
        return E_FAIL;
    }
    dvkgame::CGeometryRegion3D region;
    region.CreateRegion(area.GetMesh());
    const dvkmath::Vec3f origin = area.GetPosition3D();
    for (int i = 0; i < kMotes / 2; ++i)
    {
        // Half 0 fills the first kMotes / 2 entries, half 1 the next ones.
        SMote& mote = mMotes[size_t(half * kMotes / 2 + i)];
        mote.position = region.GenPoint() + origin;
        // StepMote keeps y at this 1, so its r2 cannot reach 0 while a mote is free.
        mote.position.y = 1.0f;
        mote.position.z += 41.0f;
        const float r1 = Random01(), r2 = Random01(), r3 = Random01();
        mote.spin = (0.5f - r1) * 6.0f;
        // c makes the drift lean to one side: 0.2 gives x speeds from -48 to 12, 0.8 from -12 to
        // 48.
        mote.velocity = {(c - r3) * 60.0f, 0.0f, (0.5f - r2) * 60.0f};
        mote.swallowed = false;
    }
    region.Release();
    return 0;
}

int CRolik03_06::Start()
{
    mClock = 0.0f;
    StartShot(true);
    if (PlaceHalf(0, L"alex_svet_T", 0.2f) < 0 || PlaceHalf(1, L"liza_svet_T", 0.8f) < 0)
        return E_FAIL;
    return 0;
}

float CRolik03_06::Flare(float x)
{
    // Rises to 1 at 0.2, stays level until 0.5, then falls to 0 at 1; the pieces meet without a
    // jump.
    if (x < 0.2f)
        return 5.0f * x;
    if (x < 0.5f)
        return 1.0f;
    return 2.0f * (1.0f - x);
}

void CRolik03_06::StepMote(SMote& m, float c, float dt)
{
    if (m.swallowed)
        return;
    // The pull grows with time: 0 up to 4.5, 1.8 at 5.
    const float k = std::max(0.0f, (c - 4.5f) * 3.6f);
    // The small constant keeps the divisor above 0 when x is 0.
    m.velocity.z += -10000.0f / (std::fabs(m.position.x * m.position.x) + 0.00001f) * m.position.z * dt * k;
    const float r2 = m.position.x * m.position.x + m.position.y * m.position.y + m.position.z * m.position.z;
    const float g = -10000.0f / r2;
    m.velocity.x += k * (g * m.position.x - 0.05f * m.velocity.x) * dt;
    m.velocity.z += k * (g * m.position.z - 0.05f * m.velocity.z) * dt;
    m.velocity.y = 0.0f;
    m.position += m.velocity * dt;
    const float after =
        m.position.x * m.position.x + m.position.y * m.position.y + m.position.z * m.position.z;
    // A mote is swallowed within about 31.6 of the origin, or when it moves away from x = 0 while
    // less than 200 from it.
    if (after < 1000.0f || (std::fabs(m.position.x) < 200.0f && m.position.x * m.velocity.x > 0.0f))
    {
        m.position = {};
        m.velocity = {};
        m.swallowed = true;
    }
}

void CRolik03_06::SetAlphaOf(dvkgame::CBaseGeometryObject* object, float alpha)
{
    if (object != nullptr)
        object->SetAlpha(alpha);
}

int CRolik03_06::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    UpdateShot(dt, cursor);
    mClock += dt;
    const float c = mClock;
    // Each ray has its own speed and phase; the alpha stays between 0.04 and 0.16.
    for (int i = 0; i < 8; ++i)
        SetAlphaOf(mRays[i],
                   std::sin((0.2f * float(i) + 4.0f) * (c + 10.0f) + float(i / 2) + float(i % 4)) * 0.06f +
                       0.1f);
    SetAlphaOf(mPortal1, std::sin(2.0f * c) * 0.1f + 0.3f);
    SetAlphaOf(mPortal2, std::sin(2.0f * c) * 0.1f + 0.3f);
    SetAlphaOf(mPortal, std::sin(-2.0f * c) * 0.1f + 0.3f);
    SetAlphaOf(mPortalOverlay, std::sin(-2.0f * c) * 0.1f + 0.2f);
    // Set to zero first, so that the max below leaves the glow with the flare alone.
    SetAlphaOf(mGlow, 0.0f);
    if (c > 5.5f)
    {
        // The flare runs from 5.5 to 7.5: at 5.7 its x is 0.1 and g is 0.5. The max below keeps
        // the pulse as a lower limit.
        const float g = Flare(std::min((c - 5.5f) * 0.5f, 1.0f));
        for (dvkgame::CBaseGeometryObject* object : {mPortal, mPortalOverlay, mGlow})
            if (object != nullptr)
                object->SetAlpha(std::max(object->GetAlpha(), g));
    }
    if (mManager->mTime < mManager->mClock)
        SetFadeColor(mManager->mEndColor);
    if (c > kMotesShow)
        for (SMote& mote : mMotes)
            StepMote(mote, c, dt);
    return 0;
}

void CRolik03_06::Render()
{
    if (dvkcore::CRenderSystem* render = mCore != nullptr ? mCore->GetRender() : nullptr)
        render->SetZEnable(0);
    mManager->RenderRange(0, 30);
    if (mClock > kMotesShow && mMote != nullptr)
    {
        auto* model = dynamic_cast<dvkgame::CStaticObject3D*>(mMote);
        for (const SMote& mote : mMotes)
        {
            mMote->SetPosition3D(mote.position);
            mMote->SetAngleAxisY(mClock * mote.spin);
            mMote->Render();
            if (model != nullptr)
                model->RenderAsOverlay(model->GetAlpha());
        }
    }
    mManager->RenderRange(30, -1);
    RenderInterface();
}
