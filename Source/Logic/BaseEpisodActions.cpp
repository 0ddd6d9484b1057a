// The episode controller's named-action runner, its condition test, its command interpreter and its list
// of delayed commands.
#include "Interface/GamePanel.h"
#include "Levels/BaseLevel.h"
#include "Logic/BaseEpisod.h"
#include "Logic/BaseEpisodLog.h"
#include "Logic/Logic.h"
#include "Profiles/UserInfo.h"
#include "Roliki/Rolik.h"

#include <dvkcore/DebugLog.h>

#include <optional>

namespace
{
// Delayed commands with this many seconds left or more are dropped by a flush without running.
constexpr float kFlushLimit = 10000.0f;

// CheckCondition tests this before it picks between the simple and complex queries, since its
// simple flag alone would send any other type to the complex one.
bool IsTaskType(EActionIfType type)
{
    return type == EActionIfType::Sadanie_simple || type == EActionIfType::Sadanie_complex;
}

// The volume comes as a percentage, so 40 gives 0.4. Zero or a negative number counts as not set
// and gives full volume, so a sound can't be muted this way.
float SoundVolume(const SAction& action)
{
    return action.par_i1 > 0 ? float(action.par_i1) / 100.0f : 1.0f;
}
} // namespace

int CBaseEpisod::RunLogic(const std::wstring& event, ELogicPhase phase)
{
    return RunEntry(event, phase, true);
}

// Makes a dry pass in the Test phase first and does the real run only if that pass doesn't refuse.
// The inner call has phase Test, so it skips this check and the recursion ends after one level.
// The backs aren't asked on this route.
int CBaseEpisod::RunLogicChecked(const std::wstring& event, ELogicPhase phase)
{
    if (phase != ELogicPhase::Test && RunLogicChecked(event, ELogicPhase::Test) == 0)
        return 0;
    return RunEntry(event, phase, false);
}

// The first back that answers 0 ends the walk, and the backs after it never see the event. In a
// running phase the earlier ones have already handled it by then. With no backs the answer is 1.
int CBaseEpisod::AskBacks(const std::wstring& event, ELogicPhase phase)
{
    for (CBaseLevel* back : mBacks)
        if (back->RunLogicEvent(event, phase) == 0)
            return 0;
    return 1;
}

// Returns 0 for a refusal and 1 for consent. Conditions are evaluated in every phase, but commands
// are executed only outside Test.
int CBaseEpisod::RunEntry(const std::wstring& event, ELogicPhase phase, bool askBacks)
{
    SActionEntry* entry = nullptr;
    if (!gEpisodState.mActions.FindEpisodAction(event.c_str(), entry))
    {
        if (askBacks && AskBacks(event, phase) == 0)
            return 0;
        return OnLogicEvent(event, phase);
    }
    // An entry with Ref above 1 is still counting down. With Ref 3, the first two real runs see 3
    // and 2 and take this branch, and the third sees 1 and goes on to the normal path. Here the
    // backs aren't asked, the variant's own result is ignored, and the answer is 1.
    if (entry->Ref > 1)
    {
        int ignored = 0;
        for (SActionVariant& variant : entry->variants)
            if (RunRefStep(variant, *entry, ignored, phase))
                break;
        // Test must leave the counter alone, or the dry pass of RunLogicChecked would use up a
        // step of the countdown.
        if (phase != ELogicPhase::Test)
            --entry->Ref;
        return 1;
    }
    // The backs are asked before any variant is tried, so a refusal leaves this entry's commands
    // unexecuted.
    if (askBacks && AskBacks(event, phase) == 0)
        return 0;
    // Stays -1 while no variant has held. That is how the code below tells "nothing matched" from
    // a variant that matched and returned 0.
    int result = -1;
    for (SActionVariant& variant : entry->variants)
        if (RunStep(variant, *entry, result, phase))
            break;
    if (result == 0)
        return 0;
    // A matching variant replaces the default path: neither the entry's own commands nor
    // OnLogicEvent are reached.
    if (result != -1)
        return 1;
    if (phase != ELogicPhase::Test)
        for (const SAction& action : entry->actions)
            ExecuteAction(action, phase);
    // Called in Test as well, and in a real run only after the default commands have been
    // executed, so a 0 here changes the answer but doesn't undo them.
    if (OnLogicEvent(event, phase) == 0)
        return 0;
    return entry->Ret != 0 ? 1 : 0;
}

// Looks only for the presence of an entry, first in the episode's table and then in the backs. No
// condition is evaluated and no counter changes.
bool CBaseEpisod::HasLogic(const std::wstring& event)
{
    SActionEntry* entry = nullptr;
    if (gEpisodState.mActions.FindEpisodAction(event.c_str(), entry))
        return true;
    for (CBaseLevel* back : mBacks)
        if (back->HasLogicEntry(event))
            return true;
    return false;
}

// Shared by both step runners, which differ only in the condition test they pass in. Returns true
// when the variant applies, which stops the caller's walk, so the order of variants is their
// priority.
template <class Test>
bool CBaseEpisod::ApplyVariant(SActionVariant& variant, int& ret, ELogicPhase phase, Test holds)
{
    // All conditions must hold, and a variant without conditions always applies. On a failure ret
    // is left untouched.
    for (const SActionIf& condition : variant.conditions)
        if (!holds(condition))
            return false;
    ret = variant.Ret;
    // The result is already stored, so a Test pass picks the same variant and answer without
    // executing its commands.
    if (phase == ELogicPhase::Test)
        return true;
    for (const SAction& action : variant.actions)
        ExecuteAction(action, phase);
    return true;
}

bool CBaseEpisod::RunStep(SActionVariant& variant, SActionEntry& entry, int& ret, ELogicPhase phase)
{
    return ApplyVariant(variant, ret, phase, [&](const SActionIf& c) { return CheckCondition(c, entry); });
}

bool CBaseEpisod::RunRefStep(SActionVariant& variant, SActionEntry& entry, int& ret, ELogicPhase phase)
{
    return ApplyVariant(variant, ret, phase, [&](const SActionIf& c) { return TestRefCondition(c, entry); });
}

// Any condition other than the two Ref ones fails here, so during the countdown a variant that
// also tests, say, visibility is passed over. CheckCondition does the opposite and lets conditions
// it can't evaluate hold.
bool CBaseEpisod::TestRefCondition(const SActionIf& condition, SActionEntry& entry)
{
    if (condition.name == EActionIfName::RefQual)
        return entry.Ref == condition.par_i1;
    if (condition.name == EActionIfName::RefNoQual)
        return entry.Ref != condition.par_i1;
    return false;
}

bool CBaseEpisod::CheckCondition(const SActionIf& c, SActionEntry& entry)
{
    switch (c.name)
    {
    case EActionIfName::CountRestKus:
        return c.type != EActionIfType::Sadanie_complex || CountRestKus(c.par1, c.par2, c.par_i1);
    // Without a panel the condition holds. An empty name or "Empty" asks for a free cursor, and
    // any other name asks for that item on it.
    case EActionIfName::Cursor:
        if (c.type != EActionIfType::Predmet || gGamePanel == nullptr)
            return true;
        if (!c.par1.empty() && !plat::IEqualsAscii(c.par1, L"Empty"))
            return gGamePanel->IsCursorItem(c.par1);
        return gGamePanel->IsCursorEmpty();
    case EActionIfName::RefQual:
    case EActionIfName::RefNoQual:
        return TestRefCondition(c, entry);
    default:
        break;
    }

    // The name is reduced to its positive form plus a flag, so each case below works out only the
    // positive answer and the inversion happens once at the end.
    bool negated = false;
    const EActionIfName name = PositiveForm(c.name, negated);
    const bool simple = c.type == EActionIfType::Sadanie_simple;
    // Stays unset when the condition's type doesn't fit its name, which is different from a
    // computed false.
    std::optional<bool> value;
    switch (name)
    {
    case EActionIfName::Visible:
        if (c.type == EActionIfType::ObjTri)
            value = IsObjectPickable(c.par2, c.par3, c.par1);
        else if (c.type == EActionIfType::Obj)
            value = IsObjectVisible(c.par2, c.par3, c.par1);
        else if (IsTaskType(c.type))
            value = simple ? IsSimpleTaskVisible(c.par1, c.par2) : IsComplexTaskVisible(c.par1, c.par2);
        break;
    case EActionIfName::Open:
        if (IsTaskType(c.type))
            value = simple ? IsSimpleTaskOpen(c.par1, c.par2) : IsComplexTaskOpen(c.par1, c.par2);
        break;
    case EActionIfName::Delete:
        if (IsTaskType(c.type))
            value = simple ? IsSimpleTaskDeleted(c.par1, c.par2) : IsComplexTaskDeleted(c.par1, c.par2);
        break;
    case EActionIfName::Exist:
        if (c.type == EActionIfType::Predmet)
            value = gCurrentUser.HasItem(c.par1.c_str()) != 0;
        break;
    case EActionIfName::Update:
        if (c.type == EActionIfType::Obj)
            value = IsObjectUpdated(c.par2, c.par3, c.par1);
        break;
    default:
        break;
    }
    // An unset value must be caught before the negation. Exist with type Obj therefore holds, and
    // so does its negated form.
    if (!value)
        return true;
    return negated ? !*value : *value;
}

int CBaseEpisod::OnLogicEvent(const std::wstring& /*event*/, ELogicPhase /*phase*/)
{
    return 1;
}

// An unknown name clears the pending back and requests Idle. Otherwise leaving the current back
// comes first, if there is one, and EnterLevel follows.
void CBaseEpisod::OpenLevel(const std::wstring& name)
{
    mPendingBack = FindBack(name);
    if (mPendingBack == nullptr)
    {
        mRequestedState = EEpisodState::Idle;
        return;
    }
    Request(mCurrentBack != nullptr ? EEpisodState::LeaveLevel : EEpisodState::EnterLevel,
            EEpisodState::EnterLevel);
    // The saved name changes as soon as the move is requested, before the new back is entered.
    gEpisodState.mBackName = mPendingBack->GetName();
    if (gGamePanel != nullptr)
        gGamePanel->ReleaseCursorItem(0);
}

int CBaseEpisod::ExecuteAction(const SAction& a, ELogicPhase phase)
{
    if (phase == ELogicPhase::Test)
        return 1;
    // Only Run queues. A command with time 2.5 waits, one with time 0 goes straight on, and RunNow
    // ignores the time altogether.
    if (phase == ELogicPhase::Run && a.time > 0.0f)
    {
        mDelayedActions.push_back(a);
        return 1;
    }
    const bool now = phase == ELogicPhase::RunNow;
    const EActionType type = a.type;
    switch (a.verb)
    {
    // The parameter layout depends on the type: triangles take back and scene from par2 and par3,
    // while objects take them from par3 and par4 because par2 holds the mode. A dialog is dropped
    // unless a scene is active.
    case EActionName::Visible:
        if (type == EActionType::ObjTri)
            SetObjectPickable(a.par2, a.par3, a.par1, a.par_i1);
        else if (type == EActionType::Obj)
            SetObjectVisible(a.par3, a.par4, a.par1, a.par_i1, a.par2, a.par_i2);
        else if (type == EActionType::Sadanie_simple)
            SetSimpleTaskVisible(a.par1, a.par2, a.par_i1, a.par3, a.par_i2);
        else if (type == EActionType::Sadanie_complex)
            SetComplexTaskVisible(a.par1, a.par2, a.par_i1, a.par3, a.par_i2);
        else if (type == EActionType::Dialog && IsInScene() && mCurrentBack != nullptr)
            mCurrentBack->QueueSceneDialog(a.par1, a.par_i1);
        break;
    case EActionName::Open:
        if (type == EActionType::Sadanie_simple)
            OpenSimpleTask(a.par1, a.par2, a.key_tips, a.par3);
        else if (type == EActionType::Sadanie_complex)
            AddComplexObject(a.par1, a.par2, a.key_tips, a.par3);
        else if (type == EActionType::Level)
            OpenLevel(a.par1);
        else if (type == EActionType::TabBook)
            AddBookTab(a.par1);
        break;
    case EActionName::Add:
        if (type == EActionType::Predmet)
            AddPredmet(a.par1, a.par2);
        break;
    case EActionName::Delete:
        if (type == EActionType::Sadanie_simple)
            DeleteSimpleTask(a.par1, a.par2);
        else if (type == EActionType::Sadanie_complex)
            DeleteComplexTask(a.par1, a.par2);
        else if (type == EActionType::Predmet && gGamePanel != nullptr)
            gGamePanel->DelPushObject(a.par1);
        break;
    case EActionName::Run:
        ExecuteRun(a, phase, now);
        break;
    // The SetPredmet test with an empty name must stay ahead of the general one, so that an empty
    // name frees the cursor rather than being taken as an item.
    case EActionName::Cursor:
        if (gGamePanel == nullptr)
            break;
        if (type == EActionType::Predmet && plat::IEqualsAscii(a.par1, L"Clear"))
            gGamePanel->ReleaseCursorItem(a.par_i1);
        else if (type == EActionType::SetType)
            gGamePanel->SetCursorMode(a.par1);
        else if (type == EActionType::SetPredmet && a.par1.empty())
            gGamePanel->ReleaseCursorItem(0);
        else if (type == EActionType::SetPredmet)
            gGamePanel->TakeItemOnCursor(a.par1);
        break;
    case EActionName::Update:
        if (type == EActionType::Obj)
            SetObjectUpdate(a.par2, a.par3, a.par1, a.par_i1);
        break;
    // Objects have a reload value in par_i2, which moves their first and last numbers to par_i3
    // and par_i4. Triangles have them in par_i2 and par_i3.
    case EActionName::VisibleMask:
        if (type == EActionType::ObjTri)
            SetPickableByMask(a.par2, a.par3, a.par1, a.par_i1, a.par_i2, a.par_i3);
        else if (type == EActionType::Obj)
            SetVisibleByMask(a.par3, a.par4, a.par1, a.par_i1, a.par2, a.par_i2, a.par_i3, a.par_i4);
        break;
    case EActionName::Stop:
        if (now)
            break;
        if (type == EActionType::AmbientSound)
            StopAmbientSound(a.par1, a.par_f1);
        else if (type == EActionType::Musik)
            StopMusic(a.par1, a.par_f1);
        break;
    case EActionName::Render2D:
        if (type == EActionType::Obj)
            SetObjectRender2D(a.par2, a.par3, a.par1, a.par_i1);
        break;
    case EActionName::TopRender:
        if (type == EActionType::Obj)
            SetObjectTopRender(a.par2, a.par3, a.par1, a.par_i1);
        break;
    case EActionName::SetTextTips:
        if (type == EActionType::Sadanie_simple)
            SetSimpleTaskTips(a.par1, a.par2, a.key_tips);
        else if (type == EActionType::Sadanie_complex)
            SetComplexTaskTips(a.par1, a.par2, a.key_tips);
        break;
    default: // Close and unknown verbs do nothing
        break;
    }
    return 1;
}

// The phase is handed on to nested events, so whatever a flushed command triggers is also run in
// RunNow. The sound types do nothing in that phase.
void CBaseEpisod::ExecuteRun(const SAction& a, ELogicPhase phase, bool now)
{
    switch (a.type)
    {
    case EActionType::MiniGame:
        if (!RunMiniGame(a.par1))
            dvkcore::Report(dvkcore::ELogLevel::Error, kBaseEpisodSource, __LINE__, L"Find mini game %s",
                            a.par1.c_str());
        break;
    // An empty name or "Episode" counts down the episode's mEnd, and any other name is taken as a
    // back.
    case EActionType::End:
        if (!a.par1.empty() && !plat::IEqualsAscii(a.par1, L"Episode"))
            ClearVisited(a.par1, a.par2);
        else
            --gEpisodState.mEnd;
        break;
    case EActionType::Action:
        RunBackEvent(a.par2, a.par3, a.par1, phase);
        break;
    case EActionType::ActionE:
        RunBackLogic(a.par2, a.par3, a.par1, phase);
        break;
    case EActionType::Beg:
        if (!a.par1.empty())
            MarkVisited(a.par1, a.par2);
        break;
    // An unknown or null entry is passed over without a report. The item is recorded as seen at
    // the request, before its state is entered.
    case EActionType::Rolik:
        if (auto found = gRoliki.find(a.par1); found != gRoliki.end() && found->second != nullptr)
        {
            mRolik = found->second;
            gCurrentUser.AddSeenRolik(a.par1.c_str());
            Request(EEpisodState::LeaveLevel, EEpisodState::Rolik);
        }
        break;
    case EActionType::AmbientSound:
        if (!now)
            PlayAmbientSound(a.par1, SoundVolume(a), a.par_f1, a.par_i2, a.par_f2, a.par_f3);
        break;
    case EActionType::Sound:
        if (!now)
            PlaySound(a.par1, SoundVolume(a), a.par_f1, a.par_i2 == 1 ? 1 : 0);
        break;
    case EActionType::Musik:
        if (!now)
            PlayMusic(a.par1, SoundVolume(a), a.par_f1, a.par_i2, a.par_f2, a.par_f3);
        break;
    default:
        break;
    }
}

void CBaseEpisod::UpdateDelayedActions(float dt)
{
    // Commands queued while one runs are appended and visited by the same walk.
    for (size_t i = 0; i < mDelayedActions.size();)
    {
        // With steps of 0.1, a command queued at 0.25 goes to 0.15, 0.05 and then below zero, so
        // it runs in the third update.
        mDelayedActions[i].time -= dt;
        if (mDelayedActions[i].time > 0.0f)
        {
            ++i;
            continue;
        }
        // Copied and erased before it runs, because executing it may append to the list and move
        // its storage. The index stays put, as the next command has slid into this slot.
        const SAction due = mDelayedActions[i];
        mDelayedActions.erase(mDelayedActions.begin() + std::ptrdiff_t(i));
        ExecuteAction(due, ELogicPhase::Run);
    }
}

// Runs what is left in order of remaining time, not in the order it was queued. Times 3, 1 and
// 12000 run as 1 then 3, and the last is dropped.
void CBaseEpisod::FlushDelayedActions()
{
    while (!mDelayedActions.empty())
    {
        // The list size stands for "none found". The search starts afresh each round because the
        // command just run may have changed the list, and equal times keep their queue order.
        size_t first = mDelayedActions.size();
        for (size_t i = 0; i < mDelayedActions.size(); ++i)
            if (mDelayedActions[i].time < kFlushLimit &&
                (first == mDelayedActions.size() || mDelayedActions[i].time < mDelayedActions[first].time))
                first = i;
        if (first == mDelayedActions.size())
            break;
        const SAction due = mDelayedActions[first];
        mDelayedActions.erase(mDelayedActions.begin() + std::ptrdiff_t(first));
        ExecuteAction(due, ELogicPhase::RunNow);
    }
    mDelayedActions.clear();
}
