// Start-up of the demo game to its first main-menu frame, beside a bare reference. The game is started as
// a player starts it (headless, paced, no test aid but --no-logo) on a fresh save root; its time runs
// from the start of the process to the end of the first frame that draws the main menu, read from its
// frame-time log (DVK_FRAME_LOG=1). The bare reference is a program of its own (bare/StartupBare.cpp):
// the same SDL2 window and GL 3.3 context, then stb_image decoding and glTexImage2D uploads, on one
// thread, of exactly the picture files the game reads before that frame (listed by the game itself
// with DVK_TEXTURE_LOG=1 in an untimed run first); its time runs from its start to its "ready" line.
// Both are checked to have done their work: the game reached its menu and ended cleanly, the bare
// program decoded every listed picture.
#include "GameState.h"

#include <TempDir.h>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifndef ADVENTURE_EXE
#error "ADVENTURE_EXE names the game binary"
#endif
#ifndef STARTUP_BARE_EXE
#error "STARTUP_BARE_EXE names the bare reference"
#endif
#ifndef DVK_SOURCE_DIR
#error "DVK_SOURCE_DIR names the repository"
#endif

namespace
{

using Clock = std::chrono::steady_clock;

std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}

// Starts `command` through the shell in the repository (whose Data the game reads).
pid_t Spawn(const std::string& command, posix_spawn_file_actions_t* actions = nullptr)
{
    const std::string line = "cd " + Quoted(DVK_SOURCE_DIR) + " && exec " + command;
    const char* argv[] = {"/bin/sh", "-c", line.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, "/bin/sh", actions, nullptr, const_cast<char**>(argv), environ) != 0)
        return 0;
    return pid;
}

bool EndedCleanly(pid_t pid)
{
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string GameEnvironment(const std::string& saves, const char* extra = "")
{
    return "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy DVK_HEADLESS=1 DVK_ALLOW_MULTI=1 "
           "DVK_FRAME_LOG=1 XDG_DATA_HOME=" +
           Quoted(saves) + " " + extra + " ";
}

bool IsMenuTag(int tag)
{
    return tag == EGameState::MainMenuIntro || tag == EGameState::MainMenu;
}

// True once the log holds a frame that began on the main menu: the frame after the first one that
// ended there (that one left the loading screen).
bool MenuFrameDrawn(const std::string& log)
{
    std::ifstream in(log);
    std::string line;
    bool menuReached = false;
    while (std::getline(in, line))
    {
        std::istringstream fields(line);
        int tag = -1;
        if (line.empty() || line[0] == '#' || !(fields >> tag))
            continue;
        if (menuReached)
            return true;
        menuReached = IsMenuTag(tag);
    }
    return false;
}

// The picture files the game reads before its first menu frame, each once: its own list of an untimed
// run that ends after that frame (the first frame leaves the loading screen, the second draws the menu).
const std::vector<std::string>& GamePictures()
{
    static const std::vector<std::string> files = []
    {
        std::vector<std::string> list;
        dvktest::TempDir home;
        const std::string saves = (home.Path() / "data").string();
        const pid_t pid = Spawn(GameEnvironment(saves, "DVK_TEXTURE_LOG=1") + Quoted(ADVENTURE_EXE) +
                                " --no-logo --frames 2 >/dev/null 2>&1");
        if (pid <= 0 || !EndedCleanly(pid))
            return list;
        std::ifstream in(saves + "/Cindermoth/textures.txt");
        std::set<std::string> seen;
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && seen.insert(line).second)
                list.push_back(line);
        return list;
    }();
    return files;
}

// The list for the bare program, written once.
const std::string& PictureListFile()
{
    static dvktest::TempDir dir;
    static const std::string path = [&]
    {
        std::string text;
        for (const std::string& file : GamePictures())
            text += file + "\n";
        return dir.Write("pictures.txt", text).string();
    }();
    return path;
}

void GameStartToMainMenu(benchmark::State& state)
{
    if (GamePictures().empty())
    {
        state.SkipWithError("the listing run of the game read no picture or did not end cleanly");
        return;
    }
    for (auto _ : state)
    {
        dvktest::TempDir home;
        const std::string saves = (home.Path() / "data").string();
        const std::string log = saves + "/Cindermoth/frametimes.txt";
        const auto start = Clock::now();
        const pid_t pid =
            Spawn(GameEnvironment(saves) + Quoted(ADVENTURE_EXE) + " --no-logo >/dev/null 2>&1");
        if (pid <= 0)
        {
            state.SkipWithError("the game did not start");
            return;
        }
        bool drawn = false;
        while (!(drawn = MenuFrameDrawn(log)) && Clock::now() - start < std::chrono::seconds(60) &&
               waitpid(pid, nullptr, WNOHANG) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        kill(pid, SIGTERM); // ends the game the way the quit dialog's Yes does
        if (!EndedCleanly(pid) || !drawn)
        {
            state.SkipWithError("the game did not reach its main menu and end cleanly");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["pictures"] = double(GamePictures().size());
}

void BareContextDecodeUpload(benchmark::State& state)
{
    const std::string& list = PictureListFile();
    if (GamePictures().empty())
    {
        state.SkipWithError("the listing run of the game read no picture or did not end cleanly");
        return;
    }
    double megapixels = 0.0;
    for (auto _ : state)
    {
        int out[2];
        if (pipe(out) != 0)
        {
            state.SkipWithError("no pipe");
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const auto start = Clock::now();
        const pid_t pid =
            Spawn(GameEnvironment("/nonexistent") + Quoted(STARTUP_BARE_EXE) + " " + Quoted(list), &actions);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        // The first line it writes comes when its work is done.
        std::string line;
        char c = 0;
        while (read(out[0], &c, 1) == 1 && c != '\n')
            line += c;
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        close(out[0]);
        size_t pictures = 0;
        long long pixels = 0;
        const bool parsed = std::sscanf(line.c_str(), "ready %zu %lld", &pictures, &pixels) == 2;
        if (pid <= 0 || !EndedCleanly(pid) || !parsed || pictures != GamePictures().size())
        {
            state.SkipWithError("the bare program did not decode and upload every picture");
            return;
        }
        megapixels = double(pixels) / 1e6;
        state.SetIterationTime(seconds);
    }
    state.counters["pictures"] = double(GamePictures().size());
    state.counters["megapixels"] = megapixels;
}

// Medians of nine runs of each (a start on a busy machine moves by a third), one process a run; with
// --benchmark_enable_random_interleaving=true the runs of game and reference alternate, so both meet the same
// load.
void Medians(benchmark::internal::Benchmark* bench)
{
    bench->Iterations(1)->Repetitions(9)->ReportAggregatesOnly(true)->UseManualTime()->Unit(
        benchmark::kMillisecond);
}
BENCHMARK(GameStartToMainMenu)->Apply(Medians);
BENCHMARK(BareContextDecodeUpload)->Apply(Medians);

} // namespace
