// The logic's modes: what runs and draws without a valid step, the episode's end and pause requests,
// pause and resume, the fades and their overlay, leaving for the menu, saving, and the mini-game and
// cut-scene a new start or Escape leaves behind.
#include "EngineGlobals.h"
#include "LogicFixture.h"

#include <dvkcore/InputSystem.h>
#include <dvkgame/StaticObject3D.h>

namespace
{

using logictest::CountCalls;
using logictest::gCalls;
using logictest::LogicTest;

// The fade overlay, counting its draws.
class CountingOverlay : public dvkgame::CStaticObject3D
{
  public:
    // Only counts and does not call the base Render, so no graphics are needed.
    void Render() override { ++mDraws; }
    int mDraws = 0;
};

class ModesTest : public LogicTest
{
  protected:
    void SetUp() override
    {
        // The base set-up must come first because it creates mLogic. The logic keeps a pointer to
        // mOverlay, which is destroyed before the base members; that is fine because TearDown has
        // already deleted the logic.
        LogicTest::SetUp();
        mLogic->SetFadeModel(&mOverlay);
    }

    // An episode running in mode Episod at step 1.
    void StartEpisod()
    {
        // The start goes through s0, which sets up the new episode, and on to s1, the step in
        // which it is played. That is why a save made later names s1.
        LoadSteps("<Level NameStep='s0' NameState='InitEpisod' Value='E1'/>"
                  "<Level NameStep='s1' NameState='CalculateEpisod' Value='E1'/><Map NameStep='m'/>");
        LoadEpisodes({"E1"});
        ASSERT_EQ(mLogic->StartGame(), 1);
        mLogic->SetFadeModel(&mOverlay);
        RunStartFade();
        ASSERT_EQ(mLogic->GetMode(), ELogicMode::Episod);
        // The calls made while the episode was created and started are dropped, so tests compare
        // only what they cause themselves.
        gCalls.clear();
    }

    CountingOverlay mOverlay;
};

TEST_F(ModesTest, WithoutAValidStepOnlyTheFadesRunAndNothingIsDrawn)
{
    // Steps are loaded but StartGame is not called, so there is no current step and the mode stays
    // None.
    LoadSteps("<Map NameStep='m'/>");
    EXPECT_EQ(mLogic->GetMode(), ELogicMode::None);
    EXPECT_EQ(mLogic->Update(0.1f, nullptr), 1);
    EXPECT_EQ(mLogic->Render(), 0);

    mLogic->ExitToMenu();
    EXPECT_EQ(mLogic->GetMode(), ELogicMode::FadeToMenu);
    EXPECT_TRUE(Saved().mStepName.empty());
    // Frames of 0.6 s do not divide the one-second fade evenly. The first leaves it running, and
    // the second passes 1.0, so the alpha must be held at exactly 1 and not 1.2 when the mode
    // changes.
    mLogic->Update(0.6f, nullptr);
    EXPECT_EQ(mLogic->Render(), 0);
    mLogic->Update(0.6f, nullptr);
    EXPECT_EQ(mLogic->GetMode(), ELogicMode::MenuFadeIn);
    EXPECT_FLOAT_EQ(mLogic->GetFadeAlpha(), 1.0f);
    mLogic->Update(0.6f, nullptr);
    EXPECT_EQ(gNextGameState, EGameState::Game);
    // The second fade again takes two frames, and only at its end is the main menu asked for. The
    // mode stays MenuFadeIn after that.
    mLogic->Update(0.6f, nullptr);
    EXPECT_EQ(gNextGameState, EGameState::MainMenu);
    EXPECT_EQ(mLogic->GetMode(), ELogicMode::MenuFadeIn);
    EXPECT_EQ(mOverlay.mDraws, 0);
}

TEST_F(ModesTest, FadesLastOneSecondAndTheOverlayIsDrawnOnlyWhileOneRuns)
{
    LoadSteps("<Map NameStep='m'/>");
    ASSERT_EQ(mLogic->StartGame(), 1);
    mLogic->SetFadeModel(&mOverlay);
    // The direction is 1 while the alpha rises and 0 when no fade runs.
    EXPECT_EQ(mLogic->GetFadeDir(), 1);
    // Three frames of 0.25 s give 0.75, with one overlay draw in each. The fourth reaches 1.0 and
    // ends the fade before Render, so the count stays at 3.
    for (int frame = 0; frame < 3; ++frame)
    {
        mLogic->Update(0.25f, nullptr);
        EXPECT_EQ(mLogic->Render(), 1);
    }
    EXPECT_FLOAT_EQ(mLogic->GetFadeAlpha(), 0.75f);
    EXPECT_FLOAT_EQ(mOverlay.GetMesh().GetAlphaAll(), 0.75f);
    EXPECT_EQ(mOverlay.mDraws, 3);
    mLogic->Update(0.25f, nullptr);
    mLogic->Render();
    EXPECT_EQ(mLogic->GetFadeDir(), 0);
    EXPECT_FLOAT_EQ(mLogic->GetFadeAlpha(), 1.0f);
    EXPECT_EQ(mOverlay.mDraws, 3); // gone in the frame the fade ends

    // The clearing fade from 1 to 0.
    mLogic->StartFadeIn();
    // UpdateFade returns 1 while the fade is still running and 0 once it is over. Here the alpha
    // goes from 1 to 0.5 and then to 0, and the same value is put on the overlay's mesh.
    EXPECT_EQ(mLogic->UpdateFade(0.5f), 1);
    EXPECT_FLOAT_EQ(mOverlay.GetMesh().GetAlphaAll(), 0.5f);
    EXPECT_EQ(mLogic->UpdateFade(0.5f), 0);
    EXPECT_FLOAT_EQ(mLogic->GetFadeAlpha(), 0.0f);
    EXPECT_EQ(mLogic->UpdateFade(0.5f), 0); // no fade: ends at once
}

TEST_F(ModesTest, EpisodPauseRequestPausesAndAsksForTheEscapeMenu)
{
    // Set before StartEpisod because the double copies the script when it is made. An Update
    // result of 2 is the episode's request to pause.
    mEpisodScript.updates = {2};
    StartEpisod();
    mLogic->Update(0.1f, nullptr);
    EXPECT_EQ(mLogic->GetMode(), ELogicMode::Paused);
    EXPECT_EQ(mLogic->GetPrevMode(), ELogicMode::Episod);
    EXPECT_EQ(gNextGameState, EGameState::EscMenu);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"episod.Update", "episod.PauseEpisodeSounds"}));

    gCalls.clear();
    // While paused, both Update and UpdatePaused of the logic end in the episode's UpdatePaused,
    // hence the two entries below; its normal Update is not called. Render still draws the
    // episode.
    mLogic->Update(0.1f, nullptr);
    mLogic->UpdatePaused(0.1f);
    mLogic->Render();
    mLogic->Continue();
    EXPECT_EQ(mLogic->GetMode(), ELogicMode::Episod);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"episod.UpdatePaused", "episod.UpdatePaused", "episod.Render",
                                                "episod.Resume", "episod.ResumeEpisodeSounds"}));
}

TEST_F(ModesTest, PauseAndResumeActOnlyInTheirModes)
{
    StartEpisod();
    // None of these three may reach the episode while it is running, since there is no pause to
    // undo.
    mLogic->Continue();
    mLogic->ResumeSounds();
    mLogic->UpdatePaused(0.1f);
    EXPECT_TRUE(gCalls.empty());
    mLogic->Pause();
    EXPECT_EQ(mLogic->GetMode(), ELogicMode::Paused);
    mLogic->Pause();
    // The second Pause has no effect, so a single resume is enough. ResumeSounds returns to Episod
    // mode with the sounds alone, whereas Continue also calls the episode's Resume.
    mLogic->ResumeSounds();
    EXPECT_EQ(mLogic->GetMode(), ELogicMode::Episod);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"episod.PauseEpisodeSounds", "episod.ResumeEpisodeSounds"}));
}

TEST_F(ModesTest, LeavingThroughThePauseMenuSavesThenFadesOverTheEpisodThenTheMenu)
{
    StartEpisod();
    mLogic->Pause();
    gCalls.clear();
    mLogic->ExitToMenu();
    // PrepareSave has to come first, so that the episode's state is ready when the profile is
    // saved; the sounds fade afterwards.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"episod.PrepareSave", "episod.FadeOutAllSounds"}));
    EXPECT_EQ(Saved().mStepName, L"s1");
    gCalls.clear();
    mLogic->Update(0.5f, nullptr);
    mLogic->Render();
    EXPECT_EQ(gCalls, std::vector<std::string>{"episod.Render"}); // drawn, not updated
    mLogic->Update(0.5f, nullptr);
    EXPECT_EQ(mLogic->GetMode(), ELogicMode::MenuFadeIn);
    gCalls.clear();
    // Once the menu is fading in, the episode is no longer drawn although the object still exists.
    mLogic->Render();
    EXPECT_TRUE(gCalls.empty());
    mLogic->Update(1.0f, nullptr);
    EXPECT_EQ(gNextGameState, EGameState::MainMenu);
    EXPECT_NE(mLogic->GetEpisod(), nullptr); // kept until the next start
}

TEST_F(ModesTest, EpisodModeWithoutAnEpisodReportsEveryFrame)
{
    StartEpisod();
    mLogic->AbortCurrent(); // deletes the episode, the mode stays
    // Called only to throw away earlier reports, so that the list below holds just the two frames
    // that follow.
    Errors();
    EXPECT_EQ(mLogic->Update(0.1f, nullptr), 0);
    EXPECT_EQ(mLogic->Update(0.1f, nullptr), 0);
    EXPECT_EQ(Errors(), (std::vector<std::wstring>{L"Invalid temp episod Number = E1",
                                                   L"Invalid temp episod Number = E1"}));
}

class MiniGameModeTest : public ModesTest
{
  protected:
    // MiniGames.xml must be written before LoadMiniGames reads it, and the game must be listed
    // there before the step starts it.
    void StartMiniGame()
    {
        LoadSteps("<MiniGame NameStep='g' Value='MiniGame05'/><Map NameStep='m'/>");
        Write("Data/MiniGame/MiniGames.xml", "<MiniGame><Game Name='MiniGame05'/></MiniGame>");
        ASSERT_EQ(mLogic->LoadMiniGames(), 1);
        ASSERT_EQ(mLogic->StartGame(), 1);
        RunStartFade();
        ASSERT_EQ(mLogic->GetMode(), ELogicMode::MiniGame);
        gCalls.clear();
    }
};

TEST_F(MiniGameModeTest, EscapeCancelsAndUnloadsTheGameAndAsksForTheMainMenu)
{
    StartMiniGame();
    dvkcore::CInputSystem input;
    ASSERT_GE(input.Init(nullptr), 0);
    ASSERT_GE(input.Acquire(), 0);
    // The injected key is seen only after the input system's Update. The IsVKey check with 27, the
    // virtual key code of Escape, makes sure a later failure is not caused by the input set-up.
    ASSERT_TRUE(input.InjectKey("Escape", true));
    input.Update();
    ASSERT_TRUE(input.IsVKey(27, 1));
    gInputSystem = &input;
    const int result = mLogic->Update(0.1f, nullptr);
    // The input system is a local object, so the global is cleared before the checks and cannot be
    // left pointing at it.
    gInputSystem = nullptr;
    EXPECT_EQ(result, 1);
    EXPECT_EQ(gNextGameState, EGameState::MainMenu);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"mini.Cancel", "mini.UnLoad"}));
    EXPECT_EQ(Saved().mStepName, L"g"); // continuing restarts the mini-game step
    EXPECT_EQ(mLogic->GetMiniGame(), nullptr);
}

TEST_F(MiniGameModeTest, ANewStartCancelsAndUnloadsWhatTheLastOneLeftLoaded)
{
    StartMiniGame();
    gCurrentUser.mStepName = L"g";
    // The running game is cancelled and unloaded inside StartGame itself, before a frame has run.
    ASSERT_EQ(mLogic->StartGame(), 1);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"mini.Cancel", "mini.UnLoad"}));
    EXPECT_EQ(mLogic->GetMiniGame(), nullptr);

    LoadSteps("<Rolik NameStep='r' Value='R1'/>");
    LoadRoliki("<Rolik Name='R1' File='r.xml'/>");
    gCurrentUser.mStepName = L"r";
    ASSERT_EQ(mLogic->StartGame(), 1);
    RunStartFade();
    ASSERT_NE(mLogic->GetRolik(), nullptr);
    gCalls.clear();
    // Starting the same step again must also drop its running cut-scene: Skip ends it first, then
    // it is unloaded. GetRolik is null until the new start fade has passed.
    ASSERT_EQ(mLogic->StartGame(), 1);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"rolik.Skip", "rolik.UnLoad"}));
    EXPECT_EQ(mLogic->GetRolik(), nullptr);
}

} // namespace
