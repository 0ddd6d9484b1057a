// Level 9: the sideways pan of the scene matrix.
#include "Levels/Level9.h"

#include <plat/wstr.h>

// An event switches the sideways pan on and the update carries it out. OnLogicEvent only sets
// mPanOn and zeroes mPanTime; UpdateLevelEffects then adds dt and writes PanOffset into the scene
// matrix until 6.5 s are reached. Every event returns 1, even one that was used here.
CLevel9::CLevel9() = default;
CLevel9::~CLevel9() = default;

int CLevel9::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    if (phase == ELogicPhase::Test)
        return 1;
    if (plat::IEqualsAscii(event, L"a_back_start"))
    {
        SetCustomDraw(L"S_Back_008", 1);
        mPanOn = 0;
        mPanTime = 0.0f;
    }
    else if (plat::IEqualsAscii(event, L"a_move"))
    {
        mPanOn = 1;
        mPanTime = 0.0f;
    }
    return 1;
}

float CLevel9::PanOffset(float t)
{
    if (t < 1.0f)
        return -256.0f * t;
    if (t < 5.5f)
        return -256.0f;
    // The way back takes 1 s: at t = 6.0 the offset is -256 x (1 - 0.5) = -128.
    if (t < kPanLength)
        return -256.0f * (1.0f - (t - 5.5f));
    return 0.0f; // exactly where the scene started, however long the last frame
}

void CLevel9::UpdateLevelEffects(float dt, dvkgame::CMouseCursor* cursor)
{
    if (mPanOn)
    {
        mPanTime += dt;
        mSceneMatrix.m[3][0] = PanOffset(mPanTime);
        ApplyZoomMatrix();
    }
    if (mPanTime >= kPanLength)
    {
        mPanOn = 0;
        mPanTime = 0.0f;
    }
    CBaseLevel::UpdateLevelEffects(dt, cursor);
}

void CLevel9::DrawObject(SBackObject& object)
{
    CBaseLevel::DrawObject(object);
}
