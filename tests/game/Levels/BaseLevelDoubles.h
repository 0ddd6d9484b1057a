// Doubles of the level tests: a level that records its frame steps and logic hooks, regions and a game
// panel that record what the level asks of them, all into one call log, and a logic object that knows
// the regions.
#pragma once

#include "EngineGlobals.h"
#include "Game.h"
#include "Interface/GamePanel.h"
#include "Interface/HintMenu.h"
#include "Levels/BaseLevel.h"
#include "Logic/Logic.h"
#include "MiniGame/BaseMiniGame.h"
#include "Profiles/UserInfo.h"
#include "Regions/BaseRegion.h"

#include <dvkcore/DebugLog.h>
#include <dvkgame/ParticleSystem.h>
#include <dvkgame/TriangleObject3D.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace leveltest
{

// One log is shared by the level, panel, hint box, mini-game, particle and region doubles, so the
// position of an entry gives the call order across all of them. As an inline variable it stays a
// single object however many test files include the header. LevelFixture::SetUp empties it, and a
// test that checks two stages, such as Update and then Render, clears it in between, or the second
// comparison would still hold the entries of the first.
inline std::vector<std::wstring> gLog;

inline void Log(const std::wstring& call)
{
    gLog.push_back(call);
}

inline bool Logged(const std::wstring& call)
{
    // The whole string must match, arguments included: "UpdateObjectsAndPick 0" is found,
    // "UpdateObjectsAndPick" is not. The result says nothing about the order or number of calls;
    // tests that need those compare gLog itself.
    return std::find(gLog.begin(), gLog.end(), call) != gLog.end();
}

// Gives the last word of the logic entries, so the same event run in two phases leaves two
// different strings, such as "hook e Test" and "hook e Run".
inline std::wstring PhaseName(ELogicPhase phase)
{
    switch (phase)
    {
    case ELogicPhase::Run:
        return L"Run";
    case ELogicPhase::Test:
        return L"Test";
    case ELogicPhase::RunNow:
        return L"RunNow";
    case ELogicPhase::Probe:
        return L"Probe";
    }
    // Reached for a value outside the four cases. With no default label, a compiler that checks
    // enum switches can still warn when ELogicPhase gains a value.
    return L"?";
}

// The logging overrides replace the real panel's work with an entry that starts with "panel.".
// Integer arguments are appended, as in "panel.SetFindCount 3", while time steps and cursors are
// dropped, so a test cannot check those through the log.
class CPanelRecorder : public CGamePanel
{
  public:
    void SetCursorModeId(int mode) override { Log(L"panel.SetCursorModeId " + std::to_wstring(mode)); }
    void ApplyCursor(float, dvkgame::CMouseCursor*) override { Log(L"panel.ApplyCursor"); }
    // The comma operator logs first and then yields 0 as the result; the mini-game and region
    // doubles below use the same form.
    int Update(float, dvkgame::CMouseCursor*) override { return Log(L"panel.Update"), 0; }
    void HandleMouse(float, dvkgame::CMouseCursor*) override { Log(L"panel.HandleMouse"); }
    void UpdateCursorItem(float, dvkgame::CMouseCursor*) override { Log(L"panel.UpdateCursorItem"); }
    void UpdatePanel(float, dvkgame::CMouseCursor*) override { Log(L"panel.UpdatePanel"); }
    void UpdateCursorItemVisible(dvkgame::CMouseCursor*) override { Log(L"panel.UpdateCursorItemVisible"); }
    void UpdateBookButton(float, dvkgame::CMouseCursor*) override { Log(L"panel.UpdateBookButton"); }
    void UpdateTaskTip(float, dvkgame::CMouseCursor*) override { Log(L"panel.UpdateTaskTip"); }
    void Render() override { Log(L"panel.Render"); }
    void RenderCursorItem() override { Log(L"panel.RenderCursorItem"); }
    void ClearItems() override { Log(L"panel.ClearItems"); }
    void ClearTaskTips() override { Log(L"panel.ClearTaskTips"); }
    void CountFindItems() override { Log(L"panel.CountFindItems"); }
    void SetFindCount(int n) override { Log(L"panel.SetFindCount " + std::to_wstring(n)); }
    void SetPushCount(int n) override { Log(L"panel.SetPushCount " + std::to_wstring(n)); }
    void SetMouseCount(int n) override { Log(L"panel.SetMouseCount " + std::to_wstring(n)); }
    // Neither particle getter logs, so a level may ask for the systems at any time without
    // disturbing an exact comparison of the log.
    dvkgame::CParticleSystem* GetLevelParticles() override { return mEffects; }
    dvkgame::CParticleSystem* GetLevelGlintParticles() override { return mGlints; }
    // Both pointers are borrowed: a test points them at recorders of its own. While they stay
    // null, no particle entries appear in the log.
    dvkgame::CParticleSystem* mEffects = nullptr;
    dvkgame::CParticleSystem* mGlints = nullptr;
};

// A particle system of the panel that records its frame with its name.
class CParticlesRecorder : public dvkgame::CParticleSystem
{
  public:
    explicit CParticlesRecorder(const std::wstring& name) : mLabel(name) {}
    // The entry shows whether a cursor arrived: "effects.Update" for null, "effects.Update cursor"
    // otherwise. That lets a test prove that the level withholds it.
    int Update(float, dvkgame::CMouseCursor* cursor) override
    {
        Log(mLabel + (cursor ? L".Update cursor" : L".Update"));
        return 0;
    }
    void Render() override { Log(mLabel + L".Render"); }
    std::wstring mLabel;
};

class CHintBoxRecorder : public CHintMenu
{
  public:
    void CloseHint(int all, float) override { Log(L"hint.CloseHint " + std::to_wstring(all)); }
};

// A mini-game whose answer to IsCustomMenu is chosen by the test. With true the level gives it the
// whole frame, with false the scene and the panel go on around it.
class CFullScreenGame : public CBaseMiniGame
{
  public:
    explicit CFullScreenGame(bool customMenu) : CBaseMiniGame(nullptr, L"MiniGame07"), mCustomMenu(customMenu)
    {
    }
    bool IsCustomMenu() const override { return mCustomMenu; }
    // The entry is written before the base class cancels, so whatever that call logs comes after
    // it, and the base's result is passed on.
    int Cancel() override { return Log(L"game.Cancel"), CBaseMiniGame::Cancel(); }
    // Unlike Cancel, this does not reach the base class; it leaves the entry with the flags and
    // returns 1.
    int UnLoad(unsigned long flags) override { return Log(L"game.UnLoad " + std::to_wstring(flags)), 1; }
    bool mCustomMenu;
};

// A region that records the level's calls with its name ("R1.Load 3") and answers as it is told.
class CRegionDouble : public CBaseRegion
{
  public:
    explicit CRegionDouble(const std::wstring& name) { SetName(name); }

    // The parent is kept in mInitParent because the log entry does not carry it; the episode
    // argument is ignored.
    int InitBack(CBaseEpisod*, CBaseBack* parent) override
    {
        mInitParent = parent;
        return Call(L"InitBack"), 1;
    }
    // Overriding one Load hides the base's other overloads of that name, so the using declaration
    // that follows is needed for calls through a CRegionDouble.
    int Load(unsigned long flags) override { return Call(L"Load " + std::to_wstring(flags)), 1; }
    using CBaseRegion::Load;
    int UnLoad(unsigned long flags) override { return Call(L"UnLoad " + std::to_wstring(flags)), 1; }
    void ReInit() override { Call(L"ReInit"); }
    // The entry is written whatever the answer is, so a test that sets mStartResult can still see
    // that the start was tried.
    int StartBack(int flags) override { return Call(L"StartBack " + std::to_wstring(flags)), mStartResult; }
    int Update(float, dvkgame::CMouseCursor*) override { return Call(L"Update"), 0; }
    void Render() override { Call(L"Render"); }
    // The delay is cut to a whole number for the log, so 0.5 and 0 both give "Close 0".
    int Close(float delay) override { return Call(L"Close " + std::to_wstring(int(delay))), 1; }
    bool IsPlayingMiniGame() override { return mPlaysFullScreenGame; }
    void ResetCursor() override { Call(L"ResetCursor"); }

    // The result is 0 for an event listed in mHandled and 1 for one that is not. With mHandled
    // holding "a", region R1 logs "R1.RunLogicEvent a Test" and returns 0; event "b" is logged the
    // same way and returns 1.
    int RunLogicEvent(const std::wstring& event, ELogicPhase phase) override
    {
        Call(L"RunLogicEvent " + event + L" " + PhaseName(phase));
        return mHandled.count(event) ? 0 : 1;
    }
    // Answers from the same set as RunLogicEvent, so the two cannot disagree about an event; only
    // the logged method name tells which one the level used.
    int RunLogic(const std::wstring& event, ELogicPhase phase) override
    {
        Call(L"RunLogic " + event + L" " + PhaseName(phase));
        return mHandled.count(event) ? 0 : 1;
    }
    // The sense is the reverse of the run methods: true here goes with their 0. The query leaves
    // no entry in the log.
    bool HasLogicEntry(const std::wstring& event) override { return mHandled.count(event) != 0; }

    // The last text argument is left out of the entry, so a wrong value there would go unnoticed
    // by a log comparison; the same holds for OpenComplexTask.
    void OpenSimpleTask(const std::wstring& kind, const std::wstring& name, const std::wstring&) override
    {
        Call(L"OpenSimpleTask " + kind + L" " + name);
    }
    void OpenComplexTask(const std::wstring& kind, const std::wstring& name, const std::wstring&) override
    {
        Call(L"OpenComplexTask " + kind + L" " + name);
    }
    void DeleteSimpleTask(const std::wstring& kind, const std::wstring& name) override
    {
        Call(L"DeleteSimpleTask " + kind + L" " + name);
    }
    void DeleteComplexTask(const std::wstring& kind, const std::wstring& name) override
    {
        Call(L"DeleteComplexTask " + kind + L" " + name);
    }
    // The mode is the last word, so an empty one leaves a trailing space that the expected string
    // must contain too. The final integer is not logged.
    void SetSimpleTaskVisible(const std::wstring& kind, const std::wstring& name, int visible,
                              const std::wstring& mode, int) override
    {
        Call(L"SetSimpleTaskVisible " + kind + L" " + name + L" " + std::to_wstring(visible) + L" " + mode);
    }
    void SetComplexTaskVisible(const std::wstring& kind, const std::wstring& name, int visible,
                               const std::wstring& mode, int) override
    {
        Call(L"SetComplexTaskVisible " + kind + L" " + name + L" " + std::to_wstring(visible) + L" " + mode);
    }
    // Appends to the pieces already in the task, so several regions filling one task add up in
    // call order. The name is ignored: any task gets the same mPieces, and nothing is logged.
    void CollectComplexPieces(const std::wstring&, STaskState& task) override
    {
        task.mPieces.insert(task.mPieces.end(), mPieces.begin(), mPieces.end());
    }
    bool HasClickablePieces(const std::wstring&, const std::wstring&) override { return mClickablePieces; }
    // The entry is written for a refused drag as well; mAcceptDrag decides the answer, and the
    // position is not recorded.
    bool OnItemDrag(const std::wstring& item, const dvkmath::Vec3f&) override
    {
        Call(L"OnItemDrag " + item);
        return mAcceptDrag;
    }
    void OnItemDragEnd(const std::wstring& item) override { Call(L"OnItemDragEnd " + item); }
    void ClearSavedState(int) override { Call(L"ClearSavedState"); }
    void ResetSavedState(int) override { Call(L"ResetSavedState"); }
    // The three counts are scaled by 1, 10 and 100 to keep them apart: mCount 2 gives 2, 20 and
    // 200. Regions with 2 and 3 add up to 5, 50 and 500, so a swapped kind or a skipped region
    // shows in the number.
    int CountHintFindObjects() override { return mCount; }
    int CountHintPushObjects() override { return mCount * 10; }
    int CountHintMouseObjects() override { return mCount * 100; }

    // This override and IsObjectVisible each hide the base's overloads of their name, hence the
    // using declaration after each.
    void SetObjectVisible(const std::wstring& name, int flag, const std::wstring& mode, int) override
    {
        Call(L"SetObjectVisible " + name + L" " + std::to_wstring(flag) + L" " + mode);
    }
    using CBaseRegion::SetObjectVisible;
    // Unlike HasLogicEntry this query is logged, and it answers true for any name.
    bool IsObjectVisible(const std::wstring& name) override { return Call(L"IsObjectVisible " + name), true; }
    using CBaseRegion::IsObjectVisible;

    CBaseBack* mInitParent = nullptr;
    int mStartResult = 1;
    // Events the region claims to handle; read by RunLogicEvent, RunLogic and HasLogicEntry.
    std::set<std::wstring> mHandled;
    std::vector<int32_t> mPieces;
    bool mClickablePieces = false;
    bool mAcceptDrag = false;
    bool mPlaysFullScreenGame = false;
    int mCount = 0;

  private:
    // The name is read at the time of the call, so renaming a region changes the prefix of its
    // later entries.
    void Call(const std::wstring& what) { Log(GetName() + L"." + what); }
};

// A level whose frame steps, commands and hook are recorded; the steps do nothing else.
class CLevelRecorder : public CBaseLevel
{
  public:
    // Frame steps of the scene base.
    void RunDueCommands(float) override { Log(L"RunDueCommands"); }
    void UpdateGlints(float) override { Log(L"UpdateGlints"); }
    void UpdateObjectsAndPick(float, dvkgame::CMouseCursor*, int noPick) override
    {
        Log(L"UpdateObjectsAndPick " + std::to_wstring(noPick));
    }
    void UpdateObjects(float) override { Log(L"UpdateObjects"); }
    void UpdateZoom(float) override { Log(L"UpdateZoom"); }
    // std::to_wstring prints a float with six decimals, so a factor of 1 is logged as
    // "UpdateAlphaFades 1.000000", and expected lists must spell it that way.
    void UpdateAlphaFades(float, float factor) override
    {
        Log(L"UpdateAlphaFades " + std::to_wstring(factor));
    }
    void UpdateGiveItemState(float, dvkgame::CMouseCursor*) override { Log(L"UpdateGiveItemState"); }
    void UpdateDialogState(float, dvkgame::CMouseCursor*) override { Log(L"UpdateDialogState"); }
    void UpdateTimerState(float) override { Log(L"UpdateTimerState"); }
    void UpdatePathObjects(float) override { Log(L"UpdatePathObjects"); }
    void UpdateDimOverlay(float) override { Log(L"UpdateDimOverlay"); }
    void UpdateMiniGameState(float, dvkgame::CMouseCursor*) override { Log(L"UpdateMiniGameState"); }
    void UpdateHintState(float) override { Log(L"UpdateHintState"); }
    void UpdateFadeOverlay(float) override { Log(L"UpdateFadeOverlay"); }
    void UpdateHighlights(float) override { Log(L"UpdateHighlights"); }
    void UpdateAmbientSound(float) override { Log(L"UpdateAmbientSound"); }
    void UpdateMusic(float) override { Log(L"UpdateMusic"); }
    void UpdateSound() override { Log(L"UpdateSound"); }
    void UpdateMessageState(float, dvkgame::CMouseCursor*) override { Log(L"UpdateMessageState"); }
    void UpdateDeveloperMode() override { Log(L"UpdateDeveloperMode"); }
    // Drawing steps of the scene base.
    void DrawObjects(int layer) override { Log(L"DrawObjects " + std::to_wstring(layer)); }
    void RenderGiveItemState() override { Log(L"RenderGiveItemState"); }
    void RenderDimOverlay() override { Log(L"RenderDimOverlay"); }
    void RenderDialogState() override { Log(L"RenderDialogState"); }
    void RenderZoomFrame() override { Log(L"RenderZoomFrame"); }
    void RenderMessageState() override { Log(L"RenderMessageState"); }
    void RenderFadeOverlay() override { Log(L"RenderFadeOverlay"); }
    void RenderMiniGameState() override { Log(L"RenderMiniGameState"); }
    // Level hooks of the later parts.
    void UpdatePortals(float) override { Log(L"UpdatePortals"); }
    void RenderPortals() override { Log(L"RenderPortals"); }
    // Here the real CBaseLevel code runs after the entry, so an open region's own Update lands
    // directly behind "UpdateRegion". Without the base call the region would never be reached.
    void UpdateRegion(float dt, dvkgame::CMouseCursor* cursor) override
    {
        Log(L"UpdateRegion");
        CBaseLevel::UpdateRegion(dt, cursor);
    }
    // Passes on to the base for the same reason as UpdateRegion, so the region's Render follows
    // "RenderRegion" in the log.
    void RenderRegion() override
    {
        Log(L"RenderRegion");
        CBaseLevel::RenderRegion();
    }
    void RenderRegionOverPanel() override { Log(L"RenderRegionOverPanel"); }

    // Logic.
    int ExecuteCommand(const SAction& action, ELogicPhase phase) override
    {
        // Only par1 and the phase identify a command in the log, so commands that a test must tell
        // apart need different par1 values. The command itself is not carried out.
        Log(L"exec " + action.par1 + L" " + PhaseName(phase));
        return 1;
    }
    // Answers mHookResult, by default 1, the value with which the region double reports an event
    // it does not handle.
    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override
    {
        Log(L"hook " + event + L" " + PhaseName(phase));
        return mHookResult;
    }
    void OnMiniGameWon(const std::wstring& name) override { Log(L"won " + name); }
    void AddCameraReveal(const std::wstring&, const std::wstring&, const std::wstring& name) override
    {
        Log(L"reveal " + name);
    }
    void FinishState(int argument) override
    {
        Log(L"FinishState " + std::to_wstring(argument));
        CBaseBack::FinishState(argument);
    }

    // Start: render objects and groups made in code, kinds applied after the saved state.
    void ShowLogicObjects() override
    {
        // The base call comes first, so the kinds written by the loop replace whatever it leaves
        // in these objects.
        CBaseBack::ShowLogicObjects();
        // The keys are indices returned by AddObject; at() throws for one out of range instead of
        // writing outside the vector.
        for (const auto& [index, kind] : mKindsAfterStart)
            mObjects.at(size_t(index)).mKind = kind;
    }

    // Returns the index that the other helpers take. Adding the same name twice keeps both
    // objects, but the name then leads to the newer one: after indices 0 and 1, mModelIndex gives
    // 1.
    int AddObject(const std::wstring& name)
    {
        SBackObject object;
        object.mNameModel = name;
        mObjects.push_back(object);
        mModelIndex[name] = int(mObjects.size()) - 1;
        return int(mObjects.size()) - 1;
    }
    // An object with a pick mesh (owned by the scene) named `pick`.
    int AddPickObject(const std::wstring& name, const std::wstring& pick)
    {
        // Must run before the lines below, since they reach the new object through
        // mObjects.back().
        const int index = AddObject(name);
        mObjects.back().mPick = new dvkgame::CTriangleObject3D();
        mObjects.back().mTriangleModel = pick;
        mTriangleIndex[pick] = index;
        return index;
    }
    // The group is created on its first use, and later calls append to it, so members keep the
    // order in which they were added.
    void AddToGroup(const std::wstring& kind, const std::wstring& name, int index)
    {
        mSimpleGroups[kind].push_back({name, index, -1});
    }
    void AddPortalHighlight(int portal, int highlight) { mPortalHighlights[portal] = highlight; }
    // The reference points into the vector, so a later AddObject may invalidate it; fetch it again
    // after adding objects.
    SBackObject& Obj(int index) { return mObjects.at(size_t(index)); }
    void AddRegion(const std::wstring& name, CBaseRegion* region) { mRegions[name] = region; }
    // Sets the pointer alone. A test that needs the level in its region state also calls PushState
    // with EBackState::Region.
    void OpenRegionForTest(CBaseRegion* region) { mActiveRegion = region; }
    void SetActiveCount(int count) { mActiveCount = count; }
    // Appends at the back, so on an empty queue the pushed state is also the front one.
    void PushState(EBackState state) { mActivityQueue.push_back(state); }
    void SetMiniGame(CBaseMiniGame* game) { mMiniGame = game; }
    CBaseMiniGame* MiniGame() const { return mMiniGame; }
    CHintMenu* HintBox() const { return mHintBox; }
    void SetHoveredRegionObject(const std::wstring& name) { mHoveredRegionObject = name; }
    const std::wstring& HoveredRegionObject() const { return mHoveredRegionObject; }

    std::map<int, int> mKindsAfterStart;
    int mHookResult = 1;
};

// The globals a level uses: the current profile, a logic object with the regions, a panel, a hint box.
class LevelFixture : public ::testing::Test
{
  protected:
    // The panel and hint box are not installed here; a test that needs them points gGamePanel or
    // gLevelHintMenu at the members itself.
    void SetUp() override
    {
        gLog.clear();
        dvkcore::ClearLogReports();
        // A fresh value replaces the whole profile, so nothing stored in it by an earlier test
        // carries over.
        gCurrentUser = SUserInfo{};
        gCurrentUser.mName = L"Tester";
        mLogic = std::make_unique<CLogic>();
        gLogic = mLogic.get();
        mLevel.SetName(L"Back_010.xml");
    }

    void TearDown() override
    {
        // These globals may point at members of the fixture, which is destroyed after each test;
        // left set, they would dangle in the next one.
        gGamePanel = nullptr;
        gLevelHintMenu = nullptr;
        // Cleared before the object is deleted, so a region destructor that looks at gLogic finds
        // null and not an object being destroyed.
        gLogic = nullptr;
        mLogic.reset(); // deletes the regions of gRegions
        gCurrentUser = SUserInfo{};
    }

    // A region known to the logic's registry (owned by it).
    CRegionDouble* AddRegistryRegion(const std::wstring& name)
    {
        // The test must not delete the region, and the returned pointer is valid only until
        // TearDown.
        auto* region = new CRegionDouble(name);
        gRegions.push_back(region);
        return region;
    }

    // The episode progress lists the level with these regions.
    void ListLevel(const std::vector<std::wstring>& regions)
    {
        // The entry is found by the level's current name, so a test that renames mLevel has to do
        // so before this call. Indexing creates the entry if it is absent.
        SBackState& back = gEpisodState.mBacks[mLevel.GetName()];
        back.mEnd = 1;
        for (const std::wstring& name : regions)
            back.mRegionEnd[name] = 1;
    }

    std::unique_ptr<CLogic> mLogic;
    CLevelRecorder mLevel;
    CPanelRecorder mPanel;
    CHintBoxRecorder mHintBox;
};

} // namespace leveltest
