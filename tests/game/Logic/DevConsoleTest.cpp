// The developer console: inert without the developer switch, its hot keys and command table over the
// story's steps, typed lines offered to the episode first, the edit box shown, run and hidden, and the
// scene's F1 + numeric-pad 0 "win" tried before the console's restart on the same keys.
#include "AppConfig.h"
#include "EngineGlobals.h"
#include "LogicFixture.h"

#include <dvkcore/InputSystem.h>
#include <dvkgame/GUIEditBox.h>

#include <tinyxml.h>

namespace
{

using logictest::CountCalls;
using logictest::FakeEpisod;
using logictest::FakeLevel;
using logictest::gCalls;
using logictest::LogicTest;

// Six steps: cut-scenes at s0 and s3, and an InitEpisod and CalculateEpisod pair for E1 (s1, s2)
// and for E2 (s4, s5). The jumps the tests expect land on s0, s2, s3 or s5 and pass over the
// InitEpisod steps: "prew" from s5 gives s3, not s4.
const char* kStory = "<Rolik NameStep='s0' Value='R0'/>"
                     "<Level NameStep='s1' NameState='InitEpisod' Value='E1'/>"
                     "<Level NameStep='s2' NameState='CalculateEpisod' Value='E1'/>"
                     "<Rolik NameStep='s3' Value='R1'/>"
                     "<Level NameStep='s4' NameState='InitEpisod' Value='E2'/>"
                     "<Level NameStep='s5' NameState='CalculateEpisod' Value='E2'/>";

// An episode that takes the developer lines it is told to, recording each.
class CConsoleEpisod : public FakeEpisod
{
  public:
    // Both pointers are borrowed from the fixture, so a test can change the answer after the
    // episode was made, and the recorded lines outlive an episode that is replaced.
    CConsoleEpisod(logictest::SEpisodScript script, std::vector<std::wstring>* lines, int* result)
        : FakeEpisod(std::move(script)), mLines(lines), mResult(result)
    {
    }
    int RunDeveloperCommandLine(const std::vector<std::wstring>& words) override
    {
        std::wstring line;
        // The space goes in once the line has text, so {"next", "episod"} is recorded as "next
        // episod".
        for (const auto& w : words)
            line += (line.empty() ? L"" : L" ") + w;
        mLines->push_back(line);
        // Read at call time: 1 takes the line, 0 leaves it to the console's table. The line is
        // recorded either way.
        return *mResult;
    }
    // Writes the inherited state directly, so no mini-game has to be loaded or started.
    void SetState(EEpisodState state) { mState = state; }

  private:
    std::vector<std::wstring>* mLines;
    int* mResult;
};

class DevConsole : public LogicTest
{
  protected:
    void SetUp() override
    {
        LogicTest::SetUp();
        // Must be in place before StartGame below, which makes the episode of step s2 through it.
        mLogic->mFactories.episod = [this](const std::wstring&) -> CBaseEpisod*
        { return new CConsoleEpisod(mEpisodScript, &mLines, &mEpisodResult); };
        LoadSteps(kStory);
        Write("Data/Episodes/e1.xml",
              "<Episode Name='E1'><Back Name='Back_E1'><End Value='1'/></Back></Episode>");
        Write("Data/Episodes/e2.xml",
              "<Episode Name='E2'><Back Name='Back_E2'><End Value='1'/></Back></Episode>");
        // The EditBox element is what gives the logic its console box; Box() would be null without
        // it.
        Write("Data/Logic/logic.xml", "<Logic><EditBox Name='Console' MaxChar='40'/><Episodes><Episode "
                                      "XML='e1.xml'/><Episode XML='e2.xml'/></Episodes></Logic>");
        ASSERT_TRUE(mLogic->LoadLogicXml(L"Data\\Logic\\logic.xml"));
        LoadRoliki("<Rolik Name='R0' File='r0.xml'/><Rolik Name='R1' File='r1.xml'/>");
        for (const wchar_t* name : {L"Back_E1", L"Back_E2"})
        {
            auto* level = new FakeLevel();
            level->SetName(name);
            gLevels.push_back(level);
        }
        // No window is given, because the keys come from InjectKey. The console calls take no
        // input object, so this one is handed over through gInputSystem.
        mInput.Init(nullptr);
        mInput.Acquire();
        gInputSystem = &mInput;
        // The switch and the game state are globals: the old values are kept here and put back in
        // TearDown, or they would leak into later tests.
        mCheat = gCheatOn;
        gCheatOn = 1;
        mGameState = gGameState;
        gGameState = EGameState::Game;

        // StartGame resumes from the step named in the profile, so each test begins at s2, in
        // episode E1.
        gCurrentUser.mStepName = L"s2";
        ASSERT_EQ(mLogic->StartGame(), 1);
        RunStartFade();
        // Starting the episode leaves records of its own; dropping them lets the tests count from
        // zero.
        gCalls.clear();
        mLines.clear();
    }
    void TearDown() override
    {
        // mInput dies with the fixture, so the global must stop pointing at it.
        gInputSystem = nullptr;
        gCheatOn = mCheat;
        gGameState = mGameState;
        LogicTest::TearDown();
    }

    // Presses keys (they stay down until released), latches the frame and runs the console.
    int Keys(std::initializer_list<const char*> down, std::initializer_list<const char*> up = {})
    {
        // All the changes are sent before the one Update, so the console sees them as a single
        // frame.
        for (const char* key : down)
            Send(true, key);
        for (const char* key : up)
            Send(false, key);
        mInput.Update();
        return mLogic->UpdateConsole(0.01f, nullptr);
    }
    void ReleaseAll()
    {
        // A key that is still down does not count as pressed again, so it has to be let go before
        // its next press. A key newly used by a test belongs in this list.
        for (const char* key : {"F1", "E", "R", "Keypad +", "Keypad -", "Keypad 0", "L", "Return", "Escape"})
            Send(false, key);
        mInput.Update();
    }
    // A failed ASSERT leaves just this helper, not the calling test; the test is still marked as
    // failed.
    void Send(bool down, const char* key) { ASSERT_TRUE(mInput.InjectKey(key, down)) << key; }
    std::wstring Current() { return mLogic->GetSteps()[mLogic->GetCurStep()].NameStep; }
    // Null when there is no console or when it is not an edit box.
    dvkgame::CGUIEditBox* Box() { return dynamic_cast<dvkgame::CGUIEditBox*>(mLogic->GetConsole()); }

    dvkcore::CInputSystem mInput;
    std::vector<std::wstring> mLines;
    int mEpisodResult = 0;
    int mCheat = 0;
    int mGameState = 0;
};

TEST_F(DevConsole, NothingHappensWithoutTheDeveloperSwitch)
{
    ASSERT_NE(Box(), nullptr);
    gCheatOn = 0;
    EXPECT_EQ(Keys({"F1", "Keypad +"}), 0);
    ReleaseAll();
    EXPECT_EQ(Keys({"F1"}), 0);
    EXPECT_EQ(Current(), L"s2");
    EXPECT_FALSE(Box()->GetVisible());
    gCheatOn = 1;
    gGameState = EGameState::MainMenu;
    // With the keys still down, the next check would pass for the wrong reason: held keys run
    // nothing.
    ReleaseAll();
    EXPECT_EQ(Keys({"F1", "Keypad +"}), 0);
    EXPECT_EQ(Current(), L"s2");
}

TEST_F(DevConsole, HotKeysRunTheirCommandsAndSkipTheModesWork)
{
    EXPECT_EQ(Keys({"F1", "Keypad +"}), 1);
    EXPECT_EQ(Current(), L"s3");
    ReleaseAll();
    EXPECT_EQ(Keys({"F1", "E"}), 0);  // E alone runs nothing
    // F1 and E are still down from the call above, so E changes the meaning of the plus key: from
    // s3 it goes to s5, the next episode, instead of one step on.
    EXPECT_EQ(Keys({"Keypad +"}), 1); // with E held: the next episode step
    EXPECT_EQ(Current(), L"s5");
    EXPECT_TRUE(mLines.empty()); // hot keys never go to the episode
    ReleaseAll();

    // Starts with old text to show that ReadDevHotKeys replaces it on a match and empties it on a
    // miss. Send is used instead of Keys so that the console does not run the command as well.
    std::wstring text = L"old";
    Send(true, "F1");
    Send(true, "R");
    Send(true, "Keypad -");
    mInput.Update();
    EXPECT_TRUE(ReadDevHotKeys(text));
    EXPECT_EQ(text, L"prew rolik");
    ReleaseAll();
    Send(true, "L");
    mInput.Update();
    EXPECT_FALSE(ReadDevHotKeys(text)); // F1 not held
    EXPECT_TRUE(text.empty());
    Send(true, "F1");
    mInput.Update();
    // L went down one frame before F1. The command key has to go down in the frame that is read,
    // while F1 may already be held.
    EXPECT_FALSE(ReadDevHotKeys(text)); // L held, not pressed in this frame
}

TEST_F(DevConsole, CommandTableWords)
{
    EXPECT_EQ(mLogic->RunCommand(L"", 0), 0);
    struct SCase
    {
        const wchar_t* line;
        const wchar_t* step;
    };
    // Each row starts where the row before it ended, so their order matters: NEXT goes s2 to s3,
    // "episod E2" to s5, "prew" back to s3, "rolik R0 extra" to s0 and "next episod" to s2. Extra
    // words stop "episod" but not "rolik", and a trailing space stops "next".
    const SCase cases[] = {
        {L"next ", L"s2"},       {L"next bogus", L"s2"}, {L"NEXT", L"s3"},  {L"episod E2 extra", L"s3"},
        {L"episod E2", L"s5"},   {L"prew", L"s3"},       {L"rolik", L"s3"}, {L"rolik R0 extra", L"s0"},
        {L"next episod", L"s2"}, {L"unknown", L"s2"},
    };
    for (const SCase& c : cases)
    {
        // The answer is 1 even for an unknown or refused line, so the step is what shows whether
        // it worked.
        EXPECT_EQ(mLogic->RunCommand(c.line, 0), 1) << c.line;
        EXPECT_EQ(Current(), c.step) << c.line;
    }
}

TEST_F(DevConsole, TypedLinesGoToTheEpisodeFirst)
{
    mEpisodResult = 1;
    EXPECT_EQ(mLogic->RunCommand(L"next", 1), 1);
    EXPECT_EQ(mLines, std::vector<std::wstring>{L"next"});
    EXPECT_EQ(Current(), L"s2"); // taken by the episode
    mEpisodResult = 0;
    // The same answer as when the episode took the line; the step tells the two apart.
    EXPECT_EQ(mLogic->RunCommand(L"next", 1), 1);
    EXPECT_EQ(Current(), L"s3"); // declined: the table runs
    mLines.clear();
    // The second argument 0 marks a line that was not typed, and the episode is not asked.
    EXPECT_EQ(mLogic->RunCommand(L"next", 0), 1);
    EXPECT_TRUE(mLines.empty());
}

TEST_F(DevConsole, F1TogglesTheBoxAndEnterRunsItsLineWhileEscapeEmptiesIt)
{
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(Keys({"F1"}), 0);
    EXPECT_TRUE(Box()->GetVisible());
    ReleaseAll();
    Box()->SetText(L"next");
    mEpisodResult = 0;
    EXPECT_EQ(Keys({"Return"}), 0); // a typed command does not skip the mode's work
    EXPECT_EQ(mLines, std::vector<std::wstring>{L"next"});
    EXPECT_EQ(Current(), L"s3");
    EXPECT_TRUE(Box()->GetText().empty());
    ReleaseAll();
    // Had Escape run this line, the step would have left s3.
    Box()->SetText(L"prew");
    Keys({"Escape"});
    EXPECT_FALSE(Box()->GetVisible());
    EXPECT_TRUE(Box()->GetText().empty());
    EXPECT_EQ(Current(), L"s3");
    ReleaseAll();
    Keys({"F1"});
    EXPECT_TRUE(Box()->GetVisible());
    // F1 toggles on a new press, so it is released between the two.
    ReleaseAll();
    Keys({"F1"});
    EXPECT_FALSE(Box()->GetVisible());
}

TEST_F(DevConsole, SceneWinKeyIsTriedBeforeTheRestart)
{
    const int inits = CountCalls("episod.Init");
    mEpisodResult = 1; // the scene has a mini-game to win
    // The console offers "win" to the episode first, and the answer 1 ends the matter there.
    EXPECT_EQ(Keys({"F1", "Keypad 0"}), 1);
    EXPECT_EQ(mLines, std::vector<std::wstring>{L"win"});
    EXPECT_EQ(CountCalls("episod.Init"), inits); // no restart
    ReleaseAll();
    mEpisodResult = 0; // nothing to win: the step restarts
    EXPECT_EQ(Keys({"F1", "Keypad 0"}), 1);
    // A restart stays on s2, so the extra Init is what reveals it.
    EXPECT_EQ(CountCalls("episod.Init"), inits + 1);
    EXPECT_EQ(Current(), L"s2");
}

TEST_F(DevConsole, WinInTheEpisodesMiniGameIsNoRestart)
{
    auto* episod = dynamic_cast<CConsoleEpisod*>(mLogic->GetEpisod());
    ASSERT_NE(episod, nullptr);
    // The answer is still 0 here, as in the restart case of the test above; the MiniGame state
    // alone holds the restart back.
    episod->SetState(EEpisodState::MiniGame); // the episode wins its mini-game and answers 0
    const int inits = CountCalls("episod.Init");
    EXPECT_EQ(Keys({"F1", "Keypad 0"}), 1);
    EXPECT_EQ(mLines, std::vector<std::wstring>{L"win"});
    EXPECT_EQ(CountCalls("episod.Init"), inits);
}

TEST(DevConsoleBox, WithoutAnEditBoxElementThereIsNoBox)
{
    CLogic logic;
    // A missing element is accepted and simply leaves the console null.
    logic.LoadEditBox(nullptr);
    EXPECT_EQ(logic.GetConsole(), nullptr);
}

} // namespace
