// The episode's transitions at a fixed frame time: moving between levels, a cut-scene and a mini-game
// inside the episode, the diary, the pause signal, the end sequence, failures and release.
#include "EpisodDoubles.h"
#include "Profiles/UserManager.h"

#include <dvkgame/GManagerSound.h>

namespace
{

using namespace episodtest;

// Every test begins inside Back_A with an empty call list. A frame lasts 0.25 s, so a 1 s fade
// takes four of them, and a new request needs one more frame before its fade starts.
class EpisodTransitionsTest : public EpisodTest
{
  protected:
    void SetUp() override
    {
        // The base class prepares the doubles that StartInA works with, so it has to run first.
        EpisodTest::SetUp();
        StartInA();
    }

    // Runs `event` through the episode with one default command.
    void Raise(const std::wstring& event, const SAction& command)
    {
        // The command is a default, so it runs as long as no level answers the event with 0.
        Entry(event, {command});
        mEpisod->RunLogic(event, ELogicPhase::Run);
    }
};

TEST_F(EpisodTransitionsTest, OpenLevelLeavesInOneSecondAndEntersInOneSecond)
{
    Raise(L"mc_door", Cmd(EActionName::Open, EActionType::Level, L"back_b"));
    // The target is written down when the command runs, before any fade, in the level's own
    // spelling. A resumed episode starts from this name.
    EXPECT_EQ(gEpisodState.mBackName, L"Back_B");
    EXPECT_TRUE(Called("panel.ReleaseCursorItem 0"));
    Frame(); // the request is applied at the end of the render
    EXPECT_EQ(mEpisod->GetState(), EEpisodState::LeaveLevel);
    EXPECT_TRUE(Called("Back_A.FadeOutAmbientSounds"));

    // Three frames make 0.75 s. The old level is still partly visible and has to stay loaded.
    gCalls.clear();
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(mEpisod->GetState(), EEpisodState::LeaveLevel);
    EXPECT_FLOAT_EQ(mEpisod->GetFadeAlpha(), 0.75f);
    EXPECT_FALSE(Called("Back_A.UnLoad"));
    Frame(); // 1 s: A is reset and unloaded, B loaded and started
    EXPECT_EQ(mEpisod->GetState(), EEpisodState::EnterLevel);
    EXPECT_EQ(mEpisod->GetCurrentBack(), mB);
    // Back_A is silenced, reset and unloaded before Back_B is loaded, and a level is started only
    // after its load. Reset must come before unload, while the scene still exists.
    const std::vector<std::string> order = {"Back_A.StopAllSounds", "panel.StopAllSounds",
                                            "Back_A.OnReset",       "Back_A.UnLoad",
                                            "Back_B.Load",          "Back_B.StartBack 1"};
    // Only neighbours are compared, so other calls may come in between without breaking the test.
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_LT(IndexOf(order[i - 1]), IndexOf(order[i])) << order[i];

    EXPECT_EQ(RunUntil(EEpisodState::Level), 4); // fades in over 1 s
    // While it fades in, the level is driven through its own entering calls.
    EXPECT_TRUE(Called("Back_B.UpdateWhileEntering"));
    EXPECT_TRUE(Called("Back_B.RenderWhileEntering"));
}

TEST_F(EpisodTransitionsTest, CutSceneMarksItSeenSavesAndReturnsToTheLevel)
{
    // The pointer lets the test end the cut-scene itself; until mDone is set it goes on playing.
    FakeRolik* rolik = AddRolik(L"intro");
    Raise(L"mc_tv", Cmd(EActionName::Run, EActionType::Rolik, L"intro"));
    EXPECT_EQ(RunUntil(EEpisodState::Rolik), 5); // 1 s of fade, then the cut-scene
    EXPECT_TRUE(Called("Back_A.UnLoad"));
    EXPECT_TRUE(Called("rolik.LoadFromOwnXML"));
    EXPECT_TRUE(Called("rolik.Load")); // the first play loads the shots' particle pools too
    EXPECT_TRUE(Called("rolik.Start"));
    // Marked at the start and not at the end, and already stored with the user: leaving the game
    // in the middle of the cut-scene does not lose the mark.
    EXPECT_EQ(gCurrentUser.mSeenRoliki, std::vector<std::wstring>{L"intro"});
    SUserInfo saved;
    ASSERT_GE(mUsers.FindUser(L"Tester", saved), 0);
    EXPECT_EQ(saved.mSeenRoliki, std::vector<std::wstring>{L"intro"});

    Frame();
    EXPECT_TRUE(Called("rolik.Update"));
    EXPECT_TRUE(Called("rolik.Render"));
    // Emptied so that the checks below see only the single frame in which the cut-scene ends.
    gCalls.clear();
    rolik->mDone = true;
    Frame();
    EXPECT_EQ(CountOf("Back_A.RunLogicEvent a_end_rolik_intro"), 1);
    // The cut-scene is released before its end event, so commands of that event can already start
    // something new.
    EXPECT_LT(IndexOf("rolik.UnLoad"), IndexOf("Back_A.RunLogicEvent a_end_rolik_intro"));
    EXPECT_EQ(mEpisod->GetState(), EEpisodState::EnterLevel);
    EXPECT_EQ(mEpisod->GetCurrentBack(), mA);
    RunUntil(EEpisodState::Level);
    // Going back into the level must not raise the end event a second time.
    EXPECT_EQ(CountOf("Back_A.RunLogicEvent a_end_rolik_intro"), 1);
}

TEST_F(EpisodTransitionsTest, CutSceneThatCannotPlayCountsAsWatchedAndReturnsToTheLevel)
{
    // The two names fail at different points, one at loading and one at starting, and both have to
    // end in the same way.
    FakeRolik* noLoad = AddRolik(L"noload");
    noLoad->mLoadResult = -1;
    AddRolik(L"nostart")->mStartResult = -1;
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {{L"noload", L"Load rolik noload"},
                                                               {L"nostart", L"Start rolik nostart"}};
    for (const auto& [name, message] : cases)
    {
        SCOPED_TRACE(plat::WideToUtf8(name));
        gCalls.clear();
        // Called for its effect and not for its result: it takes out earlier errors, so the
        // comparison below holds this case alone.
        EpisodErrors();
        Raise(L"mc_tv", Cmd(EActionName::Run, EActionType::Rolik, name));
        // The level fades out and in again; the failed cut-scene takes no frame of its own.
        Frame();
        ASSERT_EQ(mEpisod->GetState(), EEpisodState::LeaveLevel);
        // Four frames out and four in. The failure is dealt with in the frame that ends the fade,
        // so it adds none.
        EXPECT_EQ(RunUntil(EEpisodState::Level), 8);
        EXPECT_EQ(EpisodErrors(), std::vector<std::wstring>{message});
        const std::string ended = "Back_A.RunLogicEvent a_end_rolik_" + plat::WideToUtf8(name);
        // The end event is raised even though nothing was shown. Logic that waits for it would
        // otherwise never go on.
        EXPECT_EQ(CountOf(ended), 1);
        EXPECT_LT(IndexOf("rolik.UnLoad"), IndexOf(ended));
        SUserInfo saved;
        ASSERT_GE(mUsers.FindUser(L"Tester", saved), 0);
        // It also counts as seen in the stored user data.
        EXPECT_NE(std::find(saved.mSeenRoliki.begin(), saved.mSeenRoliki.end(), name),
                  saved.mSeenRoliki.end());
        // Back into the level it left, where the story goes on.
        EXPECT_LT(IndexOf(ended), IndexOf("Back_A.Load"));
        EXPECT_EQ(mEpisod->GetCurrentBack(), mA);
    }
}

TEST_F(EpisodTransitionsTest, WonMiniGameRaisesDelMiniAndALostOneNothing)
{
    FakeMiniGame* game = AddMiniGame(L"MiniGame05");
    // The same game is played twice, so the second round also shows that a finished game can be
    // started again.
    for (const bool won : {true, false})
    {
        gCalls.clear();
        // The game is found without regard to case, and the event below carries its registered
        // spelling, MiniGame05.
        ASSERT_TRUE(mEpisod->RunMiniGame(L"minigame05"));
        RunUntil(EEpisodState::MiniGame);
        ASSERT_EQ(mEpisod->GetState(), EEpisodState::MiniGame);
        EXPECT_TRUE(Called("mini.Load"));
        EXPECT_TRUE(Called("mini.Start"));
        EXPECT_TRUE(mEpisod->GetSounds()->IsPaused());
        Frame();
        EXPECT_TRUE(Called("mini.Render"));
        game->Finish(won);
        Frame();
        // Losing raises no event, so the level goes on as it was before the game.
        EXPECT_EQ(Called("Back_A.RunLogicEvent del_mini_MiniGame05"), won) << won;
        EXPECT_EQ(CountOf("mini.UnLoad"), 1);
        EXPECT_EQ(mEpisod->GetState(), EEpisodState::EnterLevel);
        EXPECT_EQ(mEpisod->GetCurrentBack(), mA);
        RunUntil(EEpisodState::Level);
        // Won or lost, what the game's start paused plays again in the level.
        EXPECT_FALSE(mEpisod->GetSounds()->IsPaused()) << won;
        EXPECT_LT(IndexOf("panel.PauseSound"), IndexOf("panel.ResumeSound")) << won;
        EXPECT_LT(IndexOf("Back_A.PauseSound"), IndexOf("Back_A.ResumeSound")) << won;
    }
    // For a name that is not registered nothing is started, and the caller learns it at once.
    EXPECT_FALSE(mEpisod->RunMiniGame(L"MiniGame06"));
}

TEST_F(EpisodTransitionsTest, MiniGameThatFailsToStartIsUnloadedAndTheLevelEnteredAgain)
{
    AddMiniGame(L"MiniGame07")->mStartResult = -1;
    ASSERT_TRUE(mEpisod->RunMiniGame(L"MiniGame07"));
    // The level fades out in 4 frames; the failed start sends the render of that frame back to the level.
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(EpisodErrors(), std::vector<std::wstring>{L"Start minigame MiniGame07"});
    // The failed start releases the game itself. The second check, after the level is back, makes
    // sure that the return does not release it again.
    EXPECT_EQ(CountOf("mini.UnLoad"), 1);
    EXPECT_EQ(mEpisod->GetState(), EEpisodState::EnterLevel);
    EXPECT_EQ(mEpisod->GetCurrentBack(), mA);
    EXPECT_EQ(RunUntil(EEpisodState::Level), 4);
    EXPECT_EQ(CountOf("mini.UnLoad"), 1);
    EXPECT_FALSE(mEpisod->GetSounds()->IsPaused());
    // The pauses and resumes of the panel must balance. A start that fails after pausing would
    // otherwise leave the level silent.
    EXPECT_EQ(CountOf("panel.PauseSound"), CountOf("panel.ResumeSound"));
}

TEST_F(EpisodTransitionsTest, DeveloperWinEndsTheMiniGameAsWon)
{
    AddMiniGame(L"MiniGame08");
    ASSERT_TRUE(mEpisod->RunMiniGame(L"MiniGame08"));
    RunUntil(EEpisodState::MiniGame);
    // The command ends the game on the spot, without a frame: the event is raised and the sounds
    // resume, but the change of state waits as a request.
    EXPECT_EQ(mEpisod->RunDeveloperCommandLine({L"WIN"}), 0);
    EXPECT_TRUE(Called("Back_A.RunLogicEvent del_mini_MiniGame08"));
    EXPECT_EQ(mEpisod->GetRequestedState(), EEpisodState::EnterLevel);
    EXPECT_FALSE(mEpisod->GetSounds()->IsPaused());
}

TEST_F(EpisodTransitionsTest, DiaryFadesPauseTheEffectSoundsUntilTheLevelIsBack)
{
    // OpenDiary returns false here although the request is taken, just as it does when it is
    // refused. CanOpenDiary and the state tell the two apart.
    EXPECT_TRUE(mEpisod->CanOpenDiary());
    EXPECT_FALSE(mEpisod->OpenDiary());
    Frame();
    EXPECT_EQ(mEpisod->GetState(), EEpisodState::DiaryEnter);
    EXPECT_TRUE(mEpisod->GetSounds()->IsPaused());
    EXPECT_TRUE(Called("Back_A.PauseSound"));
    EXPECT_TRUE(Called("panel.PauseSound"));
    // Each diary fade lasts 0.25 s, which is a single frame. The task pages are built when the
    // book is about to appear.
    EXPECT_EQ(RunUntil(EEpisodState::DiaryShow), 1); // 0.25 s
    EXPECT_TRUE(Called("book.BuildTaskPages"));
    EXPECT_EQ(RunUntil(EEpisodState::Diary), 1);
    gCalls.clear();
    Frame();
    Frame();
    EXPECT_EQ(mEpisod->GetState(), EEpisodState::Diary);
    // The level stands still behind the diary: its ambient sound is updated once a frame, its
    // scene is not.
    EXPECT_EQ(CountOf("Back_A.UpdateAmbientSound"), 2); // the level's ambient goes on
    EXPECT_TRUE(Called("book.Render"));
    EXPECT_FALSE(Called("Back_A.Update"));
    // The book only closes itself; the next frame notices it and begins the way back.
    mBook.mOpen = false;
    Frame();
    EXPECT_EQ(mEpisod->GetState(), EEpisodState::DiaryHide);
    EXPECT_TRUE(mEpisod->GetSounds()->IsPaused());
    EXPECT_EQ(RunUntil(EEpisodState::DiaryLeave), 1);
    // Sounds stay paused while the book fades away and resume when the level starts to show again.
    EXPECT_FALSE(mEpisod->GetSounds()->IsPaused());
    EXPECT_TRUE(Called("Back_A.ResumeSound"));
    EXPECT_TRUE(Called("panel.ResumeSound"));
    gCalls.clear();
    EXPECT_EQ(RunUntil(EEpisodState::Level), 1);
    EXPECT_TRUE(Called("Back_A.Update")); // the level updates fully while the diary fades away
}

TEST_F(EpisodTransitionsTest, PauseRequestMakesUpdateReturnTwoOnce)
{
    EXPECT_TRUE(mEpisod->RequestPause());
    // The frame that takes the request still returns 0, since the state changes at its end. The
    // next one returns 2, and the state is already back at Level, so the signal comes once.
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(mEpisod->GetState(), EEpisodState::Pause);
    gCalls.clear();
    EXPECT_EQ(Frame(), 2);
    EXPECT_TRUE(Called("Back_A.Render")); // the paused frame still shows the level
    EXPECT_EQ(mEpisod->GetState(), EEpisodState::Level);
    EXPECT_EQ(Frame(), 0);
    EXPECT_TRUE(mEpisod->Resume());
    EXPECT_EQ(Frame(), 0);
}

TEST_F(EpisodTransitionsTest, EndSequenceRaisesEndEpisodGoesIdleAndUpdateReturnsOne)
{
    // The end needs all three counters at zero, the episode's own and one for each level. The next
    // frame notices this without any command.
    gEpisodState.mEnd = 0;
    gEpisodState.mBacks[L"Back_A"].mEnd = 0;
    gEpisodState.mBacks[L"Back_B"].mEnd = 0;
    EXPECT_EQ(Frame(), 0);
    EXPECT_TRUE(Called("Back_A.RunLogicEvent end_episod"));
    EXPECT_EQ(mEpisod->GetState(), EEpisodState::LeaveLevel);
    // The level is left with its usual 1 s fade; only the state that follows it differs.
    EXPECT_EQ(mEpisod->GetNextState(), EEpisodState::Idle);
    EXPECT_EQ(RunUntil(EEpisodState::Idle), 4);
    EXPECT_TRUE(Called("Back_A.UnLoad"));
    // The 1 is for the caller of Update, which learns in this way that the episode is over.
    EXPECT_EQ(mEpisod->Update(kFrame, nullptr), 1);
    EXPECT_EQ(CountOf("Back_A.RunLogicEvent end_episod"), 1);
}

TEST_F(EpisodTransitionsTest, LevelThatFailsToStartEndsTheEpisode)
{
    // For a level 0 is the failure value, while cut-scenes and mini-games in these tests fail with
    // -1.
    mB->mStartResult = 0;
    Raise(L"mc_door", Cmd(EActionName::Open, EActionType::Level, L"Back_B"));
    RunUntil(EEpisodState::Idle);
    EXPECT_EQ(EpisodErrors(), std::vector<std::wstring>{L"Start level Back_B"});
    // Back_B was loaded before its start failed, so it has to be unloaded again.
    EXPECT_TRUE(Called("Back_B.UnLoad"));
    EXPECT_EQ(mEpisod->Update(kFrame, nullptr), 1);
    Frame();
    EXPECT_EQ(CountOf("Back_B.Load"), 1); // not tried again
}

TEST_F(EpisodTransitionsTest, LevelFrameCopiesTheHintCountsOnRequest)
{
    // The first level frame copies the counts to the panel. Later frames leave them alone until
    // RequestCounterUpdate asks for them, so code that changes a count has to make that request.
    Frame();
    EXPECT_TRUE(Called("panel.SetFindCount 3"));
    EXPECT_TRUE(Called("panel.SetPushCount 2"));
    EXPECT_TRUE(Called("panel.SetMouseCount 1"));
    gCalls.clear();
    Frame();
    EXPECT_FALSE(Called("panel.SetFindCount 3"));
    mEpisod->RequestCounterUpdate();
    Frame();
    EXPECT_TRUE(Called("panel.SetFindCount 3"));
}

TEST_F(EpisodTransitionsTest, ReleaseEndsARunningCutSceneOrMiniGameBeforeUnloadingIt)
{
    AddRolik(L"intro");
    Raise(L"mc_tv", Cmd(EActionName::Run, EActionType::Rolik, L"intro"));
    RunUntil(EEpisodState::Rolik);
    gCalls.clear();
    mEpisod->Release();
    // A running cut-scene is ended first and unloaded second. The list holds no end event:
    // releasing is not watching.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"rolik.Skip", "rolik.UnLoad"}));
    EXPECT_EQ(mEpisod->GetSounds(), nullptr);
    gCalls.clear();
    mEpisod.reset(); // the destructor's release finds nothing more to do
    EXPECT_TRUE(gCalls.empty());

    // The released episode is gone, so the mini-game half needs a new one, taken back into Back_A.
    mEpisod = std::make_unique<CBaseEpisod>();
    StartInA();
    AddMiniGame(L"MiniGame09");
    mEpisod->RunMiniGame(L"MiniGame09");
    RunUntil(EEpisodState::MiniGame);
    gCalls.clear();
    mEpisod->Release();
    // The mini-game is cancelled, not finished, so no del_mini event is raised.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"mini.Cancel", "mini.UnLoad"}));
}

TEST_F(EpisodTransitionsTest, ReleaseInALevelUnloadsItAndStopsItsSounds)
{
    mEpisod->Release();
    // The level is unloaded first, and the sounds that could outlast it are stopped after that,
    // the panel's last.
    EXPECT_EQ(gCalls,
              (std::vector<std::string>{"Back_A.UnLoad", "Back_A.StopAllAmbientSounds", "Back_A.StopAllMusic",
                                        "Back_A.StopAllSounds", "panel.StopAllSounds"}));
}

TEST_F(EpisodTransitionsTest, PausedLogicKeepsOnlyTheLevelSoundsGoing)
{
    mEpisod->UpdatePaused(kFrame);
    EXPECT_EQ(gCalls, std::vector<std::string>{"Back_A.UpdateSounds"});
    // The frame takes the episode into the diary fade, where a paused update no longer reaches the
    // level.
    mEpisod->OpenDiary();
    Frame();
    gCalls.clear();
    mEpisod->UpdatePaused(kFrame); // only in state Level
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(EpisodTransitionsTest, AbortSkipsARunningCutScene)
{
    AddRolik(L"intro");
    Raise(L"mc_tv", Cmd(EActionName::Run, EActionType::Rolik, L"intro"));
    RunUntil(EEpisodState::Rolik);
    gCalls.clear();
    mEpisod->AbortCurrent();
    // Both calls happen inside AbortCurrent, with no fade and no a_end_rolik event, so the story
    // does not move on.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"rolik.Skip", "rolik.UnLoad"}));
    gCalls.clear();
    Frame(); // forgotten: nothing more happens
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(EpisodTransitionsTest, AbortStopsTheLevelAtOnce)
{
    mEpisod->AbortCurrent();
    // Unlike leaving through a door, this does not fade, reset the scene or load another level.
    // Sounds are released before the level is unloaded.
    EXPECT_EQ(gCalls,
              (std::vector<std::string>{"panel.StopAllSounds", "Back_A.ReleaseSounds", "Back_A.UnLoad"}));
    // The current level is forgotten, so later calls cannot reach one that is unloaded.
    EXPECT_EQ(mEpisod->GetCurrentBack(), nullptr);
}

} // namespace
