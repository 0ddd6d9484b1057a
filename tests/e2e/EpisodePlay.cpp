// The in-process story driver of the end-to-end runs and its watches.
#include "EpisodePlay.h"

#include "AppConfig.h"
#include "AppGlobals.h"
#include "CommandLine.h"
#include "EngineGlobals.h"
#include "Game.h"
#include "GameApp.h"
#include "GameState.h"
#include "Levels/BaseLevel.h"
#include "Logic/BaseEpisod.h"
#include "Logic/Logic.h"
#include "MiniGame/BaseMiniGame.h"
#include "Profiles/UserManager.h"
#include "Regions/BaseRegion.h"
#include "RepoPaths.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/TestAids.h>
#include <dvkcore/WindowSystem.h>
#include <dvksound/SoundLog.h>
#include <plat/fs.h>
#include <plat/wstr.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

namespace dvktest
{

namespace fs = std::filesystem;

namespace
{

constexpr int kFrameLimit = 2000; // a phase that never reaches its end is closed after this many frames

// Null while there is no logic; the watches below test the result before using it, since they are
// asked from the first pass of the main loop on.
CBaseEpisod* Episode()
{
    return gLogic ? gLogic->GetEpisod() : nullptr;
}

// Aids for one phase: its script, its frame limit and its screenshot.
std::unique_ptr<dvkcore::TestAids> PhaseAids(const fs::path& scripts, const SPhase& phase, size_t index)
{
    // The script goes through a file because the command line takes a path. The unnamed stream
    // closes at the end of its statement, so the text is on disk before Parse is given the path.
    const fs::path file = scripts / ("phase" + std::to_string(index) + ".txt");
    std::ofstream(file) << phase.script;
    // With quitAfter 30 the phase gets "--frames 30"; with 0 it gets the limit of 2000, which
    // RunPhases then counts as a failure.
    const int frames = phase.quitAfter > 0 ? phase.quitAfter : kFrameLimit;
    std::vector<std::string> args = {"--input", file.string(), "--frames", std::to_string(frames)};
    if (!phase.screenshot.empty())
        args.insert(args.end(), {"--screenshot", (scripts / phase.screenshot).string(), "--screenshot-at",
                                 std::to_string(phase.screenshotAt)});
    auto aids = std::make_unique<dvkcore::TestAids>();
    CCommandLine().Parse(args, *aids);
    return aids;
}

// The main loop with the phases started one after the other; 0 when all ran and the last ended in time.
int RunPhases(const fs::path& scripts, const std::vector<SPhase>& phases, dvkcore::TestAids& startAids)
{
    dvkcore::CWindowSystem* window = gApp->GetWindowSystem();
    std::vector<std::unique_ptr<dvkcore::TestAids>> scriptAids; // kept until the loop ends
    startAids.Start(window);
    size_t next = 0;
    dvkcore::TestAids* current = &startAids; // the aids the main loop reports its frames to
    // One pass is one turn of the game's main loop, and at most one phase starts after it. The
    // loop ends when RunPass returns false, whether through a frame limit or the player's quit.
    while (gApp->RunPass(window->PeekMessageWindow()))
    {
        // The start-up aids carry no input script, so the first phase waits for its ready watch
        // alone. A later phase also waits until the script before it has no events left, or its
        // clicks would be cut off.
        const bool scriptDone = current == &startAids || current->GetPendingEventCount() == 0;
        if (scriptDone && next < phases.size() && phases[next].ready())
        {
            scriptAids.push_back(PhaseAids(scripts, phases[next], next));
            current = scriptAids.back().get();
            current->Start(window);
            gApp->SetTestAids(current);
            ++next;
        }
    }
    // The frame count is that of the last phase's own aids, not of the whole run: with quitAfter
    // 30 it must stand at exactly 30, so a loop that ended earlier fails.
    const bool closedOnTime = next == phases.size() && phases.back().quitAfter > 0 &&
                              current->GetFrame() == phases.back().quitAfter;
    // A player's quit has to come before frame 2000; reaching the limit means the quit script did
    // not work.
    const bool quitByPlayer =
        next == phases.size() && phases.back().playerQuits && current->GetFrame() < kFrameLimit;
    // The start-up aids take the window back for the release; the others let go of it now.
    gApp->SetTestAids(&startAids);
    return closedOnTime || quitByPlayer ? 0 : 12;
}

} // namespace

bool InLevel(const wchar_t* level)
{
    CBaseEpisod* episode = Episode();
    return gGameState == EGameState::Game && episode && episode->GetState() == EEpisodState::Level &&
           episode->GetCurrentBack() && episode->GetCurrentBack()->GetName() == level;
}

bool InMiniGame()
{
    return gLogic && gLogic->GetMode() == ELogicMode::MiniGame;
}

// The lambda keeps the bare pointer, so the name must outlive the phase list, as a string literal
// does. InSceneMiniGame keeps its own copy of the name.
std::function<bool()> InMiniGameNamed(const wchar_t* name)
{
    return [name]
    { return InMiniGame() && gLogic->GetMiniGame() && gLogic->GetMiniGame()->GetName() == name; };
}

// Asks the current level for the game played inside it and does not look at the logic's mode,
// unlike InMiniGame.
std::function<bool()> InSceneMiniGame(const std::wstring& name)
{
    return [name]
    {
        CBaseEpisod* episode = Episode();
        CBaseLevel* level = episode ? episode->GetCurrentBack() : nullptr;
        CBaseMiniGame* game = level ? level->GetPlayingMiniGame() : nullptr;
        return game && game->GetName() == name;
    };
}

// Also true when there is no episode at all, so it holds before one has started too.
bool EpisodeOver()
{
    CBaseEpisod* episode = Episode();
    return !episode || episode->GetState() == EEpisodState::Idle;
}

// The menu without a current profile does not count.
bool InMainMenu()
{
    return gGameState == EGameState::MainMenu && !gCurrentUser.mName.empty();
}

CBaseRegion* OpenRegion()
{
    CBaseEpisod* episode = Episode();
    CBaseLevel* level = episode ? episode->GetCurrentBack() : nullptr;
    return level ? level->GetActiveRegion() : nullptr;
}

// InLevel must come first: it proves that the episode and its current back exist, which the last
// call dereferences unchecked.
bool IdleIn(const wchar_t* level)
{
    return InLevel(level) && !OpenRegion() && Episode()->GetCurrentBack()->IsIdle();
}

std::string SolveScript(const char* game)
{
    return FileText(DemoData() / "MiniGame" / "Scripts" / (std::string(game) + "_solve.txt"));
}

// Quitting through the dialog writes an "Update game." row of its own, which is dropped here. The
// result is empty when no other error row is left, and tests compare it with "".
std::string ErrorRowsBeyondTheQuit(const std::string& log)
{
    std::string rows;
    for (size_t at = log.find(kErrorRow); at != std::string::npos; at = log.find(kErrorRow, at + 1))
    {
        // If the last row has no closing tag, find gives npos and the count becomes huge, so
        // substr takes the rest of the log.
        const std::string row = log.substr(at, log.find("</tr>", at) - at);
        if (row.find("<td>Update game.</td>") == std::string::npos)
            rows += row + "\n";
    }
    return rows;
}

// Changes the first match only. When the text is not found, the assertion returns from this
// function with the file untouched, but the calling test goes on.
void InsertBefore(const fs::path& file, const std::string& before, const std::string& text)
{
    std::string content = FileText(file);
    const size_t at = content.find(before);
    ASSERT_NE(at, std::string::npos) << before << " in " << file;
    content.insert(at, text);
    std::ofstream(file, std::ios::binary) << content;
}

// The whole file is read before it is opened for writing, which empties it. Each kept line ends
// with a newline, even a last line that had none.
void EraseLines(const fs::path& file, const std::string& text)
{
    std::istringstream lines(FileText(file));
    std::string kept;
    for (std::string line; std::getline(lines, line);)
        if (line.find(text) == std::string::npos)
            kept += line + "\n";
    std::ofstream(file, std::ios::binary) << kept;
}

// Must run while a test is current, for which a fixture's destructor is still early enough. With
// the binary at a/b/game the pictures go to a/story-shots/Suite.Test/, over those of an earlier
// run.
void KeepShots(const fs::path& folder)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path keep = fs::path(ADVENTURE_EXE).parent_path().parent_path() / "story-shots" /
                          (std::string(test->test_suite_name()) + "." + test->name());
    std::error_code error;
    fs::create_directories(keep, error);
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (entry.path().extension() == ".png")
            fs::copy_file(entry.path(), keep / entry.path().filename(), fs::copy_options::overwrite_existing,
                          error);
}

// The result stays -1 when the call leaves the kind unset.
int32_t SavedKind(SUserInfo& user, const wchar_t* level, const wchar_t* model, const wchar_t* pick)
{
    int32_t kind = -1;
    user.GetObjectKind(level, model, pick, &kind);
    return kind;
}

// Runs in the forked child and returns its exit code: 10 for no config or save root, 11 when the
// game did not initialise or start, 12 when the phases did not end as planned, 0 for success. A
// click on Play is put before the caller's phases, so theirs begin after the main menu.
int PlayGame(const fs::path& scripts, const std::vector<SPhase>& playPhases, const std::string& fixedDt)
{
    std::vector<SPhase> phases = {{InMainMenu, std::string("5 click left ") + kPlay + "\n"}};
    phases.insert(phases.end(), playPhases.begin(), playPhases.end());
    gWindowTitle = L"VELKCindermoth";
    gInitializing = 1;
    FixWorkingFolder();
    if (!LoadConfig(L"Data\\config.xml") || !BuildSaveRoot())
        return 10;
    // Both logs open under gSaveRoot, so BuildSaveRoot has to come first.
    dvkcore::InitDebugSystem(gSaveRoot.c_str(), L"log.html");
    dvksound::InitDebugSystemSound(gSaveRoot.c_str(), L"soundlog.html");

    // Declared ahead of the game and alive until after its deletion, because the game holds a
    // pointer to these aids during release.
    dvkcore::TestAids aids;
    CCommandLine().Parse({"--fixed-dt", fixedDt, "--frames", std::to_string(kFrameLimit)}, aids);
    int result = 11;
    gApp = new CGameApp;
    gApp->SetTestAids(&aids);
    if (gApp->Init(L"game.ini") && gApp->InitGame())
    {
        gInitializing = 0;
        if (gApp->GetGame()->Start())
            result = RunPhases(scripts, phases, aids);
    }
    gApp->ReleaseGame();
    delete gApp;
    gApp = nullptr;
    dvkcore::ReleaseDebugSystem();
    return result;
}

// The game runs in a child process, so its globals, working folder and environment do not reach
// the test or the next run. A child killed by a signal gives -1.
int EpisodeRun::Play(const std::vector<SPhase>& phases, const std::string& fixedDt)
{
    // Output still buffered at the fork would otherwise be written by both processes.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0)
    {
        ScopedCwd cwd(mGame);
        ScopedEnv xdg("XDG_DATA_HOME", Xdg().string().c_str());
        // Leaves without unwinding or exit handlers, so the child never returns into the test
        // framework.
        _exit(PlayGame(mTemp.Path(), phases, fixedDt));
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The child has written files that this process's file cache does not know about.
    plat::fs::InvalidateCache();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Call it before Play. The save root is set just for the user manager's work and cleared again,
// and the existing users are loaded before the new one is saved.
void EpisodeRun::AddProfile(const std::wstring& name, const std::wstring& step)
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

SUserInfo EpisodeRun::Profile(const std::wstring& name)
{
    gSaveRoot = plat::Utf8ToWide(SaveRoot().string());
    CUserManager users;
    users.Load();
    SUserInfo found;
    // An unknown name fails the test without stopping it, and the caller gets a default profile.
    EXPECT_GE(users.FindUser(name, found), 0);
    gSaveRoot.clear();
    return found;
}

} // namespace dvktest
