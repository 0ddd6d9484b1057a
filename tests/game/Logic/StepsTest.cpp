// The story steps: Steps.xml, starting and resuming the game, what each kind of step does when it
// starts and ends, and the end of the story.
#include "LogicFixture.h"

namespace
{

using logictest::CountCalls;
using logictest::gCalls;
using logictest::LogicTest;

// Two episodes around a cut-scene and a mini-game.
const char* kStory = "<Level NameStep='s0' NameState='InitEpisod' Value='E1'/>"
                     "<Level NameStep='s1' NameState='CalculateEpisod' Value='E1'/>"
                     "<Rolik NameStep='s2' Value='R1'/>"
                     "<MiniGame NameStep='s3' Value='MiniGame05'/>"
                     "<Level NameStep='s4' NameState='InitEpisod' Value='E2'/>"
                     "<Level NameStep='s5' NameState='CalculateEpisod' Value='E2'/>";

// Prepares the shared story on top of the logic fixture. Tests that need another sequence of steps
// call LoadSteps with their own text instead.
class StepsTest : public LogicTest
{
  protected:
    // Step numbers in the tests are positions in kStory, so s0 is step 0, the cut-scene s2 is step
    // 2 and the mini-game s3 is step 3. The ASSERT inside returns only from this helper, so a
    // failure here is recorded but the calling test goes on.
    void LoadStory()
    {
        LoadSteps(kStory);
        LoadEpisodes({"E1", "E2"});
        // The Name has to equal the Value of step s2, because the cut-scene is found through it.
        LoadRoliki("<Rolik Name='R1' File='r1.xml'/>");
        // The registry must be on disk before LoadMiniGames reads it in the next statement.
        Write("Data/MiniGame/MiniGames.xml", "<MiniGame><Game Name='MiniGame05'/></MiniGame>");
        ASSERT_EQ(mLogic->LoadMiniGames(), 1);
        Errors();
    }
};

// Seven elements give five steps. The unknown tag Other is dropped although it has a NameStep, and
// the last Rolik is dropped because it has none. The tags map and LEVEL show that the kind is
// found whatever the case.
TEST_F(StepsTest, FileGivesKindsByTagAndSkipsElementsWithoutNameStep)
{
    LoadSteps("<map NameStep='a'/><LEVEL NameStep='b' Name='n' NameState='InitEpisod' Value='E' Value2='v2'/>"
              "<Rolik NameStep='c'/><Dialog NameStep='d'/><MiniGame NameStep='e' Value='MiniGame01'/>"
              "<Other NameStep='f'/><Rolik Value='no name step'/>");
    const auto& steps = mLogic->GetSteps();
    // This has to be fatal: the loop below indexes the five expected kinds by the number of steps,
    // and a sixth step would read past the array.
    ASSERT_EQ(steps.size(), 5u);
    const EStepKind kinds[] = {EStepKind::Map, EStepKind::Level, EStepKind::Rolik, EStepKind::Dialog,
                               EStepKind::MiniGame};
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(steps[i].kind, kinds[i]) << i;
    EXPECT_EQ(steps[1].Name, L"n");
    EXPECT_EQ(steps[1].NameState, L"InitEpisod");
    EXPECT_EQ(steps[1].Value, L"E");
    EXPECT_EQ(steps[1].Value2, L"v2");
    // An attribute that is absent from the element leaves its field empty.
    EXPECT_TRUE(steps[0].Value.empty());
}

// Tells two cases apart. A file that can't be read returns 0 and is logged, while a readable file
// with the wrong root returns 1 and leaves an empty list, which only StartGame then refuses.
TEST_F(StepsTest, MissingFileFailsAndFileWithoutRootIsEmpty)
{
    EXPECT_EQ(mLogic->LoadStepsLogic(L"Data\\Logic\\Steps.xml"), 0);
    EXPECT_TRUE(Logged(L"Load file xml Data\\Logic\\Steps.xml info steps logic."));

    // The Level element is well formed, but it sits under a foreign root, so it must not be picked
    // up.
    Write("Data/Logic/Steps.xml", "<Other><Level NameStep='a'/></Other>");
    EXPECT_EQ(mLogic->LoadStepsLogic(L"Data\\Logic\\Steps.xml"), 1);
    EXPECT_TRUE(mLogic->GetSteps().empty());
    EXPECT_EQ(mLogic->StartGame(), 0);
    EXPECT_TRUE(Logged(L"Empty steps logic."));
    // A saved step name takes the resume path, which must refuse an empty list as well.
    gCurrentUser.mStepName = L"a";
    EXPECT_EQ(mLogic->StartGame(), 0);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(StepsTest, NewGameResetsProgressAndStartsAtZeroAfterTheFade)
{
    LoadStory();
    // The index operator inserts a default entry, which is enough for the emptiness check after
    // the start.
    gCurrentUser.mBackSaves[L"Back_E1"];
    gCurrentUser.mItems.push_back({L"key", 1});
    gCurrentUser.mBookTabs.push_back(L"tab");
    gCurrentUser.mSeenRoliki.push_back(L"R0");
    ASSERT_EQ(mLogic->StartGame(), 1);
    EXPECT_EQ(mLogic->GetCurStep(), 0);
    EXPECT_EQ(mLogic->GetMode(), ELogicMode::FadeFromMenu);
    EXPECT_TRUE(gCurrentUser.mBackSaves.empty());
    EXPECT_TRUE(gCurrentUser.mItems.empty());
    EXPECT_TRUE(gCurrentUser.mBookTabs.empty());
    EXPECT_EQ(gCurrentUser.mSeenRoliki.size(), 1u); // the gallery stays unlocked

    // The fade lasts one second. After the first half nothing may have started, and the second
    // half completes it and runs the first step.
    mLogic->Update(0.5f, nullptr);
    EXPECT_EQ(CountCalls("episod.Init"), 0);
    mLogic->Update(0.5f, nullptr);
    // "InitEpisod" passes to the play step in the same call.
    EXPECT_EQ(mLogic->GetCurStep(), 1);
    EXPECT_EQ(mLogic->GetMode(), ELogicMode::Episod);
    // The whole list is compared, so an extra call or a changed order fails as well.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"episod.Init", "episod.Start"}));
    EXPECT_EQ(gCurrentUser.mStepName, L"s1");
    EXPECT_EQ(gCurrentUser.mEpisodName, L"E1");
    EXPECT_EQ(gEpisodState.mName, L"E1");
}

TEST_F(StepsTest, InitEpisodEmptiesInventoryAndSavesBeforeInit)
{
    LoadStory();
    ASSERT_EQ(mLogic->StartGame(), 1);
    // Added after StartGame, since a new game clears the items itself. Only the InitEpisod step
    // can have removed this key by the end of the fade.
    gCurrentUser.mItems.push_back({L"key", 1});
    RunStartFade();
    EXPECT_TRUE(gCurrentUser.mItems.empty());
    const SUserInfo saved = Saved();
    EXPECT_EQ(saved.mEpisodName, L"E1");
    EXPECT_EQ(saved.mEpisodState.mName, L"E1");
    // The save was written while s0 was current, although the story has moved on to s1 by now.
    // Resuming from it would therefore run the init step again.
    EXPECT_EQ(saved.mStepName, L"s0");
}

// A name that differs only in case or by a trailing space counts as not found. The story then
// starts at step 0 with the progress reset, and the missing name is logged.
TEST_F(StepsTest, ResumeMatchesNameStepExactly)
{
    LoadStory();
    struct SCase
    {
        const wchar_t* saved;
        int step;
        bool reset;
    };
    const SCase cases[] = {{L"s2", 2, false}, {L"S2", 0, true}, {L"s2 ", 0, true}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(plat::WideToUtf8(c.saved));
        gCurrentUser.mStepName = c.saved;
        // Refilled for each case, because a case that resets empties the inventory.
        gCurrentUser.mItems = {{L"key", 1}};
        Errors();
        ASSERT_EQ(mLogic->StartGame(), 1);
        EXPECT_EQ(mLogic->GetCurStep(), c.step);
        EXPECT_EQ(gCurrentUser.mItems.empty(), c.reset);
        EXPECT_EQ(Logged(std::wstring(L"No find steps logic Name = ") + c.saved), c.reset);
    }
}

// The steps are m, x, x at positions 0, 1 and 2, so the search has to stop at position 1.
TEST_F(StepsTest, DuplicateNameStepResumesAtTheFirst)
{
    LoadSteps("<Map NameStep='m'/><Rolik NameStep='x' Value='R'/><Rolik NameStep='x' Value='R'/>");
    gCurrentUser.mStepName = L"x";
    ASSERT_EQ(mLogic->StartGame(), 1);
    EXPECT_EQ(mLogic->GetCurStep(), 1);
}

TEST_F(StepsTest, ResumedCalculateEpisodRestoresTheEpisodFromTheSave)
{
    LoadStory();
    gCurrentUser.mStepName = L"s1";
    gEpisodState.mName = L"E1";
    // The values 7 here and 3 below are only markers. Finding them unchanged after the fade shows
    // that the saved state was kept and not initialised afresh.
    gEpisodState.mEnd = 7;
    gEpisodState.mBacks[L"Back_E1"].mEnd = 3;
    gCurrentUser.mItems = {{L"key", 2}};
    ASSERT_EQ(mLogic->StartGame(), 1);
    RunStartFade();
    // Resuming directly at the play step goes through InitFromSave, where a fresh run has Init
    // from the step before.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"episod.InitFromSave", "episod.Start"}));
    EXPECT_EQ(mLogic->GetMode(), ELogicMode::Episod);
    EXPECT_EQ(gEpisodState.mEnd, 7);
    EXPECT_EQ(gEpisodState.mBacks[L"Back_E1"].mEnd, 3);
    EXPECT_EQ(gCurrentUser.mItems.size(), 1u); // a resumed episode keeps the inventory
}

TEST_F(StepsTest, FailingEpisodStepsPassToTheNextStep)
{
    LoadStory();
    // With both answers false neither s0 nor s1 can hold the story, so a single fade runs through
    // them to s2.
    mEpisodScript.init = false;
    mEpisodScript.start = false;
    ASSERT_EQ(mLogic->StartGame(), 1);
    RunStartFade();
    // E1 fails to init and to start, so the story reaches the cut-scene.
    EXPECT_EQ(mLogic->GetCurStep(), 2);
    EXPECT_EQ(mLogic->GetMode(), ELogicMode::Rolik);
    // The list is fetched once and searched three times, so that the three look-ups see the same
    // errors.
    const auto errors = Errors();
    EXPECT_NE(std::find(errors.begin(), errors.end(), L"Init Episod E1"), errors.end());
    EXPECT_NE(std::find(errors.begin(), errors.end(), L"Init episod Name = E1"), errors.end());
    EXPECT_NE(std::find(errors.begin(), errors.end(), L"Start episod E1"), errors.end());
}

TEST_F(StepsTest, CutSceneStepMarksItSeenAndSaves)
{
    LoadStory();
    // Starting from a saved name skips the episode steps, which keeps their calls out of the list
    // compared below.
    gCurrentUser.mStepName = L"s2";
    ASSERT_EQ(mLogic->StartGame(), 1);
    RunStartFade();
    EXPECT_EQ(mLogic->GetMode(), ELogicMode::Rolik);
    // Read, then loaded (its particle pools are made by the load), then started.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"rolik.LoadFromOwnXML", "rolik.Load", "rolik.Start"}));
    EXPECT_EQ(Saved().mSeenRoliki, std::vector<std::wstring>{L"R1"});
    EXPECT_EQ(Saved().mStepName, L"s2");

    // Finished: unloaded, and the mini-game step follows.
    static_cast<logictest::FakeRolik*>(mLogic->GetRolik())->mDone = true;
    // The cut-scene reports its end, so this one update unloads it, advances the step and starts
    // the mini-game.
    mLogic->Update(0.1f, nullptr);
    EXPECT_EQ(CountCalls("rolik.UnLoad"), 1);
    EXPECT_EQ(mLogic->GetCurStep(), 3);
    EXPECT_EQ(mLogic->GetMode(), ELogicMode::MiniGame);
    EXPECT_EQ(mLogic->GetRolik(), nullptr);
}

// A broken cut-scene must not block the story. Steps a, b and c are passed in one go and the story
// rests on the Map at position 3.
TEST_F(StepsTest, CutSceneThatCannotPlayCountsAsWatched)
{
    LoadSteps("<Rolik NameStep='a' Value='Bad'/><Rolik NameStep='b' Value='NoStart'/>"
              "<Rolik NameStep='c' Value='Absent'/><Map NameStep='d'/>");
    // Bad fails while loading and NoStart while starting. Absent has no entry here at all, which
    // is the third case.
    LoadRoliki("<Rolik Name='Bad' File='missing'/><Rolik Name='NoStart' File='nostart'/>");
    ASSERT_EQ(mLogic->StartGame(), 1);
    RunStartFade();
    // Both failures are logged, marked seen and saved; the absent one is passed over silently.
    EXPECT_EQ(mLogic->GetCurStep(), 3);
    EXPECT_EQ(mLogic->GetRolik(), nullptr);
    EXPECT_EQ(gCurrentUser.mSeenRoliki, (std::vector<std::wstring>{L"Bad", L"NoStart"}));
    EXPECT_EQ(Saved().mSeenRoliki, (std::vector<std::wstring>{L"Bad", L"NoStart"}));
    EXPECT_EQ(Errors(), (std::vector<std::wstring>{L"Load rolik Bad", L"Start rolik NoStart"}));
    // One unload for each of the two cut-scenes that were found, even for the one whose load
    // failed. Absent was never created and adds none.
    EXPECT_EQ(CountCalls("rolik.UnLoad"), 2);
}

TEST_F(StepsTest, MiniGameStepSavesThenStartsAndUnknownGamePasses)
{
    // The first value differs from the registered name only in case and must be found. The second
    // is not in the registry and must be passed over.
    LoadSteps("<MiniGame NameStep='a' Value='minigame05'/><MiniGame NameStep='b' Value='MiniGame07'/>"
              "<Map NameStep='c'/>");
    Write("Data/MiniGame/MiniGames.xml", "<MiniGame><Game Name='MiniGame05'/></MiniGame>");
    ASSERT_EQ(mLogic->LoadMiniGames(), 1);
    ASSERT_EQ(mLogic->StartGame(), 1);
    RunStartFade();
    // The step's look-up ignores case.
    EXPECT_EQ(mLogic->GetMode(), ELogicMode::MiniGame);
    EXPECT_EQ(Saved().mStepName, L"a");
    EXPECT_EQ(gCalls, (std::vector<std::string>{"mini.Load", "mini.Start"}));

    // Cancelling ends game a. The next update unloads it, fails to start step b and comes to rest
    // on the Map at position 2.
    mLogic->GetMiniGame()->Cancel();
    mLogic->Update(0.1f, nullptr);
    EXPECT_EQ(CountCalls("mini.UnLoad"), 1);
    EXPECT_EQ(mLogic->GetCurStep(), 2);
    EXPECT_TRUE(Logged(L"Start mini game MiniGame07"));
}

// Unlike an unknown name, this game is registered and gets loaded before its start fails, so it
// has to be unloaded before the story goes on.
TEST_F(StepsTest, MiniGameThatFailsToStartIsUnloadedAndPassedOver)
{
    LoadSteps("<MiniGame NameStep='a' Value='MiniGame14'/><Map NameStep='b'/>");
    Write("Data/MiniGame/MiniGames.xml", "<MiniGame><Game Name='MiniGame14'/></MiniGame>");
    ASSERT_EQ(mLogic->LoadMiniGames(), 1);
    ASSERT_EQ(mLogic->StartGame(), 1);
    RunStartFade();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"mini.Load", "mini.Start", "mini.UnLoad"}));
    EXPECT_EQ(mLogic->GetMiniGame(), nullptr);
    EXPECT_EQ(mLogic->GetCurStep(), 1);
    EXPECT_TRUE(Logged(L"Start mini game MiniGame14"));
}

TEST_F(StepsTest, RunningPastTheLastStepResetsAndRequestsTheMainMenu)
{
    LoadSteps("<Rolik NameStep='only' Value='R1'/>");
    LoadRoliki("<Rolik Name='R1' File='r1.xml'/>");
    gCurrentUser.mItems = {{L"key", 1}};
    ASSERT_EQ(mLogic->StartGame(), 1);
    RunStartFade();
    static_cast<logictest::FakeRolik*>(mLogic->GetRolik())->mDone = true;
    // The items given before the start were cleared by the new game. Giving them again makes the
    // last check prove the reset at the end of the story.
    gCurrentUser.mItems = {{L"key", 1}};
    mLogic->Update(0.1f, nullptr);
    // -1 means that no step is current, and Render then has nothing to draw and returns 0.
    EXPECT_EQ(mLogic->GetCurStep(), -1);
    EXPECT_EQ(gNextGameState, EGameState::MainMenu);
    EXPECT_TRUE(gCurrentUser.mStepName.empty());
    EXPECT_TRUE(gCurrentUser.mItems.empty());
    EXPECT_EQ(mLogic->Render(), 0);
}

TEST_F(StepsTest, EndedEpisodFinishesItsStepAndStartsTheNext)
{
    LoadStory();
    auto* level = new logictest::FakeLevel();
    level->SetName(L"Back_E1");
    gLevels.push_back(level);
    // The scripted results of two updates: 0 keeps the episode running and 1 ends it.
    mEpisodScript.updates = {0, 1};
    gCurrentUser.mBackSaves[L"Back_E1"];
    ASSERT_EQ(mLogic->StartGame(), 1);
    RunStartFade();
    // Put back because starting a new game clears the level saves.
    gCurrentUser.mBackSaves[L"Back_E1"];
    // Drops the init and start calls, so the list below begins with the first update.
    gCalls.clear();
    mLogic->Update(0.1f, nullptr);
    EXPECT_EQ(mLogic->GetCurStep(), 1);
    mLogic->Update(0.1f, nullptr);
    // Deleted, then the step is finished (its levels' saves cleared), then the next one starts.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"episod.Update", "episod.Update", "episod.delete",
                                                "level.Clear Back_E1", "rolik.LoadFromOwnXML", "rolik.Load",
                                                "rolik.Start"}));
    EXPECT_EQ(mLogic->GetEpisod(), nullptr);
    EXPECT_EQ(mLogic->GetCurStep(), 2);
    EXPECT_EQ(mLogic->GetMode(), ELogicMode::Rolik);
}

// The Map stays current and the story waits there, so the second step is never reached. The mode
// is still FadeFromMenu after the fade has run out, because no step has set another one.
TEST_F(StepsTest, StepsThatStartNothingKeepTheMode)
{
    LoadSteps("<Map NameStep='a'/><Level NameStep='b' NameState='initepisod' Value='E1'/>");
    ASSERT_EQ(mLogic->StartGame(), 1);
    RunStartFade();
    EXPECT_EQ(mLogic->GetCurStep(), 0);
    EXPECT_EQ(mLogic->GetMode(), ELogicMode::FadeFromMenu);
    EXPECT_TRUE(gCalls.empty());
}

} // namespace
