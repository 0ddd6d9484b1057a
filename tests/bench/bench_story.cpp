// The demo story played in the real game binary, paced, in a real X11 window: an Xvfb server started by
// the benchmark, SDL's X11 driver, the story's input script (tests/e2e/StoryScript.h) at 1/60 s a frame
// with the paced frame loop kept (--paced). Per screen of the story it reports the CPU time a frame of the
// whole process (every thread, the GL rasteriser's too) and the median, p99 and slowest frame interval,
// after the screen's first second; beside them the CPU time a frame of a bare SDL2 + OpenGL program that
// draws 500 blended 64 x 64 quads in a window of the same set-up on the same server, measured before and
// after the game in the same run. Both get the rasteriser's threads as a program does by default (the
// test environment's LP_NUM_THREADS is dropped). The half-busy variant first starts busy processes on half
// the cores. It fails when a screen drew no frame or the story did not reach its end (the menu's Exit and
// Yes). DVK_STORY_KEEP=<folder> keeps each run's frame-time log (one line a frame) and debug log there.
#include "BareGl.h"
#include "ChildProcess.h"
#include "StoryScript.h"

#include <TempDir.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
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

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kRate = 60;
// The story's script is written for 0.05 s a frame; three times its frames play it at 1/60 s.
constexpr int kScale = 3;
// A screen's first second builds its programs and loads its pictures; it is not measured.
constexpr int kSettleFrames = kRate;
constexpr int kBareFrames = 5 * kRate;
constexpr auto kGameLimit = std::chrono::minutes(15);

using dvktest::Spawn;

void Stop(pid_t& pid, int signal)
{
    if (pid <= 0)
        return;
    kill(pid, signal);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

// An Xvfb server on a free display, 1024 x 768 at 24 bits.
struct SXServer
{
    pid_t pid = -1;
    std::string display;

    // "" once it runs, else why not.
    std::string Start(const fs::path& folder)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return "no pipe";
        pid = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                     std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24", "-nolisten", "tcp",
                     "-noreset"},
                    folder / "xvfb.txt");
        close(fds[1]);
        std::string number;
        const auto until = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < until && number.find('\n') == std::string::npos)
        {
            pollfd wait{fds[0], POLLIN, 0};
            if (poll(&wait, 1, 200) <= 0)
                continue;
            char c = 0;
            if (read(fds[0], &c, 1) != 1)
                break;
            number += c;
        }
        close(fds[0]);
        if (number.find('\n') == std::string::npos)
            return "Xvfb did not start";
        display = ":" + number.substr(0, number.find('\n'));
        return {};
    }
    ~SXServer() { Stop(pid, SIGTERM); }
};

// Busy processes, one per core asked for, spinning until stopped.
struct SBusyLoad
{
    std::vector<pid_t> pids;

    void Start(int processes)
    {
        for (int i = 0; i < processes; ++i)
        {
            const pid_t pid = fork();
            if (pid == 0)
            {
                volatile unsigned long spin = 0;
                for (;;)
                    spin = spin + 1;
            }
            pids.push_back(pid);
        }
    }
    ~SBusyLoad()
    {
        for (pid_t& pid : pids)
            Stop(pid, SIGKILL);
    }
};

double ProcessCpuMs()
{
    return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// ---------------------------------------------------------------- bare reference

const char* kBareFragment = R"(#version 330 core
in vec2 vTex;
out vec4 oColor;
uniform sampler2D uTexture;
void main()
{
    oColor = texture(uTexture, vTex) * vec4(1.0, 1.0, 1.0, 0.75);
}
)";

// The 500 quads of bench_render's reference (the same places), as triangles; the window as the game
// makes it (eight bits a channel, no depth or stencil), on the X server, each frame swapped and held to
// 60 Hz. The CPU time of this process a frame; negative when the program did not run or drew nothing.
double BareQuadsCpuMsPerFrame(const std::string& display)
{
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    unsetenv("LP_NUM_THREADS"); // the rasteriser's threads as a program gets them by default
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return -1.0;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    double result = -1.0;
    if (context)
    {
        SDL_GL_SetSwapInterval(1);
        const GLuint program = benchgl::LinkProgram(benchgl::kTexturedVertex, kBareFragment);
        std::vector<float> triangles;
        for (int i = 0; i < 500; ++i)
        {
            const float x = float((i * 37) % 960), y = float((i * 53) % 704);
            const float c[4][4] = {
                {x, y, 0, 0}, {x + 64, y, 1, 0}, {x, y + 64, 0, 1}, {x + 64, y + 64, 1, 1}};
            for (int corner : {0, 1, 2, 2, 1, 3})
                triangles.insert(triangles.end(), c[corner], c[corner] + 4);
        }
        std::vector<uint8_t> pixels(64 * 64 * 4);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<uint8_t>(i * 7);
        GLuint vao = 0, vbo = 0, texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        const auto bytes = static_cast<GLsizeiptr>(triangles.size() * sizeof(float));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(8));
        glUseProgram(program);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glViewport(0, 0, kWidth, kHeight);
        const auto frame = [&]
        {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            glBufferData(GL_ARRAY_BUFFER, bytes, triangles.data(), GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.size() / 4));
        };
        // A second of frames first: the program's first frames build its state.
        const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / kRate;
        auto next = Clock::now();
        double start = 0.0;
        for (int i = 0; i < kSettleFrames + kBareFrames; ++i)
        {
            if (i == kSettleFrames)
                start = ProcessCpuMs();
            frame();
            SDL_GL_SwapWindow(window);
            next += period;
            const auto now = Clock::now();
            if (now < next)
                std::this_thread::sleep_until(next);
            else
                next = now;
        }
        const double cpu = ProcessCpuMs() - start;
        // The last frame, drawn again and read: the first quad is not black.
        frame();
        uint8_t probe[4] = {};
        glReadPixels(40, kHeight - 1 - 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, probe);
        if (program && probe[0] + probe[1] + probe[2] > 0)
            result = cpu / kBareFrames;
        glDeleteBuffers(1, &vbo);
        glDeleteVertexArrays(1, &vao);
        glDeleteTextures(1, &texture);
        glDeleteProgram(program);
        SDL_GL_DeleteContext(context);
    }
    if (window)
        SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return result;
}

// ---------------------------------------------------------------- the story

struct SFrame
{
    int tag = 0;
    double interval = 0.0; // ms since the frame before
    double cpu = 0.0;      // ms of CPU time the process has used until the frame's end
};

std::vector<SFrame> ReadFrameLog(const fs::path& path)
{
    std::vector<SFrame> frames;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
    {
        std::istringstream fields(line);
        SFrame f;
        double work = 0.0;
        if (!line.empty() && line[0] != '#' && fields >> f.tag >> f.interval >> work >> f.cpu)
            frames.push_back(f);
    }
    return frames;
}

struct SRun
{
    std::vector<SFrame> frames;
    std::string error; // empty when the story was played to its end
};

// The story played once, in a fresh save root: the frames of its frame-time log.
SRun PlayStory(const std::string& display, const dvktest::story::CScript& script, int lastFrame,
               const dvktest::TempDir& home, const std::string& tag)
{
    SRun run;
    const fs::path saves = home.Path() / "data";
    fs::create_directories(saves / "Cindermoth");
    std::ofstream(saves / "Cindermoth" / "game.ini")
        << "[Video]\nFullScreen=0\nWidth=1024\nHeight=768\nRefreshRate=60\n";
    const fs::path input = home.Write("story.txt", script.Text());
    pid_t game =
        Spawn({ADVENTURE_EXE, "--fixed-dt", std::to_string(1.0 / kRate), "--paced", "--frames",
               std::to_string(lastFrame + 10 * kRate), "--input", input.string()},
              home.Path() / "game.txt",
              {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", "DVK_HEADLESS",
               "LP_NUM_THREADS", "DVK_ALLOW_MULTI=1", "DVK_FRAME_LOG=1", "XDG_DATA_HOME=" + saves.string()},
              DVK_SOURCE_DIR);
    const auto until = Clock::now() + kGameLimit;
    int status = 0;
    while (waitpid(game, &status, WNOHANG) == 0)
    {
        if (Clock::now() > until)
        {
            Stop(game, SIGKILL);
            run.error = "the game did not end in time";
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    run.frames = ReadFrameLog(saves / "Cindermoth" / "frametimes.txt");
    // DVK_STORY_KEEP=<folder>: the run's frame-time log and debug log are kept there, to look at.
    if (const char* keep = std::getenv("DVK_STORY_KEEP"))
    {
        std::error_code error;
        fs::create_directories(keep, error);
        for (const char* name : {"frametimes.txt", "log.html"})
            fs::copy_file(saves / "Cindermoth" / name, fs::path(keep) / (tag + "_" + name),
                          fs::copy_options::overwrite_existing, error);
    }
    std::ifstream logFile(saves / "Cindermoth" / "log.html");
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        run.error = "the game did not end cleanly";
    // The quit dialog's Yes ends the main loop with this row: the script reached the story's end.
    else if (log.find("<td>Update game.</td>") == std::string::npos)
        run.error = "the story did not reach its end (the script went astray)";
    return run;
}

struct SScreenFigures
{
    double cpuMs = 0.0; // a frame, every thread
    double medianMs = 0.0, p99Ms = 0.0, maxMs = 0.0;
};

// The screen's frames after its first second; false when it drew none of them.
bool Measure(const std::vector<SFrame>& frames, const dvktest::story::SScreen& screen, SScreenFigures& out)
{
    // Frame n of the script (1 the first) is line n of the log.
    const int first = screen.from + kSettleFrames, last = screen.to - 1;
    if (last <= first || static_cast<int>(frames.size()) < last)
        return false;
    std::vector<double> intervals;
    for (int n = first; n <= last; ++n)
        intervals.push_back(frames[n - 1].interval);
    std::sort(intervals.begin(), intervals.end());
    out.cpuMs = (frames[last - 1].cpu - frames[first - 2].cpu) / double(last - first + 1);
    out.medianMs = intervals[intervals.size() / 2];
    out.p99Ms = intervals[std::min(intervals.size() - 1, intervals.size() * 99 / 100)];
    out.maxMs = intervals.back();
    return true;
}

void StoryScreens(benchmark::State& state)
{
    const bool halfBusy = state.range(0) != 0;
    for (auto _ : state)
    {
        dvktest::TempDir home;
        SXServer server;
        const std::string failure = server.Start(home.Path());
        if (!failure.empty())
        {
            state.SkipWithError(failure.c_str());
            return;
        }
        SBusyLoad load;
        if (halfBusy)
            load.Start(std::max(1, static_cast<int>(std::thread::hardware_concurrency()) / 2));

        dvktest::story::CScript script(kScale);
        dvktest::story::FirstStart(script);
        const int last = dvktest::story::SecondRoomToTheEnd(
            script, dvktest::story::Diary(script, dvktest::story::FirstRoom(script, 300)));

        // The bare program before and after the game: the mean of the two meets the load of the run.
        const double bareBefore = BareQuadsCpuMsPerFrame(server.display);
        std::printf("\nBare 500 quads before the game: %.2f ms CPU a frame; the story plays...\n",
                    bareBefore);
        std::fflush(stdout);
        const SRun run =
            PlayStory(server.display, script, last * kScale, home, halfBusy ? "half_busy" : "quiet");
        const double bareAfter = BareQuadsCpuMsPerFrame(server.display);
        if (bareBefore <= 0.0 || bareAfter <= 0.0)
        {
            state.SkipWithError("the bare program did not draw its quads");
            return;
        }
        if (!run.error.empty())
        {
            state.SkipWithError(run.error.c_str());
            return;
        }
        const double bare = (bareBefore + bareAfter) / 2.0;
        double loads[3] = {};
        getloadavg(loads, 3);
        std::printf("\nStory screens%s, load %.1f %.1f %.1f; bare 500 quads %.2f ms CPU a frame "
                    "(%.2f before, %.2f after the game)\n",
                    halfBusy ? " (half busy)" : "", loads[0], loads[1], loads[2], bare, bareBefore,
                    bareAfter);
        std::printf("%-20s %7s %8s %7s %7s %7s %6s\n", "screen", "frames", "cpu_ms", "of_bare", "median",
                    "p99", "max");
        double worstShare = 0.0, worstMax = 0.0, slowestMedian = 0.0;
        std::string worstScreen;
        for (const dvktest::story::SScreen& screen : script.Screens())
        {
            SScreenFigures f;
            if (!Measure(run.frames, screen, f))
            {
                state.SkipWithError(("the screen " + screen.name + " drew no frame").c_str());
                return;
            }
            std::printf("%-20s %7d %8.2f %7.2f %7.1f %7.1f %6.1f\n", screen.name.c_str(),
                        screen.to - screen.from - kSettleFrames, f.cpuMs, f.cpuMs / bare, f.medianMs, f.p99Ms,
                        f.maxMs);
            if (f.cpuMs / bare > worstShare)
                worstScreen = screen.name;
            worstShare = std::max(worstShare, f.cpuMs / bare);
            worstMax = std::max(worstMax, f.maxMs);
            slowestMedian = std::max(slowestMedian, f.medianMs);
        }
        std::fflush(stdout);
        state.SetLabel("costliest: " + worstScreen);
        state.counters["bare_cpu_ms"] = bare;
        state.counters["worst_of_bare"] = worstShare;
        state.counters["worst_max_ms"] = worstMax;
        state.counters["slowest_median_ms"] = slowestMedian;
        state.counters["frames"] = double(run.frames.size());
        state.counters["load_1min"] = loads[0];
    }
}
// Arg 0: the machine as it is; 1: busy processes on half the cores besides.
BENCHMARK(StoryScreens)
    ->ArgName("half_busy")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace
