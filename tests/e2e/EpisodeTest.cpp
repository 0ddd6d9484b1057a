// A whole episode of the demo data played headless through real input. Each start runs in a child process
// (a fresh copy of the game's globals) and goes through the same start-up as the program entry: the
// configuration, the save root and the logs, then CGameApp's Init, InitGame and CGame::Start behind the
// loading screen, on a copy of Data/. From there on the game plays itself: scripted mouse clicks (the
// engine's --input scripts through dvkcore::TestAids, fed to the window as SDL events) press the main
// menu's Play button once the intro has ended, take the objects, open the door to the second level
// and end the episode, and the window is closed the way --frames closes it (SDL_QUIT), which saves the
// profile and writes game.ini. The driver waits between the scripts until the episode stands in the level
// the next script is for.
#include "AppConfig.h"
#include "AppGlobals.h"
#include "EngineGlobals.h"
#include "Game.h"
#include "GameApp.h"
#include "GameState.h"
#include "Interface/GamePanel.h"
#include "Levels/BaseLevel.h"
#include "Levels/Level24.h"
#include "Logic/BaseEpisod.h"
#include "Logic/Logic.h"
#include "MiniGame/BaseMiniGame.h"
#include "Profiles/UserInfo.h"
#include "Profiles/UserManager.h"
#include "Regions/BaseRegion.h"
#include "Regions/Level12Region2.h"
#include "RepoPaths.h"
#include "TempDir.h"

#include "dvkcore/DebugLog.h"
#include "dvkcore/TestAids.h"
#include "dvkcore/WindowSystem.h"
#include "dvksound/SoundLog.h"
#include "plat/fs.h"
#include "plat/wstr.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

constexpr const char* kErrorRow = "<tr class=\"Error\"";
constexpr int kFrameLimit = 2000; // a phase that never reaches its end is closed after this many frames

// Screen positions (1024 x 768) of the demo objects, the centres of their pick rectangles.
constexpr const char* kVase = "280 385";
constexpr const char* kDoor = "100 300";
constexpr const char* kLamp = "680 205";
constexpr const char* kChest = "400 560";
// The main menu's Play button.
constexpr const char* kPlay = "905 489";

std::string FileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One scripted stretch of play: it starts once `ready` holds and the script before it is through, its
// script's frame numbers counting from then; with `quitAfter` the run ends that many frames after its
// start, the way --frames ends it. Each phase's aids become the ones the main loop reports to.
// The phase lists below name only the fields a phase uses; the rest keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
struct SPhase
{
    std::function<bool()> ready;
    std::string script;
    int quitAfter = 0;
    // A screenshot of this phase's frame `screenshotAt` into the scripts' folder under this name.
    std::string screenshot;
    int screenshotAt = 0;
    // The script ends the game as a player does (window close, then Yes in the quit dialog).
    bool playerQuits = false;
};

bool InLevel(const wchar_t* level)
{
    CBaseEpisod* episode = gLogic ? gLogic->GetEpisod() : nullptr;
    return gGameState == EGameState::Game && episode && episode->GetState() == EEpisodState::Level &&
           episode->GetCurrentBack() && episode->GetCurrentBack()->GetName() == level;
}

bool InMiniGame()
{
    return gLogic && gLogic->GetMode() == ELogicMode::MiniGame;
}

// The story's mini-game step is playing the named game.
std::function<bool()> InMiniGameNamed(const wchar_t* name)
{
    return [name]
    { return InMiniGame() && gLogic->GetMiniGame() && gLogic->GetMiniGame()->GetName() == name; };
}

// The shipped mini-game's solving clicks, as the generator wrote them.
std::string SolveScript(const char* game)
{
    return FileText(dvktest::DemoData() / "MiniGame" / "Scripts" / (std::string(game) + "_solve.txt"));
}

bool EpisodeOver()
{
    CBaseEpisod* episode = gLogic ? gLogic->GetEpisod() : nullptr;
    return !episode || episode->GetState() == EEpisodState::Idle;
}

// The main menu is up, with the player's profile current.
bool InMainMenu()
{
    return gGameState == EGameState::MainMenu && !gCurrentUser.mName.empty();
}

// The program entry's start-up and main loop, with a click on Play and then the phases; the exit code is
// 0 when the game started and every phase ran.
int PlayGame(const fs::path& scripts, const std::vector<SPhase>& playPhases, const std::string& fixedDt)
{
    std::vector<SPhase> phases = {{InMainMenu, std::string("5 click left ") + kPlay + "\n"}};
    phases.insert(phases.end(), playPhases.begin(), playPhases.end());
    gWindowTitle = L"VELKCindermoth";
    gInitializing = 1;
    FixWorkingFolder();
    if (!LoadConfig(L"Data\\config.xml") || !BuildSaveRoot())
        return 10;
    dvkcore::InitDebugSystem(gSaveRoot.c_str(), L"log.html");
    dvksound::InitDebugSystemSound(gSaveRoot.c_str(), L"soundlog.html");

    dvkcore::TestAids aids;
    aids.Parse({"--fixed-dt", fixedDt, "--frames", std::to_string(kFrameLimit)});
    std::vector<std::unique_ptr<dvkcore::TestAids>> scriptAids; // kept until the loop ends
    int result = 11;
    gApp = new CGameApp;
    gApp->SetTestAids(&aids);
    if (gApp->Init(L"game.ini") && gApp->InitGame())
    {
        gInitializing = 0;
        dvkcore::CWindowSystem* window = gApp->GetWindowSystem();
        if (gApp->GetGame()->Start())
        {
            aids.Start(window);
            size_t next = 0;
            dvkcore::TestAids* current = &aids; // the aids the main loop reports its frames to
            while (gApp->RunPass(window->PeekMessageWindow()))
            {
                const bool scriptDone = current == &aids || current->GetPendingEventCount() == 0;
                if (scriptDone && next < phases.size() && phases[next].ready())
                {
                    const fs::path file = scripts / ("phase" + std::to_string(next) + ".txt");
                    std::ofstream(file) << phases[next].script;
                    const int frames = phases[next].quitAfter > 0 ? phases[next].quitAfter : kFrameLimit;
                    auto phaseAids = std::make_unique<dvkcore::TestAids>();
                    std::vector<std::string> args = {"--input", file.string(), "--frames",
                                                     std::to_string(frames)};
                    if (!phases[next].screenshot.empty())
                        args.insert(args.end(),
                                    {"--screenshot", (scripts / phases[next].screenshot).string(),
                                     "--screenshot-at", std::to_string(phases[next].screenshotAt)});
                    phaseAids->Parse(args);
                    phaseAids->Start(window);
                    gApp->SetTestAids(phaseAids.get());
                    current = phaseAids.get();
                    scriptAids.push_back(std::move(phaseAids));
                    ++next;
                }
            }
            // Every phase ran and the last one closed the window when it was due to.
            const bool closedOnTime = next == phases.size() && phases.back().quitAfter > 0 &&
                                      current->GetFrame() == phases.back().quitAfter;
            const bool quitByPlayer =
                next == phases.size() && phases.back().playerQuits && current->GetFrame() < kFrameLimit;
            result = closedOnTime || quitByPlayer ? 0 : 12;
            // The start-up aids take the window back for the release; the others let go of it now.
            gApp->SetTestAids(&aids);
            scriptAids.clear();
        }
    }
    gApp->ReleaseGame();
    delete gApp;
    gApp = nullptr;
    dvkcore::ReleaseDebugSystem();
    return result;
}

class EpisodeRun : public ::testing::Test
{
  protected:
    EpisodeRun()
    {
        const fs::path data = dvktest::DemoData();
        fs::create_directories(mGame);
        fs::copy(data, mGame / "Data", fs::copy_options::recursive);
        fs::create_directories(SaveRoot());
    }

    fs::path SaveRoot() const { return mTemp.Path() / "xdg" / "Cindermoth"; }

    // Plays one start of the game in a child process; its exit code.
    int Play(const std::vector<SPhase>& phases, const std::string& fixedDt = "0.05")
    {
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0)
        {
            dvktest::ScopedCwd cwd(mGame);
            dvktest::ScopedEnv xdg("XDG_DATA_HOME", (mTemp.Path() / "xdg").string().c_str());
            _exit(PlayGame(mTemp.Path(), phases, fixedDt));
        }
        int status = 0;
        waitpid(child, &status, 0);
        plat::fs::InvalidateCache();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // A new player; with `step`, one whose story resumes at that step.
    void AddProfile(const std::wstring& name, const std::wstring& step = {})
    {
        gSaveRoot = plat::Utf8ToWide(SaveRoot().string());
        CUserManager users;
        users.Load();
        SUserInfo user;
        user.mName = name;
        user.mStepName = step;
        users.SaveUser(user);
        gSaveRoot.clear();
    }

    SUserInfo Profile(const std::wstring& name)
    {
        gSaveRoot = plat::Utf8ToWide(SaveRoot().string());
        CUserManager users;
        users.Load();
        SUserInfo found;
        EXPECT_GE(users.FindUser(name, found), 0);
        gSaveRoot.clear();
        return found;
    }

    std::string Log() const { return FileText(SaveRoot() / "log.html"); }
    std::string Ini() const { return FileText(SaveRoot() / "game.ini"); }

    dvktest::TempDir mTemp;
    fs::path mGame = mTemp.Path() / "game";
};

int32_t SavedKind(SUserInfo& user, const wchar_t* level, const wchar_t* model, const wchar_t* pick)
{
    int32_t kind = -1;
    user.GetObjectKind(level, model, pick, &kind);
    return kind;
}

TEST_F(EpisodeRun, TakesObjectsInTwoLevelsQuitsAndResumesInTheSecondLevelToTheEpisodesEnd)
{
    AddProfile(L"Tester");

    // First start: the vase in the first room, the door, the lamp in the second room, then quit.
    const std::vector<SPhase> first = {
        {[] { return InLevel(L"Back_001.xml"); },
         std::string("5 click left ") + kVase + "\n40 click left " + kDoor + "\n"},
        {[] { return InLevel(L"Back_002.xml"); }, std::string("5 click left ") + kLamp + "\n", 40},
    };
    ASSERT_EQ(Play(first), 0) << Log();
    std::string log = Log();
    EXPECT_NE(log.find("Game init [OK]."), std::string::npos) << log;
    EXPECT_NE(log.find("GameCore Release OK."), std::string::npos) << log;
    EXPECT_EQ(log.find(kErrorRow), std::string::npos) << log;

    SUserInfo saved = Profile(L"Tester");
    EXPECT_EQ(saved.mEpisodName, L"E01");
    EXPECT_EQ(saved.mStepName, L"Play_E01");
    EXPECT_EQ(saved.mEpisodState.mBackName, L"Back_002.xml");
    EXPECT_EQ(saved.mEpisodState.GetSimpleState(L"find", L"Vase"), 3);
    EXPECT_EQ(saved.mEpisodState.GetSimpleState(L"find", L"Lamp"), 3);
    EXPECT_TRUE(saved.mEpisodState.IsBackDone(L"Back_001.xml"));
    EXPECT_FALSE(saved.mEpisodState.IsBackDone(L"Back_002.xml"));
    EXPECT_EQ(saved.mEpisodState.mEnd, 1);
    // The taken objects are done (kind 3) in their own levels' records.
    EXPECT_EQ(SavedKind(saved, L"Back_001.xml", L"Vase", L"T_Vase"), 3);
    EXPECT_EQ(SavedKind(saved, L"Back_002.xml", L"Lamp", L"T_Lamp"), 3);
    const std::vector<std::wstring>& tabs = saved.mBookTabs;
    EXPECT_NE(std::find(tabs.begin(), tabs.end(), L"Tab_E01"), tabs.end());
    std::string ini = Ini();
    for (const char* key : {"[Game]", "PlayerName=Tester", "SoundVolume="})
        EXPECT_NE(ini.find(key), std::string::npos) << key << "\n" << ini;

    // Second start: the game comes back in the second room, where the chest ends the episode at once
    // because the lamp stays taken; the story's two mini-games that follow are solved by their clicks, and
    // the close comes 20 frames after the game has ended.
    const std::vector<SPhase> second = {
        {[] { return InLevel(L"Back_002.xml"); }, std::string("5 click left ") + kChest + "\n"},
        {InMiniGame, SolveScript("MiniGame01")},
        {InMiniGameNamed(L"MiniGame43"), SolveScript("MiniGame43")},
        {[] { return EpisodeOver() && !InMiniGame(); }, "", 20},
    };
    ASSERT_EQ(Play(second), 0) << Log();
    log = Log();
    EXPECT_EQ(log.find(kErrorRow), std::string::npos) << log;
    saved = Profile(L"Tester");
    EXPECT_EQ(saved.mEpisodState.mEnd, 0);
    EXPECT_TRUE(saved.mEpisodState.IsBackDone(L"Back_002.xml"));
    // The story went on past the episode to its last cut-scene and ended: the next start begins anew.
    const std::vector<std::wstring>& seen = saved.mSeenRoliki;
    EXPECT_NE(std::find(seen.begin(), seen.end(), L"Final"), seen.end());
    EXPECT_EQ(saved.mStepName, L"");
    EXPECT_EQ(saved.mEpisodName, L"");
    EXPECT_NE(Ini().find("PlayerName=Tester"), std::string::npos) << Ini();
}

// Inserts `text` before the first `before` in the file (the way an author edits it by hand).
void InsertBefore(const fs::path& file, const std::string& before, const std::string& text)
{
    std::string content = FileText(file);
    const size_t at = content.find(before);
    ASSERT_NE(at, std::string::npos) << before << " in " << file;
    content.insert(at, text);
    std::ofstream(file, std::ios::binary) << content;
}

// The walk of docs/formats-logic.md, "Adding a level with one hidden object", step by step on a copy of
// the demo data: a third room with a key, reached by finding the lamp; then the episode is played through
// it to its end.
TEST_F(EpisodeRun, ADataAuthorAddsAThirdLevelWithOneHiddenObject)
{
    const fs::path data = mGame / "Data";
    // 1. Pictures and models, with the fixture writer.
    const fs::path fixture =
        mTemp.Write("room3.fixture", "png Models/room3.png 4 4 FF283848\n"
                                     "png Models/key.png 4 4 FFE0E020\n"
                                     "file Models/Back_005.DVKM\n"
                                     "quad Back_005_fon 0 0 1024 768 texture=room3.png\n"
                                     "quad Key 500 400 560 440 height=5 texture=key.png\n"
                                     "file Models/Back_005.DVKT\n"
                                     "pick T_Key 500 400 560 440 height=5\n"
                                     "png Models/Predmets/key.png 4 4 FFE0E020\n"
                                     "file Models/Predmets/Key.DVKM\n"
                                     "quad F_Key 0 0 64 64 texture=key.png\n");
    const std::string command =
        std::string("'") + DVKFIXTURE_EXE + "' '" + fixture.string() + "' '" + data.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // 2. The scene.
    std::ofstream(data / "Level" / "Back_005.xml")
        << "<Level FileRender=\"Data\\Models\\Back_005.DVKM\" FileTriangle=\"Data\\Models\\Back_005.DVKT\">\n"
           "  <RenderObject>\n"
           "    <Object NameModel=\"Back_005_fon\"/>\n"
           "    <Object NameModel=\"Key\" TriangleModel=\"T_Key\"/>\n"
           "  </RenderObject>\n"
           "  <Info><find><Object Name=\"Key\" ind=\"1\"/></find></Info>\n"
           "</Level>\n";
    // 3. The registries.
    InsertBefore(data / "Level" / "Levels.xml", "</Levels>", "  <Level Xml=\"Back_005.xml\"/>\n");
    InsertBefore(data / "Logic" / "predmets.xml", "</Predmets>",
                 "    <find Name=\"Key\" Model=\"Data\\Models\\Predmets\\Key.DVKM\" TextPanel=\"Key\" "
                 "count=\"1\"/>\n");
    // 4. The story.
    const fs::path episode = data / "Episodes" / "E01.xml";
    InsertBefore(episode, "</Episode>",
                 "  <Back Name=\"Back_005.xml\"><End Value=\"1\"/><Beg Value=\"1\"/></Back>\n");
    InsertBefore(episode, "      <Open Type=\"Level\" par1=\"Back_001.xml\"/>",
                 "      <Open Type=\"Sadanie_simple\" par1=\"find\" par2=\"Key\"/>\n");
    InsertBefore(episode, "  </Actions>\n  <Back",
                 "    <Action Name=\"del_find_Lamp\">\n"
                 "      <Run Type=\"End\" par1=\"Back_002.xml\"/>\n"
                 "      <Open Type=\"Level\" par1=\"Back_005.xml\"/>\n"
                 "    </Action>\n"
                 "    <Action Name=\"del_find_Key\">\n"
                 "      <Run Type=\"End\" par1=\"Back_005.xml\"/>\n"
                 "      <Run Type=\"End\"/>\n"
                 "    </Action>\n");
    // 5. Play: the vase and the door, the lamp, then the key in the new room ends the episode.
    AddProfile(L"Tester");
    const std::vector<SPhase> phases = {
        {[] { return InLevel(L"Back_001.xml"); },
         std::string("5 click left ") + kVase + "\n40 click left " + kDoor + "\n"},
        {[] { return InLevel(L"Back_002.xml"); }, std::string("5 click left ") + kLamp + "\n"},
        {[] { return InLevel(L"Back_005.xml"); }, "5 click left 530 420\n"},
        {[] { return EpisodeOver(); }, "", 20},
    };
    ASSERT_EQ(Play(phases), 0) << Log();
    const std::string log = Log();
    EXPECT_EQ(log.find(kErrorRow), std::string::npos) << log;
    SUserInfo saved = Profile(L"Tester");
    EXPECT_EQ(saved.mEpisodState.mEnd, 0);
    EXPECT_EQ(saved.mEpisodState.GetSimpleState(L"find", L"Key"), 3);
    EXPECT_TRUE(saved.mEpisodState.IsBackDone(L"Back_002.xml"));
    EXPECT_TRUE(saved.mEpisodState.IsBackDone(L"Back_005.xml"));
}

} // namespace

namespace
{

// The demo's shelf close-up, opened from the box on the first room's shelf.
constexpr const char* kShelfSpot = "530 200";
// Inside the open close-up (its scene rests 50 units above its file place): the key and the box.
constexpr const char* kKey = "460 395";
constexpr const char* kBox = "640 330";
// Ending the game as a player does: the window's close button, then Yes once the dialog has dropped in.
constexpr const char* kQuitAsPlayer = "5 close\n150 click left 456 421\n";

// The log's error rows but the one that ends the main loop when the player quits ("Update game.").
std::string ErrorRowsBeyondTheQuit(const std::string& log)
{
    std::string rows;
    for (size_t at = log.find(kErrorRow); at != std::string::npos; at = log.find(kErrorRow, at + 1))
    {
        const std::string row = log.substr(at, log.find("</tr>", at) - at);
        if (row.find("<td>Update game.</td>") == std::string::npos)
            rows += row + "\n";
    }
    return rows;
}

CBaseRegion* OpenRegion()
{
    CBaseEpisod* episode = gLogic ? gLogic->GetEpisod() : nullptr;
    CBaseLevel* level = episode ? episode->GetCurrentBack() : nullptr;
    return level ? level->GetActiveRegion() : nullptr;
}

// Watched each frame until the close-up stands open: it must have zoomed through a half-open frame.
bool ShelfOpenedWithItsZoom()
{
    static bool sawHalfway = false;
    CBaseRegion* region = OpenRegion();
    if (!region)
        return false;
    if (region->GetZoomState() == ERegionZoomState::Opening && region->GetZoomAlpha() > 0.3f &&
        region->GetZoomAlpha() < 0.7f)
        sawHalfway = true;
    return sawHalfway && region->GetZoomState() == ERegionZoomState::Open &&
           region->GetName() == L"Back_001_reg_01.xml";
}

bool BackInTheFirstRoom()
{
    return InLevel(L"Back_001.xml") && !OpenRegion() && gLogic->GetEpisod()->GetCurrentBack()->IsIdle();
}

TEST_F(EpisodeRun, TheShelfHotSpotZoomsItsCloseUpOpenAndItsDoneTasksCloseItForGood)
{
    AddProfile(L"Tester");
    SPhase click{[] { return InLevel(L"Back_001.xml"); },
                 std::string("5 move ") + kShelfSpot + "\n6 click left " + kShelfSpot + "\n"};
    click.screenshot = "zoom.png";
    click.screenshotAt = 14; // about half-way through the zoom-in
    SPhase tasks{ShelfOpenedWithItsZoom,
                 std::string("5 click left ") + kKey + "\n25 click left " + kBox + "\n"};
    SPhase quit{BackInTheFirstRoom, kQuitAsPlayer};
    quit.playerQuits = true;
    ASSERT_EQ(Play({click, tasks, quit}, "0.02"), 0) << Log();
    EXPECT_GT(fs::file_size(mTemp.Path() / "zoom.png"), 0u);
    EXPECT_EQ(ErrorRowsBeyondTheQuit(Log()), "");

    SUserInfo saved = Profile(L"Tester");
    EXPECT_EQ(saved.mEpisodState.GetSimpleState(L"find", L"Key"), 3);
    EXPECT_EQ(saved.mEpisodState.GetSimpleState(L"mouse", L"Box"), 3);
    // The close-up's end completed the hot spot's task: the box on the shelf is gone for good.
    EXPECT_EQ(saved.mEpisodState.GetSimpleState(L"region", L"Shelf"), 3);
    EXPECT_EQ(SavedKind(saved, L"Back_001.xml", L"Shelf", L"T_Shelf"), 3);
    EXPECT_TRUE(saved.mEpisodState.IsRegionDone(L"Back_001.xml", L"Back_001_reg_01.xml"));

    // After a restart the hot spot stays gone: a click where it was opens nothing.
    SPhase again{[] { return InLevel(L"Back_001.xml"); },
                 std::string("5 move ") + kShelfSpot + "\n6 click left " + kShelfSpot + "\n"};
    SPhase check{[] { return InLevel(L"Back_001.xml") && !OpenRegion(); }, "", 40};
    ASSERT_EQ(Play({again, check}, "0.02"), 0) << Log();
    saved = Profile(L"Tester");
    EXPECT_EQ(saved.mEpisodState.GetSimpleState(L"region", L"Shelf"), 3);
}

TEST_F(EpisodeRun, EscapeClosesTheOpenCloseUpAndKeepsItsHotSpot)
{
    AddProfile(L"Tester");
    const std::vector<SPhase> phases = {
        {[] { return InLevel(L"Back_001.xml"); },
         std::string("5 move ") + kShelfSpot + "\n6 click left " + kShelfSpot + "\n"},
        {ShelfOpenedWithItsZoom, "5 key Escape press\n"},
        {BackInTheFirstRoom, kQuitAsPlayer, 0, {}, 0, true},
    };
    ASSERT_EQ(Play(phases, "0.02"), 0) << Log();
    EXPECT_EQ(ErrorRowsBeyondTheQuit(Log()), "");
    SUserInfo saved = Profile(L"Tester");
    EXPECT_EQ(saved.mEpisodState.GetSimpleState(L"region", L"Shelf"), 1);
    EXPECT_EQ(saved.mEpisodState.GetSimpleState(L"find", L"Key"), 1);
    EXPECT_EQ(SavedKind(saved, L"Back_001.xml", L"Shelf", L"T_Shelf"), 1);
}

// The panel's hint button: charged after its 25 s, a click zooms onto the room's vase and starts the
// recharge again; quitting during the recharge keeps it, and the next start resumes it where it stood.
TEST_F(EpisodeRun, TheHintButtonZoomsOntoTheNextObjectAndItsRechargeSurvivesAQuit)
{
    AddProfile(L"Tester");
    const auto charged = [] { return InLevel(L"Back_001.xml") && gGamePanel && gGamePanel->IsHintReady(); };
    SPhase hint{charged, "5 click left 95 704\n100 close\n245 click left 456 421\n"};
    hint.screenshot = "hint.png";
    hint.screenshotAt = 20;
    hint.playerQuits = true;
    ASSERT_EQ(Play({hint}), 0) << Log();
    EXPECT_GT(fs::file_size(mTemp.Path() / "hint.png"), 0u);
    EXPECT_EQ(ErrorRowsBeyondTheQuit(Log()), "");
    SUserInfo saved = Profile(L"Tester");
    EXPECT_EQ(saved.mEpisodState.mHintReady, 0);
    const float left = saved.mEpisodState.mHintTime;
    EXPECT_GT(left, 19.5f); // 25 s less the 95 frames of 0.05 s before the quit dialog
    EXPECT_LT(left, 21.0f);

    // The second start comes back with the bar where it was, not at a fresh 25 s.
    SPhase resumed{[left]
                   {
                       return InLevel(L"Back_001.xml") && gGamePanel->GetHintTimeLeft() <= left &&
                              gGamePanel->GetHintTimeLeft() > left - 3.0f;
                   },
                   kQuitAsPlayer};
    resumed.playerQuits = true;
    ASSERT_EQ(Play({resumed}), 0) << Log();
    saved = Profile(L"Tester");
    EXPECT_EQ(saved.mEpisodState.mHintReady, 0);
    EXPECT_LT(saved.mEpisodState.mHintTime, left);
}

// --- mini-games run by a scene ---

// The first room's queue is playing the named mini-game (its fade-in over, its Start run).
std::function<bool()> RoomPlaysMiniGame(const std::wstring& name)
{
    return [name]
    {
        CBaseEpisod* episode = gLogic ? gLogic->GetEpisod() : nullptr;
        CBaseLevel* level = episode ? episode->GetCurrentBack() : nullptr;
        CBaseMiniGame* game = level && InLevel(L"Back_001.xml") ? level->GetPlayingMiniGame() : nullptr;
        return game && game->GetName() == name;
    };
}

class SceneMiniGame : public EpisodeRun, public ::testing::WithParamInterface<const char*>
{
};

// Entering the first room runs the game from the room's own action; the player solves it with its
// script (the rules hint first) and quits. The room heard "end_mini_<name>": its reaction, the diary
// tab, is in the saved profile, and not that of "close_mini_<name>" (the room done).
TEST_P(SceneMiniGame, TheRoomStartsTheGameAndHearsItWon)
{
    const std::string name = GetParam();
    AddProfile(L"Tester", L"Init_E01"); // past the opening cut-scene
    InsertBefore(mGame / "Data" / "Episodes" / "E01.xml", "      <Action Name=\"mc_region_Shelf\"",
                 "      <Action Name=\"a_back_start\">\n        <Run Type=\"MiniGame\" par1=\"" + name +
                     "\"/>\n      </Action>\n      <Action Name=\"end_mini_" + name +
                     "\">\n        <Open Type=\"TabBook\" par1=\"Tab_Vase\"/>\n      </Action>\n"
                     "      <Action Name=\"close_mini_" +
                     name + "\">\n        <Run Type=\"End\" par1=\"Back_001.xml\"/>\n      </Action>\n");
    SPhase play{RoomPlaysMiniGame(plat::Utf8ToWide(name)), SolveScript(name.c_str())};
    play.screenshot = name + ".png";
    play.screenshotAt = 40; // the rules hint closed, the board in play
    SPhase quit{BackInTheFirstRoom, kQuitAsPlayer};
    quit.playerQuits = true;
    ASSERT_EQ(Play({play, quit}), 0) << Log();
    EXPECT_GT(fs::file_size(mTemp.Path() / (name + ".png")), 0u);
    EXPECT_EQ(ErrorRowsBeyondTheQuit(Log()), "");
    SUserInfo saved = Profile(L"Tester");
    const std::vector<std::wstring>& tabs = saved.mBookTabs;
    EXPECT_NE(std::find(tabs.begin(), tabs.end(), L"Tab_Vase"), tabs.end());
    EXPECT_FALSE(saved.mEpisodState.IsBackDone(L"Back_001.xml"));
}

// Every game of the demo's list with a solving script (game 03's first log is random: its test plays it
// through the game's operations with a fixed seed).
INSTANTIATE_TEST_SUITE_P(Shipped, SceneMiniGame,
                         ::testing::Values("MiniGame01", "MiniGame02", "MiniGame04", "MiniGame05",
                                           "MiniGame06", "MiniGame07", "MiniGame08", "MiniGame09",
                                           "MiniGame10", "MiniGame11", "MiniGame12", "MiniGame13",
                                           "MiniGame14", "MiniGame15", "MiniGame17", "MiniGame18",
                                           "MiniGame22", "MiniGame42", "MiniGame43"));

} // namespace

namespace
{

// The hall of the puzzle rooms (Back_012), entered through the second room's arch.
constexpr const char* kArchToHall = "95 365";
constexpr const char* kChestOfDrawers = "510 530";
constexpr const char* kDoorToBell = "100 315";
constexpr const char* kDoorToWall = "512 225";
constexpr const char* kDoorBack = "50 550";
constexpr const char* kBell = "512 210";
constexpr const char* kCrackedWall = "512 370";
// The code lock's wheels and button inside the open close-up (50 units above their file places).
constexpr const char* kWheels[] = {"332 280", "432 280", "592 280", "692 280"};
constexpr const char* kLockButton = "512 420";

bool IdleIn(const wchar_t* level)
{
    return InLevel(level) && !OpenRegion() && gLogic->GetEpisod()->GetCurrentBack()->IsIdle();
}

bool LockOpen()
{
    CBaseRegion* region = OpenRegion();
    return region && region->GetName() == L"Back_012_reg_02.xml" &&
           region->GetZoomState() == ERegionZoomState::Open;
}

bool BellSwinging()
{
    auto* bell =
        InLevel(L"Back_024.xml") ? dynamic_cast<CLevel24*>(gLogic->GetEpisod()->GetCurrentBack()) : nullptr;
    return bell && std::fabs(bell->GetBellSpeed()) > 0.05f;
}

// Clicks each wheel as often as its digit of 7-2-5-1, presses the button, then leaves the close-up.
std::string SetTheCode()
{
    const int digits[] = {7, 2, 5, 1};
    std::string script;
    int frame = 5;
    for (int wheel = 0; wheel < 4; ++wheel)
        for (int turn = 0; turn < digits[wheel]; ++turn, frame += 6)
            script += std::to_string(frame) + " click left " + kWheels[wheel] + "\n";
    script += std::to_string(frame + 20) + " click left " + kLockButton + "\n";
    script += std::to_string(frame + 80) + " key Escape press\n";
    return script;
}

TEST_F(EpisodeRun, TheHallsCodeLockOpensTheBellSwingsAndTheWallBurstsAndTheProfileKeepsThem)
{
    AddProfile(L"Tester");
    SPhase wall{[] { return IdleIn(L"Back_017.xml"); },
                std::string("5 click left ") + kCrackedWall + "\n60 close\n210 click left 456 421\n"};
    wall.screenshot = "burst.png";
    wall.screenshotAt = 15; // the fragments in flight
    wall.playerQuits = true;
    const std::vector<SPhase> phases = {
        {[] { return InLevel(L"Back_001.xml"); },
         std::string("5 click left ") + kVase + "\n40 click left " + kDoor + "\n"},
        {[] { return IdleIn(L"Back_002.xml"); }, std::string("5 click left ") + kArchToHall + "\n"},
        {[] { return IdleIn(L"Back_012.xml"); },
         std::string("5 move ") + kChestOfDrawers + "\n6 click left " + kChestOfDrawers + "\n"},
        {LockOpen, SetTheCode()},
        {[] { return IdleIn(L"Back_012.xml"); }, std::string("5 click left ") + kDoorToBell + "\n"},
        {[] { return IdleIn(L"Back_024.xml"); }, std::string("5 click left ") + kBell + "\n"},
        {BellSwinging, std::string("5 click left ") + kDoorBack + "\n"},
        {[] { return IdleIn(L"Back_012.xml"); }, std::string("5 click left ") + kDoorToWall + "\n"},
        wall,
    };
    ASSERT_EQ(Play(phases, "0.02"), 0) << Log();
    EXPECT_GT(fs::file_size(mTemp.Path() / "burst.png"), 0u);
    EXPECT_EQ(ErrorRowsBeyondTheQuit(Log()), "");

    SUserInfo saved = Profile(L"Tester");
    const int digits[] = {7, 2, 5, 1};
    for (int wheel = 0; wheel < 4; ++wheel)
    {
        const std::wstring model = L"S_Kod0" + std::to_wstring(wheel + 1);
        const std::wstring pick = L"T_Kod0" + std::to_wstring(wheel + 1);
        int32_t value = -1;
        EXPECT_TRUE(saved.GetRegionObjectInt(L"Back_012.xml", L"Back_012_reg_02.xml", model.c_str(),
                                             pick.c_str(), &value));
        EXPECT_EQ(value, digits[wheel]) << wheel;
    }
    // "a_open_komod" showed the drawer.
    int32_t drawer = 0;
    EXPECT_TRUE(
        saved.GetRegionObjectVisible(L"Back_012.xml", L"Back_012_reg_02.xml", L"S_Yashik", L"", &drawer));
    EXPECT_EQ(drawer, 1);
    // The burst wall is taken and its fragments hidden for good.
    EXPECT_EQ(saved.mEpisodState.GetSimpleState(L"mouse", L"Stena"), 3);
    int32_t fragment = 1;
    EXPECT_TRUE(saved.GetObjectVisible(L"Back_017.xml", L"S_ChasticySteny_01", L"", &fragment));
    EXPECT_EQ(fragment, 0);
}

} // namespace
