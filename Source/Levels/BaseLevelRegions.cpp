// The level's side of its regions: opening one from a Run Region action, its three queue states, closing
// it on Escape, its close button, a Close Region action or its last task, and the requests and sounds
// passed to it while it is open.
#include "Common/StoryServices.h"
#include "EngineGlobals.h"
#include "Levels/BaseLevel.h"
#include "Regions/BaseRegion.h"

#include <dvkcore/InputSystem.h>
#include <dvkgame/StaticObject3D.h>

namespace
{
// Runs a region on top of the level as an entry of the activity queue. OpenRegion picks the
// region, EnterState starts it once its state is entered, and UpdateRegion then drives it frame by
// frame, first through UpdateOpenRegion and, after a close, through UpdateClosingRegion. Closing
// changes the front entry in place to RegionClosing or RegionDone, and the end of the closing
// clears mActiveRegion and finishes the entry. Sound calls reach the region in all three states,
// while dialogs, items and resets reach it only before it starts to close.
constexpr int kVkEscape = 27;
// The level behind an open region is dimmed to this alpha.
constexpr float kRegionDim = 0.7f;
// A region whose tasks are all done holds this long before it shrinks.
constexpr float kDoneHold = 1.0f;

bool IsRegionState(EBackState state)
{
    return state == EBackState::Region || state == EBackState::RegionClosing ||
           state == EBackState::RegionDone;
}
} // namespace

CBaseRegion* CBaseLevel::RegionInState()
{
    return IsRegionState(FrontState()) ? mActiveRegion : nullptr;
}

// Null as soon as the region starts to close, so callers fall back to the level's own handling.
CBaseRegion* CBaseLevel::RegionAtFront()
{
    return FrontState() == EBackState::Region ? mActiveRegion : nullptr;
}

int CBaseLevel::OpenRegion(const std::wstring& name, int open, int showFrame, int overPanel)
{
    // Only one region at a time: the pointer is set here, before EnterState needs it, and blocks a
    // second opening until it is cleared.
    if (mActiveRegion)
        return 0;
    const auto it = mRegions.find(name);
    if (it == mRegions.end() || !it->second)
        return 0;
    mActiveRegion = it->second;
    mActiveRegion->SetRegionObjectName(mHoveredRegionObject);
    mActiveRegion->SetOpenFlag(open);
    mActiveRegion->SetShowFrame(showFrame);
    mActiveRegion->SetRenderOverPanel(overPanel);
    return 1;
}

void CBaseLevel::EnterState(int argument)
{
    if (FrontState() != EBackState::Region)
        return CBaseBack::EnterState(argument);
    // An open region stops the level's own picking but leaves the panel its input.
    ++mBusyCount;
    // A nonzero argument or a missing region ends the state at once. The busy count is already
    // raised by then, which matches the decrement LeaveState makes for it.
    if (argument != 0 || !mActiveRegion)
        return FinishState(argument);
    mActiveRegion->StartBack(1);
    // The click that opened the region must not act inside it.
    if (gInputSystem)
    {
        gInputSystem->ClearStateButton(0, 1);
        gInputSystem->ClearStateButton(0, 4);
    }
    DimOverlayIn(kRegionDim);
}

void CBaseLevel::LeaveState(int argument)
{
    const EBackState front = FrontState();
    if (!IsRegionState(front))
        return CBaseBack::LeaveState(argument);
    // One decrement covers the whole visit, because SetFrontState moves between the three region
    // states without entering or leaving.
    --mBusyCount;
    // A flushed queue still completes the hot spot's task.
    if (argument != 0 && front == EBackState::RegionDone && mActiveRegion && mEpisode)
        Story().DeleteSimpleTask(L"region", mActiveRegion->GetRegionObjectName());
    mActiveRegion = nullptr;
}

void CBaseLevel::SetFrontState(EBackState state)
{
    if (!mActivityQueue.empty())
        mActivityQueue.front() = state;
}

// Called once the region has accepted Close. The region and the dimming are given the same hold, 1
// second for a finished region and 0 otherwise. Only the region's sounds fade; the level's own are
// left alone.
void CBaseLevel::StartRegionClosing(CBaseRegion& region, float hold, EBackState closingState)
{
    region.FadeOutAmbientSounds();
    region.FadeOutMusic();
    DimOverlayOut(hold);
    SetFrontState(closingState);
}

void CBaseLevel::UpdateOpenRegion(float dt, dvkgame::CMouseCursor* cursor)
{
    // A local copy stays usable even if mActiveRegion is cleared while the logic below runs.
    CBaseRegion* region = mActiveRegion;
    const std::wstring closeEvent = L"close_region_" + region->GetName();
    if (gInputSystem && gInputSystem->IsVKey(kVkEscape, 1))
    {
        // Refused while the region still zooms in; it is then not updated in this frame either.
        if (region->Close(0.0f))
        {
            RunLogic(closeEvent, ELogicPhase::Run);
            StartRegionClosing(*region, 0.0f, EBackState::RegionClosing);
        }
        return;
    }
    switch (ERegionResult(region->Update(dt, cursor)))
    {
    case ERegionResult::Close:
        if (region->Close(0.0f))
            StartRegionClosing(*region, 0.0f, EBackState::RegionClosing);
        return;
    // Leaving skips the closing phase: the dimming is switched off at once, the sounds are
    // stopped, and the queue entry finishes here without passing through RegionClosing.
    case ERegionResult::Leave:
        mDimState = 0;
        if (mDimModel)
            mDimModel->SetAlpha(0.0f);
        RunLogic(closeEvent, ELogicPhase::Run);
        region->FadeOutAmbientSounds();
        region->FadeOutMusic();
        region->StopAllSounds();
        // The logic just run may have changed the queue, so the entry is finished only if it is
        // still in front.
        if (FrontState() == EBackState::Region)
            FinishState(0);
        return;
    case ERegionResult::Done:
        if (region->Close(kDoneHold))
            StartRegionClosing(*region, kDoneHold, EBackState::RegionDone);
        return;
    default:
        return;
    }
}

void CBaseLevel::UpdateClosingRegion(float dt, dvkgame::CMouseCursor* cursor)
{
    CBaseRegion* region = mActiveRegion;
    // Nonzero means the region is still closing.
    if (region->UpdateClosing(dt, cursor) != 0)
        return;
    // Read before the logic runs, because that may put another state at the front.
    const bool done = FrontState() == EBackState::RegionDone;
    RunLogic(L"close_region_" + region->GetName(), ELogicPhase::Run);
    if (done && mEpisode)
        Story().DeleteSimpleTask(L"region", region->GetRegionObjectName());
    region->StopAllSounds();
    // Cleared before FinishState, so LeaveState finds no region and cannot delete the hot spot's
    // task a second time.
    mActiveRegion = nullptr;
    if (IsRegionState(FrontState()))
        FinishState(0);
}

void CBaseLevel::UpdateRegion(float dt, dvkgame::CMouseCursor* cursor)
{
    const EBackState front = FrontState();
    if (!IsRegionState(front))
        return;
    // A region state with no region has nothing to update that could end it, so it would hold up
    // the queue.
    if (!mActiveRegion)
        return FinishState(0);
    if (front == EBackState::Region)
        UpdateOpenRegion(dt, cursor);
    else
        UpdateClosingRegion(dt, cursor);
}

void CBaseLevel::UpdateRegionSounds(float dt)
{
    if (CBaseRegion* region = RegionInState())
        region->UpdateSounds(dt);
}

void CBaseLevel::RenderRegion()
{
    if (CBaseRegion* region = RegionInState())
        region->Render();
}

void CBaseLevel::RenderRegionOverPanel()
{
    if (CBaseRegion* region = RegionInState())
        region->RenderOverPanel();
}

void CBaseLevel::ResetRegionCursor()
{
    if (mActiveRegion)
        mActiveRegion->ResetCursor();
}

void CBaseLevel::UpdateSounds(float dt)
{
    UpdateRegionSounds(dt);
    UpdateAmbientSound(dt);
    UpdateMusic(dt);
}

// Sound control: the level's own, then the open region's.
void CBaseLevel::PauseSound()
{
    CBaseBack::PauseSound();
    if (CBaseRegion* region = RegionInState())
        region->PauseSound();
}

void CBaseLevel::ResumeSound()
{
    CBaseBack::ResumeSound();
    if (CBaseRegion* region = RegionInState())
        region->ResumeSound();
}

void CBaseLevel::StopAllSounds()
{
    CBaseBack::StopAllSounds();
    if (CBaseRegion* region = RegionInState())
        region->StopAllSounds();
}

void CBaseLevel::PauseAmbientSound()
{
    CBaseBack::PauseAmbientSound();
    if (CBaseRegion* region = RegionInState())
        region->PauseAmbientSound();
}

void CBaseLevel::ResumeAmbientSound()
{
    CBaseBack::ResumeAmbientSound();
    if (CBaseRegion* region = RegionInState())
        region->ResumeAmbientSound();
}

void CBaseLevel::StopAllAmbientSounds()
{
    CBaseBack::StopAllAmbientSounds();
    if (CBaseRegion* region = RegionInState())
        region->StopAllAmbientSounds();
}

void CBaseLevel::StopAllMusic()
{
    CBaseBack::StopAllMusic();
    if (CBaseRegion* region = RegionInState())
        region->StopAllMusic();
}

void CBaseLevel::FadeOutAmbientSounds()
{
    CBaseBack::FadeOutAmbientSounds();
    if (CBaseRegion* region = RegionInState())
        region->FadeOutAmbientSounds();
}

void CBaseLevel::FadeOutMusic()
{
    CBaseBack::FadeOutMusic();
    if (CBaseRegion* region = RegionInState())
        region->FadeOutMusic();
}

// Requests that go to the open region while it runs, to the level otherwise.
void CBaseLevel::QueueSceneDialog(const std::wstring& name, int dim)
{
    if (CBaseRegion* region = RegionAtFront())
        return region->QueueSceneDialog(name, dim);
    QueueDialog(name, dim);
}

bool CBaseLevel::QueueGiveItem(const std::wstring& item)
{
    if (CBaseRegion* region = RegionAtFront())
        return region->QueueGiveItem(item);
    return CBaseBack::QueueGiveItem(item);
}

bool CBaseLevel::IsIdle()
{
    if (mActivityQueue.empty() && mActiveCount == 0)
        return true;
    // An open region keeps its own entry in the level's queue, so the first test fails and the
    // region decides. A closing region counts as not idle.
    if (CBaseRegion* region = RegionAtFront())
        return region->IsIdle();
    return false;
}

void CBaseLevel::OnReset(int value)
{
    // Unlike the requests above, a reset goes to both: the region first, then the level.
    if (CBaseRegion* region = RegionAtFront())
        region->OnReset(value);
    CBaseBack::OnReset(value);
}

bool CBaseLevel::CanLeave()
{
    // While a region is open or closing, its answer replaces the level's own check.
    if (CBaseRegion* region = RegionInState())
        return region->CanLeave();
    return CBaseBack::CanLeave();
}
