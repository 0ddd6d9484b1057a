// The flying-tag region.
#include "Regions/Level8Region2.h"

#include <dvkgame/StaticObject3D.h>
#include <plat/wstr.h>

#include <cmath>
#include <numbers>

namespace
{

// Moves a tag to a target over one second and draws it at its own place the rest of the time. An
// event starts the clock, Update advances and stops it, and DrawObject chooses between the base
// drawing and DrawFlight. The flight exists only while drawing: the model's stored position and
// direction are the same before and after.
constexpr const wchar_t* kTag = L"S_Birkaletit";
constexpr const wchar_t* kTarget = L"K_Birki_01";

} // namespace

CLevel8Region2::CLevel8Region2() = default;

int CLevel8Region2::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    if (phase == ELogicPhase::Test)
        return 1;
    if (plat::IEqualsAscii(event, L"a_back_start"))
    {
        mFlying = 0;
        mFlyTime = 0.0f;
        SetCustomDraw(kTag, 1);
    }
    else if (plat::IEqualsAscii(event, L"a_fall"))
    {
        mFlying = 1;
        mFlyTime = 0.0f;
    }
    return 1;
}

int CLevel8Region2::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    if (mFlying)
    {
        mFlyTime += dt;
        // Stopping here keeps l in DrawFlight from passing 1, so the tag does not overshoot the
        // target.
        if (mFlyTime > 1.0f)
        {
            mFlying = 0;
            mFlyTime = 0.0f;
        }
    }
    return CBaseRegion::Update(dt, cursor);
}

void CLevel8Region2::DrawObject(SBackObject& object)
{
    if (object.mNameModel != kTag)
        CBaseRegion::DrawObject(object);
    else if (!mFlying)
        CBaseRegion::DrawObject(object);
    else
        DrawFlight();
}

void CLevel8Region2::DrawFlight()
{
    auto* tag = dynamic_cast<dvkgame::CStaticObject3D*>(GetObjectModel(kTag));
    dvkgame::CBaseGeometryObject* target = GetObjectModel(kTarget);
    if (!tag || !target)
        return;
    const float l = mFlyTime;
    const dvkmath::Vec3f p0 = tag->GetPosition3D();
    const dvkmath::Vec3f d0 = tag->GetDirection3D();
    dvkmath::Vec3f p = (1.0f - l) * p0 + l * target->GetPosition3D();
    // An arc up and to the left of the straight line, turning faster towards the
    // end.
    const float arc = 4.0f * l * (1.0f - l);
    // The arc term is 0 at both ends and 1 at l = 0.5, where the tag is 50 units off the line in x
    // and 100 in z.
    p.x -= arc * 50.0f;
    p.z += arc * 100.0f;
    // Degrees before the conversion: l = 0.5 gives 15 + 45 = 60, and l = 1 gives 390.
    const float angle = (30.0f * l + 360.0f * l * l * l) * std::numbers::pi_v<float> / 180.0f;
    tag->SetPosition3D(p);
    tag->SetDirection3D({std::sin(-angle), 0.0f, std::cos(-angle)});
    tag->RenderTruncateTexture();
    // The next frame reads its starting point from the model, so the rest pose must be put back.
    tag->SetPosition3D(p0);
    tag->SetDirection3D(d0);
}
