// Doubles and fixture of the episode controller tests: levels, a cut-scene, a mini-game, the game panel
// and the diary that record what the controller asks of them, and an episode state built in code.
#pragma once

#include "Interface/BookMenu.h"
#include "Interface/GamePanel.h"
#include "Logic/BaseEpisod.h"
#include "LogicFixture.h"

#include <dvkgame/GManagerSound.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace episodtest
{

// What the doubles were asked, in order ("Back_A.UnLoad", "panel.PauseSound" ...).
inline std::vector<std::string> gCalls;

// The doubles share one list, so the order of calls between a level, the panel and the diary can
// be checked. It is a separate list from logictest::gCalls, which the LogicTest doubles use.
inline void Record(const std::string& call)
{
    gCalls.push_back(call);
}

inline bool Called(const std::string& call)
{
    return std::find(gCalls.begin(), gCalls.end(), call) != gCalls.end();
}

// Whole records are compared here too, so calls that differ in an argument are counted apart.
inline int CountOf(const std::string& call)
{
    return int(std::count(gCalls.begin(), gCalls.end(), call));
}

// Position of the first record `call`, -1 when absent.
inline int IndexOf(const std::string& call)
{
    const auto it = std::find(gCalls.begin(), gCalls.end(), call);
    // -1 is below every real position, so a check that one call came before another should also
    // make sure that the first one is there.
    return it == gCalls.end() ? -1 : int(it - gCalls.begin());
}

// Records are UTF-8 while the game's names are wide strings, so names pass through here before
// they are logged.
inline std::string Narrow(const std::wstring& text)
{
    return plat::WideToUtf8(text);
}

// A level that does no work of its own: its calls are logged under the level's name and the
// answers come from the public fields, which a test sets beforehand. The using lines keep the base
// overloads reachable, since an override hides the other functions of the same name.
class FakeBack : public CBaseLevel
{
  public:
    using CBaseLevel::IsObjectPickable;
    using CBaseLevel::IsObjectUpdated;
    using CBaseLevel::IsObjectVisible;
    using CBaseLevel::MarkEndStep;
    using CBaseLevel::MarkVisited;
    using CBaseLevel::SetObjectVisible;
    // The name is also the prefix of this level's records, as in "Back_A.Load".
    explicit FakeBack(const std::wstring& name) { SetName(name); }
    using CBaseLevel::Load;

    // Keeps the episode and parent in the inherited fields, as base class code may read them, and
    // answers mInitResult so that a test can make the opening fail.
    int InitBack(CBaseEpisod* episode, CBaseBack* parent) override
    {
        Log("InitBack");
        mEpisode = episode;
        mParent = parent;
        return mInitResult;
    }
    // Differs from InitBack in its record alone, which tells a restored level from a fresh one.
    int InitBackFromSave(CBaseEpisod* episode, CBaseBack* parent) override
    {
        Log("InitBackFromSave");
        mEpisode = episode;
        mParent = parent;
        return mInitResult;
    }
    // The comma operator logs first and then gives the answer; the short overrides below work the
    // same way.
    int Load(unsigned long) override { return Log("Load"), 1; }
    // The flags become part of the record: StartBack(2) on Back_A gives "Back_A.StartBack 2".
    int StartBack(int flags) override { return Log("StartBack " + std::to_string(flags)), mStartResult; }
    int UnLoad(unsigned long) override { return Log("UnLoad"), 1; }
    int Update(float, dvkgame::CMouseCursor*) override { return Log("Update"), mUpdateResult; }
    void Render() override { Log("Render"); }
    int UpdateWhileEntering(float, dvkgame::CMouseCursor*) override { return Log("UpdateWhileEntering"), 0; }
    int UpdateWhileLeaving(float, dvkgame::CMouseCursor*) override { return Log("UpdateWhileLeaving"), 0; }
    void RenderWhileEntering() override { Log("RenderWhileEntering"); }
    // 0 means handled and 1 means not handled, the reverse of HasLogicEntry: with "click" in
    // mHandled this gives 0 and HasLogicEntry gives true.
    int RunLogicEvent(const std::wstring& event, ELogicPhase) override
    {
        Log("RunLogicEvent " + Narrow(event));
        return mHandled.count(event) != 0 ? 0 : 1;
    }
    bool HasLogicEntry(const std::wstring& event) override { return mHandled.count(event) != 0; }
    // Answers 1 whatever the event is; mHandled is not consulted.
    int RunRegionEvent(const std::wstring& scene, const std::wstring& event, ELogicPhase) override
    {
        return Log("RunRegionEvent " + Narrow(scene + L" " + event)), 1;
    }
    void OnReset(int) override { Log("OnReset"); }
    void StopAllSounds() override { Log("StopAllSounds"); }
    void PauseSound() override { Log("PauseSound"); }
    void ResumeSound() override { Log("ResumeSound"); }
    void FadeOutAmbientSounds() override { Log("FadeOutAmbientSounds"); }
    void FadeOutMusic() override { Log("FadeOutMusic"); }
    void UpdateAmbientSound(float) override { Log("UpdateAmbientSound"); }
    void UpdateSounds(float) override { Log("UpdateSounds"); }
    void ReleaseSounds() override { Log("ReleaseSounds"); }
    void StopAllAmbientSounds() override { Log("StopAllAmbientSounds"); }
    void StopAllMusic() override { Log("StopAllMusic"); }
    // The three object queries look up "scene/object" in their own sets. The sets start empty, so
    // an object is hidden, not pickable and not updated until a test adds it.
    bool IsObjectVisible(const std::wstring& scene, const std::wstring& name) override
    {
        return mVisible.count(scene + L"/" + name) != 0;
    }
    bool IsObjectPickable(const std::wstring& scene, const std::wstring& name) override
    {
        return mPickable.count(scene + L"/" + name) != 0;
    }
    bool IsObjectUpdated(const std::wstring& scene, const std::wstring& name) override
    {
        return mUpdated.count(scene + L"/" + name) != 0;
    }
    void SetObjectVisible(const std::wstring& scene, const std::wstring& name, int flag,
                          const std::wstring& mode, int) override
    {
        // The last int is not recorded. An empty mode still leaves its space, so the expected text
        // then ends in one: "Back_A.SetObjectVisible room/lamp 1 ".
        Log("SetObjectVisible " + Narrow(scene + L"/" + name) + " " + std::to_string(flag) + " " +
            Narrow(mode));
    }
    void MarkVisited(const std::wstring& scene) override { Log("MarkVisited " + Narrow(scene)); }
    void MarkEndStep(const std::wstring& scene) override { Log("MarkEndStep " + Narrow(scene)); }
    void OpenSimpleTask(const std::wstring& kind, const std::wstring& name, const std::wstring& mode) override
    {
        // An empty mode leaves a trailing space here as well, and in OpenComplexTask.
        Log("OpenSimpleTask " + Narrow(kind + L" " + name + L" " + mode));
    }
    void OpenComplexTask(const std::wstring& kind, const std::wstring& name,
                         const std::wstring& mode) override
    {
        Log("OpenComplexTask " + Narrow(kind + L" " + name + L" " + mode));
    }
    void DeleteSimpleTask(const std::wstring& kind, const std::wstring& name) override
    {
        Log("DeleteSimpleTask " + Narrow(kind + L" " + name));
    }
    void CollectComplexPieces(const std::wstring&, STaskState& task) override
    {
        // Adds to the pieces the task already has, so a second call adds the same ones again.
        // Nothing is logged.
        task.mPieces.insert(task.mPieces.end(), mPieces.begin(), mPieces.end());
    }
    bool HasClickablePieces(const std::wstring&, const std::wstring&) override { return true; }
    // Accepts every item; the record is the sole trace, as no item is really queued.
    bool QueueGiveItem(const std::wstring& item) override
    {
        return Log("QueueGiveItem " + Narrow(item)), true;
    }
    bool IsIdle() override { return mIdle; }
    // Three different numbers, so a caller that mixes up the kinds of hint object gives itself
    // away.
    int CountHintFindObjects() override { return 3; }
    int CountHintPushObjects() override { return 2; }
    int CountHintMouseObjects() override { return 1; }

    int mInitResult = 1;
    int mStartResult = 1;
    int mUpdateResult = 0;
    bool mIdle = true;
    std::set<std::wstring> mHandled;                      // events this back handles (RunLogicEvent gives 0)
    std::set<std::wstring> mVisible, mPickable, mUpdated; // "scene/object"
    std::vector<int32_t> mPieces;

  private:
    // The name is read at each call, so a renamed level logs under its new name.
    void Log(const std::string& call) { Record(Narrow(GetName()) + "." + call); }
};

// A cut-scene that never ends by itself: Update just records, so a test ends it through Skip or by
// setting mDone.
class FakeRolik : public CRolik
{
  public:
    // The file name is made up from the name. It need not exist, because the loading calls are
    // overridden.
    explicit FakeRolik(const std::wstring& name) : CRolik(nullptr, name + L".xml") { SetName(name); }
    using CRolik::Load;
    int LoadFromOwnXML(int) override { return Record("rolik.LoadFromOwnXML"), mLoadResult; }
    int Load(unsigned long) override { return Record("rolik.Load"), 1; }
    int UnLoad(unsigned long) override { return Record("rolik.UnLoad"), 1; }
    // Leaves mDone alone, so a cut-scene that was skipped still counts as finished when started
    // again, unless the test clears it.
    int Start() override { return Record("rolik.Start"), mStartResult; }
    int Update(float, dvkgame::CMouseCursor*) override { return Record("rolik.Update"), 0; }
    void Render() override { Record("rolik.Render"); }
    void Skip() override
    {
        Record("rolik.Skip");
        mDone = true;
    }
    bool IsFinished() const override { return mDone; }
    bool mDone = false;
    int mLoadResult = 0;
    int mStartResult = 0;
};

// A mini-game that runs until the test calls Finish or something calls Cancel; its Update just
// records.
class FakeMiniGame : public CBaseMiniGame
{
  public:
    explicit FakeMiniGame(const std::wstring& name) : CBaseMiniGame(nullptr, name) {}
    using CBaseMiniGame::Load;
    int Load(unsigned long) override { return Record("mini.Load"), 1; }
    int UnLoad(unsigned long) override { return Record("mini.UnLoad"), 1; }
    int Start() override
    {
        // Clears the last result, so one object can be played several times. An end set before
        // Start is lost for the same reason.
        mFinished = false;
        mWon = 0;
        return Record("mini.Start"), mStartResult;
    }
    bool IsFinished() const override { return mFinished; }
    int Update(float, dvkgame::CMouseCursor*) override { return Record("mini.Update"), 0; }
    void Render() override { Record("mini.Render"); }
    // Ends the game without touching mWon, which Start set to 0, so a cancelled game counts as not
    // won.
    int Cancel() override
    {
        Record("mini.Cancel");
        mFinished = true;
        return 0;
    }
    bool IsMuteAmbient() const override { return mMute; }
    // Called by the test to end the game with a chosen result. It leaves no record, so the log
    // holds the controller's calls alone.
    void Finish(bool won)
    {
        mFinished = true;
        mWon = won ? 1 : 0;
    }
    bool mFinished = false;
    int mStartResult = 0;
    bool mMute = false;
};

// Records under the fixed prefix "panel." and keeps no items: what the cursor holds is whatever
// the test puts in mHeld.
class FakePanel : public CGamePanel
{
  public:
    void StartEpisode(CBaseEpisod*) override { Record("panel.StartEpisode"); }
    void RestoreEpisode(CBaseEpisod*) override { Record("panel.RestoreEpisode"); }
    void StoreHintState() override { Record("panel.StoreHintState"); }
    void SetCursorMode(const std::wstring& name) override { Record("panel.SetCursorMode " + Narrow(name)); }
    bool IsCursorEmpty() override { return mHeld.empty(); }
    // With nothing held the answer is false even for an empty item name, which would otherwise
    // equal the empty mHeld.
    bool IsCursorItem(const std::wstring& item) override { return !mHeld.empty() && mHeld == item; }
    void TakeItemOnCursor(const std::wstring& item) override
    {
        // mHeld does not change here, nor in ReleaseCursorItem; a test that needs the item on the
        // cursor sets it itself.
        Record("panel.TakeItemOnCursor " + Narrow(item));
    }
    void ReleaseCursorItem(int mode) override { Record("panel.ReleaseCursorItem " + std::to_string(mode)); }
    // The number is not part of the record, so a test cannot check it through the log.
    void AddFindObject(const std::wstring& item, int) override
    {
        Record("panel.AddFindObject " + Narrow(item));
    }
    void AddSimpleObject(const std::wstring& item, const std::wstring& origin, const dvkmath::Vec3f*,
                         int) override
    {
        // The item and its origin are recorded; the position and the last number are dropped.
        Record("panel.AddSimpleObject " + Narrow(item + L" " + origin));
    }
    void SubPushObject(const std::wstring& item) override { Record("panel.SubPushObject " + Narrow(item)); }
    void DelPushObject(const std::wstring& item) override { Record("panel.DelPushObject " + Narrow(item)); }
    // The question and the removal below share mAcceptPieces, so they cannot disagree. Neither is
    // logged.
    bool CanDelKusokComplexObject(const std::wstring&, int) override { return mAcceptPieces; }
    bool DelKusokComplexObject(const std::wstring&, int, dvkgame::CBaseGeometryObject*) override
    {
        return mAcceptPieces;
    }
    void SetFindCount(int n) override { Record("panel.SetFindCount " + std::to_string(n)); }
    void SetPushCount(int n) override { Record("panel.SetPushCount " + std::to_string(n)); }
    void SetMouseCount(int n) override { Record("panel.SetMouseCount " + std::to_string(n)); }
    void SetTaskTip(const std::wstring& kind, const std::wstring& task) override
    {
        Record("panel.SetTaskTip " + Narrow(kind + L" " + task));
    }
    void PauseSound() override { Record("panel.PauseSound"); }
    void ResumeSound() override { Record("panel.ResumeSound"); }
    void StopAllSounds() override { Record("panel.StopAllSounds"); }

    std::wstring mHeld;
    bool mAcceptPieces = true;
};

// The diary stays open while mOpen holds.
class FakeBook : public CBookMenu
{
  public:
    void BuildTaskPages() override { Record("book.BuildTaskPages"); }
    // The answer 1 keeps the diary open and 0 reports it closed, so a test closes it by clearing
    // mOpen.
    int Update(float, dvkgame::CMouseCursor*) override { return Record("book.Update"), mOpen ? 1 : 0; }
    void Render() override { Record("book.Render"); }
    bool mOpen = true;
};

// A command of the given verb and type with its first string parameters.
inline SAction Cmd(EActionName verb, EActionType type, const std::wstring& p1 = L"",
                   const std::wstring& p2 = L"", const std::wstring& p3 = L"")
{
    // Fields not set here keep the defaults of SAction; a test changes them on the returned copy.
    SAction action;
    action.verb = verb;
    action.type = type;
    action.par1 = p1;
    action.par2 = p2;
    action.par3 = p3;
    return action;
}

// The marker command of the tests: adds a diary tab, visible in the profile's tab list.
inline SAction Tab(const std::wstring& tab, float time = 0.0f)
{
    // The effect can be read back through Tabs(), so a test sees which commands ran and in what
    // order. A time above 0 is for delayed commands.
    SAction action = Cmd(EActionName::Open, EActionType::TabBook, tab);
    action.time = time;
    return action;
}

inline SActionIf If(EActionIfName name, EActionIfType type, const std::wstring& p1 = L"",
                    const std::wstring& p2 = L"", const std::wstring& p3 = L"", int32_t i1 = 0)
{
    // The one number goes to par_i1; fields not named here keep the defaults of SActionIf.
    SActionIf condition;
    condition.name = name;
    condition.type = type;
    condition.par1 = p1;
    condition.par2 = p2;
    condition.par3 = p3;
    condition.par_i1 = i1;
    return condition;
}

// Levels Back_A and Back_B (and Other, not of the episode) in gLevels, the episode state naming the first
// two, the panel and the diary in their globals, and a controller to drive.
class EpisodTest : public logictest::LogicTest
{
  protected:
    static constexpr float kFrame = 0.25f;

    void SetUp() override
    {
        // Comes first because it creates mLogic, which gLogic is pointed at below.
        LogicTest::SetUp();
        gCalls.clear();
        gLogic = mLogic.get();
        mA = AddLevel(L"Back_A");
        mB = AddLevel(L"Back_B");
        // Registered as a level but left out of mBacks, so tests can name a level that exists and
        // yet is not part of the episode.
        mOther = AddLevel(L"Other");
        gEpisodState.mName = L"Episode1";
        gEpisodState.mEnd = 1;
        gEpisodState.mBacks[L"Back_A"].mEnd = 1;
        gEpisodState.mBacks[L"Back_B"].mEnd = 1;
        gGamePanel = &mPanel;
        gBookMenu = &mBook;
        // Made last, when the registries, the episode state and the panel and diary globals are in
        // place.
        mEpisod = std::make_unique<CBaseEpisod>();
    }

    void TearDown() override
    {
        // The controller goes first, while the levels, the panel and the logic it may still use
        // are alive. Only then are the globals cleared, since mPanel and mBook die with the
        // fixture.
        mEpisod.reset();
        gGamePanel = nullptr;
        gBookMenu = nullptr;
        gLogic = nullptr;
        LogicTest::TearDown(); // the logic frees the registries
    }

    // The level belongs to gLevels from here on, and the logic frees it in TearDown. The returned
    // pointer is for looking and setting answers, not for deleting.
    FakeBack* AddLevel(const std::wstring& name)
    {
        auto* level = new FakeBack(name);
        gLevels.push_back(level);
        return level;
    }

    // Owned by gMiniGames in the same way as the levels.
    FakeMiniGame* AddMiniGame(const std::wstring& name)
    {
        auto* game = new FakeMiniGame(name);
        gMiniGames.push_back(game);
        return game;
    }

    FakeRolik* AddRolik(const std::wstring& name)
    {
        auto* rolik = new FakeRolik(name);
        // The map keeps one pointer for each name, so give every cut-scene of a test its own name.
        gRoliki[name] = rolik;
        return rolik;
    }

    // The episode's own entry of that name, created with default commands.
    SActionEntry& Entry(const std::wstring& name, std::vector<SAction> actions = {}, int32_t ret = 1)
    {
        // Finds or creates the entry. A second call with the same name replaces its commands and
        // Ret but keeps the other fields. The reference points into gEpisodState, so later changes
        // through it take effect there.
        SActionEntry& entry = gEpisodState.mActions.mActions[name];
        entry.Name = name;
        entry.Ret = ret;
        entry.actions = std::move(actions);
        return entry;
    }

    // One frame as the logic runs it: update, then render.
    int Frame(float dt = kFrame)
    {
        const int result = mEpisod->Update(dt, nullptr);
        // Rendering follows whatever Update answered; that answer is what the caller gets.
        mEpisod->Render();
        return result;
    }

    // Frames until the state is `state` (at most `limit`); the number of frames run.
    int RunUntil(EEpisodState state, int limit = 40)
    {
        int frames = 0;
        // The state is checked before each frame, so 0 means it was already reached. A result
        // equal to `limit` does not tell whether the last frame got there, so check the state
        // afterwards. The default 40 frames of 0.25 make 10 seconds of game time.
        while (mEpisod->GetState() != state && frames < limit)
        {
            Frame();
            ++frames;
        }
        return frames;
    }

    // A new episode whose "a_init" opens Back_A, started and played until the level runs.
    void StartInA()
    {
        // The entry has to exist before the controller starts, as it is what opens Back_A.
        Entry(L"a_init", {Cmd(EActionName::Open, EActionType::Level, L"Back_A")});
        ASSERT_TRUE(mEpisod->Init());
        ASSERT_TRUE(mEpisod->Start());
        // Opening a level takes several frames; the assertion after it catches a run that stopped
        // at the limit.
        RunUntil(EEpisodState::Level);
        ASSERT_EQ(mEpisod->GetState(), EEpisodState::Level);
        // Drops the records of loading and entering, so a test sees just what happens once the
        // level runs.
        gCalls.clear();
    }

    // A copy of the profile's tab list, where the Tab commands leave their marks.
    std::vector<std::wstring> Tabs() const { return gCurrentUser.mBookTabs; }

    // Errors the controller reported since the last call.
    std::vector<std::wstring> EpisodErrors()
    {
        std::vector<std::wstring> out;
        // Keeps errors from the controller's own source and skips warnings and the reports of
        // other code.
        for (const auto& r : dvkcore::GetLogReports())
            if (r.level == dvkcore::ELogLevel::Error && r.source == L".\\Source\\Logic\\BaseEpisod")
                out.push_back(r.message);
        // Clears the whole log, including the reports that were not returned, so read those before
        // calling this.
        dvkcore::ClearLogReports();
        return out;
    }

    // Borrowed pointers: gLevels owns the three levels, and they are gone after TearDown.
    FakeBack* mA = nullptr;
    FakeBack* mB = nullptr;
    FakeBack* mOther = nullptr;
    FakePanel mPanel;
    FakeBook mBook;
    std::unique_ptr<CBaseEpisod> mEpisod;
};

} // namespace episodtest
