// Level 29: the brick order check, the hatch that follows the bricks done and the turning stars.
#include "Levels/Level29.h"

#include "Levels/LevelEffects.h"

#include <dvkgame/StaticObject3D.h>
#include <plat/wstr.h>

#include <algorithm>
#include <cmath>

// It lies outside the class so that a new level object does not set it back, and a_back_start does
// not touch it either. DrawObject derives the turn and the pulse of the stars from it.
float gLevel29Time = 0.0f;

namespace
{

constexpr const wchar_t* kHatch = L"S_Lyuk";
constexpr const wchar_t* kStars[] = {L"A_Zvezda_01", L"A_Zvezda_02", L"A_Zvezda_03", L"A_Zvezda_04"};
constexpr float kHatchSpeed = 100.0f; // units per second
constexpr float kHatchStart = 100.0f; // the height of a first visit

} // namespace

CLevel29::CLevel29() = default;
CLevel29::~CLevel29() = default;

bool CLevel29::IsBrickDone(int orderEntry)
{
    // A brick counts as done when its object is no longer visible. The order entries start at 0
    // and the object names at 1.
    return !IsObjectVisible(plat::WFormat(L"S_Kirpich_0%i", mBrickOrder[orderEntry] + 1));
}

void CLevel29::CountPlacedBricks()
{
    mPlacedCount = 0;
    // With bricks 1, 2 and 4 done the count stops at 2: brick 4 adds nothing until 3 is done.
    while (mPlacedCount < kBricks && IsBrickDone(mPlacedCount))
        ++mPlacedCount;
}

void CLevel29::CheckBrickOrder()
{
    bool correct = true;
    bool complete = true;
    bool gap = false;
    for (int i = 0; i < kBricks; ++i)
    {
        const bool done = IsBrickDone(i);
        complete = complete && done;
        // A done brick behind one that is not breaks the order. Bricks 1, 2 and 4 set the gap at 3
        // and fail at 4, while 1, 2 and 3 pass.
        if (done && gap)
            correct = false;
        gap = gap || !done;
    }
    if (correct)
        PlayLevelSound(L"RO_Vydvijenie");
    else
        RunLogicEvent(L"a_return_kamni", ELogicPhase::Run);
    // With all seven done there is no gap, so the win comes together with the sound for a correct
    // order.
    if (complete)
        RunLogicEvent(L"a_kamni_win", ELogicPhase::Run);
}

int CLevel29::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    if (phase == ELogicPhase::Test)
        return 1;
    if (plat::IEqualsAscii(event, L"a_back_start"))
    {
        SetCustomDraw(kHatch, 1);
        for (const wchar_t* star : kStars)
            SetCustomDraw(star, 1);
        if (!GetSavedFloat(kHatch, mHatch))
            mHatch = kHatchStart;
        CountPlacedBricks();
    }
    else if (plat::IEqualsAscii(event, L"a_kirpich"))
    {
        CheckBrickOrder();
        // The count comes after the check, as the a_return_kamni event run there may change which
        // bricks are visible.
        CountPlacedBricks();
    }
    else if (plat::IEqualsAscii(event, L"a_RecalcKamneyPravilno"))
        CountPlacedBricks();
    return 1;
}

void CLevel29::OnReset(int value)
{
    SetSavedFloat(kHatch, mHatch);
    CBaseLevel::OnReset(value);
}

void CLevel29::UpdateLevelEffects(float dt, dvkgame::CMouseCursor* cursor)
{
    gLevel29Time += dt;
    // The hatch moves towards its target from either side, and min or max stops it there: with dt
    // = 0.02 it moves 2 units, but from 99 to a target of 100 just 1.
    if (mHatchTarget > mHatch)
        mHatch = std::min(mHatch + kHatchSpeed * dt, mHatchTarget);
    else
        mHatch = std::max(mHatch - kHatchSpeed * dt, mHatchTarget);
    SetSavedFloat(kHatch, mHatch);
    CBaseLevel::UpdateLevelEffects(dt, cursor);
}

void CLevel29::DrawHatch(dvkgame::CBaseGeometryObject& hatch)
{
    // Three bricks of seven give 3 / 7 * 100, about 42.9. The target is renewed while drawing, and
    // the next update moves the hatch towards it.
    mHatchTarget = float(mPlacedCount) / float(kBricks) * 100.0f;
    const dvkmath::Vec3f position = hatch.GetPosition3D();
    hatch.SetPosition3D({position.x, position.y, position.z - mHatch});
    hatch.Render();
    // The stored position is put back, or the offset would be taken off again in each frame.
    hatch.SetPosition3D(position);
}

void CLevel29::DrawStar(dvkgame::CBaseGeometryObject& star, float turn, float pulse)
{
    // The sine keeps the scale between 0.4 and 1.0, so a star does not shrink to nothing or flip
    // over.
    const float scale = 0.3f * std::sin(pulse) + 0.7f;
    star.SetDirection3D({std::cos(turn), 0.0f, std::sin(turn)});
    star.SetScale(scale, 1.0f, scale);
    if (auto* overlay = dynamic_cast<dvkgame::CStaticObject3D*>(&star))
        overlay->RenderAsOverlay(star.GetAlpha());
    else
        star.Render();
}

void CLevel29::DrawObject(SBackObject& object)
{
    const float t = gLevel29Time;
    if (!object.mVisual)
        CBaseLevel::DrawObject(object);
    else if (object.mNameModel == kHatch)
        DrawHatch(*object.mVisual);
    else if (object.mNameModel == kStars[0] || object.mNameModel == kStars[1])
        DrawStar(*object.mVisual, t, 4.0f * t);
    else if (object.mNameModel == kStars[2] || object.mNameModel == kStars[3])
        DrawStar(*object.mVisual, -1.5f * t, 6.0f * t);
    else
        CBaseLevel::DrawObject(object);
}
