// The episode controller's services to its scenes, regions and the game panel: object operations on a
// named back, tasks, taking objects and pieces, items, the panel's requests, the diary and the sounds.
#include "Interface/GamePanel.h"
#include "Levels/BaseLevel.h"
#include "Logic/BaseEpisod.h"
#include "Logic/BaseEpisodLog.h"
#include "Logic/Logic.h"
#include "Profiles/UserInfo.h"

#include <dvkcore/DebugLog.h>
#include <dvkgame/GManagerAmbientSound.h>
#include <dvkgame/GManagerSound.h>

#include <algorithm>

namespace
{
bool IsCameraMode(const std::wstring& mode)
{
    return plat::IEqualsAscii(mode, L"camera");
}
} // namespace

// Calls every back, but in camera mode with cameraHere set only the current back receives the mode
// and the others get an empty one. If cameraHere is false, all of them get the mode as given, even
// "camera".
template <class Call> void CBaseEpisod::TellBacks(const std::wstring& mode, bool cameraHere, Call call)
{
    const bool onlyCurrent = cameraHere && IsCameraMode(mode);
    // Static so that the choice below yields a reference to a string that outlives the call, with
    // no copy per back.
    static const std::wstring kNoMode;
    for (CBaseLevel* back : mBacks)
        call(*back, onlyCurrent && back != mCurrentBack ? kNoMode : mode);
}

// Object operations on a named back.

void CBaseEpisod::SetObjectUpdate(const std::wstring& back, const std::wstring& scene,
                                  const std::wstring& object, int flag)
{
    // A name that matches no back makes the command do nothing and raises no report. The other
    // setters in this group behave the same way.
    if (CBaseLevel* level = FindBack(back))
        level->SetObjectUpdate(scene, object, flag);
}

void CBaseEpisod::SetObjectRender2D(const std::wstring& back, const std::wstring& scene,
                                    const std::wstring& object, int flag)
{
    if (CBaseLevel* level = FindBack(back))
        level->SetObjectRender2D(scene, object, flag);
}

void CBaseEpisod::SetObjectTopRender(const std::wstring& back, const std::wstring& scene,
                                     const std::wstring& object, int flag)
{
    if (CBaseLevel* level = FindBack(back))
        level->SetObjectTopRender(scene, object, flag);
}

void CBaseEpisod::SetObjectVisible(const std::wstring& back, const std::wstring& scene,
                                   const std::wstring& object, int flag, const std::wstring& mode, int reload)
{
    if (CBaseLevel* level = FindBack(back))
        level->SetObjectVisible(scene, object, flag, mode, reload);
}

void CBaseEpisod::SetObjectPickable(const std::wstring& back, const std::wstring& scene,
                                    const std::wstring& triangle, int flag)
{
    if (CBaseLevel* level = FindBack(back))
        level->SetObjectPickable(scene, triangle, flag);
}

void CBaseEpisod::SetVisibleByMask(const std::wstring& back, const std::wstring& scene,
                                   const std::wstring& pattern, int flag, const std::wstring& mode,
                                   int reload, int first, int last)
{
    // The pattern and its number range are passed on as they are; matching them to objects is left
    // to the back.
    if (CBaseLevel* level = FindBack(back))
        level->SetVisibleByMask(scene, pattern, flag, mode, reload, first, last);
}

void CBaseEpisod::SetPickableByMask(const std::wstring& back, const std::wstring& scene,
                                    const std::wstring& pattern, int flag, int first, int last)
{
    if (CBaseLevel* level = FindBack(back))
        level->SetPickableByMask(scene, pattern, flag, first, last);
}

bool CBaseEpisod::IsObjectUpdated(const std::wstring& back, const std::wstring& scene,
                                  const std::wstring& object)
{
    CBaseLevel* level = FindBack(back);
    // An unknown back answers false, as in the two queries below. A negated condition in
    // CheckCondition that names such a back therefore holds.
    return level != nullptr && level->IsObjectUpdated(scene, object);
}

bool CBaseEpisod::IsObjectVisible(const std::wstring& back, const std::wstring& scene,
                                  const std::wstring& object)
{
    CBaseLevel* level = FindBack(back);
    return level != nullptr && level->IsObjectVisible(scene, object);
}

bool CBaseEpisod::IsObjectPickable(const std::wstring& back, const std::wstring& scene,
                                   const std::wstring& triangle)
{
    CBaseLevel* level = FindBack(back);
    return level != nullptr && level->IsObjectPickable(scene, triangle);
}

void CBaseEpisod::MarkVisited(const std::wstring& back, const std::wstring& scene)
{
    if (CBaseLevel* level = FindBack(back))
        level->MarkVisited(scene);
}

void CBaseEpisod::ClearVisited(const std::wstring& back, const std::wstring& scene)
{
    if (CBaseLevel* level = FindBack(back))
        level->MarkEndStep(scene);
}

// Without a back name the event goes to the episode's own RunLogic, which asks the backs too. A
// name that matches no back gives 0, the same value as a refusal.
int CBaseEpisod::RunBackEvent(const std::wstring& back, const std::wstring& region, const std::wstring& event,
                              ELogicPhase phase)
{
    if (back.empty())
        return RunLogic(event, phase);
    CBaseLevel* level = FindBack(back);
    return level != nullptr ? level->RunRegionEvent(region, event, phase) : 0;
}

// Differs from RunBackEvent in using the checked run, where a dry pass has to succeed before any
// command is executed.
int CBaseEpisod::RunBackLogic(const std::wstring& back, const std::wstring& region, const std::wstring& event,
                              ELogicPhase phase)
{
    if (back.empty())
        return RunLogicChecked(event, phase);
    CBaseLevel* level = FindBack(back);
    return level != nullptr ? level->RunRegionLogic(region, event, phase) : 0;
}

// Tasks.

void CBaseEpisod::SetSimpleTaskVisible(const std::wstring& kind, const std::wstring& name, int flag,
                                       const std::wstring& mode, int value)
{
    // Only the backs are told. The task's stored state doesn't change here, so
    // IsSimpleTaskVisible, which reads that state, isn't affected by this call itself.
    TellBacks(mode, IsInScene(),
              [&](CBaseLevel& back, const std::wstring& backMode)
              { back.SetSimpleTaskVisible(kind, name, flag, backMode, value); });
}

void CBaseEpisod::SetComplexTaskVisible(const std::wstring& kind, const std::wstring& name, int flag,
                                        const std::wstring& mode, int value)
{
    TellBacks(mode, IsInScene(),
              [&](CBaseLevel& back, const std::wstring& backMode)
              { back.SetComplexTaskVisible(kind, name, flag, backMode, value); });
}

void CBaseEpisod::SetSimpleTaskTips(const std::wstring& kind, const std::wstring& name,
                                    const std::wstring& text)
{
    // Writes to the stored episode state only, and no back is notified of the new text.
    gEpisodState.SetSimpleText(kind.c_str(), name.c_str(), text.c_str());
}

void CBaseEpisod::SetComplexTaskTips(const std::wstring& kind, const std::wstring& name,
                                     const std::wstring& text)
{
    gEpisodState.SetComplexText(kind.c_str(), name.c_str(), text.c_str());
}

void CBaseEpisod::OpenSimpleTask(const std::wstring& kind, const std::wstring& name, const std::wstring& text,
                                 const std::wstring& mode)
{
    // Taken out and put back: the newest open task is the last of its group.
    gEpisodState.RemoveSimple(kind.c_str(), name.c_str());
    SSimpleTaskState task;
    task.mName = name;
    // State 1 is what IsSimpleTaskOpen looks for. Since the record is built anew, a task that had
    // been closed with state 3 becomes open again.
    task.mState = 1;
    task.mText = text;
    gEpisodState.PutSimple(kind.c_str(), task);
    // Only tasks of kind "text" announce themselves on the panel, and the "no_panel" mode
    // suppresses that. The backs still receive the mode below.
    if (kind == L"text" && mode != L"no_panel" && gGamePanel != nullptr)
        gGamePanel->SetTaskTip(L"open_sad", name);
    TellBacks(mode, IsInScene(),
              [&](CBaseLevel& back, const std::wstring& backMode)
              { back.OpenSimpleTask(kind, name, backMode); });
}

// Builds a fresh record with its list of pieces, stores it, then tells the backs. The pieces come
// from the logic tables for "find" and from the backs for "push"; other kinds are stored without
// any.
void CBaseEpisod::AddComplexObject(const std::wstring& kind, const std::wstring& name,
                                   const std::wstring& text, const std::wstring& mode)
{
    if (gLogic == nullptr)
        return;
    // The old record goes before the pieces are looked up, so either error return below leaves the
    // state without this task and the backs untold.
    gEpisodState.RemoveComplex(kind.c_str(), name.c_str());
    STaskState task;
    task.mName = name;
    task.mState = 1;
    task.mOpen = 1;
    task.mText = text;
    if (kind == L"find")
    {
        const auto& items = gLogic->GetFindPredmets();
        const auto item = items.find(name);
        if (item == items.end())
        {
            dvkcore::Report(dvkcore::ELogLevel::Error, kBaseEpisodSource, __LINE__,
                            L"No find complex predmet %s", name.c_str());
            return;
        }
        // An explicit count wins, and 0 means use the number of listed pieces. Pieces are numbered
        // from 1, so a count of 3 gives 1, 2 and 3.
        const int count = item->second.count != 0 ? item->second.count : int(item->second.pieces.size());
        for (int piece = 1; piece <= count; ++piece)
            task.mPieces.push_back(piece);
    }
    else if (kind == L"push")
    {
        // Every back may add to the same record, so a task's pieces can be spread over several
        // backs. Only an empty list after the whole walk is an error.
        for (CBaseLevel* back : mBacks)
            back->CollectComplexPieces(kind, task);
        if (task.mPieces.empty())
        {
            dvkcore::Report(dvkcore::ELogLevel::Error, kBaseEpisodSource, __LINE__,
                            L"AddComplexObject. No find kuski sadanie %s %s", kind.c_str(), name.c_str());
            return;
        }
    }
    // Stored before the backs are told, so one that looks the task up while opening it finds the
    // new record.
    gEpisodState.PutComplex(kind.c_str(), task);

    // Entering a level counts as being here too, unlike for simple tasks, so a task opened during
    // the entry still gets its camera mode and its panel entry.
    const bool here = mState == EEpisodState::EnterLevel || IsInScene();
    TellBacks(mode, here,
              [&](CBaseLevel& back, const std::wstring& backMode)
              { back.OpenComplexTask(kind, name, backMode); });
    // The panel shows a "find" task right away only if the current back has pieces of it to click.
    if (kind == L"find" && here && mCurrentBack != nullptr && mCurrentBack->HasClickablePieces(kind, name) &&
        gGamePanel != nullptr)
        gGamePanel->AddFindObject(name, 0);
}

void CBaseEpisod::DeleteSimpleTask(const std::wstring& kind, const std::wstring& name)
{
    RequestCounterUpdate();
    // The task is marked with state 3 rather than removed, which lets IsSimpleTaskDeleted tell a
    // finished task from one that was never opened.
    gEpisodState.SetSimpleState(kind.c_str(), name.c_str(), 3);
    if (kind == L"text" && gGamePanel != nullptr)
        gGamePanel->SetTaskTip(L"close_sad", name);
    for (CBaseLevel* back : mBacks)
        back->DeleteSimpleTask(kind, name);
}

void CBaseEpisod::DeleteComplexTask(const std::wstring& kind, const std::wstring& name)
{
    RequestCounterUpdate();
    // The record is replaced by one that holds just the name and state 3, so any pieces still
    // uncollected are dropped with the old one.
    gEpisodState.RemoveComplex(kind.c_str(), name.c_str());
    STaskState done;
    done.mName = name;
    done.mState = 3;
    gEpisodState.PutComplex(kind.c_str(), done);
    for (CBaseLevel* back : mBacks)
        back->DeleteComplexTask(kind, name);
}

void CBaseEpisod::AddFindObjectToPanel(const std::wstring& name)
{
    if (IsInScene() && gGamePanel != nullptr)
        gGamePanel->AddFindObject(name, 0);
}

// States 1 and 2 both count as visible, but only 1 counts as open and only 3 as deleted. A task in
// state 2 is thus visible yet not open.
bool CBaseEpisod::IsSimpleTaskVisible(const std::wstring& kind, const std::wstring& name)
{
    const int32_t state = gEpisodState.GetSimpleState(kind.c_str(), name.c_str());
    return state == 1 || state == 2;
}

bool CBaseEpisod::IsComplexTaskVisible(const std::wstring& kind, const std::wstring& name)
{
    const int32_t state = gEpisodState.GetComplexState(kind.c_str(), name.c_str());
    return state == 1 || state == 2;
}

bool CBaseEpisod::IsSimpleTaskOpen(const std::wstring& kind, const std::wstring& name)
{
    return gEpisodState.GetSimpleState(kind.c_str(), name.c_str()) == 1;
}

bool CBaseEpisod::IsComplexTaskOpen(const std::wstring& kind, const std::wstring& name)
{
    return gEpisodState.GetComplexState(kind.c_str(), name.c_str()) == 1;
}

bool CBaseEpisod::IsSimpleTaskDeleted(const std::wstring& kind, const std::wstring& name)
{
    return gEpisodState.GetSimpleState(kind.c_str(), name.c_str()) == 3;
}

bool CBaseEpisod::IsComplexTaskDeleted(const std::wstring& kind, const std::wstring& name)
{
    return gEpisodState.GetComplexState(kind.c_str(), name.c_str()) == 3;
}

// The task must still be visible, so asking for 0 pieces fails once the task is in state 3, which
// is where TakeKusok puts it after the last piece.
bool CBaseEpisod::CountRestKus(const std::wstring& kind, const std::wstring& name, int count)
{
    return IsComplexTaskVisible(kind, name) &&
           gEpisodState.GetComplexPieceCount(kind.c_str(), name.c_str()) == count;
}

// Taking objects and pieces.

bool CBaseEpisod::SetObjectTaken(const std::wstring& kind, const std::wstring& name)
{
    RequestCounterUpdate();
    return gEpisodState.SetSimpleState(kind.c_str(), name.c_str(), 3);
}

// Takes one piece off both the panel and the stored state, and closes the task when none remain.
// False means that the piece was not taken.
bool CBaseEpisod::TakeKusok(const std::wstring& kind, const std::wstring& name, int piece,
                            dvkgame::CBaseGeometryObject* visual)
{
    RequestCounterUpdate();
    if (kind == L"find")
    {
        // For "find" the panel decides: without one, or if it declines, the stored pieces stay as
        // they were. For other kinds the panel is optional and only has its count reduced.
        if (gGamePanel == nullptr || !gGamePanel->DelKusokComplexObject(name, piece, visual))
            return false;
    }
    else if (gGamePanel != nullptr)
        gGamePanel->SubPushObject(name);
    gEpisodState.RemoveComplexPiece(kind.c_str(), name.c_str(), piece);
    // Has to follow the removal, otherwise the last piece would still be counted and the task
    // would never reach state 3.
    if (gEpisodState.IsComplexCollected(kind.c_str(), name.c_str()))
        gEpisodState.SetComplexState(kind.c_str(), name.c_str(), 3);
    return true;
}

// A panel is required whatever the kind, although TakeKusok can take pieces of other kinds without
// one.
bool CBaseEpisod::CanTakeKusok(const std::wstring& /*kind*/, const std::wstring& name, int piece)
{
    return gGamePanel != nullptr && gGamePanel->CanDelKusokComplexObject(name, piece);
}

// Only raises a flag, so several requests in a row amount to one.
void CBaseEpisod::RequestCounterUpdate()
{
    mRefreshCounters = 1;
}

// Items.

void CBaseEpisod::GivePredmet(const std::wstring& item)
{
    if (gLogic == nullptr)
        return;
    const auto& items = gLogic->GetPushPredmets();
    // The count comes from the table of items. One that isn't listed there leaves the profile as
    // it was.
    if (const auto found = items.find(item); found != items.end())
        gCurrentUser.SetItemCount(item.c_str(), found->second.Count);
}

void CBaseEpisod::AddPredmet(const std::wstring& item, const std::wstring& mode)
{
    // The profile is updated first, whatever the mode, so the player owns the item even if nothing
    // can be shown for it.
    GivePredmet(item);
    if (plat::IEqualsAscii(mode, L"predmet_menu"))
    {
        // In this mode the item is handed to the current back's queue instead of being added to
        // the panel here. Outside a scene or level entry that step is skipped.
        if ((mState == EEpisodState::EnterLevel || IsInScene()) && mCurrentBack != nullptr)
            mCurrentBack->QueueGiveItem(item);
        return;
    }
    if (gGamePanel != nullptr)
        gGamePanel->AddSimpleObject(item, mode, nullptr, 0);
}

// Searches the lists of names and not their keys, so an item that appears only as a key gives
// false.
bool CBaseEpisod::IsReplacePredmet(const std::wstring& item)
{
    if (gLogic == nullptr)
        return false;
    for (const auto& [key, names] : gLogic->GetReplacePredmets())
        if (std::find(names.begin(), names.end(), item) != names.end())
            return true;
    return false;
}

bool CBaseEpisod::FindPanelPair(const std::wstring& item, std::wstring& other)
{
    return gEpisodState.mActions.FindPairedName(L"gpanel_mc", item.c_str(), other);
}

bool CBaseEpisod::HasPanelAction(const std::wstring& item)
{
    // The check for an empty name comes first, so an empty token is never looked up among the
    // actions.
    return !item.empty() && gEpisodState.mActions.HasActionWithToken(L"gpanel_mc", item.c_str());
}

// Game panel requests.

bool CBaseEpisod::CanUseHint()
{
    // The event must come last: it is run in the Run phase, so its commands really are executed.
    // The checks before it keep that from happening when the level isn't idle, and calling this is
    // more than a plain query.
    return mState == EEpisodState::Level && mCurrentBack != nullptr && mCurrentBack->IsIdle() &&
           RunLogic(L"a_gp_click_hint", ELogicPhase::Run) != 0;
}

int CBaseEpisod::SearchHint()
{
    if (mState != EEpisodState::Level || mCurrentBack == nullptr)
        return 0;
    return mCurrentBack->SearchHint() ? 1 : 0;
}

bool CBaseEpisod::CanLeave()
{
    return mState == EEpisodState::Level && mCurrentBack != nullptr && mCurrentBack->CanLeave();
}

int CBaseEpisod::OnItemDrag(const std::wstring& item, const dvkmath::Vec3f& point)
{
    // A drag is passed on while a level is being entered or left too, not only in the settled
    // Level state.
    const bool levelShown = mState == EEpisodState::Level || mState == EEpisodState::EnterLevel ||
                            mState == EEpisodState::LeaveLevel;
    if (!levelShown || mCurrentBack == nullptr)
        return 0;
    return mCurrentBack->OnItemDrag(item, point) ? 1 : 0;
}

void CBaseEpisod::OnItemDragEnd(const std::wstring& item)
{
    if (mState != EEpisodState::EnterLevel && mState != EEpisodState::LeaveLevel && !IsInScene())
        return;
    if (mCurrentBack != nullptr)
        mCurrentBack->OnItemDragEnd(item);
    // The event name is built from the item, so "key" gives "gpanel_clear_p_key". It is run even
    // with no current back, and its result is ignored.
    RunLogic(L"gpanel_clear_p_" + item, ELogicPhase::Run);
}

// The diary.

bool CBaseEpisod::CanOpenDiary()
{
    return mState == EEpisodState::Level && mCurrentBack != nullptr && mCurrentBack->CanOpenDiary();
}

bool CBaseEpisod::OpenDiary()
{
    // Only the settled Level state may lead to the diary. The switch is merely requested here, and
    // the opening sound is skipped if there is no sound manager.
    if (mState == EEpisodState::Level)
    {
        if (mSounds)
            mSounds->Play(L"I_Dnevnik_otkryvaetsya", 1.0f, 0.0f, 1);
        mRequestedState = EEpisodState::DiaryEnter;
    }
    return false;
}

void CBaseEpisod::AddBookTab(const std::wstring& tab)
{
    gCurrentUser.AddBookTab(tab.c_str());
}

// Sounds.

void CBaseEpisod::FadeOutAllSounds()
{
    // The panel's sounds are stopped only along with those of a current back. The episode's own
    // ambience, music and effects are handled in any case.
    if (mCurrentBack != nullptr)
    {
        mCurrentBack->FadeOutAmbientSounds();
        mCurrentBack->FadeOutMusic();
        mCurrentBack->StopAllSounds();
        if (gGamePanel != nullptr)
            gGamePanel->StopAllSounds();
    }
    FadeOutAmbientSounds();
    FadeOutMusic();
    if (mSounds)
        mSounds->StopAll(0.5f);
}

// Pauses the back, then the panel, then the episode itself. The panel is skipped when there is no
// current back.
void CBaseEpisod::PauseEpisodeSounds()
{
    if (mCurrentBack != nullptr)
    {
        mCurrentBack->PauseSound();
        if (gGamePanel != nullptr)
            gGamePanel->PauseSound();
    }
    PauseSound();
}

// Uses the same guards as PauseEpisodeSounds, so while the current back and the panel stay the
// same, what was paused is what gets resumed.
void CBaseEpisod::ResumeEpisodeSounds()
{
    if (mCurrentBack != nullptr)
    {
        mCurrentBack->ResumeSound();
        if (gGamePanel != nullptr)
            gGamePanel->ResumeSound();
    }
    ResumeSound();
}
