// Level 24: the bell's springs, the clapper's knock and the trailing rope.
#include "Levels/Level24.h"

#include "Utilities.h"

#include <dvkgame/BaseGeometryObject.h>
#include <plat/crt.h>
#include <plat/wstr.h>

#include <algorithm>
#include <cmath>

namespace
{

// Simulates a bell, its clapper and a rope as damped springs and poses their models from the
// angles. A click gives the clapper a speed; StepSprings moves bell and clapper and lets them
// knock, and StepRope makes the rope trail the clapper. UpdateLevelObjects runs this chain before
// the base update, with or without a cursor. StartVisit brings everything to rest and measures the
// hanging distances that Hang keeps.
constexpr const wchar_t* kBell = L"S_Kolokol";
constexpr const wchar_t* kTongue = L"S_ZvonKolokola";
constexpr const wchar_t* kRope = L"S_VerevkaKolokol";
constexpr float kKnockLimit = 0.4f;    // radians between clapper and bell
constexpr float kKnockTransfer = 0.2f; // share of the clapper's speed the bell takes
constexpr float kRestLimit = 0.25f;

dvkmath::Vec3f Swing(float angle)
{
    return {std::sin(angle), 0.0f, std::cos(angle)};
}

// The part hung below its holder at the distance along the holder's direction, turned to its angle.
void Hang(dvkgame::CBaseGeometryObject& holder, dvkgame::CBaseGeometryObject& part, float dist, float angle)
{
    // Swing(0) is (0, 0, 1), so a holder at rest points up and the part goes to the opposite side,
    // straight below it.
    const dvkmath::Vec3f from = holder.GetPosition3D();
    const dvkmath::Vec3f down = holder.GetDirection3D();
    part.SetPosition3D({from.x - down.x * dist, from.y - down.y * dist, from.z - down.z * dist});
    part.SetDirection3D(Swing(angle));
    part.SetRender2D(0);
}

} // namespace

CLevel24::CLevel24() = default;
CLevel24::~CLevel24() = default;

int CLevel24::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    if (phase == ELogicPhase::Test)
        return 1;
    if (plat::IEqualsAscii(event, L"a_back_start"))
        StartVisit();
    else if (plat::IEqualsAscii(event, L"del_click_Kolokol"))
    {
        // The speed is replaced, not added to, so repeated clicks do not build it up.
        mTongueSpeed = crt::rand() % 2 != 0 ? -4.0f : 4.0f;
        RunLogicEvent(L"a_sound_kolokol", ELogicPhase::Run);
    }
    return 1;
}

void CLevel24::StartVisit()
{
    mBellAngle = mBellSpeed = mTongueAngle = mTongueSpeed = mRopeAngle = mRopeSpeed = 0.0f;
    dvkgame::CBaseGeometryObject* bell = GetObjectModel(kBell);
    dvkgame::CBaseGeometryObject* tongue = GetObjectModel(kTongue);
    dvkgame::CBaseGeometryObject* rope = GetObjectModel(kRope);
    if (bell && !tongue)
        return;
    if (bell)
        mTongueDist = Vec3Length(tongue->GetPosition3D() - bell->GetPosition3D());
    if (tongue && rope)
        mRopeDist = Vec3Length(rope->GetPosition3D() - tongue->GetPosition3D());
}

void CLevel24::StepSprings(float dt)
{
    // Each speed is stepped before its angle, so the angle moves by the new speed; this order
    // keeps the swing from gaining energy as simple stepping would.
    mBellSpeed += (-5.0f * mBellAngle - mBellSpeed) * dt;
    mBellAngle += mBellSpeed * dt;
    mTongueSpeed += (-5.0f * mTongueAngle - mTongueSpeed) * dt;
    mTongueAngle += mTongueSpeed * dt;

    const float apart = mTongueAngle - mBellAngle;
    if (apart > kKnockLimit || apart < -kKnockLimit)
    {
        // With the bell at 0 and the clapper at 0.45 moving at 3, the clapper is set back to 0.4
        // and stops, and the bell gets a speed of 0.2 * 3 = 0.6.
        mTongueAngle = mBellAngle + (apart > 0.0f ? kKnockLimit : -kKnockLimit);
        mBellSpeed = kKnockTransfer * mTongueSpeed;
        mTongueSpeed = 0.0f;
    }
    // Speed and angle are added because either one alone passes zero during a swing. The event
    // runs on every step at rest, not just once.
    if (std::fabs(mTongueSpeed) + std::fabs(mTongueAngle) < kRestLimit)
        RunLogicEvent(L"a_KolokolOpen", ELogicPhase::Run);
}

void CLevel24::StepRope(float dt)
{
    // The rope leans against the clapper's motion.
    const float lean = std::clamp(-mTongueSpeed / 0.8f, -0.5f, 0.5f);
    // A clapper speed of 0.2 gives a lean of -0.25; from 0.4 upwards the lean stays at -0.5.
    mRopeSpeed += ((mRopeAngle - lean) * -50.0f - 10.0f * mRopeSpeed) * dt;
    mRopeAngle += mRopeSpeed * dt;
}

void CLevel24::UpdateLevelObjects(float dt, dvkgame::CMouseCursor* cursor)
{
    StepSprings(dt);
    dvkgame::CBaseGeometryObject* bell = GetObjectModel(kBell);
    dvkgame::CBaseGeometryObject* tongue = GetObjectModel(kTongue);
    dvkgame::CBaseGeometryObject* rope = GetObjectModel(kRope);
    if (bell)
    {
        // The order runs down the chain: Hang reads the holder's pose, so the bell is turned
        // before the clapper is hung, and the clapper is hung before the rope.
        bell->SetDirection3D(Swing(mBellAngle));
        bell->SetRender2D(0);
        if (tongue)
            Hang(*bell, *tongue, mTongueDist, mTongueAngle);
    }
    StepRope(dt);
    if (rope && tongue)
        Hang(*tongue, *rope, mRopeDist, mRopeAngle);
    // The base class is named explicitly because this class's own UpdateObjects calls back into
    // this method and would recurse without end.
    if (cursor)
        CBaseLevel::UpdateObjectsAndPick(dt, cursor, 0);
    else
        CBaseLevel::UpdateObjects(dt);
}

void CLevel24::UpdateObjects(float dt)
{
    UpdateLevelObjects(dt, nullptr);
}
