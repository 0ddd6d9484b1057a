// Level 40: the match's states, its drawing at the cursor, the switch test and the glow's flight.
#include "Levels/Level40.h"

#include "Levels/LevelEffects.h"
#include "Utilities.h"

#include <dvkgame/StaticObject3D.h>
#include <plat/wstr.h>

#include <algorithm>

namespace
{

// Draws a match at the cursor while the matchbox is dragged, and sends a glow towards the switch
// once the flame comes close. mMatchState links the parts: events and drags set it,
// UpdateLevelEffects moves the glow in state 3, and DrawObject shows the glow in states 2 and 3.
// The match and the flame are rendered straight from OnItemDrag, outside the scene's own drawing.
constexpr const wchar_t* kMatchbox = L"KorobokSpichki";
constexpr const wchar_t* kGlow = L"A_SpichkaOverlay";
constexpr const wchar_t* kMatch = L"S_SpichkaNaKursor";
constexpr const wchar_t* kFlame = L"O_ogon_01";
// The switch the flame has to reach, in the world plane (x, z).
constexpr float kSwitchX = 443.0f;
constexpr float kSwitchZ = 233.0f;
// Measured from the flame, not from the cursor. A cursor at (480, 0, 240) puts the flame at (460,
// 0, 260), about 32 from the switch and so in reach.
constexpr float kSwitchReach = 50.0f;

} // namespace

CLevel40::CLevel40() = default;
CLevel40::~CLevel40() = default;

int CLevel40::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    if (phase == ELogicPhase::Test)
        return 1;
    if (plat::IEqualsAscii(event, L"a_back_start"))
    {
        SetCustomDraw(kGlow, 1);
        SetCustomDraw(kMatch, 1);
        SetCustomDraw(kFlame, 1);
        mMatchState = 0;
        int saved = 0;
        // A saved value means the switch was reached on an earlier visit: the state comes back and
        // the glow is put at its end point without a flight.
        if (GetSavedInt(kGlow, saved))
        {
            mMatchState = saved;
            if (dvkgame::CBaseGeometryObject* glow = GetObjectModel(kGlow))
                glow->SetPosition3D(mGlowTo);
        }
    }
    else if (plat::IEqualsAscii(event, L"gpanel_mc_KorobokSpichki"))
        mMatchState = 1;
    return 1;
}

bool CLevel40::OnItemDrag(const std::wstring& item, const dvkmath::Vec3f& point)
{
    if (item != kMatchbox)
        return CBaseLevel::OnItemDrag(item, point);
    // An unstruck match is drawn alone, with its own offset, and cannot reach the switch test
    // below.
    if (mMatchState == 0)
    {
        PlaceAndRender(GetObjectModel(kMatch), point + dvkmath::Vec3f{-45.0f, 0.0f, 35.0f});
        return true;
    }
    const dvkmath::Vec3f at = point + dvkmath::Vec3f{-20.0f, 0.0f, 20.0f};
    if (dvkgame::CBaseGeometryObject* glow = GetObjectModel(kGlow))
        glow->SetPosition3D(at);
    PlaceAndRender(GetObjectModel(kMatch), at);
    PlaceAndRender(GetObjectModel(kFlame), at);
    // Set on every drag call, even after state 3, so the glow stays with the flame until the reach
    // test sends it off again.
    mMatchState = 2;
    // Every frame in reach raises the event again and restarts the glow from the flame.
    if (Vec3Length({at.x - kSwitchX, 0.0f, at.z - kSwitchZ}) < kSwitchReach)
    {
        RunLogicEvent(L"a_vikluchatel", ELogicPhase::Run);
        mGlowTime = 0.0f;
        mMatchState = 3;
        mGlowFrom = at;
        SetSavedInt(kGlow, 3);
    }
    return true;
}

void CLevel40::OnItemDragEnd(const std::wstring& item)
{
    if (item != kMatchbox)
        return;
    mMatchState = 0; // the match goes out
    CBaseLevel::OnItemDragEnd(item);
}

void CLevel40::UpdateLevelEffects(float dt, dvkgame::CMouseCursor* cursor)
{
    if (mMatchState == 3)
    {
        // The flight lasts one second; holding the clock at 1 keeps the glow on mGlowTo
        // afterwards.
        mGlowTime = std::min(mGlowTime + dt, 1.0f);
        if (dvkgame::CBaseGeometryObject* glow = GetObjectModel(kGlow))
            glow->SetPosition3D(mGlowFrom * (1.0f - mGlowTime) + mGlowTo * mGlowTime);
    }
    CBaseLevel::UpdateLevelEffects(dt, cursor);
}

void CLevel40::DrawObject(SBackObject& object)
{
    if (object.mNameModel == kMatch || object.mNameModel == kFlame)
        return; // drawn at the cursor only
    if (object.mNameModel != kGlow)
        return CBaseLevel::DrawObject(object);
    if (mMatchState != 2 && mMatchState != 3)
        return;
    auto* glow = dynamic_cast<dvkgame::CStaticObject3D*>(object.mVisual);
    if (!glow)
        return;
    glow->SetRender2D(0);
    glow->GetMesh().SetAllSmooth(0);
    // Three passes over the same spot, the last at half strength, build up the glow.
    glow->RenderAsOverlay(1.0f);
    glow->RenderAsOverlay(1.0f);
    glow->RenderAsOverlay(0.5f);
}
