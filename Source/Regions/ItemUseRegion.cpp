// The item-use regions' visit reset, use test, use sound and depth-tested drawing.
#include "Regions/ItemUseRegion.h"

#include "EngineGlobals.h"

#include <dvkcore/InputSystem.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/GameSoundSystem.h>
#include <dvkgame/MouseCursor.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>

namespace
{
// Gives the item-use regions a common use state, sound helpers and a depth-tested draw. TestUse
// recomputes mUsing from the button and the cursor, and its result marks the frame in which a use
// begins. mItemHeld is only reset and read here, so a derived region has to raise it while its
// item is held. The sound helpers do nothing without a game core or its sound system.
constexpr float kSoundFade = 0.5f;

dvkgame::CGameSoundSystem* SoundSystem()
{
    return gGameCore ? gGameCore->GetSound() : nullptr;
}
} // namespace

int CItemUseRegion::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    if (phase == ELogicPhase::Test)
        return 1;
    if (event == L"a_back_start")
        StartVisit();
    return 1;
}

// An override has to call this as well, or the flags of the last visit carry over.
void CItemUseRegion::StartVisit()
{
    mUsing = 0;
    mItemHeld = 0;
}

bool CItemUseRegion::IsUseButtonDown()
{
    return gInputSystem && gInputSystem->IsButton(0, 2);
}

void CItemUseRegion::PlayUseSound(const std::wstring& name, bool loop)
{
    if (dvkgame::CGameSoundSystem* sound = SoundSystem())
        loop ? sound->PlaySoundLoop(name, 0.0f, 1) : sound->PlaySound(name, 0.0f, 1);
}

void CItemUseRegion::StopUseSound(const std::wstring& name, float fade)
{
    if (dvkgame::CGameSoundSystem* sound = SoundSystem())
        sound->StopSound(name, fade);
}

bool CItemUseRegion::IsUseSoundPlaying(const std::wstring& name)
{
    dvkgame::CGameSoundSystem* sound = SoundSystem();
    return sound && !sound->IsSoundStopped(name);
}

// mUsing is cleared first, so each early return leaves the use ended. Three frames held on the
// target return true, false, false while mUsing stays 1; leaving the target and coming back
// returns true again.
bool CItemUseRegion::TestUse(const std::wstring& target, dvkgame::CMouseCursor* cursor, bool needsItem)
{
    const int wasUsing = mUsing;
    mUsing = 0;
    if (!IsUseButtonDown() || (needsItem && !mItemHeld) || !cursor)
        return false;
    const SBackObject* object = ObjectAt(GetTriangleIndex(target));
    float height = 0.0f;
    if (!object || !object->mPick || !object->mPick->PickOrthoPointY(cursor->GetPosition3D(), height))
        return false;
    mUsing = 1;
    return wasUsing == 0;
}

// The check for a playing sound lets callers ask for the fade in every frame without use.
void CItemUseRegion::FadeOutUseSound(const std::wstring& name)
{
    if (IsUseSoundPlaying(name))
        StopUseSound(name, kSoundFade);
}

void CItemUseRegion::MarkCustomDraw(std::initializer_list<const wchar_t*> names)
{
    for (const wchar_t* name : names)
        SetCustomDraw(name, 1);
}

dvkgame::CStaticObject3D* CItemUseRegion::StaticModel(const std::wstring& name)
{
    return dynamic_cast<dvkgame::CStaticObject3D*>(GetObjectModel(name));
}

// Without `height` the model is drawn where it stands and `restore` has no effect. The depth test
// ends switched off whatever it was before, so a caller that still needs it must turn it on again.
// `truncate` falls back to the plain Render for a model that is not a CStaticObject3D.
void CItemUseRegion::DrawDepthTested(dvkgame::CBaseGeometryObject* model, const float* height, bool restore,
                                     bool truncate)
{
    if (!model)
        return;
    if (gRenderSystem)
        gRenderSystem->SetZEnable(1);
    const dvkmath::Vec3f position = model->GetPosition3D();
    if (height)
        model->SetPositionY3D(*height);
    auto* staticModel = truncate ? dynamic_cast<dvkgame::CStaticObject3D*>(model) : nullptr;
    if (staticModel)
        staticModel->RenderTruncateTexture();
    else
        model->Render();
    if (height && restore)
        model->SetPosition3D(position);
    if (gRenderSystem)
        gRenderSystem->SetZEnable(0);
}
