// The ice region: melting by the blowtorch, its saved progress, the torch, its flames and the fading ice.
#include "Regions/Level24Region5.h"

#include <dvkgame/StaticObject3D.h>

#include <algorithm>
#include <cmath>

namespace
{
// Melts the ice while the torch is held on it with the button down. OnItemDrag raises mItemHeld
// and places the torch models, UpdateRegionEffects advances mMeltTime and tests the use, and
// DrawObject shows the result and clears mItemHeld again. Progress is saved as the ice's alpha,
// from which StartVisit recovers the time. Past five seconds Melt stops the sound and runs
// "del_led".
constexpr const wchar_t* kItem = L"Gorelka";
constexpr const wchar_t* kIce = L"S_Led";
constexpr const wchar_t* kSound = L"Payalnaya_lampa";
constexpr float kMeltSeconds = 5.0f;
// Past this much melting the ice finishes by itself.
constexpr float kSelfMelt = 4.5f;
constexpr float kSoundFade = 0.5f;

// The ice's alpha after `melt` seconds of melting; this is what the saved state keeps.
float IceAlpha(float melt)
{
    return std::max(0.0f, 1.0f - melt / kMeltSeconds);
}
} // namespace

void CLevel24Region5::StartVisit()
{
    CItemUseRegion::StartVisit();
    MarkCustomDraw({L"A_PlamyaGorelki_01", L"A_PlamyaGorelki_02", L"A_Par", L"S_Gorelka", L"S_Alfa",
                    L"S_RegGorelka", kIce});
    // The saved float is the ice's remaining alpha: the melting time is taken back from it.
    float alpha = 1.0f;
    // Inverts IceAlpha, so the two must change together: a saved 0.6 gives 2 s, and 2 s gives 0.6
    // again. Without a saved value melting starts at 0.
    mMeltTime = GetSavedFloat(kIce, alpha) ? kMeltSeconds * (1.0f - alpha) : 0.0f;
}

bool CLevel24Region5::OnItemDrag(const std::wstring& item, const dvkmath::Vec3f& point)
{
    if (item != kItem)
        return false;
    // Raised even when nothing is being melted yet, because the use and its sound wait for this
    // flag.
    mItemHeld = 1;
    if (!mUsing)
        return false;
    const auto place = [this](const wchar_t* name, float dx, float y, float dz, const dvkmath::Vec3f& at)
    {
        if (dvkgame::CBaseGeometryObject* model = GetObjectModel(name))
            model->SetPosition3D({at.x + dx, y, at.z + dz});
    };
    place(L"S_Gorelka", 4.0f, point.y, -50.0f, point);
    place(L"A_PlamyaGorelki_01", -145.0f, point.y, -12.0f, point);
    place(L"A_PlamyaGorelki_02", -145.0f, point.y, -12.0f, point);
    return true;
}

void CLevel24Region5::Melt(float dt)
{
    mMeltTime += dt;
    if (GetObjectModel(kIce))
        SetSavedFloat(kIce, IceAlpha(mMeltTime));
    if (mMeltTime > kMeltSeconds)
    {
        StopUseSound(kSound, kSoundFade);
        RunLogicEvent(L"del_led", ELogicPhase::Run);
    }
}

void CLevel24Region5::UpdateRegionEffects(float dt, dvkgame::CMouseCursor* cursor)
{
    // From 4.5 to 5 s the ice melts on without the torch, its alpha going from 0.1 to 0.
    const bool finishing = mMeltTime > kSelfMelt && mMeltTime < kMeltSeconds;
    // Works with the mUsing of the previous test, since TestUse comes only after it.
    if ((mUsing && mItemHeld) || finishing)
        Melt(dt);
    // The item is not asked of TestUse, so mUsing follows the button and the cursor alone and
    // mItemHeld is checked beside it.
    if (TestUse(L"TFP_Gorelka", cursor, false) && mItemHeld)
        PlayUseSound(kSound, true);
    if (!mUsing || !mItemHeld)
        FadeOutUseSound(kSound);
    CBaseRegion::UpdateRegionEffects(dt, cursor);
}

// The alpha passed in swings between 0.2 and 1.0 with mMeltTime, so the flicker moves only as
// melting advances.
void CLevel24Region5::DrawFlame(dvkgame::CBaseGeometryObject* flame, float height, float alpha)
{
    if (!flame || !mUsing || !mItemHeld)
        return;
    flame->SetAlpha(alpha);
    DrawDepthTested(flame, &height, true, false);
}

void CLevel24Region5::DrawObject(SBackObject& object)
{
    const std::wstring& name = object.mNameModel;
    if (name == kIce)
    {
        dvkgame::CBaseGeometryObject* frame = GetObjectModel(L"S_RegGorelka");
        if (object.mVisual)
        {
            // Multiplied by the frame model's alpha so the ice fades along with it: 0.6 under a
            // frame at 0.5 gives 0.3.
            object.mVisual->SetAlpha(IceAlpha(mMeltTime) * (frame ? frame->GetAlpha() : 1.0f));
            object.mVisual->Render();
        }
    }
    else if (name == L"S_RegGorelka")
    {
        // Higher than the torch at 9 and the flames at 2 and 3, so the mask can hide them when its
        // depth is written first.
        constexpr float maskHeight = 10.0f;
        DrawDepthTested(StaticModel(L"S_Alfa"), &maskHeight, true, true);
        if (object.mVisual)
            object.mVisual->Render();
    }
    else if (name == L"S_Gorelka")
    {
        constexpr float torchHeight = 9.0f;
        if (mUsing && mItemHeld)
            DrawDepthTested(object.mVisual, &torchHeight, true, false);
        // The flag has to be raised again by the next drag. The flames need their turn before this
        // one, as DrawFlame draws nothing once it is cleared.
        mItemHeld = 0;
    }
    else if (name == L"A_PlamyaGorelki_01")
        DrawFlame(object.mVisual, 2.0f, 0.6f + 0.4f * std::sin(40.0f * mMeltTime));
    else if (name == L"A_PlamyaGorelki_02")
        DrawFlame(object.mVisual, 3.0f, 0.6f + 0.4f * std::sin(30.0f * mMeltTime + 12.0f));
    else if (name != L"A_Par")
        CBaseBack::DrawObject(object);
}
