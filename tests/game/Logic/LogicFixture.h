// Shared set-up of the logic tests: a temporary working folder for Data files, a fresh profile, a
// users manager without a save root (saves are kept in memory), and doubles of the objects the logic
// makes through its factories, each recording what the logic asked of it.
#pragma once

#include "AppGlobals.h"
#include "GameState.h"
#include "Levels/BaseLevel.h"
#include "Logic/BaseEpisod.h"
#include "Logic/Factories.h"
#include "Logic/Logic.h"
#include "MiniGame/BaseMiniGame.h"
#include "Personages/DialogPersonag.h"
#include "Profiles/UserManager.h"
#include "Regions/BaseRegion.h"
#include "Roliki/Rolik.h"
#include "Roliki/RolikInterface.h"

#include <dvkcore/DebugLog.h>

#include <TempDir.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace logictest
{

// What the doubles were asked, in order ("episod.Init", "rolik.Skip" ...).
inline std::vector<std::string> gCalls;

// The whole text must match, so counting "episod.Init" does not pick up "episod.InitFromSave".
inline int CountCalls(const std::string& call)
{
    int n = 0;
    for (const auto& c : gCalls)
        n += c == call ? 1 : 0;
    return n;
}

// Results that a FakeEpisod hands back. The double takes its own copy when the factory makes it,
// so a test must fill the script before the logic creates the episode; later changes reach only
// the next one made.
struct SEpisodScript
{
    bool init = true;
    bool initFromSave = true;
    bool start = true;
    std::vector<int> updates;     // results of Update, in order; 0 once used up
    std::function<void()> onInit; // runs inside Init
};

class FakeEpisod : public CBaseEpisod
{
  public:
    explicit FakeEpisod(SEpisodScript script) : mScript(std::move(script)) {}
    // Recorded so that a test can see when the logic deletes the episode it owns.
    ~FakeEpisod() override { gCalls.push_back("episod.delete"); }
    bool Init() override
    {
        // The hook runs before the call is recorded, so gCalls does not yet contain this
        // "episod.Init" when the hook looks at it.
        if (mScript.onInit)
            mScript.onInit();
        return Call("episod.Init", mScript.init);
    }
    bool InitFromSave() override { return Call("episod.InitFromSave", mScript.initFromSave); }
    bool Start() override { return Call("episod.Start", mScript.start); }
    int Update(float, dvkgame::CMouseCursor*) override
    {
        gCalls.push_back("episod.Update");
        // With updates {2} the first call returns 2 and later ones return 0. The call is recorded
        // either way.
        if (mNext >= mScript.updates.size())
            return 0;
        return mScript.updates[mNext++];
    }
    void Render() override { gCalls.push_back("episod.Render"); }
    void UpdatePaused(float) override { gCalls.push_back("episod.UpdatePaused"); }
    bool Resume() override { return Call("episod.Resume", true); }
    void AbortCurrent() override { gCalls.push_back("episod.AbortCurrent"); }
    void PrepareSave() override { gCalls.push_back("episod.PrepareSave"); }
    void FadeOutAllSounds() override { gCalls.push_back("episod.FadeOutAllSounds"); }
    void PauseEpisodeSounds() override { gCalls.push_back("episod.PauseEpisodeSounds"); }
    void ResumeEpisodeSounds() override { gCalls.push_back("episod.ResumeEpisodeSounds"); }

  private:
    static bool Call(const char* name, bool result)
    {
        gCalls.push_back(name);
        return result;
    }
    SEpisodScript mScript;
    size_t mNext = 0;
};

// Cut-scene double steered by its file name: "missing" fails to load and "nostart" fails to start.
// The using line keeps the base class's other Load overloads visible, which the override below
// would otherwise hide.
class FakeRolik : public CRolik
{
  public:
    using CRolik::Load;
    FakeRolik(const std::wstring& name, const std::wstring& file) : CRolik(nullptr, file) { mName = name; }
    int LoadFromOwnXML(int) override
    {
        gCalls.push_back("rolik.LoadFromOwnXML");
        // The failing path returns before mLoaded is set, so the double does not claim to be
        // loaded.
        if (mFile == L"missing")
            return -1;
        mLoaded = true;
        return 0;
    }
    int Load(unsigned long) override { return Record("rolik.Load", 1); }
    int UnLoad(unsigned long) override { return Record("rolik.UnLoad", 1); }
    int Start() override { return Record("rolik.Start", mFile == L"nostart" ? -1 : 0); }
    void Skip() override
    {
        gCalls.push_back("rolik.Skip");
        mSkipped = true;
    }
    // There are two ways to finish: the logic calls Skip, or a test sets mDone to imitate a
    // cut-scene that ran to its end.
    bool IsFinished() const override { return mSkipped || mDone; }
    bool mDone = false;

  private:
    static int Record(const char* name, int result)
    {
        gCalls.push_back(name);
        return result;
    }
};

// Mini-game double steered by its name: MiniGame13 fails in Init and MiniGame14 in Start. The
// using line again keeps the base Load overloads from being hidden.
class FakeMiniGame : public CBaseMiniGame
{
  public:
    using CBaseMiniGame::Load;
    explicit FakeMiniGame(const std::wstring& name) : CBaseMiniGame(nullptr, name) {}
    // Init is not recorded, so expected call lists must not contain it.
    int Init(unsigned long) override { return mName == L"MiniGame13" ? -1 : 0; }
    bool IsFinished() const override { return mFinished; }
    int Load(unsigned long) override { return Record("mini.Load", 1); }
    int UnLoad(unsigned long) override { return Record("mini.UnLoad", 1); }
    // MiniGame14 fails to start.
    int Start() override
    {
        // Cleared on each start, so that a game cancelled earlier does not count as finished at
        // once when it is started again.
        mFinished = false;
        return Record("mini.Start", mName == L"MiniGame14" ? -1 : 0);
    }
    int Cancel() override
    {
        // After a cancel IsFinished returns true; a test can also set the flag itself to imitate a
        // game that was played out.
        mFinished = true;
        return Record("mini.Cancel", 0);
    }
    bool mFinished = false;

  private:
    static int Record(const char* name, int result)
    {
        gCalls.push_back(name);
        return result;
    }
};

class FakeLevel : public CBaseLevel
{
  public:
    int LoadScene(const std::wstring& path) override
    {
        // The path is kept even when the load is made to fail. A path containing "Broken" gives 0,
        // the failure result, and other paths give 1.
        mPath = path;
        return path.find(L"Broken") == std::wstring::npos ? 1 : 0;
    }
    // The level's name is part of the recorded text, so CountCalls needs "level.Clear " followed
    // by that name.
    void ClearSavedState(int) override { gCalls.push_back("level.Clear " + plat::WideToUtf8(GetName())); }
    void ResetSavedState(int) override { gCalls.push_back("level.Reset " + plat::WideToUtf8(GetName())); }
    std::wstring mPath;
};

class FakeRegion : public CBaseRegion
{
  public:
    int LoadScene(const std::wstring& path) override
    {
        return path.find(L"Broken") == std::wstring::npos ? 1 : 0;
    }
};

// The cut-scene overlay without its form file.
class FakeRolikInterface : public CRolikInterface
{
  public:
    FakeRolikInterface() : CRolikInterface(nullptr) {}
    int LoadInterface(const std::wstring&) override { return 0; }
};

// The load result is fixed at construction. The fixture's factory passes 0, so a test that wants
// another result has to install its own factory.
class FakeDialogPersonag : public CDialogPersonag
{
  public:
    explicit FakeDialogPersonag(int result) : CDialogPersonag(nullptr), mResult(result) {}
    int LoadDialogLogic(const std::wstring&) override { return mResult; }
    int mResult;
};

class LogicTest : public ::testing::Test
{
  protected:
    // The globals outlive a single test, so each one starts by putting them back. The logic is
    // made after them, and its factories are replaced before a test can ask it to create anything.
    void SetUp() override
    {
        gCalls.clear();
        gCurrentUser = SUserInfo();
        gCurrentUser.mName = L"Tester";
        gSaveRoot.clear();
        gUserManager = &mUsers;
        // A known start value, against which tests see the logic ask for the escape menu or the
        // main menu.
        gNextGameState = EGameState::Game;
        dvkcore::ClearLogReports();
        mLogic = std::make_unique<CLogic>();
        SLogicFactories& f = mLogic->mFactories;
        // The lambda reads mEpisodScript when an episode is made, not now, so a test may still
        // change the script after SetUp.
        f.episod = [this](const std::wstring&) -> CBaseEpisod* { return new FakeEpisod(mEpisodScript); };
        f.rolik = [](const std::wstring& name, const std::wstring& file) -> CRolik*
        { return new FakeRolik(name, file); };
        // Names without a mini-game class still give null, so the logic meets unknown games here
        // too.
        f.miniGame = [](const std::wstring& name) -> CBaseMiniGame*
        { return MiniGameClassName(name) != nullptr ? new FakeMiniGame(name) : nullptr; };
        f.level = [](const std::wstring&) -> CBaseLevel* { return new FakeLevel(); };
        f.region = [](const std::wstring&) -> CBaseRegion* { return new FakeRegion(); };
        f.dialogPersonag = [] { return new FakeDialogPersonag(0); };
        // The double is put into gRolikInterface as well as returned, so code that goes through
        // the global reaches the same object.
        f.rolikInterface = [] { return gRolikInterface = new FakeRolikInterface(); };
    }

    void TearDown() override
    {
        // The logic is destroyed first, while the users manager and the profile it works with are
        // still in place.
        mLogic.reset();
        gUserManager = nullptr;
        gCurrentUser = SUserInfo();
    }

    // The logic's error messages reported since the last call.
    std::vector<std::wstring> Errors()
    {
        std::vector<std::wstring> out;
        for (const auto& r : dvkcore::GetLogReports())
            if (r.level == dvkcore::ELogLevel::Error && r.source == L".\\Source\\Logic\\Logic")
                out.push_back(r.message);
        // The clear drops everything, including warnings and errors from other sources that were
        // filtered out above. A test that needs those has to read the reports before calling this.
        dvkcore::ClearLogReports();
        return out;
    }

    // Goes through Errors() and so uses up the reports: a second call for another message from the
    // same run finds nothing. To check several messages, take the list from Errors() once.
    bool Logged(const std::wstring& message)
    {
        for (const auto& m : Errors())
            if (m == message)
                return true;
        return false;
    }

    // The copy the users manager holds of the profile (what the last save wrote).
    SUserInfo Saved()
    {
        // The lookup uses the current profile name, "Tester" from SetUp, so a test that changes
        // mName reads another entry.
        SUserInfo out;
        mUsers.FindUser(gCurrentUser.mName, out);
        return out;
    }

    void Write(const std::string& relative, const std::string& text) { mDir.Write(relative, text); }

    // Steps.xml from its elements, loaded.
    void LoadSteps(const std::string& elements)
    {
        // Each call overwrites Steps.xml, so the new elements replace the earlier steps. A failed
        // ASSERT leaves only this helper and the test goes on, which also holds for the other
        // loading helpers.
        Write("Data/Logic/Steps.xml", "<Steps>" + elements + "</Steps>");
        ASSERT_EQ(mLogic->LoadStepsLogic(L"Data\\Logic\\Steps.xml"), 1);
    }

    // One episode file per name with one back, listed in logic.xml, loaded.
    void LoadEpisodes(const std::vector<std::string>& names)
    {
        std::string list;
        for (const auto& name : names)
        {
            // For "E1" this writes Data/Episodes/E1.xml with episode E1, End 1 and a single back
            // named Back_E1, also with End 1.
            Write("Data/Episodes/" + name + ".xml", "<Episode Name='" + name +
                                                        "'><End Value='1'/><Back Name='Back_" + name +
                                                        "'><End Value='1'/></Back></Episode>");
            list += "<Episode XML='" + name + ".xml'/>";
        }
        Write("Data/Logic/logic.xml", "<Logic><Episodes>" + list + "</Episodes></Logic>");
        ASSERT_TRUE(mLogic->LoadLogicXml(L"Data\\Logic\\logic.xml"));
    }

    // Roliki.xml with one entry per (name, file), loaded with the overlay double.
    void LoadRoliki(const std::string& entries)
    {
        Write("Data/Roliki/Roliki.xml", "<Roliki>" + entries + "</Roliki>");
        ASSERT_EQ(mLogic->LoadRoliki(), 1);
    }

    // Runs frames until the start fade is over and the current step has started.
    void RunStartFade()
    {
        // The fade lasts one second, so the first half second leaves it running and the second
        // ends it and starts the step. The episode's Update is not called in these frames, so a
        // scripted first result is still unused afterwards.
        mLogic->Update(0.5f, nullptr);
        mLogic->Update(0.5f, nullptr);
    }

    // The order of these members matters. mCwd takes its path from mDir, so the folder must exist
    // first, and on destruction the old working folder is restored before the temporary one goes
    // away. The relative "Data\\..." paths given to the logic depend on it.
    dvktest::TempDir mDir;
    dvktest::ScopedCwd mCwd{mDir.Path()};
    CUserManager mUsers;
    SEpisodScript mEpisodScript;
    std::unique_ptr<CLogic> mLogic;
};

} // namespace logictest
