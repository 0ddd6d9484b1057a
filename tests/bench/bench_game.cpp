// Frames of the demo game as the game draws them: the real binary, headless, on a copy of the save
// root, names a first player, shows the main menu, presses Play and plays in the first level, writing
// its frame-time log (DVK_FRAME_LOG=1). The benchmark reports the median and slowest frame of the main
// menu and of the level, and fails when either screen drew no frame.
#include "GameState.h"

#include <TempDir.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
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
BENCHMARK(DemoMenuAndLevelFrames)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
