// Frames of the demo game as the game draws them: the real binary, headless, on a copy of the save
// root, names a first player, shows the main menu, presses Play and plays in the first level, writing
// its frame-time log (DVK_FRAME_LOG=1). The benchmark reports the median and slowest frame of the main
// menu and of the level, and fails when either screen drew no frame. Beside it, a bare SDL2 + GL program
// draws the same pictures of both screens whole, unpaced (run both alternated:
// --benchmark_filter='MenuAndLevelFrames' --benchmark_enable_random_interleaving=true). Each benchmark
// runs five times and prints the median of each counter (quote the `_median` lines).
// The idle benchmark runs the game as a player does (paced, no test aids) in the main menu and reports
// the CPU time of the whole process (every thread, the GL rasteriser's included) per second of wall time.
// Beside it, a bare SDL2 + GL program presents what changes in that menu at 60 Hz: the menu's background
// drawn whole every frame, the portal's turning swirl and two quads of the size of the torches' sparks.
// Run both alternated: --benchmark_filter='IdleCpu' --benchmark_enable_random_interleaving=true.
#include "BareGl.h"
#include "GameState.h"

#include <dvkcore/WindowSystem.h>

#include <TempDir.h>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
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

// ---- the bare reference: the menu's changing regions presented at 60 Hz ----

const char* kBareFragment = R"(#version 330 core
in vec2 vTex;
out vec4 oColor;
uniform sampler2D uTexture;
void main()
{
    oColor = texture(uTexture, vTex);
}
)";

struct SBareVertex
{
    float x, y, u, v;
};

// What both bare menu programs draw with: no waiting for the refresh, quads of `SBareVertex` streamed
// through one buffer, the program, the window's viewport and source-over blending.
void StartBareQuads(GLuint program, GLuint& vao, GLuint& vbo)
{
    SDL_GL_SetSwapInterval(0);
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(SBareVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SBareVertex), reinterpret_cast<const void*>(8));
    glUseProgram(program);
    glViewport(0, 0, 1024, 768);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// A picture of the demo uploaded B, G, R, A (unsized, as the engine does); 0 when it cannot be read.
// `size` gets its width and height, `texel` (when given) its colour (R, G, B) at `at`.
GLuint LoadPicture(const std::string& folder, const char* name, int* size = nullptr, const int* at = nullptr,
                   int* texel = nullptr)
{
    const std::string path = std::string(DVK_SOURCE_DIR) + "/Data/Textures/" + folder + "/" + name;
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels)
        return 0;
    if (size)
    {
        size[0] = w;
        size[1] = h;
    }
    if (at && texel)
        for (int c = 0; c < 3; ++c)
            texel[c] = pixels[(size_t(at[1]) * size_t(w) + size_t(at[0])) * 4 + size_t(c)];
    for (size_t i = 0; i < size_t(w) * size_t(h) * 4; i += 4)
        std::swap(pixels[i], pixels[i + 2]);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    stbi_image_free(pixels);
    return texture;
}

// A quad of `size` about `centre` turned by `angle`, as two triangles.
void AddQuad(std::vector<SBareVertex>& out, float cx, float cy, float w, float h, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    const auto at = [&](float dx, float dy, float u, float v) {
        return SBareVertex{cx + dx * c - dy * s, cy + dx * s + dy * c, u, v};
    };
    const SBareVertex a = at(-w / 2, -h / 2, 0, 0), b = at(w / 2, -h / 2, 1, 0), d = at(-w / 2, h / 2, 0, 1),
                      e = at(w / 2, h / 2, 1, 1);
    out.insert(out.end(), {a, b, d, d, b, e});
}

void BareMenuRegionsIdleCpu(benchmark::State& state)
{
    // The rasteriser's threads as the game has them.
    dvkcore::ChooseRasteriserThreads();
    for (auto _ : state)
    {
        benchgl::SBareContext gl;
        const GLuint program =
            gl.Open(1024, 768, false) ? benchgl::LinkProgram(benchgl::kTexturedVertex, kBareFragment) : 0;
        const GLuint back = program ? LoadPicture("MainMenu", "main_menu_fon.jpg") : 0;
        const GLuint swirl = back ? LoadPicture("MainMenu", "portal_vihr.png") : 0;
        const GLuint sparks = swirl ? LoadPicture("MainMenu", "ogon.png") : 0;
        if (!sparks)
        {
            state.SkipWithError("no GL 3.3 context, program or menu pictures");
            return;
        }
        GLuint vao = 0, vbo = 0;
        StartBareQuads(program, vao, vbo);

        const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(1.0 / 60.0));
        const double cpuBefore = ProcessCpuSeconds(getpid());
        const auto start = std::chrono::steady_clock::now();
        auto next = start + period;
        int frames = 0;
        std::vector<SBareVertex> vertices;
        while (std::chrono::steady_clock::now() - start < std::chrono::duration<double>(kIdleSeconds))
        {
            const float t = float(frames) / 60.0f;
            vertices.clear();
            AddQuad(vertices, 512, 384, 1024, 768, 0.0f);                 // the background, whole
            AddQuad(vertices, 770, 320, 240, 240, 0.6f * t);              // the portal's swirl
            AddQuad(vertices, 558, 252, 36, 100 - 4 * std::sin(t), 0.0f); // the left torch's sparks
            AddQuad(vertices, 983, 256, 42, 95 + 4 * std::sin(t), 0.0f);  // the right torch's
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(SBareVertex)), vertices.data(),
                         GL_STREAM_DRAW);
            glDisable(GL_BLEND);
            glBindTexture(GL_TEXTURE_2D, back);
            glDrawArrays(GL_TRIANGLES, 0, 6);
            glEnable(GL_BLEND);
            glBindTexture(GL_TEXTURE_2D, swirl);
            glDrawArrays(GL_TRIANGLES, 6, 6);
            glBindTexture(GL_TEXTURE_2D, sparks);
            glDrawArrays(GL_TRIANGLES, 12, 12);
            glFlush();
            SDL_GL_SwapWindow(gl.window);
            ++frames;
            std::this_thread::sleep_until(next);
            next = std::max(next + period, std::chrono::steady_clock::now());
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double cpu = ProcessCpuSeconds(getpid()) - cpuBefore;
        // The frame holds the background (not black) where nothing is drawn over it.
        uint8_t pixel[4] = {};
        glReadPixels(100, 384, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        if (pixel[0] + pixel[1] + pixel[2] == 0)
            state.SkipWithError("the frame does not hold the background");
        state.counters["cores"] = cpu / wall;
        state.counters["frames_per_s"] = double(frames) / wall;
        state.counters["cpu_ms_per_frame"] = cpu * 1000.0 / double(frames);
        state.counters["cores_at_60_fps"] = cpu * 60.0 / double(frames);
        glDeleteBuffers(1, &vbo);
        glDeleteVertexArrays(1, &vao);
        const GLuint textures[] = {back, swirl, sparks};
        glDeleteTextures(3, textures);
        glDeleteProgram(program);
    }
}
BENCHMARK(BareMenuRegionsIdleCpu)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// ---- the bare reference of the menu and level frames: the same pictures drawn whole, unpaced ----

// Frames of each screen, about as many as the game draws of each in its run.
constexpr int kBareMenuFrames = 100, kBareLevelFrames = 380;

// A picture of a screen drawn over a rectangle of the 1024 x 768 screen, turned `spin` radians a frame
// about its centre.
struct SBarePicture
{
    const char* name;
    float left, top, right, bottom, spin;
};

// The main menu's pictures about where the menu shows them: the stars, the portal's ring and turning
// swirl, the torches and their sparks, the logo and the eyes' glow over the background.
constexpr SBarePicture kMenuPictures[] = {{"zvezdi_01.png", 0, 0, 512, 128, 0},
                                          {"zvezdi_02.png", 512, 0, 1024, 128, 0},
                                          {"zvezdi_03.png", 256, 128, 768, 256, 0},
                                          {"A_portal.png", 600, 150, 940, 490, 0},
                                          {"portal_vihr.png", 650, 200, 890, 440, 0.01f},
                                          {"fakel.png", 533, 250, 583, 415, 0},
                                          {"fakel.png", 958, 250, 1008, 415, 0},
                                          {"ogon.png", 540, 202, 576, 302, 0},
                                          {"ogon.png", 962, 208, 1004, 303, 0},
                                          {"logo_main_menu.png", 105, 25, 495, 155, 0},
                                          {"glaza_svet_green.png", 865, 474, 945, 504, 0},
                                          {"glaza_svet_exit.png", 900, 719, 980, 749, 0}};

// The first room's objects as the demo's scene generator lays them out (the hidden wheel and the rims
// lit under the cursor left out, as in the room's first frames).
constexpr SBarePicture kLevelPictures[] = {
    {"Table.png", 140, 470, 880, 700, 0},        {"Vase.png", 230, 300, 330, 470, 0},
    {"Cup1.png", 480, 410, 560, 470, 0},         {"Cup2.png", 600, 410, 680, 470, 0},
    {"Axle.png", 812, 172, 848, 208, 0},         {"Door.png", 40, 120, 160, 470, 0},
    {"Shelf_board.png", 400, 230, 660, 250, 0},  {"Shelf.png", 480, 170, 580, 230, 0},
    {"Arch_frame.png", 900, 260, 1010, 470, 0},  {"Arch.png", 915, 280, 995, 470, 0},
    {"Hatch_frame.png", 12, 536, 138, 624, 0},   {"Hatch.png", 20, 542, 130, 618, 0},
    {"Lestnica_frame.png", 684, 0, 752, 472, 0}, {"Lestnica.png", 690, 20, 746, 470, 0}};

struct SBareScreen
{
    GLuint background = 0;
    int backgroundSize[2] = {};
    int probe[3] = {}; // the background's texel under the check point
    std::vector<GLuint> textures;
};

// The point the check reads: the background alone in both screens (the bottom left corner).
constexpr int kCheckX = 20, kCheckY = 760;

bool LoadScreen(SBareScreen& screen, const std::string& folder, const char* background,
                const SBarePicture* pictures, size_t count)
{
    int size[2] = {};
    if (!LoadPicture(folder, background, size))
        return false;
    // The texel the check point (on 1024 x 768) maps to.
    const int at[2] = {kCheckX * size[0] / 1024, kCheckY * size[1] / 768};
    screen.background = LoadPicture(folder, background, screen.backgroundSize, at, screen.probe);
    for (size_t i = 0; i < count; ++i)
    {
        const GLuint texture = LoadPicture(folder, pictures[i].name);
        if (!texture)
            return false;
        screen.textures.push_back(texture);
    }
    return screen.background != 0;
}

// Draws a screen's frames as fast as they go and returns the interval (ms) of each; `pixel` gets the
// last frame's colour at the check point.
std::vector<double> DrawScreenFrames(const SBareScreen& screen, const SBarePicture* pictures, int frames,
                                     std::array<uint8_t, 4>& pixel)
{
    std::vector<double> intervals;
    std::vector<SBareVertex> vertices;
    auto last = std::chrono::steady_clock::now();
    for (int frame = 0; frame < frames; ++frame)
    {
        vertices.clear();
        AddQuad(vertices, 512, 384, 1024, 768, 0.0f);
        for (size_t i = 0; i < screen.textures.size(); ++i)
        {
            const SBarePicture& p = pictures[i];
            AddQuad(vertices, (p.left + p.right) / 2, (p.top + p.bottom) / 2, p.right - p.left,
                    p.bottom - p.top, p.spin * float(frame));
        }
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(SBareVertex)), vertices.data(),
                     GL_STREAM_DRAW);
        glDisable(GL_BLEND);
        glBindTexture(GL_TEXTURE_2D, screen.background);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glEnable(GL_BLEND);
        for (size_t i = 0; i < screen.textures.size(); ++i)
        {
            glBindTexture(GL_TEXTURE_2D, screen.textures[i]);
            glDrawArrays(GL_TRIANGLES, GLint(6 + 6 * i), 6);
        }
        glFlush();
        SDL_GL_SwapWindow(SDL_GL_GetCurrentWindow());
        const auto now = std::chrono::steady_clock::now();
        intervals.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
    glFinish();
    glReadPixels(kCheckX, 767 - kCheckY, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return intervals;
}

// Whether the frame shows the first room's vase (the scene generator paints it 0x3C8DBC) at its centre.
bool ShowsVase()
{
    uint8_t pixel[4] = {};
    glReadPixels(280, 767 - 385, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return std::abs(pixel[0] - 0x3C) <= 24 && std::abs(pixel[1] - 0x8D) <= 24 &&
           std::abs(pixel[2] - 0xBC) <= 24;
}

bool ShowsBackground(const std::array<uint8_t, 4>& pixel, const int* texel)
{
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(pixel[size_t(c)]) - texel[c]) > 8)
            return false;
    return true;
}

void BareMenuAndLevelFrames(benchmark::State& state)
{
    dvkcore::ChooseRasteriserThreads(); // the game's rule for the rasteriser's threads
    for (auto _ : state)
    {
        benchgl::SBareContext gl;
        const GLuint program =
            gl.Open(1024, 768, false) ? benchgl::LinkProgram(benchgl::kTexturedVertex, kBareFragment) : 0;
        SBareScreen menu, level;
        if (!program ||
            !LoadScreen(menu, "MainMenu", "main_menu_fon.jpg", kMenuPictures, std::size(kMenuPictures)) ||
            !LoadScreen(level, "Back_001", "Back_001_fon.png", kLevelPictures, std::size(kLevelPictures)))
        {
            state.SkipWithError("no GL 3.3 context, program or pictures of the menu and the first room");
            return;
        }
        GLuint vao = 0, vbo = 0;
        StartBareQuads(program, vao, vbo);

        std::array<uint8_t, 4> menuPixel{}, levelPixel{};
        Report(state, "menu", DrawScreenFrames(menu, kMenuPictures, kBareMenuFrames, menuPixel));
        Report(state, "level", DrawScreenFrames(level, kLevelPictures, kBareLevelFrames, levelPixel));
        // Each screen's last frame holds its own background where nothing is drawn over it, and the
        // room its objects over it.
        if (!ShowsBackground(menuPixel, menu.probe) || !ShowsBackground(levelPixel, level.probe) ||
            !ShowsVase())
            state.SkipWithError("a frame does not hold its screen's pictures");

        glDeleteBuffers(1, &vbo);
        glDeleteVertexArrays(1, &vao);
        for (const SBareScreen* screen : {&menu, &level})
        {
            glDeleteTextures(1, &screen->background);
            glDeleteTextures(GLsizei(screen->textures.size()), screen->textures.data());
        }
        glDeleteProgram(program);
    }
}
// Beside DemoMenuAndLevelFrames: compare the `menu_median_ms` and `level_median_ms` medians.
BENCHMARK(BareMenuAndLevelFrames)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace
