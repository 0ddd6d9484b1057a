// The story steps: Steps.xml, the start of the game at the saved step, what each step does when it
// starts and ends, the reset of the progress and the developer navigation.
#include "GameState.h"
#include "Interface/GamePanel.h"
#include "Levels/BaseLevel.h"
#include "Logic/BaseEpisod.h"
#include "Logic/Logic.h"
#include "MiniGame/BaseMiniGame.h"
#include "Profiles/UserManager.h"
#include "Roliki/Rolik.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/XmlAccess.h>
#include <dvkgame/BaseGeometryObject.h>

#include <array>
#include <utility>

namespace
{
// Runs the story as a list of steps, with mCurStep as the index of the one in play. LoadStepsLogic
// fills the list and must come before StartGame, which turns the step name saved in the profile
// into an index and begins a fade. StartCurrentStep then starts the step by its kind, and a step
// that only prepares something or cannot start calls NextStep so the story moves on. The
// navigation calls abort what runs, mark the steps passed over as finished or undone in the
// profile and levels, and start the target step.
constexpr const wchar_t* kLogSource = L".\\Source\\Logic\\Logic";
constexpr const wchar_t* kInitEpisod = L"InitEpisod";
constexpr const wchar_t* kCalculateEpisod = L"CalculateEpisod";

void LogError(int line, const wchar_t* message, const std::wstring& arg = std::wstring())
{
    dvkcore::Report(dvkcore::ELogLevel::Error, kLogSource, line, message, arg.c_str());
}

// Writes kind only on a match. The filter value All has no entry, so a step file cannot produce
// it.
bool StepKindFromTag(const std::wstring& tag, EStepKind& kind)
{
    static constexpr std::array kTags{
        std::pair{L"Map", EStepKind::Map},           std::pair{L"Level", EStepKind::Level},
        std::pair{L"Rolik", EStepKind::Rolik},       std::pair{L"Dialog", EStepKind::Dialog},
        std::pair{L"MiniGame", EStepKind::MiniGame},
    };
    for (const auto& [text, value] : kTags)
        if (plat::IEqualsAscii(tag, text))
        {
            kind = value;
            return true;
        }
    return false;
}

bool IsCalculate(const SStepInfo& step)
{
    return plat::IEqualsAscii(step.NameState, kCalculateEpisod);
}
bool IsInit(const SStepInfo& step)
{
    return plat::IEqualsAscii(step.NameState, kInitEpisod);
}

void SaveCurrentUser()
{
    if (gUserManager != nullptr)
        gUserManager->SaveUser(gCurrentUser);
}
} // namespace

// Returns 0 only when the file cannot be loaded. A document without a Steps root gives 1 and an
// empty list.
int CLogic::LoadStepsLogic(const std::wstring& file)
{
    // Cleared before loading, so after a failed load the list is empty and StartGame returns 0.
    mSteps.clear();
    CXmlDocument doc;
    if (!doc.LoadFile(file))
    {
        LogError(__LINE__, L"Load file xml %s info steps logic.", file);
        return 0;
    }
    const TiXmlElement* root = FirstChildElementUpper(&doc, "Steps");
    if (root == nullptr)
        return 1;
    for (const TiXmlElement* e = IterateChildrenElement(root, nullptr); e != nullptr;
         e = IterateChildrenElement(root, e))
    {
        SStepInfo step;
        // An element with an unknown tag or no NameStep is left out, since a step without a name
        // could not be found again from the profile.
        if (!StepKindFromTag(ValueUtf8(e), step.kind) || !ReadAttributeUpper(e, "NameStep", step.NameStep))
            continue;
        ReadAttributeUpper(e, "Name", step.Name);
        ReadAttributeUpper(e, "NameState", step.NameState);
        ReadAttributeUpper(e, "Value", step.Value);
        ReadAttributeUpper(e, "Value2", step.Value2);
        mSteps.push_back(std::move(step));
    }
    return 1;
}

// Returns 1 once the fade is under way and 0 when there are no steps. The step itself is not
// started here.
int CLogic::StartGame()
{
    // The search for the saved step below runs only while this is negative.
    mCurStep = -1;
    mEpisodName.clear();
    DeleteEpisod();
    DropStepObjects();
    mMode = ELogicMode::None;
    mPrevMode = ELogicMode::None;
    if (mConsole != nullptr)
        mConsole->SetVisible(0);

    const std::wstring saved = gCurrentUser.mStepName;
    if (saved.empty())
    {
        if (mSteps.empty())
        {
            LogError(__LINE__, L"Empty steps logic.");
            return 0;
        }
        ResetProgress();
        // Set after ResetProgress, which puts mCurStep back to -1.
        mCurStep = 0;
    }
    else
    {
        if (mSteps.empty())
            return 0;
        // The first step with the saved name wins. With steps A, B, C and "C" saved, mCurStep
        // becomes 2.
        for (size_t i = 0; i < mSteps.size() && mCurStep < 0; ++i)
            if (mSteps[i].NameStep == saved)
                mCurStep = static_cast<int>(i);
        // A saved name that is no longer in the list restarts the story at step 0 with the
        // progress cleared.
        if (mCurStep < 0)
        {
            LogError(__LINE__, L"No find steps logic Name = %s", saved);
            ResetProgress();
            mCurStep = 0;
        }
    }

    if (gGamePanel != nullptr)
        mFadeModel = gGamePanel->GetEpisodeFadeModel();
    mFadeAlpha = 0.0f;
    mFadeDir = 0;
    mMode = ELogicMode::FadeFromMenu;
    StartFadeOut();
    return 1;
}

// An InitEpisod step builds the episode and moves on at once; a CalculateEpisod step runs it.
void CLogic::StartLevelStep(const SStepInfo& step)
{
    if (step.NameState == kInitEpisod)
    {
        DeleteEpisod();
        mEpisod = mFactories.episod(step.Value);
        if (mEpisod == nullptr)
            LogError(__LINE__, L"New memory episod Name = %s", step.Value);
        else if (!InitEpisod(step.Value))
            LogError(__LINE__, L"Init episod Name = %s", step.Value);
        // Reached on failure too. If no episode was created, a later CalculateEpisod step finds
        // mEpisod null and tries again.
        NextStep();
        return;
    }
    if (step.NameState != kCalculateEpisod)
        return;
    // This happens when a game resumes at this step: StartGame has deleted the episode and the
    // InitEpisod step is not replayed, so the state comes from the save.
    if (mEpisod == nullptr)
    {
        mEpisod = mFactories.episod(step.Value);
        if (mEpisod == nullptr)
        {
            LogError(__LINE__, L"New memory episod Name = %s", step.Value);
            NextStep();
            return;
        }
        if (!InitEpisodFromSave(step.Value))
        {
            NextStep();
            return;
        }
    }
    if (StartEpisod() == 0)
    {
        LogError(__LINE__, L"Start episod %s", step.Value);
        NextStep();
    }
}

void CLogic::StartRolikStep(const SStepInfo& step)
{
    // An unknown or null cut-scene is skipped before it is marked as seen.
    auto found = gRoliki.find(step.Value);
    if (found == gRoliki.end() || found->second == nullptr)
    {
        NextStep();
        return;
    }
    mRolik = found->second;
    // Becomes true only if the file load did not fail and Start gave no negative value. The comma
    // expression calls Load before Start and tests only Start; after a failed file load neither is
    // called.
    bool started = false;
    // The first play reads the file; every play then loads the shots' device resources (the pools of
    // their rain and sparkles), so that the first play shows them as a replay does.
    if (!mRolik->IsLoaded() && mRolik->LoadFromOwnXML(3) < 0)
        LogError(__LINE__, L"Load rolik %s", step.Value);
    else if (mRolik->Load(3), mRolik->Start() < 0)
        LogError(__LINE__, L"Start rolik %s", step.Value);
    else
        started = true;

    mMode = ELogicMode::Rolik;
    // Marked and saved at the start of play, not at its end, and together with the step name that
    // StartCurrentStep has just set.
    gCurrentUser.AddSeenRolik(step.Value.c_str());
    SaveCurrentUser();
    if (!started)
    {
        // A cut-scene that cannot play counts as watched: the story goes on instead of waiting for it.
        mRolik->UnLoad(3);
        // Cleared before NextStep, because clearing it afterwards could wipe a cut-scene that the
        // next step has set.
        mRolik = nullptr;
        NextStep();
    }
}

// Returns 0 only when the index is outside the list, as after the last step. The progress is then
// cleared, so the next StartGame begins at step 0. A step that fails and is skipped still gives 1.
int CLogic::StartCurrentStep()
{
    if (!IsValidStep(mCurStep))
    {
        ResetProgress();
        gNextGameState = EGameState::MainMenu;
        return 0;
    }
    // A copy, so the reference handed to the start methods does not depend on mSteps staying
    // unchanged.
    const SStepInfo step = mSteps[mCurStep];
    gCurrentUser.mStepName = step.NameStep;
    switch (step.kind)
    {
    case EStepKind::Level:
        StartLevelStep(step);
        break;
    case EStepKind::Rolik:
        StartRolikStep(step);
        break;
    case EStepKind::MiniGame:
        SaveCurrentUser();
        if (StartMiniGame(step.Value) == 0)
        {
            LogError(__LINE__, L"Start mini game %s", step.Value);
            NextStep();
        }
        break;
    // Map and Dialog steps start nothing and do not advance, so mCurStep stays on them.
    default:
        break;
    }
    return 1;
}

// Visits the first level that bears each back name of the episode. Names without a level are
// passed over, and an unknown episode visits nothing.
void CLogic::ForEachEpisodLevel(const std::wstring& episode, const std::function<void(CBaseLevel&)>& visit)
{
    std::vector<std::wstring> names;
    GetEpisodBackNames(episode, names);
    for (const std::wstring& name : names)
        for (CBaseLevel* level : gLevels)
            if (level != nullptr && level->GetName() == name)
            {
                visit(*level);
                break;
            }
}

// Only CalculateEpisod and Rolik steps leave a mark. The InitEpisod step of the same episode
// leaves none, so walking over both applies the episode's actions once.
void CLogic::MarkStep(int index, bool undo)
{
    if (!IsValidStep(index))
        return;
    const SStepInfo& step = mSteps[index];
    if (step.kind == EStepKind::Level && IsCalculate(step))
    {
        ForEachEpisodLevel(step.Value, [undo](CBaseLevel& level)
                           { undo ? level.ResetSavedState(0) : level.ClearSavedState(0); });
        undo ? UndoEpisodActions(step.Value) : ApplyEpisodActions(step.Value);
    }
    else if (step.kind == EStepKind::Rolik)
    {
        undo ? gCurrentUser.RemoveSeenRolik(step.Value.c_str())
             : gCurrentUser.AddSeenRolik(step.Value.c_str());
    }
}

void CLogic::FinishStep(int index)
{
    MarkStep(index, false);
}

void CLogic::UndoStep(int index)
{
    MarkStep(index, true);
}

// Changes the profile in memory only and keeps the list of seen cut-scenes. Callers that go on to
// a step must set mCurStep afterwards.
void CLogic::ResetProgress()
{
    mCurStep = -1;
    mEpisodName.clear();
    gCurrentUser.mEpisodName.clear();
    gCurrentUser.mStepName.clear();
    gCurrentUser.mBackSaves.clear();
    gCurrentUser.mItems.clear();
    gCurrentUser.mBookTabs.clear();
}

void CLogic::GetEpisodBackNames(const std::wstring& episode, std::vector<std::wstring>& out) const
{
    // Emptied first, so an unknown episode yields an empty list and not the caller's old names.
    out.clear();
    auto found = mEpisodes.find(episode);
    if (found == mEpisodes.end())
        return;
    for (const auto& [name, back] : found->second.State.mBacks)
        out.push_back(name);
}

void CLogic::ApplyEpisodActions(const std::wstring& episode)
{
    auto found = mEpisodes.find(episode);
    if (found != mEpisodes.end())
        MarkEpisodActions(found->second, 0);
}

void CLogic::UndoEpisodActions(const std::wstring& episode)
{
    auto found = mEpisodes.find(episode);
    if (found != mEpisodes.end())
        MarkEpisodActions(found->second, 1);
}

// The index is not checked, so callers must pass one inside mSteps.
bool CLogic::StepMatches(int index, EStepKind filter) const
{
    return filter == EStepKind::All || mSteps[index].kind == filter;
}

// Aborts what runs, empties the inventory, makes `target` current and starts it.
void CLogic::MoveToStep(int target)
{
    // GoToStep and JumpToStep have already called AbortCurrent, before their marking of steps.
    gCurrentUser.mItems.clear();
    mCurStep = target;
    StartCurrentStep();
}

// A negative direction looks for an earlier step, 0 restarts from the current one or the nearest
// usable one before it, and a positive one looks ahead. Without a target nothing changes.
void CLogic::GoToStep(EStepKind filter, int direction)
{
    const int i = mCurStep;
    const int count = static_cast<int>(mSteps.size());
    int target = -1;
    if (direction < 0)
    {
        if (i < 1 || i >= count)
            return;
        // The first InitEpisod met going back belongs to the current episode, so the second is
        // taken. With Init A, Calculate A, Init B, Calculate B and the story at 3, index 2 sets
        // the flag, 1 is skipped and 0 is the target.
        bool initPassed = false;
        for (int k = i - 1; k >= 0 && target < 0; --k)
        {
            if (!StepMatches(k, filter))
                continue;
            const SStepInfo& step = mSteps[k];
            if (step.kind != EStepKind::Level)
                target = k;
            else if (IsInit(step))
            {
                if (initPassed)
                    target = k;
                initPassed = true;
            }
            else if (!IsCalculate(step))
                target = k;
        }
    }
    else
    {
        const int first = direction == 0 ? i : i + 1;
        if (i < 0 || first >= count)
            return;
        // CalculateEpisod steps are never a target, so an episode is entered through its
        // InitEpisod step. In the same list, direction 0 from index 3 skips 3 and stops at 2.
        for (int k = first; k < count && k >= 0 && target < 0; direction == 0 ? --k : ++k)
            if (StepMatches(k, filter) && !(mSteps[k].kind == EStepKind::Level && IsCalculate(mSteps[k])))
                target = k;
    }
    if (target < 0)
        return;

    // Done only once a target is known, so a failed search leaves the running step alone.
    AbortCurrent();
    // Going forward from 1 to 4 finishes 1, 2 and 3 but not the target. Going back from 3 to 0
    // undoes 3, 2, 1 and 0, newest first and with the target, which will be played again.
    if (direction > 0)
        for (int k = i; k < target; ++k)
            FinishStep(k);
    else
        for (int k = i; k >= target; --k)
            UndoStep(k);
    MoveToStep(target);
}

// Jumps to step `target` as if every earlier step had been played.
void CLogic::JumpToStep(int target)
{
    AbortCurrent();
    // Wiped first, so the marks come from the replayed steps: for target 3 those are 0, 1 and 2.
    ResetProgress();
    for (int k = 0; k < target; ++k)
        FinishStep(k);
    MoveToStep(target);
}

void CLogic::GoToRolik(const std::wstring& name)
{
    for (int k = 0; k < static_cast<int>(mSteps.size()); ++k)
        if (mSteps[k].kind == EStepKind::Rolik && plat::IEqualsAscii(mSteps[k].Value, name))
            return JumpToStep(k);
}

// Matches only the InitEpisod step, so the jump builds the episode before it runs. An unknown name
// does nothing.
void CLogic::GoToEpisod(const std::wstring& name)
{
    for (int k = 0; k < static_cast<int>(mSteps.size()); ++k)
        if (mSteps[k].kind == EStepKind::Level && IsInit(mSteps[k]) &&
            plat::IEqualsAscii(mSteps[k].Value, name))
            return JumpToStep(k);
}

void CLogic::GoToNamedStep(EStepKind kind, const std::wstring& name)
{
    if (kind == EStepKind::Level)
        GoToEpisod(name);
    else if (kind == EStepKind::Rolik)
        GoToRolik(name);
}

// Restarts the current episode from its definitions read afresh. On a step of another kind it
// restarts through GoToStep and rereads nothing.
void CLogic::ReloadEpisod()
{
    const int i = mCurStep;
    if (i < 1 || i >= static_cast<int>(mSteps.size()))
        return;
    if (mSteps[i].kind != EStepKind::Level)
    {
        GoToStep(EStepKind::All, 0);
        return;
    }
    int target = -1;
    for (int k = i; k >= 0 && target < 0; --k)
        if (mSteps[k].kind == EStepKind::Level && !IsCalculate(mSteps[k]))
            target = k;
    if (target < 0)
        return;
    AbortCurrent();
    // Undone before ReloadEpisodes, because the undo looks up the episode's backs and actions in
    // mEpisodes.
    for (int k = i; k >= target; --k)
        UndoStep(k);
    gCurrentUser.mItems.clear();
    mCurStep = target;
    // Reread before the step starts, so the episode is built after the new definitions are in.
    ReloadEpisodes(L"Data\\Logic\\Logic.xml");
    StartCurrentStep();
}
