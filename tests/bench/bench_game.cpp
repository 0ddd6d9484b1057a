// Frames of the demo game as the game draws them: the real binary, headless, on a copy of the save
// root, names a first player, shows the main menu, presses Play and plays in the first level, writing
// its frame-time log (DVK_FRAME_LOG=1). The benchmark reports the median and slowest frame of the main
// menu and of the level, and fails when either screen drew no frame. Each benchmark runs five times and
// prints the median of each counter (quote the `_median` lines).
// The idle benchmark runs the game as a player does (paced, no test aids) in the main menu and reports
// the CPU time of the whole process (every thread, the GL rasteriser's included) per second of wall time.
#include "GameState.h"

#include <TempDir.h>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifndef ADVENTURE_EXE
#error "ADVENTURE_EXE names the game binary"
#endif
#ifndef DVK_SOURCE_DIR
#error "DVK_SOURCE_DIR names the repository"
#endif

namespace
{

// At 0.05 s a frame (unpaced, so a frame's interval is its work): name the first player once the menu's
// intro is over, press Play, skip the story's opening cut-scene, then stay in the first room.
constexpr const char* kScript = "100 text Bencher\n"
                                "110 click left 576 441\n"
                                "220 click left 905 489\n"
                                "270 click left 940 734\n";
constexpr int kFrames = 600;

std::map<int, std::vector<double>> ReadFrameLog(const std::string& path)
{
    std::map<int, std::vector<double>> byTag;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
    {
        std::istringstream fields(line);
        int tag = 0;
        double interval = 0.0, work = 0.0;
        if (line.empty() || line[0] == '#' || !(fields >> tag >> interval >> work))
            continue;
        byTag[tag].push_back(interval);
    }
    return byTag;
}

void Report(benchmark::State& state, const char* name, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    state.counters[std::string(name) + "_frames"] = static_cast<double>(times.size());
    if (times.empty())
        return;
    state.counters[std::string(name) + "_median_ms"] = times[times.size() / 2];
    state.counters[std::string(name) + "_max_ms"] = times.back();
}

void DemoMenuAndLevelFrames(benchmark::State& state)
{
    for (auto _ : state)
    {
        dvktest::TempDir home;
        const std::string script = home.Write("play.txt", kScript).string();
        const std::string saves = (home.Path() / "data").string();
        const std::string command = "cd '" + std::string(DVK_SOURCE_DIR) +
                                    "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy DVK_ALLOW_MULTI=1 "
                                    "DVK_FRAME_LOG=1 XDG_DATA_HOME='" +
                                    saves + "' '" + ADVENTURE_EXE + "' --fixed-dt 0.05 --frames " +
                                    std::to_string(kFrames) + " --input '" + script + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0)
        {
            state.SkipWithError("the game did not end cleanly");
            return;
        }
        auto byTag = ReadFrameLog(saves + "/Cindermoth/frametimes.txt");
        const auto& menu = byTag[static_cast<int>(EGameState::MainMenu)];
        const auto& level = byTag[static_cast<int>(EGameState::Game)];
        if (menu.empty() || level.empty())
        {
            state.SkipWithError("the run did not reach the main menu and the level");
            return;
        }
        // The first frames of a screen build its programs and load its pictures; they count as slowest.
        Report(state, "menu", menu);
        Report(state, "level", level);
    }
}
// Medians of five runs: one run on a busy machine moves by a third.
BENCHMARK(DemoMenuAndLevelFrames)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// ---- idle CPU in the main menu ----

constexpr double kIdleSeconds = 20.0;
constexpr int kSettleFrames = 60; // the menu's first second builds its programs and loads its pictures

// Names the first player at a fixed step, so that the paced run starts straight in the main menu.
bool SeedProfile(const dvktest::TempDir& home, const std::string& saves)
{
    const std::string script = home.Write("seed.txt", "100 text Bencher\n110 click left 576 441\n").string();
    const std::string command = "cd '" + std::string(DVK_SOURCE_DIR) +
                                "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy DVK_ALLOW_MULTI=1 "
                                "XDG_DATA_HOME='" +
                                saves + "' '" + ADVENTURE_EXE + "' --fixed-dt 0.05 --frames 200 --input '" +
                                script + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// The game started as a player starts it (no test aid, so its frames are paced), headless.
pid_t StartPacedGame(const std::string& saves)
{
    const std::string command = "cd '" + std::string(DVK_SOURCE_DIR) +
                                "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy DVK_HEADLESS=1 "
                                "DVK_ALLOW_MULTI=1 DVK_FRAME_LOG=1 XDG_DATA_HOME='" +
                                saves + "' exec '" + ADVENTURE_EXE + "' >/dev/null 2>&1";
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return 0;
    return pid;
}

// User plus system CPU seconds of every thread of the process.
double ProcessCpuSeconds(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(in, stat);
    const size_t close = stat.rfind(')'); // the command name may hold spaces
    if (close == std::string::npos)
        return -1.0;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i == 14)
            utime = std::stoull(field);
        else if (i == 15)
            stime = std::stoull(field);
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// The work times (ms) of the main menu's frames logged so far.
std::vector<double> MenuFrameWork(const std::string& log)
{
    std::vector<double> work;
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line))
    {
        std::istringstream fields(line);
        int tag = -1;
        double interval = 0.0, ms = 0.0;
        if (!line.empty() && line[0] != '#' && fields >> tag >> interval >> ms && tag == EGameState::MainMenu)
            work.push_back(ms);
    }
    return work;
}

bool WaitForMenuFrames(const std::string& log, size_t count, pid_t pid)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (MenuFrameWork(log).size() >= count)
            return true;
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

void MainMenuIdleCpu(benchmark::State& state)
{
    for (auto _ : state)
    {
        dvktest::TempDir home;
        const std::string saves = (home.Path() / "data").string();
        const std::string log = saves + "/Cindermoth/frametimes.txt";
        if (!SeedProfile(home, saves))
        {
            state.SkipWithError("the first start did not end cleanly");
            return;
        }
        const pid_t pid = StartPacedGame(saves);
        if (pid <= 0)
        {
            state.SkipWithError("the game did not start");
            return;
        }
        if (!WaitForMenuFrames(log, kSettleFrames, pid))
        {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            state.SkipWithError("the main menu did not come up");
            return;
        }
        const size_t framesBefore = MenuFrameWork(log).size();
        const double cpuBefore = ProcessCpuSeconds(pid);
        const auto wallBefore = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(kIdleSeconds));
        const double cpu = ProcessCpuSeconds(pid) - cpuBefore;
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
        std::vector<double> work = MenuFrameWork(log);
        const size_t frames = work.size() - framesBefore;
        // SIGTERM ends the game the way the quit dialog's Yes does.
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        if (cpuBefore < 0.0 || cpu < 0.0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        {
            state.SkipWithError("the game did not run and end cleanly");
            return;
        }
        // A paced menu shows some 60 frames a second; far fewer means it was not the menu that ran.
        if (double(frames) < kIdleSeconds * 20.0)
        {
            state.SkipWithError("the main menu drew too few frames while measured");
            return;
        }
        work.erase(work.begin(), work.begin() + std::ptrdiff_t(framesBefore));
        std::sort(work.begin(), work.end());
        state.counters["cores"] = cpu / wall;
        state.counters["menu_frames"] = double(frames);
        state.counters["frames_per_s"] = double(frames) / wall;
        state.counters["cpu_ms_per_frame"] = cpu * 1000.0 / double(frames);
        // What the menu takes at its full paced rate: a loaded machine that drops frames lowers "cores"
        // but not the CPU time of a frame.
        state.counters["cores_at_60_fps"] = cpu * 60.0 / double(frames);
        state.counters["work_median_ms"] = work[work.size() / 2];
        state.counters["work_max_ms"] = work.back();
    }
}
// CPU time, not wall time, is what is compared: other work on the machine slows the run but does not
// add to the game's own CPU seconds. Medians of five runs, as the machine's load still moves it.
BENCHMARK(MainMenuIdleCpu)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace
