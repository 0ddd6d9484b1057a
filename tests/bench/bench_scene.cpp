// Cost of the scene base on generated scenes of 100 to 3000 visible objects: loading one, on a first visit
// (its model files parsed) and on a later one (the time per object should stay flat as the scene grows), and
// one frame of update, pick and both draw layers on the headless renderer, checked to draw every object.
// Beside each, a bare reference doing the same kind of work without the engine: TinyXML reading the same
// scene file into plain structs (with tinygltf parsing the same model files on a first visit), and bare GL
// drawing the same quads in one call with a plain pick test; each is checked to have found every object.
#include "Back/BaseBack.h"
#include "BareGl.h"
#include "EngineGlobals.h"

#include <dvkcore/RenderSystem.h>
#include <dvkgame/GameCore.h>

#include <TempDir.h>
#include <benchmark/benchmark.h>
#include <dvkfixture/ModelFileBuilder.h>
#include <epoxy/gl.h>
#include <tinyxml.h>

#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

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
    render->SetFrameReuse(false); // the frames measured are drawn whole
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

// ---------------------------------------------------------------- bare references

// A model as plain numbers: its vertex positions.
struct SBareModel
{
    std::vector<float> positions;
};

// An object of the scene as plain structs: its names and copies of its two models.
struct SBareObject
{
    std::string name;
    std::string pickName;
    SBareModel model;
    SBareModel pick;
};

std::string FileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool NameImageOnly(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*,
                   int, void*)
{
    return true;
}

// Every mesh of a glTF file by its node's name, its POSITION floats copied out.
std::unordered_map<std::string, SBareModel> ParseModels(const std::filesystem::path& file)
{
    std::unordered_map<std::string, SBareModel> models;
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(NameImageOnly, nullptr);
    tinygltf::Model gltf;
    std::string error, warning;
    const std::string text = FileText(file);
    if (!loader.LoadASCIIFromString(&gltf, &error, &warning, text.data(), unsigned(text.size()), ""))
        return models;
    for (const tinygltf::Node& node : gltf.nodes)
    {
        if (node.mesh < 0)
            continue;
        SBareModel& model = models[node.name];
        for (const tinygltf::Primitive& primitive : gltf.meshes[size_t(node.mesh)].primitives)
        {
            const auto found = primitive.attributes.find("POSITION");
            if (found == primitive.attributes.end())
                continue;
            const tinygltf::Accessor& accessor = gltf.accessors[size_t(found->second)];
            const tinygltf::BufferView& view = gltf.bufferViews[size_t(accessor.bufferView)];
            const unsigned char* data =
                gltf.buffers[size_t(view.buffer)].data.data() + view.byteOffset + accessor.byteOffset;
            const size_t floats = accessor.count * 3;
            const size_t at = model.positions.size();
            model.positions.resize(at + floats);
            std::memcpy(model.positions.data() + at, data, floats * sizeof(float));
        }
    }
    return models;
}

// The scene file's objects with their models, or fewer when a name is not found.
std::vector<SBareObject> ReadBareScene(const std::filesystem::path& scene,
                                       const std::unordered_map<std::string, SBareModel>& models,
                                       const std::unordered_map<std::string, SBareModel>& picks)
{
    std::vector<SBareObject> objects;
    TiXmlDocument document;
    if (!document.LoadFile(scene.string().c_str()))
        return objects;
    const TiXmlElement* list =
        document.RootElement() ? document.RootElement()->FirstChildElement("RenderObject") : nullptr;
    for (const TiXmlElement* e = list ? list->FirstChildElement("Object") : nullptr; e;
         e = e->NextSiblingElement("Object"))
    {
        const char* name = e->Attribute("NameModel");
        const char* pickName = e->Attribute("TriangleModel");
        const auto model = name ? models.find(name) : models.end();
        const auto pick = pickName ? picks.find(pickName) : picks.end();
        if (model == models.end() || pick == picks.end())
            continue;
        objects.push_back({name, pickName, model->second, pick->second});
    }
    return objects;
}

// As LoadSceneRun: the models parsed once before (a later visit) or in every load (a first visit).
void BareLoadSceneRun(benchmark::State& state, bool firstTime)
{
    const int count = static_cast<int>(state.range(0));
    SSceneFiles files(count);
    const std::filesystem::path root = files.dir.Path() / "Data";
    const std::filesystem::path scene = root / "Level/Back_Bench.xml";
    auto models = ParseModels(root / "Models/Bench.DVKM");
    auto picks = ParseModels(root / "Models/Bench.DVKT");
    for (auto _ : state)
    {
        if (firstTime)
        {
            models = ParseModels(root / "Models/Bench.DVKM");
            picks = ParseModels(root / "Models/Bench.DVKT");
        }
        const std::vector<SBareObject> objects = ReadBareScene(scene, models, picks);
        if (static_cast<int>(objects.size()) != count)
            state.SkipWithError("the bare reader did not find every object");
        benchmark::DoNotOptimize(objects.data());
    }
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BareLoadScene(benchmark::State& state)
{
    BareLoadSceneRun(state, false);
}
void BareLoadSceneFirstTime(benchmark::State& state)
{
    BareLoadSceneRun(state, true);
}
BENCHMARK(BareLoadScene)->Apply(SceneSizes);
BENCHMARK(BareLoadSceneFirstTime)->Apply(SceneSizes);

const char* kBareVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
void main()
{
    gl_Position = vec4(aPosition.x / 512.0 - 1.0, 1.0 - aPosition.y / 384.0, 0.0, 1.0);
}
)";

const char* kBareFragment = R"(#version 330 core
out vec4 oColor;
void main()
{
    oColor = vec4(1.0, 1.0, 1.0, 1.0);
}
)";

// The scene's quads (as FrameOfScene places them) drawn in one call at 1024 x 768, with a pick walk of
// the same moving point over their rectangles, every frame waited for.
void BareFrameOfScene(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    benchgl::SBareContext gl;
    const GLuint program = gl.Open(1024, 768, false) ? benchgl::LinkProgram(kBareVertex, kBareFragment) : 0;
    if (!program)
    {
        state.SkipWithError("no GL 3.3 context or program");
        return;
    }
    struct SRect
    {
        float x0, y0, x1, y1;
    };
    std::vector<SRect> rects;
    std::vector<float> triangles;
    for (int i = 0; i < count; ++i)
    {
        const float x = float(i % 20) * 51.0f, y = float((i / 20) % 15) * 51.0f;
        rects.push_back({x, y, x + 60.0f, y + 60.0f});
        triangles.insert(triangles.end(), {x, y, x + 60, y, x, y + 60, x, y + 60, x + 60, y, x + 60, y + 60});
    }
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const auto bytes = static_cast<GLsizeiptr>(triangles.size() * sizeof(float));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glUseProgram(program);
    glViewport(0, 0, 1024, 768);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    float x = 0.0f;
    int hits = 0;
    for (auto _ : state)
    {
        for (size_t i = rects.size(); i-- > 0;) // topmost first, as a pick walk goes
            if (x >= rects[i].x0 && x <= rects[i].x1 && 384.0f >= rects[i].y0 && 384.0f <= rects[i].y1)
            {
                ++hits;
                break;
            }
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glBufferData(GL_ARRAY_BUFFER, bytes, triangles.data(), GL_STREAM_DRAW); // uploaded every frame too
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(triangles.size() / 2));
        glFinish();
        x = x >= 1024.0f ? 0.0f : x + 7.0f;
    }
    unsigned char probe[4] = {};
    glReadPixels(30, 768 - 30, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, probe);
    if (probe[0] == 0)
        state.SkipWithError("the frame does not hold the quads");
    state.counters["draws_per_frame"] = 1;
    benchmark::DoNotOptimize(hits);
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
}
BENCHMARK(BareFrameOfScene)->Apply(SceneSizes);

} // namespace
