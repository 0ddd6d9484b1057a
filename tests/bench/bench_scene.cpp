// Cost of the scene base on a generated scene of 300 objects: loading it, and one frame of update, pick
// and both draw layers on the headless renderer.
#include "EngineGlobals.h"
#include "Levels/BaseBack.h"

#include <TempDir.h>
#include <benchmark/benchmark.h>
#include <dvkcore/RenderSystem.h>
#include <dvkfixture/ModelFileBuilder.h>
#include <dvkgame/GameCore.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{

constexpr int kObjects = 300;

// A scene of 300 pictures with pick meshes on a 20 x 15 grid, every object in a find group.
struct SSceneFiles
{
    SSceneFiles()
    {
        dvkfixture::CModelFileBuilder models;
        dvkfixture::CModelFileBuilder picks;
        std::string objects;
        std::string group;
        for (int i = 0; i < kObjects; ++i)
        {
            const float x = float(i % 20) * 51.0f;
            const float y = float(i / 20) * 51.0f;
            const std::string name = "Obj" + std::to_string(i);
            models.AddQuad(name, {x, y, x + 60.0f, y + 60.0f}, float(i % 7));
            picks.AddPickRect("T_" + name, {x, y, x + 60.0f, y + 60.0f}, float(i % 7));
            objects += "<Object NameModel=\"" + name + "\" TriangleModel=\"T_" + name + "\"/>";
            group += "<Object Name=\"" + name + "\" ind=\"" + std::to_string(i) + "\"/>";
        }
        models.Write(dir.Path() / "Data/Models/Bench.DVKM");
        picks.Write(dir.Path() / "Data/Models/Bench.DVKT");
        dir.Write("Data/Level/Back_300.xml", "<Level FileRender=\"Data\\Models\\Bench.DVKM\" "
                                             "FileTriangle=\"Data\\Models\\Bench.DVKT\"><RenderObject>" +
                                                 objects + "</RenderObject><Info><find>" + group +
                                                 "</find></Info></Level>");
    }

    dvktest::TempDir dir;
    const std::wstring path = L"Data\\Level\\Back_300.xml";
};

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

void LoadScene300(benchmark::State& state)
{
    SSceneFiles files;
    dvktest::ScopedCwd cwd(files.dir.Path());
    dvkgame::CGameCore core;
    gGameCore = &core;
    for (auto _ : state)
    {
        CBenchBack back;
        benchmark::DoNotOptimize(back.LoadScene(files.path));
    }
    gGameCore = nullptr;
}
BENCHMARK(LoadScene300)->Unit(benchmark::kMillisecond);

void FrameOfScene300(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const std::filesystem::path settings = std::filesystem::absolute("Data/BaseSetings.xml");
    SSceneFiles files;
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
        for (auto _ : state)
        {
            render->Clear();
            render->Begin();
            render->SetZEnable(0);
            back.PickAt(0.016f, {x - 512.0f, 0.0f, 0.0f});
            back.DrawObjects(0);
            back.DrawObjects(1);
            render->End();
            x = x >= 1024.0f ? 0.0f : x + 7.0f;
        }
        back.UnLoad(3);
    }
    gRenderSystem = nullptr;
    gGameCore = nullptr;
    render->Release();
}
BENCHMARK(FrameOfScene300)->Unit(benchmark::kMillisecond);

} // namespace
