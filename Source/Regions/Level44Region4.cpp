// The constellation region: the lamps' pick meshes following the picture, their clicks and fades, and the
// solution test on their visible flags.
#include "Regions/Level44Region4.h"

#include "EngineGlobals.h"

#include <dvkcore/InputSystem.h>
#include <dvkgame/Camera.h>
#include <dvkgame/MouseCursor.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/wstr.h>

namespace
{

// Turns clicks into lamp switches and checks the picture after them. Each frame
// UpdateRegionEffects converts the cursor to a world point, and UpdateLamps moves the pick meshes
// onto the picture, switches the lamps hit by a click and recounts them. The check reads the
// objects' visible flags and running fades, not the lit fields. Once solved, "a_exit" is not
// raised again until "a_game_init" has reset the game.
constexpr const wchar_t* kPickFile = L"Back_044_reg_04.DVKT";
constexpr const wchar_t* kPicture = L"S_RegSozvezdie";

std::wstring LampObject(int lamp)
{
    // The 0 is a fixed character, not padding: lamp 0 is "S_Lampochka_01" and lamp 9 is
    // "S_Lampochka_010".
    return plat::WFormat(L"S_Lampochka_0%i", lamp + 1);
}

} // namespace

CLevel44Region4::CLevel44Region4() = default;

// Defined here, where CTriangleObject3D is complete, so that the lamps' unique_ptr members can
// delete their meshes.
CLevel44Region4::~CLevel44Region4() = default;

void CLevel44Region4::FreeLampPicks()
{
    for (SLamp& lamp : mLamps)
        lamp.mPick.reset();
}

void CLevel44Region4::LoadLampPicks()
{
    FreeLampPicks(); // InitBack runs at every episode start and resume
    dvkgame::CBaseGeometryObject* picture = GetObjectModel(kPicture);
    for (int i = 0; i < kLamps; ++i)
    {
        SLamp& lamp = mLamps[size_t(i)];
        lamp.lit = 0;
        auto pick = std::make_unique<dvkgame::CTriangleObject3D>(gGameCore);
        // A result other than 0 means failure: the lamp keeps a null mesh and cannot be clicked,
        // yet TestSolution still counts it.
        if (pick->LoadModel(kPickFile, plat::WFormat(L"TM_Lampochka0%i", i + 1), 9, 0) != 0)
            continue;
        if (picture)
            pick->SetWorldMatrix3D(picture->GetWorldMatrix3D());
        lamp.mPick = std::move(pick);
    }
}

int CLevel44Region4::InitBack(CBaseEpisod* episode, CBaseBack* parent)
{
    LoadLampPicks();
    return CBaseRegion::InitBack(episode, parent);
}

int CLevel44Region4::Release(int flags)
{
    FreeLampPicks();
    return CBaseRegion::Release(flags);
}

void CLevel44Region4::StartGame()
{
    for (int i = 0; i < kLamps; ++i)
    {
        SetVisibleFlag(LampObject(i), 0);
        mLamps[size_t(i)].lit = 0;
    }
    // These objects are numbered from 1, unlike the lamps, which are indexed from 0.
    for (int i = 1; i <= kRays; ++i)
        SetVisibleFlag(plat::WFormat(L"A_Luchik_0%i", i), 0);
    mSolved = false;
}

int CLevel44Region4::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    if (phase == ELogicPhase::Test)
        return 1;
    if (plat::IEqualsAscii(event, L"a_game_init"))
        StartGame();
    return 1;
}

void CLevel44Region4::SwitchLamp(int lamp)
{
    SLamp& l = mLamps[size_t(lamp)];
    // The new state is stored first, because both the visibility and the direction of the fade are
    // taken from it.
    l.lit = l.lit ? 0 : 1;
    SetObjectVisible(LampObject(lamp), l.lit, l.lit ? L"alpha1+" : L"alpha1-", 1);
}

bool CLevel44Region4::IsLampShown(int lamp)
{
    // A lamp switched off stays drawn while it fades out; it counts as off from its click on.
    const std::wstring name = LampObject(lamp);
    const int index = GetObjectIndex(name);
    // Direction 1 marks a fade-out, so such a lamp is reported as off although it is still drawn.
    for (const SAlphaFade& fade : mAlphaFades)
        if (fade.mObject == index && fade.mDirection == 1)
            return false;
    return IsObjectVisible(name);
}

void CLevel44Region4::TestSolution()
{
    // The counters are only added to here; UpdateLamps must clear them first. Lamps 0 to 8 have to
    // be on and 9 to 17 off: with one wrong lamp lit as well, the counts are 9 and 8 and the test
    // fails.
    for (int i = 0; i < kLamps; ++i)
    {
        const bool visible = IsLampShown(i);
        if (i < kRays && visible)
            ++mLitCount;
        else if (i >= kRays && !visible)
            ++mDarkCount;
    }
    if (mLitCount == kRays && mDarkCount == kLamps - kRays)
    {
        RunLogicEvent(L"a_exit", ELogicPhase::Run);
        mSolved = true;
    }
}

void CLevel44Region4::UpdateLamps(const dvkmath::Vec3f& point, bool clicked)
{
    mCursorPoint = {point.x, 0.0f, point.z};
    mLitCount = 0;
    mDarkCount = 0;
    dvkgame::CBaseGeometryObject* picture = GetObjectModel(kPicture);
    for (int i = 0; i < kLamps; ++i)
    {
        dvkgame::CTriangleObject3D* pick = mLamps[size_t(i)].mPick.get();
        if (!pick)
            continue;
        if (picture)
            pick->SetWorldMatrix3D(picture->GetWorldMatrix3D()); // it follows the region's zoom
        float height = 0.0f;
        // The loop does not stop at a hit, so one click switches every lamp whose mesh lies under
        // the point.
        if (clicked && pick->PickOrthoPointY(mCursorPoint, height))
            SwitchLamp(i);
    }
    // The visible flags change at the click, so the last click is recognised in its own frame.
    if (!mSolved)
        TestSolution();
}

void CLevel44Region4::UpdateRegionEffects(float dt, dvkgame::CMouseCursor* cursor)
{
    dvkmath::Vec3f point;
    if (gCamera && cursor)
        point = gCamera->OrthoScreenToWorld(1024.0f, 768.0f, cursor->GetPosition());
    UpdateLamps(point, gInputSystem && gInputSystem->IsButton(0, 1));
    CBaseRegion::UpdateRegionEffects(dt, cursor);
}
