// Cost of the scene base on generated scenes of 100 to 3000 visible objects: loading one, on a first visit
// (its model files parsed) and on a later one (the time per object should stay flat as the scene grows), and
// one frame of update, pick and both draw layers on the headless renderer, checked to draw every object.
#include "EngineGlobals.h"
#include "Levels/BaseBack.h"

#include <dvkcore/RenderSystem.h>
#include <dvkgame/GameCore.h>

#include <TempDir.h>
#include <benchmark/benchmark.h>
#include <dvkfixture/ModelFileBuilder.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace
{

// A scene of `count` pictures with pick meshes on a grid 20 wide (rows wrap down the screen).
struct SSceneFiles
{
    explicit SSceneFiles(int count)
    {
        dvkfixture::CModelFileBuilder models;
        dvkfixture::CModelFileBuilder picks;
        std::string objects;
        for (int i = 0; i < count; ++i)
        {
            const float x = float(i % 20) * 51.0f;
            const float y = float((i / 20) % 15) * 51.0f;
            const std::string name = "Obj" + std::to_string(i);
            models.AddQuad(name, {x, y, x + 60.0f, y + 60.0f}, float(i % 7));
            picks.AddPickRect("T_" + name, {x, y, x + 60.0f, y + 60.0f}, float(i % 7));
            objects += "<Object NameModel=\"" + name + "\" TriangleModel=\"T_" + name + "\"/>";
        }
        models.Write(dir.Path() / "Data/Models/Bench.DVKM");
        picks.Write(dir.Path() / "Data/Models/Bench.DVKT");
        dir.Write("Data/Level/Back_Bench.xml", "<Level FileRender=\"Data\\Models\\Bench.DVKM\" "
                                               "FileTriangle=\"Data\\Models\\Bench.DVKT\"><RenderObject>" +
                                                   objects + "</RenderObject></Level>");
    }

    dvktest::TempDir dir;
    const std::wstring path = L"Data\\Level\\Back_Bench.xml";
};

constexpr int kSizes[] = {100, 300, 1000, 3000};

// Exposes the pick walk at a world point and makes every object clickable.
class CBenchBack : public CBaseBack
{
  public:
    void PickAt(float dt, const dvkmath::Vec3f& point) { UpdateAndPickAt(dt, nullptr, point, 0, 0); }
    void MakeClickable()
    {
        for (SBackObject& object : mObjects)
            object.mKind = 1;
    }
};

// Loads the scene `state` names, each time afresh; with `firstTime` each load also meets an empty model
// cache, as the first visit of a scene does (its model files parsed), else the files were parsed by an
// untimed load before, as on every later visit.
void LoadSceneRun(benchmark::State& state, bool firstTime)
{
    const int count = static_cast<int>(state.range(0));
    SSceneFiles files(count);
    dvktest::ScopedCwd cwd(files.dir.Path());
    dvkgame::CGameCore core;
    gGameCore = &core;
    // The loaded scene, or null when it did not load every object.
    const auto load = [&]() -> std::unique_ptr<CBenchBack>
    {
        auto back = std::make_unique<CBenchBack>();
        if (back->LoadScene(files.path) != 1 || static_cast<int>(back->GetObjects().size()) != count)
            return nullptr;
        return back;
    };
    if (!firstTime && !load())
        state.SkipWithError("the scene did not load every object");
    for (auto _ : state)
    {
        std::unique_ptr<CBenchBack> back = load();
        if (!back)
            state.SkipWithError("the scene did not load every object");
        state.PauseTiming(); // releasing the scene (and the model cache) is not part of loading it
        back.reset();
        if (firstTime)
            core.GetRender()->GetModelCache().reset();
        state.ResumeTiming();
    }
    gGameCore = nullptr;
    // Time per object: flat from 100 to 3000 objects when loading is linear.
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void LoadScene(benchmark::State& state)
{
    LoadSceneRun(state, false);
}
void LoadSceneFirstTime(benchmark::State& state)
{
    LoadSceneRun(state, true);
}

// The scene sizes; medians of five runs, as one run on a busy machine moves by a third.
void SceneSizes(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("objects");
    for (int size : kSizes)
        bench->Arg(size);
    bench->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
}
BENCHMARK(LoadScene)->Apply(SceneSizes);
BENCHMARK(LoadSceneFirstTime)->Apply(SceneSizes);

void FrameOfScene(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const int count = static_cast<int>(state.range(0));
    const std::filesystem::path settings = std::filesystem::absolute("Data/BaseSetings.xml");
    SSceneFiles files(count);
    dvktest::ScopedCwd cwd(files.dir.Path());
    dvkgame::CGameCore core;
    dvkcore::SDevInitParams params;
    params.Width = 1024;
    params.Height = 768;
    dvkcore::CRenderSystem* render = core.GetRender();
    if (render->Init(nullptr, params) < 0 ||
        render->GetRenderSetingsManager()->LoadSetingsFromXml(settings.wstring().c_str(), 1) < 0)
    {
        state.SkipWithError("no renderer or no Data/BaseSetings.xml in the working folder");
        return;
    }
    render->Set2DOrthoInfo(1024, 768);
    gGameCore = &core;
    gRenderSystem = render;
    {
        CBenchBack back;
        back.LoadScene(files.path);
        back.Load(3);
        back.StartBack(0);
        back.MakeClickable();
        float x = 0.0f;
        const uint64_t drawsBefore = render->GetVertexBufferManager()->GetDrawCount();
        for (auto _ : state)
        {
            render->Clear();
            render->Begin();
            render->SetZEnable(0);
            back.PickAt(0.016f, {x - 512.0f, 0.0f, 0.0f});
            back.DrawObjects(0);
            back.DrawObjects(1);
            render->End();
            glFinish(); // the frame's drawing, not only its commands
            x = x >= 1024.0f ? 0.0f : x + 7.0f;
        }
        const uint64_t draws = render->GetVertexBufferManager()->GetDrawCount() - drawsBefore;
        state.counters["draws_per_frame"] =
            static_cast<double>(draws) / static_cast<double>(state.iterations());
        if (draws < static_cast<uint64_t>(state.iterations()) * static_cast<uint64_t>(count))
            state.SkipWithError("a frame did not draw every object");
        back.UnLoad(3);
    }
    gRenderSystem = nullptr;
    gGameCore = nullptr;
    render->Release();
}
BENCHMARK(FrameOfScene)->Apply(SceneSizes);

} // namespace
