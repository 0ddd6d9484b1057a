// The stained table: rubbing samples, the stains' strength and its saved copy, the sponge and the stains.
#include "Regions/Level8Region3.h"

#include "Utilities.h"

#include <dvkcore/Mesh.h>
#include <dvkgame/StaticObject3D.h>

#include <algorithm>

namespace
{
// Turns the movement of a dragged sponge into a falling stain strength. OnItemDrag places the
// sponge and flags it as held, UpdateRegionEffects samples its position through Rub, and
// DrawObject applies the strength to the stains and clears the flag. The strength is written to
// the saved state on each update, and StartVisit reads it back.
constexpr const wchar_t* kSponge = L"S_Mochalka";
constexpr const wchar_t* kStain = L"S_Pyatno_01";
constexpr const wchar_t* kSound = L"Protiraet_stol";
constexpr float kSampleSeconds = 0.1f;
constexpr float kRubDistance = 5.0f;
constexpr float kRubStep = 0.03f;
constexpr float kGoalAlpha = 0.2f;
constexpr float kSoundFade = 0.5f;
} // namespace

void CLevel8Region3::StartVisit()
{
    CItemUseRegion::StartVisit();
    MarkCustomDraw({kSponge, L"S_Pyatno_01", L"S_Pyatno_05", L"S_Pyatno_02", L"S_Pyatno_03", L"S_Pyatno_04"});
    if (!GetSavedFloat(kStain, mStainAlpha))
        mStainAlpha = 1.0f;
}

bool CLevel8Region3::OnItemDrag(const std::wstring& item, const dvkmath::Vec3f& point)
{
    if (item != L"Mochalka" || !mUsing)
        return false;
    dvkgame::CBaseGeometryObject* sponge = GetObjectModel(kSponge);
    if (!sponge)
        return false;
    // Holds only until the sponge's turn in DrawObject, so the drag has to be reported again for
    // each frame.
    mItemHeld = 1;
    sponge->SetPosition3D({point.x + 8.0f, point.y, point.z - 38.0f});
    return true;
}

bool CLevel8Region3::Rub()
{
    mSampleTime = 0.0f;
    // Without a sponge model both positions end up equal, and the sample counts as no movement.
    mSpongePrevPos = mSpongePos;
    if (dvkgame::CBaseGeometryObject* sponge = GetObjectModel(kSponge))
        mSpongePos = sponge->GetPosition3D();
    if (!mItemHeld || Vec3Length(mSpongePos - mSpongePrevPos) <= kRubDistance)
        return false;
    if (!IsUseSoundPlaying(kSound))
        PlayUseSound(kSound, true);
    // From full strength, 26 rubs leave 0.22 and the 27th leaves 0.19, which is below the goal.
    mStainAlpha -= kRubStep;
    if (mStainAlpha < kGoalAlpha)
    {
        StopUseSound(kSound, kSoundFade);
        RunLogicEvent(L"del_pyatno", ELogicPhase::Run);
    }
    return true;
}

void CLevel8Region3::UpdateRegionEffects(float dt, dvkgame::CMouseCursor* cursor)
{
    // Once the goal is reached the stains fade out by themselves.
    if (mStainAlpha < kGoalAlpha)
        mStainAlpha -= dt;
    // Clamped before it is saved and drawn, so neither sees a negative strength. The fade above
    // takes off one unit per second, so 0.19 is gone in about a fifth of a second.
    mStainAlpha = std::max(0.0f, mStainAlpha);
    // Becomes true only when a sample was taken and found no rub; between samples it stays false,
    // so the sound is not faded out early.
    bool still = false;
    if (mUsing)
    {
        mSampleTime += dt;
        if (mSampleTime > kSampleSeconds)
            still = !Rub();
    }
    if (!mUsing || !mItemHeld || still)
        FadeOutUseSound(kSound);
    SetSavedFloat(kStain, mStainAlpha);
    TestUse(L"TFP_Mochalka", cursor, false);
    CBaseRegion::UpdateRegionEffects(dt, cursor);
}

void CLevel8Region3::DrawObject(SBackObject& object)
{
    const std::wstring& name = object.mNameModel;
    if (name == kSponge)
    {
        if (mUsing && mItemHeld && object.mVisual)
            object.mVisual->Render();
        mItemHeld = 0;
        return;
    }
    for (int i = 1; i <= 5; ++i)
        if (name == L"S_Pyatno_0" + std::to_wstring(i))
        {
            auto* stain = dynamic_cast<dvkgame::CStaticObject3D*>(object.mVisual);
            if (!stain)
                return;
            dvkgame::CBaseGeometryObject* frame = GetObjectModel(L"S_RegMochalka");
            // The stains share one strength, scaled by the alpha of the frame model so that they
            // follow it; without a frame the factor is 1.
            stain->GetMesh().SetAlphaAll(mStainAlpha * (frame ? frame->GetAlpha() : 1.0f));
            stain->Render();
            return;
        }
    CBaseBack::DrawObject(object);
}
