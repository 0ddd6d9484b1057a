// Model files at scene scale: parsing and loading a file of 300 pictures, and one pick walk over 300
// pick meshes, as a scene does each frame.
#include "TempDir.h"

#include <dvkcore/Mesh.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/TriangleObject3D.h>

#include <benchmark/benchmark.h>
#include <dvkfixture/ModelFileBuilder.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr int kModels = 300;

// 300 pictures and 300 pick rectangles of 40 x 40 laid out in rows over the virtual screen.
struct SSceneFiles
{
    dvktest::TempDir dir;
    std::wstring models, picks;

    SSceneFiles()
    {
        dvkfixture::CModelFileBuilder m, p;
        for (int i = 0; i < kModels; ++i)
        {
            const float x = float(i % 20) * 50, y = float(i / 20) * 50;
            dvkfixture::SQuadStyle style;
            style.texture = "pic_" + std::to_string(i) + ".png";
            m.AddQuad("Obj_" + std::to_string(i), {x, y, x + 40, y + 40}, float(i), style);
            dvkfixture::WriteSolidPng(dir.Path() / style.texture, 4, 4, 0xFF000000u | unsigned(i));
            p.AddPickRect("T_Obj_" + std::to_string(i), {x, y, x + 40, y + 40}, float(i % 7));
        }
        models = (dir.Path() / "scene.DVKM").wstring();
        picks = (dir.Path() / "scene.DVKT").wstring();
        m.Write(models);
        p.Write(picks);
    }
};

const SSceneFiles& Files()
{
    static const SSceneFiles files;
    return files;
}

// A fresh renderer each time, so the file is parsed again, then every model is loaded from it.
void BM_LoadModelFile(benchmark::State& state)
{
    const SSceneFiles& files = Files();
    for (auto _ : state)
    {
        dvkcore::CRenderSystem render;
        std::vector<dvkcore::CMesh> meshes(kModels);
        for (int i = 0; i < kModels; ++i)
            benchmark::DoNotOptimize(render.LoadMesh(files.models.c_str(), meshes[i], i, 8));
    }
    state.SetItemsProcessed(state.iterations() * kModels);
}
BENCHMARK(BM_LoadModelFile)->Unit(benchmark::kMillisecond);

// Loads from a parsed file: what every scene after the first of a shared file costs.
void BM_LoadFromCachedFile(benchmark::State& state)
{
    const SSceneFiles& files = Files();
    dvkcore::CRenderSystem render;
    dvkcore::CMesh mesh;
    render.LoadMesh(files.models.c_str(), mesh, 0, 8); // parsed here, outside the timing
    int i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(render.LoadMesh(files.models.c_str(), mesh, i, 8));
        i = (i + 1) % kModels;
    }
}
BENCHMARK(BM_LoadFromCachedFile);

// One frame's pick walk: every mesh is tested, the highest hit wins.
void BM_PickAmong300(benchmark::State& state)
{
    const SSceneFiles& files = Files();
    dvkcore::CRenderSystem render;
    std::vector<std::unique_ptr<dvkgame::CTriangleObject3D>> meshes;
    for (int i = 0; i < kModels; ++i)
    {
        meshes.push_back(std::make_unique<dvkgame::CTriangleObject3D>());
        meshes.back()->SetRenderSystem(&render);
        meshes.back()->LoadModel(files.picks, L"T_Obj_" + std::to_wstring(i), 8);
    }
    int frame = 0;
    for (auto _ : state)
    {
        const dvkmath::Vec3f cursor{float(frame % 1024) - 512, 0, 384 - float(frame * 7 % 768)};
        float best = -10000.0f;
        int bestIndex = -1;
        for (int i = 0; i < kModels; ++i)
        {
            float h = 0.0f;
            if (meshes[i]->PickOrthoPointY(cursor, h) && h > best)
            {
                best = h;
                bestIndex = i;
            }
        }
        benchmark::DoNotOptimize(bestIndex);
        ++frame;
    }
}
BENCHMARK(BM_PickAmong300);

} // namespace
