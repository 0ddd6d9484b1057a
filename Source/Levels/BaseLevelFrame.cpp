// The level's frame: the per-frame steps and the drawing in their fixed orders, the reduced frames of the
// episode's fades, and the hooks of the open region, the portals, the cursor and the held item.
#include "EngineGlobals.h"
#include "Interface/GamePanel.h"
#include "Levels/BaseLevel.h"
#include "MiniGame/BaseMiniGame.h"
#include "Regions/BaseRegion.h"

#include <dvkgame/DialogManager.h>
#include <dvkgame/ParticleSystem.h>

#include <algorithm>

namespace
{
// Advances and draws one frame of the level. Update and Render begin with the same two tests: a
// mini-game or a region with its own full-screen game takes the whole frame, and otherwise the
// steps run in a fixed order in which later drawing covers earlier drawing. Both must keep testing
// the same conditions, or the screen would show something other than what is being updated. The
// entering and leaving variants stand in for the full frame while the episode fades.
constexpr int kCursorModeNone = 0;
} // namespace

bool CBaseLevel::PlaysFullScreenGame()
{
    // A mini-game without its own form fails this test and shares the frame with the level: it is
    // updated among the other states and drawn last.
    return FrontState() == EBackState::MiniGame && mMiniGame && mMiniGame->IsCustomMenu();
}

bool CBaseLevel::RegionPlaysFullScreenGame()
{
    // A region in a closing state does not count, so the level gets its normal frame back as soon
    // as the closing begins.
    return FrontState() == EBackState::Region && mActiveRegion && mActiveRegion->IsPlayingMiniGame();
}

int CBaseLevel::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    // Returning here holds the level still: its due commands, objects, portals and panel do not
    // advance under the game.
    if (PlaysFullScreenGame())
    {
        UpdateMiniGameState(dt, cursor);
        UpdateDeveloperMode();
        return 0;
    }
    if (RegionPlaysFullScreenGame())
    {
        UpdateRegion(dt, cursor);
        return 0;
    }

    // Comes before picking, so a cursor chosen by a later step lasts for this frame only and must
    // be chosen again in the next.
    ResetCursor();
    RunDueCommands(dt);
    UpdateGlints(dt);
    UpdateLevelObjects(dt, cursor);
    UpdateLevelEffects(dt, cursor);
    UpdateZoom(dt);
    UpdateAlphaFades(dt, 1.0f);
    UpdatePortals(dt);
    UpdateGiveItemState(dt, cursor);
    UpdateDialogState(dt, cursor);
    UpdateTimerState(dt);
    UpdatePathObjects(dt);
    UpdateDimOverlay(dt);
    UpdateMiniGameState(dt, cursor);
    UpdateRegion(dt, cursor);
    UpdateHintState(dt);
    UpdateFadeOverlay(dt);
    UpdateHighlights(dt);
    UpdateAmbientSound(dt);
    UpdateMusic(dt);
    UpdateSound();
    UpdateMessageState(dt, cursor);
    // Runs after the state steps, so an activity that began or ended in them is already reflected
    // in the input test.
    UpdatePanel(dt, cursor);
    if (Story().GetPanelDialogManager())
        Story().GetPanelDialogManager()->Update(dt, cursor);
    UpdateDeveloperMode();
    return 0;
}

void CBaseLevel::UpdatePanel(float dt, dvkgame::CMouseCursor* cursor)
{
    if (!gGamePanel)
        return;
    // mActiveCount counts the activities that hold the player's input (mini-game, zooms, timer, item
    // window, dialog, path wait, fades); an open region or the message box leaves the panel usable.
    if (mActiveCount == 0)
    {
        gGamePanel->Update(dt, cursor);
        gGamePanel->HandleMouse(dt, cursor);
        gGamePanel->ApplyCursor(dt, cursor);
    }
    // These steps run even while input is held: with mActiveCount at 1 the three calls above are
    // skipped and these five still happen.
    gGamePanel->UpdateCursorItem(dt, cursor);
    gGamePanel->UpdatePanel(dt, cursor);
    gGamePanel->UpdateCursorItemVisible(cursor);
    gGamePanel->UpdateBookButton(dt, cursor);
    gGamePanel->UpdateTaskTip(dt, cursor);
}

void CBaseLevel::Render()
{
    if (PlaysFullScreenGame())
    {
        RenderMiniGameState();
        return;
    }
    if (RegionPlaysFullScreenGame())
    {
        RenderRegion();
        return;
    }

    // The scene is drawn in two passes. Pass 0 lies under everything else, and pass 1 follows the
    // panel so that its objects cover it.
    DrawObjects(0);
    if (mGlintParticles)
        mGlintParticles->Render();
    if (mEffectParticles)
        mEffectParticles->Render();
    RenderPortals();
    RenderGiveItemState();
    RenderDimOverlay();
    RenderDialogState();
    RenderZoomFrame();
    RenderRegion();
    if (gGamePanel)
        gGamePanel->Render();
    DrawObjects(1);
    RenderRegionOverPanel();
    if (Story().GetPanelDialogManager())
        Story().GetPanelDialogManager()->Render();
    RenderMessageState();
    RenderFadeOverlay();
    // Follows the fade overlay, so the item in hand is not covered by the fade.
    RenderHeldItem();
    RenderMiniGameState();
}

int CBaseLevel::UpdateWhileEntering(float dt, dvkgame::CMouseCursor* /*cursor*/)
{
    // Objects move but nothing is picked, so the player cannot click in a level that is still
    // fading in.
    UpdateObjects(dt);
    return 0;
}

int CBaseLevel::UpdateWhileLeaving(float dt, dvkgame::CMouseCursor* cursor)
{
    UpdateObjects(dt);
    // The cursor passed here is null, so an override of UpdateLevelEffects must not rely on having
    // one.
    UpdateLevelEffects(dt, nullptr);
    if (gGamePanel)
        gGamePanel->UpdatePanel(dt, cursor);
    return 0;
}

void CBaseLevel::RenderWhileEntering()
{
    // Only pass 0 and the panel are drawn; particles, portals, dialogs and the top pass wait for
    // the full frame.
    DrawObjects(0);
    if (gGamePanel)
        gGamePanel->Render();
}

void CBaseLevel::UpdateLevelObjects(float dt, dvkgame::CMouseCursor* cursor)
{
    UpdateObjectsAndPick(dt, cursor, 0);
}

void CBaseLevel::UpdateLevelEffects(float dt, dvkgame::CMouseCursor* /*cursor*/)
{
    if (mEffectParticles)
        mEffectParticles->Update(dt, nullptr);
    if (mGlintParticles)
        mGlintParticles->Update(dt, nullptr);
}

void CBaseLevel::ResetCursor()
{
    if (gGamePanel)
        gGamePanel->SetCursorModeId(kCursorModeNone);
}

void CBaseLevel::RenderHeldItem()
{
    if (gGamePanel && FrontState() != EBackState::MiniGame)
        gGamePanel->RenderCursorItem();
}
