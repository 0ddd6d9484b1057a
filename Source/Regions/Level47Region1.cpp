// The door-tile region: the swap of the figures and the tiles and the floating drawing of both.
#include "Regions/Level47Region1.h"

#include "Regions/RaysRegion.h"

#include <dvkgame/StaticObject3D.h>
#include <plat/wstr.h>

#include <cmath>

namespace
{

// Swaps the figures for the door tiles and keeps both floating, with two turning, pulsing lights.
// "a_statuetka" starts the swap, Update advances the two scales one after the other, and
// DrawObject applies them to the models. A clock that runs from "a_model_init" drives the pulse
// and the tiles' sway, independently of the swap. Taking a tile brings back the starting scales,
// with the figures at full size and the tiles at nothing.
constexpr const wchar_t* kLight1 = L"A_SvetPlitki_01";
constexpr const wchar_t* kLight2 = L"A_SvetPlitki_02";
constexpr const wchar_t* kTiles[] = {L"F_DveryPlitka01", L"F_DveryPlitka02", L"F_DveryPlitka03",
                                     L"F_DveryPlitka04"};
constexpr const wchar_t* kTakenTiles[] = {L"del_find_DveryPlitka01", L"del_find_DveryPlitka02",
                                          L"del_find_DveryPlitka03", L"del_find_DveryPlitka04"};
constexpr const wchar_t* kFigures[] = {L"S_Ptica_01",  L"S_Ptica_02",  L"S_Mishka_01",  L"S_Mishka_02",
                                       L"S_Slonik_01", L"S_Slonik_02", L"S_Kenguru_01", L"S_Kenguru_02"};
constexpr float kLightSpeed = 0.3f;

// Compares the text exactly, as model names are matched; IsEventOf below ignores ASCII case for
// events.
template <size_t N> bool IsOneOf(const std::wstring& name, const wchar_t* const (&names)[N])
{
    for (const wchar_t* n : names)
        if (name == n)
            return true;
    return false;
}

template <size_t N> bool IsEventOf(const std::wstring& event, const wchar_t* const (&names)[N])
{
    for (const wchar_t* n : names)
        if (plat::IEqualsAscii(event, n))
            return true;
    return false;
}

} // namespace

CLevel47Region1::CLevel47Region1() = default;

int CLevel47Region1::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    if (phase == ELogicPhase::Test)
        return 1;
    if (plat::IEqualsAscii(event, L"a_model_init"))
    {
        for (const wchar_t* name : {kLight1, kLight2})
            SetCustomDraw(name, 1);
        for (const wchar_t* name : kTiles)
            SetCustomDraw(name, 1);
        for (const wchar_t* name : kFigures)
            SetCustomDraw(name, 1);
        mTime = 0.0f;
        mSwapping = 0;
        ResetScales();
    }
    else if (plat::IEqualsAscii(event, L"a_statuetka"))
        mSwapping = 1;
    else if (IsEventOf(event, kTakenTiles))
        ResetScales();
    return 1;
}

// Leaves mSwapping alone, so a reset in the middle of a swap makes it run again from the full-size
// figures.
void CLevel47Region1::ResetScales()
{
    mFigureScale = 1.0f;
    mTileScale = 0.0f;
}

int CLevel47Region1::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    mTime += dt;
    TurnRays(GetObjectModel(kLight1), GetObjectModel(kLight2), dt, kLightSpeed);
    UpdateSwap(dt);
    return CBaseRegion::Update(dt, cursor);
}

void CLevel47Region1::UpdateSwap(float dt)
{
    if (!mSwapping)
        return;
    // The figures shrink away first, then the tiles grow; each may pass its end by part of a frame.
    if (mFigureScale > 0.0f)
    {
        // The return keeps the two halves in separate frames. With dt = 0.3 the figures go 0.7,
        // 0.4, 0.1, -0.2, and from the next frame the tiles go 0.3, 0.6, 0.9, 1.2, which ends the
        // swap.
        mFigureScale -= dt;
        mTileScale = 0.0f;
        return;
    }
    if (mTileScale < 1.0f)
        mTileScale += dt;
    // Both scales keep their end values, so another "a_statuetka" stops here at once unless the
    // scales have been reset.
    if (mTileScale >= 1.0f)
        mSwapping = 0;
}

void CLevel47Region1::DrawObject(SBackObject& object)
{
    const std::wstring& name = object.mNameModel;
    const bool light1 = name == kLight1;
    const bool light2 = name == kLight2;
    const bool figure = IsOneOf(name, kFigures);
    const bool tile = IsOneOf(name, kTiles);
    if (!light1 && !light2 && !figure && !tile)
    {
        CBaseRegion::DrawObject(object);
        return;
    }
    dvkgame::CStaticObject3D* model = PrepareFloating(object.mVisual);
    if (!model)
        return;
    // The pulse swings between 0.3 and 0.7 around 0.5, once in about 2.1 s.
    const float q = 0.2f * std::sin(3.0f * mTime) + 0.5f;
    if (figure)
    {
        // Only X and Z are scaled, the two axes of the picture's plane; the height axis Y is left
        // as it is.
        model->SetScaleX(mFigureScale);
        model->SetScaleZ(mFigureScale);
        CBaseRegion::DrawObject(object);
    }
    else if (tile)
    {
        const SRaysMotion motion = RaysMotion(mTime, kRaysStyleA.drift, kRaysStyleA.sway);
        model->SetDirection3D(motion.sway);
        // The drift is added to the resting position for this one drawing and taken back
        // afterwards, so it cannot build up over the frames.
        const dvkmath::Vec3f p = model->GetPosition3D();
        model->SetScaleX(mTileScale);
        model->SetScaleZ(mTileScale);
        model->SetPosition3D(p + motion.offset);
        model->Render();
        model->SetPosition3D(p);
    }
    else
    {
        // The second light breathes in size as well as in strength.
        if (light2)
        {
            model->SetScaleX(q);
            model->SetScaleZ(q);
        }
        // Both lights take the pulse as their strength, but the first keeps its size.
        DrawPulsingRay(*model, q);
    }
}
