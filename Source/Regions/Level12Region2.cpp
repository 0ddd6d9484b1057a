// The code lock region: wheel turns saved per wheel object, the rolling of the wheel pictures and the
// check of the code.
#include "Regions/Level12Region2.h"

#include "EngineGlobals.h"
#include "Regions/TextureScroll.h"

#include <dvkcore/RenderSystem.h>
#include <dvkgame/BaseGeometryObject.h>
#include <plat/wstr.h>

#include <cmath>

namespace
{

// Runs a code lock of four wheels. A wheel event raises mWheelValue, saves it and moves
// mWheelTarget; Update rolls mWheelOffset after the target, and DrawObject shows that offset as a
// texture scroll. The button compares the values and not the offsets, so a wheel that is still
// rolling already counts with its new digit. Once mOpened is set, turns and presses are refused
// until the next "a_back_start".
constexpr const wchar_t* kWheelObjects[CLevel12Region2::kWheels] = {L"S_Kod01", L"S_Kod02", L"S_Kod03",
                                                                    L"S_Kod04"};
constexpr const wchar_t* kWheelEvents[CLevel12Region2::kWheels] = {L"del_mouse_Kod01", L"del_mouse_Kod02",
                                                                   L"del_mouse_Kod03", L"del_mouse_Kod04"};
constexpr int kCode[CLevel12Region2::kWheels] = {7, 2, 5, 1};

// Each digit is a tenth of scroll, so 7 gives -0.7. The value is not wrapped: from 9 to 10 the
// wheel goes on from -0.9 to -1.0 instead of rolling all the way back.
float TargetOf(int value)
{
    return -float(value) / 10.0f;
}

} // namespace

CLevel12Region2::CLevel12Region2() = default;

int CLevel12Region2::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    if (phase == ELogicPhase::Test)
        return 1;
    if (plat::IEqualsAscii(event, L"a_back_start"))
    {
        StartVisit();
        return 0;
    }
    for (int wheel = 0; wheel < kWheels; ++wheel)
        if (plat::IEqualsAscii(event, kWheelEvents[wheel]))
            return TurnWheel(wheel);
    if (plat::IEqualsAscii(event, L"del_mouse_Knopka"))
        return PressButton();
    return 1;
}

void CLevel12Region2::StartVisit()
{
    mOpened = 0;
    for (int wheel = 0; wheel < kWheels; ++wheel)
    {
        int value = 0;
        if (!GetSavedInt(kWheelObjects[wheel], value))
            value = 0;
        SetCustomDraw(kWheelObjects[wheel], 1);
        // Only the digit matters: the wheel shows it at once and counts on from it.
        mWheelValue[wheel] = value % 10;
        mWheelOffset[wheel] = mWheelTarget[wheel] = TargetOf(mWheelValue[wheel]);
    }
}

// Returns 0 for a turn made and 1 once the lock is open. The saved count grows past 9; StartVisit
// cuts it down to its digit.
int CLevel12Region2::TurnWheel(int wheel)
{
    if (mOpened)
        return 1;
    ++mWheelValue[wheel];
    mWheelTarget[wheel] = TargetOf(mWheelValue[wheel]);
    SetSavedInt(kWheelObjects[wheel], mWheelValue[wheel]);
    return 0;
}

int CLevel12Region2::PressButton()
{
    if (mOpened)
        return 1;
    bool right = true;
    for (int wheel = 0; wheel < kWheels; ++wheel)
        right = right && mWheelValue[wheel] % 10 == kCode[wheel];
    if (right)
    {
        // Set before the logic runs, so a turn or press that follows from it is already refused.
        mOpened = 1;
        RunLogic(L"a_open_komod", ELogicPhase::Run);
    }
    return 0;
}

int CLevel12Region2::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    for (int wheel = 0; wheel < kWheels; ++wheel)
    {
        float& offset = mWheelOffset[wheel];
        const float target = mWheelTarget[wheel];
        // Turns only lower the target, so a target at or above the offset means the wheel has
        // arrived.
        if (target >= offset)
            continue;
        // A tenth rolls in 0.2 s; several quick turns roll faster in proportion to the distance left.
        const float speed = std::fmax(std::fabs(offset - target) / 0.1f, 1.0f);
        // With 0.3 left the speed is 3, which rolls 1.5 per second. It is worked out again each
        // frame and its floor of 1 keeps the last tenth from creeping.
        offset -= dt * speed * 0.5f;
        if (offset < target)
            offset = target;
    }
    return CBaseRegion::Update(dt, cursor);
}

int CLevel12Region2::WheelOf(const std::wstring& name)
{
    for (int wheel = 0; wheel < kWheels; ++wheel)
        if (name == kWheelObjects[wheel])
            return wheel;
    return -1;
}

void CLevel12Region2::DrawObject(SBackObject& object)
{
    const int wheel = WheelOf(object.mNameModel);
    if (wheel < 0 || !gRenderSystem)
    {
        CBaseRegion::DrawObject(object);
        return;
    }
    SetTextureScroll(0.0f, mWheelOffset[wheel]);
    CBaseRegion::DrawObject(object);
    // The scroll would otherwise stay on for the objects drawn after the wheel.
    ClearTextureScroll();
}
