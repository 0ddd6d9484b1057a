// Doubles for the scene's logic tests: a scene with its own action table and recorded hooks, an episode,
// a game panel, a hint box, a dialog player and a mini-game that record what the scene asks of them.
#pragma once

#include "Back/BaseBack.h"
#include "Common/Actions.h"
#include "EngineGlobals.h"
#include "Interface/GamePanel.h"
#include "Interface/HintMenu.h"
#include "Logic/BaseEpisod.h"
#include "Logic/Logic.h"
#include "MiniGame/BaseMiniGame.h"
#include "Personages/DialogPersonag.h"
#include "Profiles/UserInfo.h"

#include <dvkcore/DebugLog.h>
#include <plat/wstr.h>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <map>
#include <string>
#include <vector>

namespace scene2test
{

using Calls = std::vector<std::wstring>;

// Gives the word that the recorders below append to an event or command, so a logged line reads
// like "end_Demo Run". Tests compare these lines as whole strings, so changing a word here breaks
// their expectations. A value outside the four cases falls through to "?".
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
    return L"?";
}

// Loads the "Actions" element of an XML text into a table.
inline ActionTable LoadActions(const std::string& actionsXml)
{
    TiXmlDocument doc;
    // The wrapper supplies the parent element that the loader is handed, so a test passes only the
    // inner text: "<Actions/>" is parsed as "<Owner><Actions/></Owner>". Without a root element
    // the loader is skipped and the table comes back empty.
    doc.Parse(("<Owner>" + actionsXml + "</Owner>").c_str());
    ActionTable table;
    if (doc.RootElement())
        CLogic::LoadSadanieActions(doc.RootElement(), table, L"test.xml");
    return table;
}

// Sets the verb, the type and the first two parameters; whatever else SAction holds keeps its
// default. The strings are taken by value so that they can be moved into the action.
inline SAction MakeAction(EActionName verb, EActionType type, std::wstring par1 = {}, std::wstring par2 = {})
{
    SAction a;
    a.verb = verb;
    a.type = type;
    a.par1 = std::move(par1);
    a.par2 = std::move(par2);
    return a;
}

// A scene with an action table, whose hooks record their calls.
class CTestBack : public CBaseBack
{
  public:
    using CBaseBack::MarkVisited;
    using CBaseBack::SetObjectPickable;
    using CBaseBack::SetObjectVisible;
    CTestBack() { SetName(L"Back_T"); }

    // Answers from mTable, which the test fills. On a hit, out points at the entry inside the
    // table and not at a copy, so a change made through it stays there for later lookups. On a
    // miss, out is left as it was.
    bool FindLogicEntry(const std::wstring& event, SActionEntry*& out) override
    {
        auto it = mTable.find(event);
        if (it == mTable.end())
            return false;
        out = &it->second;
        return true;
    }
    // Logs the event and returns the result planned for it in mHookResults, or 1 when the test
    // planned none. A test that needs another answer sets it under the exact event name before the
    // event is raised.
    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override
    {
        mCalls.push_back(L"hook " + event + L" " + PhaseName(phase));
        auto it = mHookResults.find(event);
        return it == mHookResults.end() ? 1 : it->second;
    }
    int RunLogic(const std::wstring& event, ELogicPhase phase) override
    {
        // Logged before the base runs, so an event raised while this one is being handled comes
        // after it in mEvents. The base then does the real work.
        mEvents.push_back(event + L" " + PhaseName(phase));
        return CBaseBack::RunLogic(event, phase);
    }
    int ExecuteCommand(const SAction& action, ELogicPhase phase) override
    {
        // Only the first parameter and the phase are kept; the verb is not in the line, so two
        // commands with the same par1 look alike here. The command itself is still carried out by
        // the base.
        mCommands.push_back(action.par1 + L" " + PhaseName(phase));
        return CBaseBack::ExecuteCommand(action, phase);
    }

    // Recorded hooks of other scene parts.
    void PlaySound(const std::wstring& name, float, float, int) override
    {
        // The base is not called here or in the other sound and music hooks, so a request leaves
        // only a line with its name. Volumes, times and the other numbers are dropped and cannot
        // be checked through mCalls.
        mCalls.push_back(L"sound " + name);
    }
    void PlayMusic(const std::wstring& name, float, float, int, float, float) override
    {
        mCalls.push_back(L"music " + name);
    }
    void PlayAmbientSound(const std::wstring& name, float, float, int, float, float) override
    {
        mCalls.push_back(L"ambient " + name);
    }
    void StopAmbientSound(const std::wstring& name, float) override
    {
        mCalls.push_back(L"stopambient " + name);
    }
    void StopMusic(const std::wstring& name, float) override { mCalls.push_back(L"stopmusic " + name); }
    void AddHighlight(int index, int sel) override { Record(L"highlight", index, sel); }
    void StartHighlight(int index) override { Record(L"starthighlight", index); }
    void RemoveHighlight(int index) override { Record(L"removehighlight", index); }
    void ShowWrongHighlight(int index) override { Record(L"wrong", index); }
    void StartZoneGlint(int index, int mode) override { Record(L"glint", index, mode); }
    // The second argument is left out of the line, unlike in StartZoneGlint, which logs both of
    // its numbers.
    void RemoveObjectGlint(int index, int) override { Record(L"removeglint", index); }
    void StartTakeBurst(int index) override { Record(L"burst", index); }
    void ShowCharacterTip(const std::wstring& key) override { mCalls.push_back(L"chartip " + key); }
    void ShowItemHintTip(const std::wstring& item) override { mCalls.push_back(L"itemtip " + item); }
    // The mode comes before the index: a fade of object 3 with mode "x" is logged as "fade x 3".
    void StartAlphaFade(int index, const std::wstring& mode) override { Record(L"fade " + mode, index); }
    void AddCameraReveal(const std::wstring& type, const std::wstring& kind,
                         const std::wstring& name) override
    {
        mCalls.push_back(L"reveal " + type + L" " + kind + L" " + name);
    }
    void FadeOverlayIn() override { mCalls.push_back(L"fadein"); }
    void FadeOverlayOut() override { mCalls.push_back(L"fadeout"); }
    void DimOverlayIn(float) override { mCalls.push_back(L"dimin"); }
    void DimOverlayOut(float) override { mCalls.push_back(L"dimout"); }
    // Records the request without touching mVisible of the object, so a test checks the logged
    // line and not the object's field. The last number is not logged.
    void SetObjectVisible(const std::wstring& name, int flag, const std::wstring& mode, int) override
    {
        mCalls.push_back(plat::WFormat(L"visible %s %d %s", name.c_str(), flag, mode.c_str()));
    }
    void SetObjectPickable(const std::wstring& name, int flag) override
    {
        mCalls.push_back(plat::WFormat(L"pickable %s %d", name.c_str(), flag));
    }
    void FinishPathObjects(int flag) override { Record(L"finishpaths", flag); }
    // Answers the form that names a scene as well, with a fixed yes. The word "routed" sets its
    // line apart from the "pickable?" line of the episode double. Overriding one form hides the
    // base's other overloads, which the using-declaration after it brings back.
    bool IsObjectPickable(const std::wstring& scene, const std::wstring& name) override
    {
        mCalls.push_back(L"routed pickable? " + scene + L"/" + name);
        return true;
    }
    using CBaseBack::IsObjectPickable;
    // Logged as "beg" and not under the method's name; the base is not called.
    void MarkVisited() override { mCalls.push_back(L"beg"); }

    // Scene contents set up by the tests.
    int AddObject(const std::wstring& triangle, int kind = 0, int visible = 1, int pickable = 0)
    {
        SBackObject object;
        // The two names differ on purpose of lookup: AddObject(L"Door") makes the model "MDoor"
        // and the triangle "Door", so a search by the wrong kind of name does not find the object.
        object.mNameModel = L"M" + triangle;
        object.mTriangleModel = triangle;
        object.mKind = kind;
        object.mVisible = visible;
        object.mPickable = pickable;
        mObjects.push_back(object);
        // Taken after the push, so the first object gets 0. Both name maps must hold this same
        // position. Adding a triangle name twice keeps both objects in mObjects, but the maps then
        // lead to the later one.
        const int index = int(mObjects.size()) - 1;
        mModelIndex[object.mNameModel] = index;
        mTriangleIndex[triangle] = index;
        return index;
    }
    // The group is created on its first use. The index is stored unchecked and is normally one
    // returned by AddObject; sel stays -1, which is no object's index, unless the test gives one.
    void AddSimple(const std::wstring& kind, const std::wstring& name, int index, int sel = -1)
    {
        mSimpleGroups[kind].push_back({name, index, sel});
    }
    // Adds an entry with a name and two empty parts and returns it for the test to fill in. The
    // reference points into the group's container, so fill it before adding another entry of the
    // same kind.
    SLogicComplex& AddComplex(const std::wstring& kind, const std::wstring& name)
    {
        mComplexGroups[kind].push_back({name, {}, {}});
        return mComplexGroups[kind].back();
    }
    // Scene2Fixture does not call this, so a test that needs the episode links it itself. Leaving
    // out the parent clears one set earlier.
    void Attach(CBaseEpisod* episode, CBaseBack* parent = nullptr)
    {
        mEpisode = episode;
        mParent = parent;
    }

    // Joins the word and the numbers with single spaces: AddHighlight(2, 5) gives "highlight 2 5".
    void Record(const std::wstring& what, int a) { mCalls.push_back(what + L" " + std::to_wstring(a)); }
    void Record(const std::wstring& what, int a, int b)
    {
        mCalls.push_back(what + L" " + std::to_wstring(a) + L" " + std::to_wstring(b));
    }
    // Matches a whole line, not a part: "glint 2" does not find "glint 2 0". It tells nothing of
    // order or repeats; compare mCalls itself for those.
    bool Called(const std::wstring& call) const
    {
        for (const auto& c : mCalls)
            if (c == call)
                return true;
        return false;
    }

    // A wrong index throws instead of reading past the end; -1 does too, since it turns into a
    // huge size_t.
    SBackObject& Obj(int index) { return mObjects.at(size_t(index)); }
    ComplexGroupMap& Complex() { return mComplexGroups; }

    using CBaseBack::mActiveCount;
    using CBaseBack::mActivityQueue;
    using CBaseBack::mBusyCount;
    using CBaseBack::mDelayedActions;
    using CBaseBack::mDialogs;
    using CBaseBack::mGiveItems;
    using CBaseBack::mHintBox;
    using CBaseBack::mHintPhase;
    using CBaseBack::mMessageText;
    using CBaseBack::mMiniGame;
    using CBaseBack::mTimers;
    using CBaseBack::mZoomCommands;
    using CBaseBack::mZoomState;

    ActionTable mTable;
    std::map<std::wstring, int> mHookResults;
    // Shared by the hooks, so their order relative to one another can be checked. Events and
    // commands go to the two lists after it.
    Calls mCalls;
    Calls mEvents;
    Calls mCommands;
};

// The episode: results of its runner by event, answers of its queries, and its calls recorded.
class CEpisodDouble : public CBaseEpisod
{
  public:
    // Runs no logic: it logs the event and returns the result set in mResults, or 1 when there is
    // none.
    int RunLogic(const std::wstring& event, ELogicPhase phase) override
    {
        mCalls.push_back(L"run " + event + L" " + PhaseName(phase));
        auto it = mResults.find(event);
        return it == mResults.end() ? 1 : it->second;
    }
    bool IsObjectPickable(const std::wstring& back, const std::wstring& scene,
                          const std::wstring& object) override
    {
        mCalls.push_back(L"pickable? " + back + L"/" + scene + L"/" + object);
        return mAnswer;
    }
    bool IsObjectVisible(const std::wstring& back, const std::wstring& scene,
                         const std::wstring& object) override
    {
        mCalls.push_back(L"visible? " + back + L"/" + scene + L"/" + object);
        return mAnswer;
    }
    bool IsSimpleTaskOpen(const std::wstring& kind, const std::wstring& name) override
    {
        mCalls.push_back(L"open? " + kind + L" " + name);
        return mAnswer;
    }
    bool CountRestKus(const std::wstring&, const std::wstring&, int count) override
    {
        // True only for the exact number in mRestKus, and not logged. With the default of 0,
        // asking for 1 gives false.
        return count == mRestKus;
    }
    // Succeeds whatever mAnswer says, because that field serves only the questions above.
    bool SetObjectTaken(const std::wstring& kind, const std::wstring& name) override
    {
        mCalls.push_back(L"taken " + kind + L" " + name);
        return true;
    }
    void GivePredmet(const std::wstring& item) override { mCalls.push_back(L"give " + item); }
    void AddPredmet(const std::wstring& item, const std::wstring& mode) override
    {
        mCalls.push_back(L"add " + item + L" " + mode);
    }
    bool CanTakeKusok(const std::wstring&, const std::wstring&, int) override { return mCanTakeKusok; }
    // Does not look at mCanTakeKusok and does not lower mRestKus; a test that wants either to
    // change after a take sets it itself.
    bool TakeKusok(const std::wstring& kind, const std::wstring& name, int piece,
                   dvkgame::CBaseGeometryObject*) override
    {
        mCalls.push_back(L"kusok " + kind + L" " + name + L" " + std::to_wstring(piece));
        return true;
    }
    // Counted apart from mCalls, so these requests do not disturb a comparison of the whole list.
    void RequestCounterUpdate() override { ++mCounterRequests; }
    void OpenSimpleTask(const std::wstring& kind, const std::wstring& name, const std::wstring& text,
                        const std::wstring& mode) override
    {
        mCalls.push_back(L"opentask " + kind + L" " + name + L" " + text + L" " + mode);
    }
    void SetObjectPickable(const std::wstring& back, const std::wstring& scene, const std::wstring& object,
                           int flag) override
    {
        mCalls.push_back(
            plat::WFormat(L"setpickable %s/%s/%s %d", back.c_str(), scene.c_str(), object.c_str(), flag));
    }

    std::map<std::wstring, int> mResults;
    // One answer for three questions: pickable, visible and task open. Setting it to false turns
    // all of them down at once.
    bool mAnswer = true;
    int mRestKus = 0;
    bool mCanTakeKusok = true;
    int mCounterRequests = 0;
    Calls mCalls;
};

// A panel whose cursor answers all come from mHeld, where an empty string means that nothing is
// held. The test sets the held item, the menu results and the position over the panel directly.
class CPanelDouble : public CGamePanel
{
  public:
    bool IsCursorEmpty() override { return mHeld.empty(); }
    // The check for empty comes first, so asking for an empty name with nothing held gives false,
    // although the two strings are equal.
    bool IsCursorItem(const std::wstring& item) override { return !mHeld.empty() && mHeld == item; }
    std::wstring GetCursorItemName() override { return mHeld; }
    bool HasActiveCursorItem() override { return !mHeld.empty(); }
    bool IsCursorOverPanel(dvkgame::CMouseCursor*) override { return mOverPanel; }
    void ReleaseCursorItem(int mode) override
    {
        mCalls.push_back(L"release " + std::to_wstring(mode));
        // Mode 2 alone empties the cursor; any other mode is logged and the item stays held.
        if (mode == 2)
            mHeld.clear();
    }
    int OnEmptyClick(dvkgame::CMouseCursor*) override
    {
        mCalls.push_back(L"emptyclick");
        return 0;
    }
    void SetCursorModeId(int mode) override { mCalls.push_back(L"cursor " + std::to_wstring(mode)); }
    bool ShowPredmetMenu(const std::wstring& item) override
    {
        mCalls.push_back(L"menu " + item);
        return mShowMenu;
    }
    int UpdatePredmetMenu(float, dvkgame::CMouseCursor*) override { return mMenuResult; }
    void AddFindObject(const std::wstring& item, int flag) override
    {
        mCalls.push_back(L"findstrip " + item + L" " + std::to_wstring(flag));
    }
    void DelPushObject(const std::wstring& item) override { mCalls.push_back(L"delpush " + item); }
    void SetCursorMode(const std::wstring& name) override { mCalls.push_back(L"cursormode " + name); }
    // Only logs the request. mHeld is unchanged, so the cursor still counts as empty until the
    // test fills it.
    void TakeItemOnCursor(const std::wstring& item) override { mCalls.push_back(L"take " + item); }

    std::wstring mHeld;
    bool mOverPanel = false;
    bool mShowMenu = true;
    int mMenuResult = 0;
    Calls mCalls;
};

// A hint box whose answers are plain fields: the test sets what the next update, check or
// rectangle query returns.
class CHintBoxDouble : public CHintMenu
{
  public:
    int UpdateHint(float, dvkgame::CMouseCursor*) override { return mUpdateResult; }
    void GetBoxRect(dvkmath::Rect2f& out) override { out = mRect; }
    int GetCheck() override { return mCheck; }

    int mUpdateResult = 0;
    int mCheck = 0;
    dvkmath::Rect2f mRect{100.0f, 200.0f, 300.0f, 400.0f};
};

// Stands in for the dialog player without a game core. Starting a dialog logs its name and reports
// 1, and no dialog runs; the test decides when it is over.
class CDialogDouble : public CDialogPersonag
{
  public:
    CDialogDouble() : CDialogPersonag(nullptr) {}
    int PlayDialog(const std::wstring& name) override
    {
        mPlayed.push_back(name);
        return 1;
    }
    int Update(float, dvkgame::CMouseCursor*) override { return mEnded; }

    // Returned by each Update as it stands, so a nonzero value is reported again on every frame
    // until the test resets it.
    int mEnded = 0;
    Calls mPlayed;
};

// A mini-game that plays nothing: it counts starts and unloads, keeps the flags of the last load,
// and takes its outcome from the test.
class CMiniGameDouble : public CBaseMiniGame
{
  public:
    using CBaseMiniGame::Load;
    explicit CMiniGameDouble(const std::wstring& name, bool custom = false)
        : CBaseMiniGame(nullptr, name), mCustom(custom)
    {
    }
    bool IsCustomMenu() const override { return mCustom; }
    bool IsMuteAmbient() const override { return false; }
    int Start() override
    {
        ++mStarts;
        return 0;
    }
    int Load(unsigned long flags) override
    {
        mLoadFlags = int(flags);
        return 1;
    }
    int UnLoad(unsigned long) override
    {
        ++mUnloads;
        return 1;
    }
    // Finished and won are separate switches, so a test can also end the game without a win.
    bool IsFinished() const override { return mFinishedNow; }
    bool IsWon() const override { return mWonNow; }
    int Update(float, dvkgame::CMouseCursor*) override { return 0; }

    bool mCustom = false;
    bool mFinishedNow = false;
    bool mWonNow = false;
    int mStarts = 0;
    int mUnloads = 0;
    // Starts at -1 so that a game never loaded can be told from one loaded with flags 0.
    int mLoadFlags = -1;
};

// Globals the scene reads, set for one test and restored after it.
class Scene2Fixture : public ::testing::Test
{
  protected:
    // Must run before a derived fixture sets its own globals, because it clears them: SceneDialog
    // calls it first and only then points gDialogPersonag at its player.
    void SetUp() override
    {
        gCurrentUser = SUserInfo{};
        gCurrentUser.mName = L"tester";
        gEpisodState.Clear();
        gGamePanel = nullptr;
        gDialogPersonag = nullptr;
        gCamera = nullptr;
        gInputSystem = nullptr;
        // Reports left by an earlier test would otherwise be counted in this one.
        dvkcore::ClearLogReports();
    }
    void TearDown() override
    {
        // The panel belongs to the fixture and is destroyed after this, so the global must not go
        // on pointing at it.
        gGamePanel = nullptr;
        gDialogPersonag = nullptr;
        gEpisodState.Clear();
        gCurrentUser = SUserInfo{};
    }
    // Called by the tests that need a panel; the others run with gGamePanel null.
    void UsePanel() { gGamePanel = &mPanel; }

    CTestBack mBack;
    CEpisodDouble mEpisode;
    CPanelDouble mPanel;
};

} // namespace scene2test
