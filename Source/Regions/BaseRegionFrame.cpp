// The region's frame: the eased zoom out of the clicked point into the shared frame, the open scene's
// per-frame steps in their fixed order with the frame's result, the closing zoom and the two drawing passes.
#include "EngineGlobals.h"
#include "Interface/HintMenu.h"
#include "MiniGame/BaseMiniGame.h"
#include "Profiles/UserInfo.h"
#include "Regions/BaseRegion.h"

#include <dvkgame/Camera.h>
#include <dvkgame/GUIForm.h>
#include <dvkgame/MouseCursor.h>
#include <dvkgame/ParticleSystem.h>

#include <cmath>

namespace
{
// Drives a region from its opening zoom to its closing one. Update takes mZoomState from Start
// through Opening to Open, then runs the open scene's steps and returns the frame's result. Close
// starts the way back, which UpdateClosing advances; until that ends, Update only returns None.
// Both zooms share mZoomPhase, mZoomOrigin and the scale limits and go through ApplyZoom, so the
// frame form and the scene matrix move as one. Drawing is split over two passes, and
// mRenderOverPanel chooses which of them draws the region's main layer.
constexpr float kHalfPi = 1.57079632679f;
// Radians of zoom phase per second: the zoom takes pi/6 seconds.
constexpr float kZoomRate = 3.0f;
// The open frame rests this far above the screen centre.
constexpr float kFrameHeight = 50.0f;

// The eased value of a zoom phase: sin(phase), 1 once the phase has passed pi/2 (it is then held at pi/2
// and `ended` is set).
float EaseZoomPhase(float& phase, bool& ended)
{
    ended = phase > kHalfPi;
    if (ended)
    {
        phase = kHalfPi;
        return 1.0f;
    }
    return std::sin(phase);
}
} // namespace

bool CBaseRegion::HasFrontCustomMiniGame()
{
    return FrontState() == EBackState::MiniGame && mMiniGame && mMiniGame->IsCustomMenu();
}

// Counts a mini-game only when it has its own menu; with any other mini-game in front this stays
// false.
bool CBaseRegion::IsPlayingMiniGame()
{
    return HasFrontCustomMiniGame();
}

// Blends the scale from mZoomScaleFrom at e = 0 to mZoomScaleTo at e = 1: in the closing zoom,
// from 1 to 0.3, e = 0.5 gives 0.65. Form and matrix must get the same scale, x and z, or the
// frame would drift off its scene.
void CBaseRegion::ApplyZoom(float e, float alpha, float x, float z)
{
    const float scale = e * mZoomScaleTo + (1.0f - e) * mZoomScaleFrom;
    mZoomAlpha = alpha;
    if (mFrameForm)
    {
        mFrameForm->SetAlpha(alpha);
        mFrameForm->SetScale({scale, scale, 1.0f});
        mFrameForm->SetPositionZ3D(z);
        mFrameForm->SetPositionX3D(x);
    }
    mSceneMatrix.m[0][0] = scale;
    mSceneMatrix.m[2][2] = scale;
    mSceneMatrix.m[3][0] = x;
    mSceneMatrix.m[3][2] = z;
    SetSceneAlpha(mZoomAlpha);
}

int CBaseRegion::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    if (mZoomState == int(ERegionZoomState::Start))
    {
        // Without a cursor or a camera the zoom starts from whatever mZoomOrigin already holds.
        if (cursor && gCamera)
            mZoomOrigin = gCamera->OrthoScreenToWorld(1024.0f, 768.0f, cursor->GetPosition());
        if (mFrameForm)
        {
            mFrameForm->SetPositionZ3D(mZoomOrigin.z);
            mFrameForm->SetPositionX3D(mZoomOrigin.x);
        }
        mZoomState = int(ERegionZoomState::Opening);
        mSceneMatrix.m[3][0] = mZoomOrigin.x;
        mSceneMatrix.m[3][2] = mZoomOrigin.z;
    }

    // Start falls through to here, so the first zoom step runs in the same call.
    if (mZoomState == int(ERegionZoomState::Opening))
    {
        mZoomPhase += kZoomRate * dt;
        bool ended = false;
        const float e = EaseZoomPhase(mZoomPhase, ended);
        // The state is Open from here on, but this call still ends as an opening one; picking and
        // commands begin with the next.
        if (ended)
            mZoomState = int(ERegionZoomState::Open);
        ApplyZoom(e, e, (1.0f - e) * mZoomOrigin.x, (1.0f - e) * mZoomOrigin.z + e * kFrameHeight);
        // While the region opens nothing is picked, no command runs and the close button waits.
        ApplySceneMatrix();
        UpdateObjects(dt);
        UpdateAmbientSound(dt);
        UpdateMusic(dt);
        UpdateSound();
        return int(ERegionResult::None);
    }

    if (mZoomState != int(ERegionZoomState::Open))
        return int(ERegionResult::None);

    // Stands before the mLeaveResult check, so a pending leave waits until the mini-game is no
    // longer in front.
    if (HasFrontCustomMiniGame())
    {
        UpdateMiniGameState(dt, cursor);
        UpdateDeveloperMode();
        return int(ERegionResult::None);
    }
    if (mLeaveResult != 0)
        return mLeaveResult;
    // Being done is not enough: queued activities, delayed actions, alpha fades and the dimming
    // have to finish first, so the last action plays out.
    if (mActivityQueue.empty() && mDelayedActions.empty() && mAlphaFades.empty() && mDimState == 0 &&
        gEpisodState.IsRegionDone(LevelName().c_str(), GetName().c_str()) && CountOpenTasks() == 0)
        return int(ERegionResult::Done);

    int events = 0;
    if (mCloseButton && mShowFrame)
    {
        mCloseButton->Update(dt, cursor);
        events = mCloseButton->GetEvent();
        // A click while activities or delayed actions are pending is dropped, yet the button still
        // keeps the scene below it from being picked.
        if (mActivityQueue.empty() && (events & dvkgame::kGuiClicked) && mDelayedActions.empty())
            return int(ERegionResult::Close);
    }

    if (mGlintParticles)
        mGlintParticles->Update(dt, nullptr);
    RunDueCommands(dt);
    // Nothing of the scene is picked under the close button.
    UpdateObjectsAndPick(dt, cursor, events & dvkgame::kGuiOver);
    UpdateGlints(dt);
    UpdateAlphaFades(dt, 1.0f);
    UpdatePathObjects(dt);
    UpdateZoom(dt);
    UpdateRegionEffects(dt, cursor);
    UpdateMiniGameState(dt, cursor);
    UpdateGiveItemState(dt, cursor);
    UpdateDialogState(dt, cursor);
    UpdateTimerState(dt);
    UpdateDimOverlay(dt);
    UpdateFadeOverlay(dt);
    UpdateHintState(dt);
    UpdateHighlights(dt);
    UpdateAmbientSound(dt);
    UpdateMusic(dt);
    UpdateSound();
    UpdateDeveloperMode();
    UpdateMessageState(dt, cursor);
    return int(ERegionResult::None);
}

void CBaseRegion::UpdateRegionEffects(float dt, dvkgame::CMouseCursor* /*cursor*/)
{
    if (mGlintParticles)
        mGlintParticles->Update(dt, nullptr);
}

// The delay becomes a negative phase: 0.5 s gives -1.5, which kZoomRate brings back to 0 in 0.5 s.
// Returns 0 and changes nothing unless the region is Open.
int CBaseRegion::Close(float delay)
{
    if (mZoomState != int(ERegionZoomState::Open))
        return 0;
    mZoomState = int(ERegionZoomState::Closing);
    mZoomAlpha = 1.0f;
    mZoomPhase = -kZoomRate * delay;
    mZoomScaleFrom = 1.0f;
    mZoomScaleTo = 0.3f;
    return 1;
}

// Returns 1 while a zoom is pending or running and 0 once it is over. The finished zoom sets the
// state back to Open, so the caller has to act on that 0: a further Update would run the region as
// an open one.
int CBaseRegion::UpdateClosing(float dt, dvkgame::CMouseCursor* cursor)
{
    if (mZoomState != int(ERegionZoomState::Closing))
        return mZoomState != int(ERegionZoomState::Open) ? 1 : 0;

    mZoomPhase += kZoomRate * dt;
    if (mZoomPhase < 0.0f)
    {
        // The delay: the frame holds still.
        UpdateAlphaFades(dt, 1.0f);
    }
    else
    {
        bool ended = false;
        const float e = EaseZoomPhase(mZoomPhase, ended);
        if (ended)
            mZoomState = int(ERegionZoomState::Open);
        ApplyZoom(e, 1.0f - e, e * mZoomOrigin.x, e * mZoomOrigin.z + (1.0f - e) * kFrameHeight);
        UpdateAlphaFades(dt, mZoomAlpha);
    }
    ApplySceneMatrix();
    UpdateObjects(dt);
    UpdateGlints(dt);
    UpdateRegionEffects(dt, cursor);
    UpdateHighlights(dt);
    if (mHintBox)
        mHintBox->UpdateHint(dt, cursor);
    return mZoomState == int(ERegionZoomState::Closing) ? 1 : 0;
}

void CBaseRegion::RenderRegionLayer()
{
    DrawObjects(0);
    if (mGlintParticles)
        mGlintParticles->Render();
    if (mFrameForm && mShowFrame)
        mFrameForm->Render();
    RenderGiveItemState();
    RenderDimOverlay();
    RenderDialogState();
    RenderZoomFrame();
}

void CBaseRegion::Render()
{
    if (HasFrontCustomMiniGame())
    {
        RenderMiniGameState();
        return;
    }
    // The layer is left to RenderOverPanel here, which keeps it from being drawn twice.
    if (mRenderOverPanel)
        return;
    RenderRegionLayer();
}

void CBaseRegion::RenderOverPanel()
{
    if (mRenderOverPanel)
        RenderRegionLayer();
    DrawObjects(1);
    RenderMessageState();
    RenderMiniGameState();
    RenderFadeOverlay();
}
