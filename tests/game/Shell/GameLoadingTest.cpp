// The game object's start-up and loading on a copy of the demo data: loader order and progress, the first
// failure stopping the start, the choice of the last player, the sound loader's progress steps, and the
// release that saves the player's progress and writes game.ini.
#include "AppGlobals.h"
#include "EngineGlobals.h"
#include "Game.h"
#include "GameState.h"
#include "IniFile.h"
#include "Interface/BookMenu.h"
#include "Interface/GamePanel.h"
#include "Interface/HintMenu.h"
#include "Interface/MainMenu.h"
#include "Interface/VideoMenu.h"
#include "LoadProgress.h"
#include "Logic/Logic.h"
#include "LogicLink.h"
#include "Profiles/UserInfo.h"
#include "Profiles/UserManager.h"
#include "RepoPaths.h"
#include "TempDir.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/FileSystem.h>
#include <dvkcore/RenderSetingsManager.h>
#include <dvkcore/RenderSystem.h>
#include <dvkcore/d3dtypes.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/GameLight.h>
#include <dvkgame/GameSoundSystem.h>
#include <dvkgame/MouseCursor.h>
#include <plat/fs.h>
#include <plat/wstr.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// The game with its loading-screen steps recorded.
class CRecordingGame : public CGame
{
  public:
    std::vector<float> steps;

  protected:
    void ShowLoadProgress(float percent) override
    {
        // Noted before the base call, so the list holds the values as the loader passed them, in
        // order.
        steps.push_back(percent);
        CGame::ShowLoadProgress(percent);
    }
};

// Counts the saves of the step progress and marks the profile as the logic's save would.
class CSavingLogic : public CLogicLink
{
  public:
    // Makes the game treat the logic as there. Most of the other methods are empty, as the tests
    // look just at the saves and the re-inits.
    bool IsPresent() const override { return true; }
    void Update(float, dvkgame::CMouseCursor*) override {}
    void Render() override {}
    void Pause() override {}
    void UpdatePaused(float) override {}
    void Continue() override {}
    void ResumeSounds() override {}
    int StartGame() override { return 1; }
    void SaveProgress() override
    {
        ++saves;
        // Changes only the profile in memory. The name reaches the profile file only if the
        // profile is stored after the progress, which is how the release test checks the order.
        gCurrentUser.mEpisodName = L"SavedEpisode";
    }
    void ExitToMenu() override {}
    int ReInit() override
    {
        ++reInits;
        return reInitResult;
    }

    int saves = 0;
    int reInits = 0;
    // 1 is the good answer; a test sets -1 to have the failure reported.
    int reInitResult = 1;
};

fs::path RepositoryData()
{
    return dvktest::DemoData();
}

class GameLoadingTest : public ::testing::Test
{
  protected:
    GameLoadingTest()
    {
        // The tests delete data files, so each works on its own copy. The working folder is
        // already the temp folder here, which makes the relative "Data\\..." paths lead into this
        // copy.
        fs::copy(RepositoryData(), mTemp.Path() / "Data", fs::copy_options::recursive);
        fs::create_directories(mTemp.Path() / "save");
        gSaveRoot = plat::Utf8ToWide((mTemp.Path() / "save").string());
        gIniFileName = L"game.ini";
        // Comes after the copying, so that nothing remembered about files from an earlier test's
        // folder is used for this one.
        plat::fs::InvalidateCache();
        dvkcore::ClearLogReports();
        mCore.GetSound()->Init(4);
        // The model folder the demo configuration names, as the application sets it.
        mCore.GetFileSystem()->InsertPath(L"Data\\Models", dvkcore::CFileSystem::kPathModels);
        // The texture folder and the render settings the particle pools of the mini-games need.
        mCore.GetFileSystem()->InsertPath(L"Data\\Textures", dvkcore::CFileSystem::kPathTextures);
        // An EXPECT, because the ASSERT macros of GoogleTest return from the function and cannot
        // be used in a constructor.
        EXPECT_GE(
            mCore.GetRender()->GetRenderSetingsManager()->LoadSetingsFromXml(L"Data\\BaseSetings.xml", 1), 0);
        gLoadProgress = &mProgress;
        // A count left by an earlier test would shift the moment at which loading the sounds moves
        // the bar.
        gSoundLoadCalls = 0;
        // Release looks at these states to decide whether progress is saved, so no test may start
        // with those of the one before.
        gGameState = gNextGameState = EGameState::MainMenu;
        gReturnState = EGameState::MainMenu;
        gCurrentUser = SUserInfo{};
    }

    ~GameLoadingTest() override
    {
        // The game goes first, while the core, the sound and the progress bar it uses still exist.
        // Many tests have already released it, or never got through Init, so Release has to bear
        // being called again and on a half-made game.
        mGame.Release();
        mGame.ClearSystemPointers();
        // mProgress is destroyed after this body, so the global pointer to it is cleared here.
        gLoadProgress = nullptr;
        mCore.GetSound()->Release();
        gCurrentUser = SUserInfo{};
        gSaveRoot.clear();
        plat::fs::InvalidateCache();
    }

    void Remove(const char* dataFile)
    {
        // fs::remove answers false for a file that is not there, so a misspelt name is noticed and
        // does not pass for a removal. The ASSERT leaves only this helper, not the test that
        // called it.
        ASSERT_TRUE(fs::remove(mTemp.Path() / "Data" / dataFile)) << dataFile;
    }

    static void AddProfiles(const std::vector<std::wstring>& names)
    {
        // Uses a manager of its own that is gone when the helper returns. Call it before the
        // game's Init, so that the game finds the profiles on disk.
        CUserManager users;
        for (const std::wstring& name : names)
        {
            SUserInfo user;
            user.mName = name;
            users.SaveUser(user);
        }
    }

    std::string Ini() const { return mTemp.Read("save/game.ini"); }

    static std::vector<std::wstring> Errors()
    {
        std::vector<std::wstring> errors;
        // Keeps the order of the log and drops the other levels, so tests can compare the last
        // errors or ask for none at all.
        for (const dvkcore::SLogReport& report : dvkcore::GetLogReports())
            if (report.level == dvkcore::ELogLevel::Error)
                errors.push_back(report.message);
        return errors;
    }

    static std::string Joined(const std::vector<std::wstring>& texts)
    {
        std::string all;
        for (const std::wstring& text : texts)
            all += plat::WideToUtf8(text) + " | ";
        return all;
    }

    // The order of these members matters. The folder comes first because the next two are built
    // from its path, and as members are destroyed in reverse, the game and the core are gone
    // before the working folder changes back and the folder is removed.
    dvktest::TempDir mTemp;
    dvktest::ScopedCwd mCwd{mTemp.Path()};
    dvktest::ScopedEnv mXdg{"XDG_DATA_HOME", (mTemp.Path() / "xdg").c_str()};
    dvkgame::CGameCore mCore;
    CLoadProgress mProgress;
    CRecordingGame mGame;
};

TEST_F(GameLoadingTest, DemoDataLoadsInOrderWithTheLoadingScreenSteps)
{
    ASSERT_TRUE(mGame.Init(&mCore));
    // Init already switches to the Loading state, and the checks after Start show that loading
    // does not leave it by itself.
    EXPECT_EQ(gGameState, EGameState::Loading);
    EXPECT_NE(gUserManager, nullptr);
    EXPECT_NE(gMouseCursor, nullptr);
    ASSERT_TRUE(mGame.Start()) << Joined(Errors());
    EXPECT_TRUE(Errors().empty()) << Joined(Errors());

    // One value for each time the loading screen is drawn. The failure cases below use the
    // beginnings of this same list, so a change of a step has to be made there as well.
    const std::vector<float> expected{0.7f, 9.3f, 37.3f, 45.6f, 58.1f, 76.0f, 78.3f, 79.3f, 80.3f, 100.0f};
    EXPECT_EQ(mGame.steps, expected);
    EXPECT_FLOAT_EQ(mProgress.GetProgress(), 100.0f);
    EXPECT_EQ(gGameState, EGameState::Loading);
    EXPECT_EQ(gNextGameState, EGameState::Loading);
    ASSERT_NE(gLogic, nullptr);
    EXPECT_FALSE(gLogic->GetSteps().empty());
    EXPECT_FALSE(gLevels.empty());
    // The pointers have different types; as void pointers they fit into one list.
    for (const void* made :
         {static_cast<const void*>(gMainMenu), static_cast<const void*>(gVideoMenu),
          static_cast<const void*>(gGamePanel), static_cast<const void*>(gLevelHintMenu),
          static_cast<const void*>(gRegionHintMenu), static_cast<const void*>(gMiniGameHintMenu),
          static_cast<const void*>(gBookMenu)})
        EXPECT_NE(made, nullptr);
    // Two forms of the same kind: the checks for null alone would not notice one object used for
    // both.
    EXPECT_NE(gLevelHintMenu, gRegionHintMenu);

    // Run on a fully loaded game, so everything that was made is asked to set itself up again, and
    // none of it may log an error.
    EXPECT_TRUE(mGame.ReInit());
    EXPECT_TRUE(Errors().empty()) << Joined(Errors());

    EXPECT_TRUE(mGame.Release());
    // Checked while the fixture is still alive: Release has to clear the shared pointers itself,
    // not leave it to the destructor.
    EXPECT_EQ(gLogic, nullptr);
    EXPECT_EQ(gMainMenu, nullptr);
    EXPECT_EQ(gBookMenu, nullptr);
    EXPECT_EQ(gLevelHintMenu, nullptr);
    EXPECT_EQ(gUserManager, nullptr);
    EXPECT_EQ(gMouseCursor, nullptr);
    EXPECT_EQ(gLight, nullptr);
    EXPECT_EQ(gCamera, nullptr);
}

struct SFailure
{
    const char* missingFile;
    std::vector<std::wstring> errors; // the last errors, in order
    std::vector<float> steps;         // the loading-screen steps drawn before the failure
};

// Joins the loading fixture with a table row, so every row gets a fresh copy of the data with just
// its one file missing.
class GameLoadingFailureTest : public GameLoadingTest, public ::testing::WithParamInterface<SFailure>
{
};

TEST_P(GameLoadingFailureTest, TheFirstFailureStopsLoadingAndReleaseFreesWhatWasMade)
{
    const SFailure& failure = GetParam();
    Remove(failure.missingFile);
    // Init must succeed in every row: none of these files is needed before Start, so the failure
    // belongs to the loading.
    ASSERT_TRUE(mGame.Init(&mCore));
    EXPECT_FALSE(mGame.Start());
    EXPECT_EQ(mGame.steps, failure.steps);

    const std::vector<std::wstring> errors = Errors();
    // Stops here if there are too few errors, since stepping back from the end by more than the
    // size in the next line would be undefined.
    ASSERT_GE(errors.size(), failure.errors.size()) << Joined(errors);
    // Only the tail is compared, because the readers below may log lines of their own first. A row
    // with two texts expects the message of the single loader and then that of the whole step.
    const std::vector<std::wstring> last(errors.end() - long(failure.errors.size()), errors.end());
    EXPECT_EQ(last, failure.errors) << Joined(errors);
    const std::vector<dvkcore::SLogReport> reports = dvkcore::GetLogReports();
    // Looks at the last report of any level, so nothing else may be logged after the game's own
    // message.
    EXPECT_EQ(reports.back().source, L".\\Source\\Game");

    EXPECT_TRUE(mGame.Release());
    EXPECT_EQ(gLogic, nullptr);
    EXPECT_EQ(gMainMenu, nullptr);
    EXPECT_EQ(gGamePanel, nullptr);
    EXPECT_EQ(gBookMenu, nullptr);
}

// The steps drawn when the main menu fails: everything up to 76.0. The next list goes on with the
// three interface steps up to 80.3.
const std::vector<float> kUpToItems{0.7f, 9.3f, 37.3f, 45.6f, 58.1f, 76.0f};
const std::vector<float> kUpToForms{0.7f, 9.3f, 37.3f, 45.6f, 58.1f, 76.0f, 78.3f, 79.3f, 80.3f};

// The rows show the order of loading, as the list of steps grows down the table. Files with equal
// lists fail between the same two drawings: particles and steps come before the first one, roliki
// and predmets both after 58.1, and the hint form, the book form and the sounds all after 80.3.
INSTANTIATE_TEST_SUITE_P(
    Steps, GameLoadingFailureTest,
    ::testing::Values(
        SFailure{
            "Particles/Emiters.xml", {L"Load particle emiter info from file", L"Load particles info"}, {}},
        SFailure{"Logic/Steps.xml", {L"load steps!!!"}, {}},
        SFailure{"Logic/logic.xml", {L"load sadanies!!!"}, {0.7f}},
        SFailure{"Level/Levels.xml", {L"load levels !!!"}, {0.7f, 9.3f}},
        SFailure{"Regions/Regions.xml", {L"load regions !!!"}, {0.7f, 9.3f, 37.3f}},
        SFailure{"MiniGame/MiniGames.xml", {L"load mini games !!!"}, {0.7f, 9.3f, 37.3f, 45.6f}},
        SFailure{"Roliki/Roliki.xml", {L"load roliki !!!"}, {0.7f, 9.3f, 37.3f, 45.6f, 58.1f}},
        SFailure{"Logic/predmets.xml", {L"load predmets !!!"}, {0.7f, 9.3f, 37.3f, 45.6f, 58.1f}},
        SFailure{"Interface/MainMenu.xml", {L"Load main menu.", L"Load interface !!!"}, kUpToItems},
        SFailure{"Interface/OptionsMenu.xml",
                 {L"Load options menu.", L"Load interface !!!"},
                 {0.7f, 9.3f, 37.3f, 45.6f, 58.1f, 76.0f, 78.3f}},
        SFailure{"Interface/HintMenu.xml", {L"Load hint menu", L"Load interface !!!"}, kUpToForms},
        SFailure{"Interface/BookMenu.xml", {L"Load book menu", L"Load interface !!!"}, kUpToForms},
        SFailure{"Sounds/Sounds.xml", {L"Load games sound.", L"Load sound !!!"}, kUpToForms}));

TEST_F(GameLoadingTest, AMissingBookFormStopsAfterEveryOtherFormHasLoaded)
{
    Remove("Interface/BookMenu.xml");
    ASSERT_TRUE(mGame.Init(&mCore));
    EXPECT_FALSE(mGame.Start());
    // Looked at before any release, which would clear these pointers: the other forms stay in
    // place although Start has failed.
    EXPECT_NE(gGamePanel, nullptr);
    EXPECT_NE(gMiniGameHintMenu, nullptr);
    EXPECT_NE(gVideoMenu, nullptr);
    EXPECT_LT(mProgress.GetProgress(), 82.8f); // the interface step never finished
}

TEST_F(GameLoadingTest, InitMakesTheSharedObjectsAndTakesTheEngineSystems)
{
    ASSERT_TRUE(mGame.Init(&mCore));
    // These systems are the core's own, so the pointers must be the same and not merely set.
    EXPECT_EQ(gSoundSystem, mCore.GetSound());
    EXPECT_EQ(gParticleStateManager, mCore.GetParticleStateManager());
    EXPECT_EQ(gModelAnimationManager, mCore.GetAnimModelManager());
    EXPECT_NE(gCamera, nullptr);
    EXPECT_EQ(mCore.GetRender()->GetRenderState(D3DRS_AMBIENT), 0xFEFEFEFEu);
    ASSERT_NE(gLight, nullptr);
    EXPECT_EQ(gLight->GetName(), L"Light");
    EXPECT_TRUE(gLight->IsEnabled());
    EXPECT_EQ(gLight->GetLight().Type, 3);
    EXPECT_FLOAT_EQ(gLight->GetLight().Ambient.r, 0.0f);
    EXPECT_FLOAT_EQ(gLight->GetLight().Specular.g, 1.0f);
    // Init moves the bar to this small value without drawing the loading screen; the first step
    // that Start draws is 0.7.
    EXPECT_FLOAT_EQ(mProgress.GetProgress(), 0.05f);
    EXPECT_TRUE(Errors().empty()) << Joined(Errors());
}

TEST_F(GameLoadingTest, AFailedReInitIsReportedAndTheChainGoesOn)
{
    auto logic = std::make_unique<CSavingLogic>();
    // The reference is taken before the move. The game owns the logic afterwards, and the
    // reference is good while the game keeps it.
    CSavingLogic& link = *logic;
    link.reInitResult = -1;
    mGame.SetLogicLink(std::move(logic));
    EXPECT_TRUE(mGame.ReInit()); // nothing loaded yet: only the logic is asked
    EXPECT_EQ(link.reInits, 1);
    ASSERT_TRUE(mGame.Init(&mCore));
    ASSERT_TRUE(mGame.Start());
    // The first ReInit also got -1 from the logic, so its report and any others are dropped; the
    // single error found below belongs to the second call.
    dvkcore::ClearLogReports();
    // The answer is still true: a failed part is logged but does not fail the whole.
    EXPECT_TRUE(mGame.ReInit());
    EXPECT_EQ(link.reInits, 2);
    EXPECT_EQ(Errors(), std::vector<std::wstring>{L"Logic ReInit."});
}

TEST_F(GameLoadingTest, AMissingCursorSetFailsInit)
{
    // The cursor set is read in Init, unlike the files of the failure table, so here Start is
    // never reached.
    Remove("Cursors/Cursors.xml");
    EXPECT_FALSE(mGame.Init(&mCore));
    ASSERT_FALSE(Errors().empty());
    EXPECT_EQ(Errors().back(), L"Load info for mouse cursor.");
}

TEST_F(GameLoadingTest, WithoutACoreInitFails)
{
    EXPECT_FALSE(mGame.Init(nullptr));
    ASSERT_FALSE(Errors().empty());
    EXPECT_EQ(Errors().back(), L"Null core.");
}

// A game object is made before the engine is up (the application's constructor makes it first): it
// starts from no shared engine, cursor or profiles, and its Init shares its own.
TEST_F(GameLoadingTest, ANewGameForgetsTheSharedPointersUntilItsInit)
{
    // All nine shared pointers are first given real objects. Otherwise the checks for null would
    // pass even if the constructor did nothing.
    CUserManager users;
    dvkgame::CMouseCursor cursor(&mCore);
    gGameCore = &mCore;
    gWindowSystem = mCore.GetWindow();
    gInputSystem = mCore.GetInput();
    gRenderSystem = mCore.GetRender();
    gTextManager = mCore.GetTextManager();
    gSoundSystem = mCore.GetSound();
    gParticleStateManager = mCore.GetParticleStateManager();
    gMouseCursor = &cursor;
    gUserManager = &users;
    // The constructor alone must clear the pointers; no Init has run on this object yet.
    CRecordingGame game;
    for (const void* pointer :
         {static_cast<const void*>(gGameCore), static_cast<const void*>(gWindowSystem),
          static_cast<const void*>(gInputSystem), static_cast<const void*>(gRenderSystem),
          static_cast<const void*>(gTextManager), static_cast<const void*>(gSoundSystem),
          static_cast<const void*>(gParticleStateManager), static_cast<const void*>(gMouseCursor),
          static_cast<const void*>(gUserManager)})
        EXPECT_EQ(pointer, nullptr);

    ASSERT_TRUE(game.Init(&mCore));
    EXPECT_EQ(gGameCore, &mCore);
    EXPECT_EQ(gRenderSystem, mCore.GetRender());
    EXPECT_EQ(gInputSystem, mCore.GetInput());
    EXPECT_EQ(gParticleStateManager, mCore.GetParticleStateManager());
    EXPECT_NE(gMouseCursor, nullptr);
    // Non-null would not be enough: the game must have made its own cursor and profile manager and
    // not gone on with the two local ones.
    EXPECT_NE(gMouseCursor, &cursor);
    EXPECT_NE(gUserManager, nullptr);
    EXPECT_NE(gUserManager, &users);
    // The fixture looks after mGame only, so this second game is released here, while the core is
    // still alive.
    game.Release();
    game.ClearSystemPointers();
}

TEST_F(GameLoadingTest, SavedVolumesAreReadIntoTheLiveVolumes)
{
    // EffectVolume is left out on purpose of the check below: the 0.75 expected for it is the
    // default for a missing key.
    mTemp.Write("save/game.ini", "[Game]\nSoundVolume=0.5\nMusikVolume=0.25\n");
    ASSERT_TRUE(mGame.Init(&mCore));
    ASSERT_TRUE(mGame.Start());
    EXPECT_FLOAT_EQ(gSoundVolume, 0.5f);
    EXPECT_FLOAT_EQ(gMusicVolume, 0.25f);
    EXPECT_FLOAT_EQ(gEffectVolume, 0.75f);
    // The volumes must reach the sound system as well as the globals. Numbers 0, 1 and 2 follow
    // the sound, music and effect volumes, and number 3 stays at full.
    EXPECT_FLOAT_EQ(mCore.GetSound()->GetVolume(0), 0.5f);
    EXPECT_FLOAT_EQ(mCore.GetSound()->GetVolume(1), 0.25f);
    EXPECT_FLOAT_EQ(mCore.GetSound()->GetVolume(2), 0.75f);
    EXPECT_FLOAT_EQ(mCore.GetSound()->GetVolume(3), 1.0f);
}

struct SProfileCase
{
    std::vector<std::wstring> profiles;
    const char* playerName;  // PlayerName in game.ini before the start
    std::wstring current;    // the current profile after loading
    const char* writtenName; // PlayerName after loading
};

class GameProfileChoiceTest : public GameLoadingTest, public ::testing::WithParamInterface<SProfileCase>
{
};

TEST_P(GameProfileChoiceTest, TheLastPlayerIsChosenElseTheFirstProfile)
{
    const SProfileCase& test = GetParam();
    AddProfiles(test.profiles);
    // Written before Init and Start, as the loading reads the name and may put another one in its
    // place.
    mTemp.Write("save/game.ini", std::string("[Game]\nPlayerName=") + test.playerName + "\n");
    ASSERT_TRUE(mGame.Init(&mCore));
    ASSERT_TRUE(mGame.Start());
    EXPECT_EQ(gCurrentUser.mName, test.current);
    // Read from the file again, because the globals would not show whether the chosen name was
    // stored.
    const CIniFile ini;
    std::wstring written;
    ini.ReadString(L"Game", L"PlayerName", L"", written);
    EXPECT_EQ(plat::WideToUtf8(written), test.writtenName);
}

// "boris" finds Boris whatever the case, and the file then gets the profile's own spelling. An
// unknown or empty name falls back to Anna, the first profile. With no profiles there is no
// current one, and the file keeps "Ghost".
INSTANTIATE_TEST_SUITE_P(Profiles, GameProfileChoiceTest,
                         ::testing::Values(SProfileCase{{L"Anna", L"Boris"}, "boris", L"Boris", "Boris"},
                                           SProfileCase{{L"Anna", L"Boris"}, "Deleted", L"Anna", "Anna"},
                                           SProfileCase{{L"Anna", L"Boris"}, "", L"Anna", "Anna"},
                                           SProfileCase{{}, "Ghost", L"", "Ghost"}));

TEST(SoundLoadProgressTest, EveryTwentyFirstCallMovesTheBarOn)
{
    CLoadProgress progress;
    gLoadProgress = &progress;
    gSoundLoadCalls = 0;
    std::vector<int> stepCalls;
    for (int call = 1; call <= 420; ++call)
    {
        const float before = progress.GetProgress();
        // The bar moves when 21 calls have been counted before this one, and the moving call
        // counts as the first of the next round. So it moves at calls 22, 43 and so on up to 400,
        // which is 22 + 18 * 21 and makes 19 moves.
        SoundLoadProgress();
        if (progress.GetProgress() != before)
            stepCalls.push_back(call);
    }
    // The bar is local to this test, so the global must not go on pointing to it.
    gLoadProgress = nullptr;
    std::vector<int> expected;
    for (int call = 22; call <= 400; call += 21)
        expected.push_back(call);
    EXPECT_EQ(stepCalls, expected);
    EXPECT_EQ(stepCalls.size(), 19u);
    // 19 moves of 0.6 make 11.4. The sum is built up in floats, so a small tolerance is allowed.
    EXPECT_NEAR(progress.GetProgress(), 19 * 0.6f, 1e-3f);
    // Call 400 left the count at 1 and 20 more calls followed, so the next call would move the bar
    // again.
    EXPECT_EQ(gSoundLoadCalls, 21);
}

struct SReleaseCase
{
    int state;
    int returnState;
    bool savesProgress;
    // The default lets the rows that do not start from the quit dialog leave this out.
    int beforeExitMenu = EGameState::MainMenu; // the screen under the quit dialog, for the quit state
};

class GameReleaseTest : public GameLoadingTest, public ::testing::WithParamInterface<SReleaseCase>
{
};

TEST_P(GameReleaseTest, QuittingSavesTheProgressOnlyOverTheGameThenTheProfileAndTheSettings)
{
    const SReleaseCase& test = GetParam();
    AddProfiles({L"Anna"});
    auto logic = std::make_unique<CSavingLogic>();
    CSavingLogic& saving = *logic;
    mGame.SetLogicLink(std::move(logic));
    ASSERT_TRUE(mGame.Init(&mCore));
    // Has to follow Init, which makes gUserManager. Start is not run in this test, so no player
    // has been chosen and the profile is put in place by hand.
    ASSERT_EQ(gUserManager->FindUser(L"Anna", gCurrentUser), 0);
    // Also after Init, because Init sets the state to Loading.
    gGameState = test.state;
    gReturnState = test.returnState;
    gStateBeforeExitMenu = test.beforeExitMenu;
    gSoundVolume = 0.5f;
    gMusicVolume = 0.25f;
    gEffectVolume = 1.0f;

    EXPECT_TRUE(mGame.Release());
    // Release must leave the logic object itself alive, as its counter is read here.
    EXPECT_EQ(saving.saves, test.savesProgress ? 1 : 0);
    EXPECT_EQ(gUserManager, nullptr);

    // The profile file holds what the progress save put into the profile.
    CUserManager reread;
    // A new manager reads the profile from disk, so the check does not rest on what was still in
    // memory.
    reread.Load();
    SUserInfo stored;
    ASSERT_EQ(reread.FindUser(L"Anna", stored), 0);
    // The marker is in the file only if the progress was saved first and the profile stored after
    // it. In the other rows the profile is stored without it.
    EXPECT_EQ(stored.mEpisodName, test.savesProgress ? L"SavedEpisode" : L"");

    const std::string ini = Ini();
    EXPECT_NE(ini.find("SoundVolume=0.500000"), std::string::npos) << ini;
    EXPECT_NE(ini.find("MusikVolume=0.250000"), std::string::npos) << ini;
    EXPECT_NE(ini.find("EffectVolume=1.000000"), std::string::npos) << ini;
    EXPECT_NE(ini.find("PlayerName=Anna"), std::string::npos) << ini;
}

// The screen underneath decides. Options counts as the game when it was opened from EscMenu. Exit
// looks at the screen under the dialog, and if that is Options, looks one further: Exit over
// Options over EscMenu saves, Exit over Options over MainMenu does not.
INSTANTIATE_TEST_SUITE_P(
    States, GameReleaseTest,
    ::testing::Values(SReleaseCase{EGameState::Game, 0, true}, SReleaseCase{EGameState::EscMenu, 0, true},
                      SReleaseCase{EGameState::Options, EGameState::EscMenu, true},
                      SReleaseCase{EGameState::Options, EGameState::MainMenu, false},
                      SReleaseCase{EGameState::MainMenu, 0, false},
                      SReleaseCase{EGameState::MainMenuIntro, 0, false},
                      // Yes in the quit dialog: the screen the dialog was opened over.
                      SReleaseCase{EGameState::Exit, 0, true, EGameState::Game},
                      SReleaseCase{EGameState::Exit, 0, true, EGameState::EscMenu},
                      SReleaseCase{EGameState::Exit, EGameState::EscMenu, true, EGameState::Options},
                      SReleaseCase{EGameState::Exit, EGameState::MainMenu, false, EGameState::Options},
                      SReleaseCase{EGameState::Exit, 0, false, EGameState::MainMenu}));

TEST_F(GameLoadingTest, WithoutAProfileReleaseSavesNothingAndEmptiesThePlayerName)
{
    auto logic = std::make_unique<CSavingLogic>();
    CSavingLogic& saving = *logic;
    mGame.SetLogicLink(std::move(logic));
    mTemp.Write("save/game.ini", "[Game]\nPlayerName=Ghost\n");
    ASSERT_TRUE(mGame.Init(&mCore));
    ASSERT_TRUE(mGame.Start()) << Joined(Errors());
    // In this state progress would be saved if there were a current profile, so the zero saves
    // below come from the missing profile alone.
    gGameState = EGameState::Game;
    EXPECT_TRUE(mGame.Release());
    EXPECT_EQ(saving.saves, 0);
    const fs::path users = mTemp.Path() / "save" / "Users";
    // The folder may be missing or be there and empty; both mean that no profile was written.
    EXPECT_TRUE(!fs::exists(users) || fs::is_empty(users));
    const std::string ini = Ini();
    // The key has to stay in the file with its value emptied, so both the key and the old name are
    // looked for.
    EXPECT_NE(ini.find("PlayerName="), std::string::npos) << ini;
    EXPECT_EQ(ini.find("Ghost"), std::string::npos) << ini;
}

// A loading cut short (a failed step, a quit signal) has not chosen the last player: the release writes
// the volumes but keeps the name the file holds.
TEST_F(GameLoadingTest, AReleaseBeforeTheLoadingEndsKeepsTheLastPlayersName)
{
    // The volume in the file differs from the live 0.5 set below, so the check can tell a written
    // value from one left as it was.
    mTemp.Write("save/game.ini", "[Game]\nPlayerName=Ghost\nSoundVolume=0.250000\n");
    ASSERT_TRUE(mGame.Init(&mCore));
    gSoundVolume = 0.5f;
    // Only Init has run. The test above also has no current profile, but its Start had finished,
    // and there the release empties the name that must be kept here.
    EXPECT_TRUE(mGame.Release());
    const std::string ini = Ini();
    EXPECT_NE(ini.find("PlayerName=Ghost"), std::string::npos) << ini;
    EXPECT_NE(ini.find("SoundVolume=0.500000"), std::string::npos) << ini;
}

} // namespace
