// The scene's command interpreter: one SAction dispatched by verb and type to the scene, its episode, the
// game panel and the activity queue, and the list of commands that wait for their delay.
#include "Back/BaseBack.h"
#include "Common/StoryServices.h"
#include "Interface/GamePanel.h"
#include "MiniGame/BaseMiniGame.h"
#include "Objects/AnimObject3D.h"
#include "Objects/ROAnimModelLoop.h"
#include "Objects/ROMoveTexture.h"

#include <dvkgame/ParticleSystem.h>
#include <plat/wstr.h>

#include <algorithm>

namespace
{
// Commands that wait this long or longer are dropped when the list is flushed.
constexpr float kFlushLimit = 10000.0f;

// The parameter is a percentage: 50 gives 0.5 and 150 gives 1.5, as there is no upper clamp. Zero
// or a negative number counts as "not set" and gives full volume, so a command can't ask for
// silence this way.
float CommandVolume(const SAction& a)
{
    return a.par_i1 > 0 ? float(a.par_i1) / 100.0f : 1.0f;
}
} // namespace

// The phase decides how a command is treated before its verb is looked at. The result is 1 on
// every path, including unknown verbs and commands whose target is absent, so a caller can't use
// it to tell whether anything happened.
int CBaseBack::ExecuteCommand(const SAction& a, ELogicPhase phase)
{
    // These two phases must leave the scene untouched, so they return before a command can be
    // queued or run.
    if (phase == ELogicPhase::Test || phase == ELogicPhase::Probe)
        return 1;
    // Only Run honours the delay. RunNow skips this test and executes at once, which lets
    // RunAllDelayedCommands run entries that still have time left without putting them back on the
    // list.
    if (phase == ELogicPhase::Run && a.time > 0.0f)
    {
        // The whole action is stored, and its time field then serves as the countdown that
        // RunDueCommands reduces.
        mDelayedActions.push_back(a);
        return 1;
    }
    switch (a.verb)
    {
    case EActionName::Visible:
        RunVisibleCommand(a);
        break;
    case EActionName::Open:
        RunOpenCommand(a);
        break;
    case EActionName::Add:
        RunAddCommand(a);
        break;
    case EActionName::Delete:
        RunDeleteCommand(a);
        break;
    case EActionName::Run:
        RunRunCommand(a, phase);
        break;
    case EActionName::Cursor:
        RunCursorCommand(a);
        break;
    case EActionName::Update:
        RunUpdateCommand(a);
        break;
    case EActionName::VisibleMask:
        RunVisibleMaskCommand(a);
        break;
    case EActionName::Stop:
        RunStopCommand(a, phase);
        break;
    case EActionName::Render2D:
    case EActionName::TopRender:
        RunRenderCommand(a);
        break;
    case EActionName::SetTextTips:
        RunTextTipsCommand(a);
        break;
    default:
        break; // Close and unknown verbs do nothing
    }
    return 1;
}

void CBaseBack::RunVisibleCommand(const SAction& a)
{
    // The optional names pick the target. For ObjTri, a filled par2 sends the command through the
    // story with par2 and par3; par3 alone selects the local overload that takes an extra name;
    // with both empty the shortest local overload is used. A command addressed through the story
    // does nothing without an episode and never falls back to this scene.
    switch (a.type)
    {
    case EActionType::ObjTri:
        if (!a.par2.empty())
        {
            if (mEpisode)
                Story().SetObjectPickable(a.par2, a.par3, a.par1, a.par_i1);
        }
        else if (!a.par3.empty())
            SetObjectPickable(a.par3, a.par1, a.par_i1);
        else
            SetObjectPickable(a.par1, a.par_i1);
        break;
    // Here par2 and par_i2 are passed on as arguments of the visibility call, so the target names
    // move to par3 and par4. With par3 empty and par4 filled, for example, the call stays local
    // and takes par4 as its first argument.
    case EActionType::Obj:
        if (!a.par3.empty())
        {
            if (mEpisode)
                Story().SetObjectVisible(a.par3, a.par4, a.par1, a.par_i1, a.par2, a.par_i2);
        }
        else if (!a.par4.empty())
            SetObjectVisible(a.par4, a.par1, a.par_i1, a.par2, a.par_i2);
        else
            SetObjectVisible(a.par1, a.par_i1, a.par2, a.par_i2);
        break;
    case EActionType::Sadanie_simple:
        SetSimpleTaskVisible(a.par1, a.par2, a.par_i1, a.par3, a.par_i2);
        break;
    case EActionType::Sadanie_complex:
        SetComplexTaskVisible(a.par1, a.par2, a.par_i1, a.par3, a.par_i2);
        break;
    case EActionType::Dialog:
        QueueDialog(a.par1, a.par_i1);
        break;
    case EActionType::TopText:
        if (a.par2.empty())
            ShowCharacterTip(a.par1);
        else
            ShowTextTip(a.par1, a.par2);
        break;
    default:
        break;
    }
}

// Each case here works on the story, so one episode check at the top covers them all.
void CBaseBack::RunOpenCommand(const SAction& a)
{
    if (!mEpisode)
        return;
    switch (a.type)
    {
    case EActionType::Sadanie_simple:
        Story().OpenSimpleTask(a.par1, a.par2, a.key_tips, a.par3);
        break;
    case EActionType::Sadanie_complex:
        Story().AddComplexObject(a.par1, a.par2, a.key_tips, a.par3);
        break;
    case EActionType::TabBook:
        Story().AddBookTab(a.par1);
        break;
    default:
        break;
    }
}

void CBaseBack::RunAddCommand(const SAction& a)
{
    if (a.type != EActionType::Predmet || !mEpisode)
        return;
    // This comparison is exact and case-sensitive, unlike the keywords in CameraCommand and
    // RunCursorCommand. Any other spelling is taken as an ordinary second argument for AddPredmet,
    // and no give activity is queued.
    if (a.par2 == L"predmet_menu")
    {
        Story().GivePredmet(a.par1);
        QueueGiveItem(a.par1);
    }
    else
        Story().AddPredmet(a.par1, a.par2);
}

void CBaseBack::RunDeleteCommand(const SAction& a)
{
    switch (a.type)
    {
    case EActionType::Sadanie_simple:
        if (mEpisode)
            Story().DeleteSimpleTask(a.par1, a.par2);
        break;
    case EActionType::Sadanie_complex:
        if (mEpisode)
            Story().DeleteComplexTask(a.par1, a.par2);
        break;
    // This case depends on the game panel rather than the episode, which is why the checks sit
    // inside the cases and not at the top of the method.
    case EActionType::Predmet:
        if (gGamePanel)
            gGamePanel->DelPushObject(a.par1);
        break;
    default:
        break;
    }
}

void CBaseBack::RunRunCommand(const SAction& a, ELogicPhase phase)
{
    // True while delayed commands are being flushed. The sound and music cases test it and stay
    // quiet then, so a flush doesn't start many sounds at the same moment.
    const bool now = phase == ELogicPhase::RunNow;
    switch (a.type)
    {
    case EActionType::MiniGame:
        StartMiniGameCommand(a.par1);
        break;
    // End and Beg choose their target alike: par1 filled goes to the story, par2 alone to the
    // local overload with a name, and neither to the overload without arguments.
    case EActionType::End:
        if (!a.par1.empty())
        {
            if (mEpisode)
                Story().ClearVisited(a.par1, a.par2);
        }
        else if (!a.par2.empty())
            MarkEndStep(a.par2);
        else
            MarkEndStep();
        break;
    // The pause is given in milliseconds and stored in seconds, so 1500 becomes 1.5. One Timer
    // activity is queued for each timer pushed, and the two must stay paired.
    case EActionType::Pause:
        mTimers.push_back({a.par1, float(a.par_i1) / 1000.0f});
        EnqueueState(EBackState::Timer, 0);
        break;
    case EActionType::CameraMove:
        CameraCommand(a);
        break;
    // The phase is handed on here and in ActionE, so logic started from a flush is told RunNow
    // instead of Run.
    case EActionType::Action:
        if (mEpisode)
            Story().RunBackEvent(a.par2, a.par3, a.par1, phase);
        break;
    case EActionType::ActionE:
        if (!a.par2.empty())
        {
            if (mEpisode)
                Story().RunBackLogic(a.par2, a.par3, a.par1, phase);
        }
        else if (!a.par3.empty())
            RunRegionLogic(a.par3, a.par1, phase);
        else
            RunLogic(a.par1, phase);
        break;
    case EActionType::Beg:
        if (!a.par1.empty())
        {
            if (mEpisode)
                Story().MarkVisited(a.par1, a.par2);
        }
        else if (!a.par2.empty())
            MarkVisited(a.par2);
        else
            MarkVisited();
        break;
    case EActionType::Path:
        StartPathObject(a.par1, a.par2, a.par_i1);
        break;
    // The object is made visible as soon as a model is found, before the cast, so it shows even if
    // the model is not a particle system. Animation below works the same way.
    case EActionType::Particle:
        if (auto* model = GetObjectModel(a.par1))
        {
            SetVisibleFlag(a.par1, 1);
            if (auto* particles = dynamic_cast<dvkgame::CParticleSystem*>(model))
                particles->Play(a.par_i1);
        }
        break;
    case EActionType::Animation:
        if (auto* model = GetObjectModel(a.par1))
        {
            SetVisibleFlag(a.par1, 1);
            if (auto* animated = dynamic_cast<CAnimObject3D*>(model))
                animated->PlayByIndex(a.par_i1);
        }
        break;
    // Unlike Particle and Animation, this case and MoveTexture leave the visible flag alone. A
    // missing model needs no check of its own, because dynamic_cast of a null pointer yields null.
    case EActionType::AnimModelLoop:
        if (auto* loop = dynamic_cast<CROAnimModelLoop*>(GetObjectModel(a.par1)))
            loop->Play(a.par_i1);
        break;
    case EActionType::MoveTexture:
        if (auto* scroll = dynamic_cast<CROMoveTexture*>(GetObjectModel(a.par1)))
            scroll->Play(a.par_i1);
        break;
    case EActionType::AmbientSound:
        if (!now)
            PlayAmbientSound(a.par1, CommandVolume(a), a.par_f1, a.par_i2, a.par_f2, a.par_f3);
        break;
    case EActionType::Sound:
        if (!now)
            PlaySound(a.par1, CommandVolume(a), a.par_f1, a.par_i2 == 1 ? 1 : 0);
        break;
    case EActionType::Musik:
        if (!now)
            PlayMusic(a.par1, CommandVolume(a), a.par_f1, a.par_i2, a.par_f2, a.par_f3);
        break;
    default:
        break;
    }
}

void CBaseBack::StartMiniGameCommand(const std::wstring& name)
{
    // The member is overwritten before the check, so an unknown name or an absent story leaves it
    // null and queues no activity.
    mMiniGame = Story().IsPresent() ? Story().FindMiniGame(name) : nullptr;
    if (!mMiniGame)
        return;
    mMiniGame->Load(3);
    if (gGamePanel)
        gGamePanel->ReleaseCursorItem(1);
    // Read once, so that the two fades are queued together or not at all. A custom menu gives the
    // order FadeIn, MiniGame, FadeOut; otherwise MiniGame is queued alone.
    const bool custom = mMiniGame->IsCustomMenu();
    if (custom)
        EnqueueState(EBackState::FadeIn, 0);
    EnqueueState(EBackState::MiniGame, 0);
    if (custom)
        EnqueueState(EBackState::FadeOut, 0);
}

// Turns a "start" or "end" keyword, matched without regard to ASCII case, into one zoom command
// and one CameraZoom activity. Any other keyword returns before either is queued, which keeps the
// two in step.
void CBaseBack::CameraCommand(const SAction& a)
{
    SZoomCommand command;
    if (plat::IEqualsAscii(a.par1, L"start"))
    {
        command.mCommand = L"start";
        command.mTarget = a.par2;
        // Zero means "not given" and becomes 2.0, as for the frame scale below; a par_f1 of 1.5 is
        // kept as it is.
        command.mZoomFactor = a.par_f1 == 0.0f ? 2.0f : a.par_f1;
        command.mFrameScale = a.par_f2 == 0.0f ? 2.0f : a.par_f2;
    }
    else if (plat::IEqualsAscii(a.par1, L"end"))
        command.mCommand = L"end";
    else
        return;
    // Set for both keywords, whereas an "end" command leaves the target and both factors at the
    // defaults of SZoomCommand.
    command.mEvent = a.par3;
    mZoomCommands.push_back(command);
    EnqueueState(EBackState::CameraZoom, 0);
}

void CBaseBack::RunCursorCommand(const SAction& a)
{
    if (!gGamePanel)
        return;
    switch (a.type)
    {
    case EActionType::Predmet:
        if (plat::IEqualsAscii(a.par1, L"Clear"))
            gGamePanel->ReleaseCursorItem(a.par_i1);
        break;
    case EActionType::SetType:
        gGamePanel->SetCursorMode(a.par1);
        break;
    // An empty name means an empty cursor, so it releases the held item just as Predmet with
    // "Clear" does.
    case EActionType::SetPredmet:
        if (a.par1.empty())
            gGamePanel->ReleaseCursorItem(a.par_i1);
        else
            gGamePanel->TakeItemOnCursor(a.par1);
        break;
    default:
        break;
    }
}

void CBaseBack::RunUpdateCommand(const SAction& a)
{
    if (a.type != EActionType::Obj)
        return;
    // Same choice of target as ObjTri in RunVisibleCommand: par2 for the story, then par3, then
    // neither.
    if (!a.par2.empty())
    {
        if (mEpisode)
            Story().SetObjectUpdate(a.par2, a.par3, a.par1, a.par_i1);
    }
    else if (!a.par3.empty())
        SetObjectUpdate(a.par3, a.par1, a.par_i1);
    else
        SetObjectUpdate(a.par1, a.par_i1);
}

// Targets are chosen as in RunVisibleCommand, including the shift to par3 and par4 for Obj. The
// further integers are passed through unchanged to the mask calls.
void CBaseBack::RunVisibleMaskCommand(const SAction& a)
{
    if (a.type == EActionType::ObjTri)
    {
        if (!a.par2.empty())
        {
            if (mEpisode)
                Story().SetPickableByMask(a.par2, a.par3, a.par1, a.par_i1, a.par_i2, a.par_i3);
        }
        else if (!a.par3.empty())
            SetPickableByMask(a.par3, a.par1, a.par_i1, a.par_i2, a.par_i3);
        else
            SetPickableByMask(a.par1, a.par_i1, a.par_i2, a.par_i3);
    }
    else if (a.type == EActionType::Obj)
    {
        if (!a.par3.empty())
        {
            if (mEpisode)
                Story().SetVisibleByMask(a.par3, a.par4, a.par1, a.par_i1, a.par2, a.par_i2, a.par_i3,
                                         a.par_i4);
        }
        else if (!a.par4.empty())
            SetVisibleByMask(a.par4, a.par1, a.par_i1, a.par2, a.par_i2, a.par_i3, a.par_i4);
        else
            SetVisibleByMask(a.par1, a.par_i1, a.par2, a.par_i2, a.par_i3, a.par_i4);
    }
}

void CBaseBack::RunStopCommand(const SAction& a, ELogicPhase phase)
{
    const bool now = phase == ELogicPhase::RunNow;
    switch (a.type)
    {
    case EActionType::Path:
        StopPathObject(a.par1, a.par_i1);
        break;
    // These three types need no cast, since Stop is called on the model's common type. The visible
    // flag isn't touched, while Animation below also sets it, so a stopped animation remains on
    // show.
    case EActionType::Particle:
    case EActionType::MoveTexture:
    case EActionType::AnimModelLoop:
        if (auto* model = GetObjectModel(a.par1))
            model->Stop(a.par_i1);
        break;
    case EActionType::Animation:
        if (auto* model = GetObjectModel(a.par1))
        {
            SetVisibleFlag(a.par1, 1);
            model->Stop(a.par_i1);
        }
        break;
    // Under RunNow the stops are skipped like the starts in RunRunCommand, so these cases leave
    // ambient sound and music as they are during a flush.
    case EActionType::AmbientSound:
        if (!now)
            StopAmbientSound(a.par1, a.par_f1);
        break;
    case EActionType::Musik:
        if (!now)
            StopMusic(a.par1, a.par_f1);
        break;
    default:
        break;
    }
}

void CBaseBack::RunRenderCommand(const SAction& a)
{
    if (a.type != EActionType::Obj)
        return;
    // Both verbs share this method and the same choice of target; the flag only selects which of
    // the two setters is called.
    const bool render2D = a.verb == EActionName::Render2D;
    if (!a.par2.empty())
    {
        if (!mEpisode)
            return;
        if (render2D)
            Story().SetObjectRender2D(a.par2, a.par3, a.par1, a.par_i1);
        else
            Story().SetObjectTopRender(a.par2, a.par3, a.par1, a.par_i1);
    }
    else if (!a.par3.empty())
    {
        if (render2D)
            SetObjectRender2D(a.par3, a.par1, a.par_i1);
        else
            SetObjectTopRender(a.par3, a.par1, a.par_i1);
    }
    else if (render2D)
        SetObjectRender2D(a.par1, a.par_i1);
    else
        SetObjectTopRender(a.par1, a.par_i1);
}

void CBaseBack::RunTextTipsCommand(const SAction& a)
{
    if (!mEpisode)
        return;
    if (a.type == EActionType::Sadanie_simple)
        Story().SetSimpleTaskTips(a.par1, a.par2, a.key_tips);
    else if (a.type == EActionType::Sadanie_complex)
        Story().SetComplexTaskTips(a.par1, a.par2, a.key_tips);
}

// Works in two passes: it first counts down and takes out what is due, then executes it. A command
// may add to the delayed list while it runs, which would upset the loop over that list, and an
// entry added this way must not lose the current dt.
void CBaseBack::RunDueCommands(float dt)
{
    std::vector<SAction> due;
    for (auto it = mDelayedActions.begin(); it != mDelayedActions.end();)
    {
        it->time -= dt;
        if (it->time > 0.0f)
        {
            ++it;
            continue;
        }
        // Ascending remaining time; equal times keep their list order.
        auto at = std::upper_bound(due.begin(), due.end(), it->time,
                                   [](float t, const SAction& other) { return t < other.time; });
        // Due entries have a time of zero or less, and the most overdue goes first. With dt 0.5,
        // delays of 0.4 and 0.1 become -0.1 and -0.4, so the 0.1 command runs first, as it would
        // have with smaller steps.
        due.insert(at, std::move(*it));
        it = mDelayedActions.erase(it);
    }
    for (const SAction& action : due)
        ExecuteCommand(action, ELogicPhase::Run);
}

// Runs the waiting commands at once, shortest remaining time first. The search starts afresh on
// every round because an executed command may itself change the list. The strict comparison keeps
// list order for equal times.
void CBaseBack::RunAllDelayedCommands()
{
    while (!mDelayedActions.empty())
    {
        auto next = mDelayedActions.end();
        for (auto it = mDelayedActions.begin(); it != mDelayedActions.end(); ++it)
            if (it->time < kFlushLimit && (next == mDelayedActions.end() || it->time < next->time))
                next = it;
        // Nothing below the limit is left, so the loop ends here and the clear after it discards
        // the rest.
        if (next == mDelayedActions.end())
            break;
        // Taken out of the list before it runs, so the command can't be picked twice and changes
        // to the list can't invalidate it.
        const SAction action = std::move(*next);
        mDelayedActions.erase(next);
        ExecuteCommand(action, ELogicPhase::RunNow);
    }
    mDelayedActions.clear();
}
