// Start-up cost of the story data: every registry and episode file of a generated data set of 50 scenes
// (levels and regions) and 20 episodes, loaded as the loading sequence does.
#include "EngineGlobals.h"
#include "Levels/BaseLevel.h"
#include "Logic/Logic.h"

#include <dvkcore/DebugLog.h>
#include <dvkgame/GameCore.h>

#include <TempDir.h>
#include <benchmark/benchmark.h>

#include <string>

namespace
{

// Builds a synthetic story in a temporary directory, then times one CLogic object reading it
// through six load calls. The text builders feed WriteDataSet, which runs before the timed loop.
// File names, registry entries and episode references come from the same running numbers, so a
// changed name pattern has to change everywhere it is built. The loads use relative paths and the
// global renderer, so the working directory and both globals are set before the first pass.
constexpr int kLevels = 30;
constexpr int kRegions = 20;
constexpr int kEpisodes = 20;

// One model file shared by every scene: a background and an object with its pick mesh.
const char* kModelFile =
    "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[0,1]}],"
    "\"nodes\":[{\"name\":\"fon\",\"mesh\":0},{\"name\":\"T_fon\",\"mesh\":0}],"
    "\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0}}]}],"
    "\"accessors\":[{\"bufferView\":0,\"componentType\":5126,\"count\":3,\"type\":\"VEC3\","
    "\"min\":[0,0,0],\"max\":[1,1,0]}],\"bufferViews\":[{\"buffer\":0,\"byteLength\":36}],"
    "\"buffers\":[{\"byteLength\":36,\"uri\":\"data:application/octet-stream;base64,"
    "AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA\"}]}";

// The object names must match the node names in kModelFile, which serves as both the render file
// and the pick file.
const char* kScene = "<Level FileRender='Data\\Models\\Scene.DVKM' FileTriangle='Data\\Models\\Scene.DVKM'>"
                     "<RenderObject><Object NameModel='fon' TriangleModel='T_fon'/></RenderObject></Level>";

// Pads to three digits for 0 to 99: 7 gives "007" and 12 gives "012". From 100 on the width grows
// to four, as in "0100".
std::string Num(int n)
{
    return (n < 10 ? "00" : "0") + std::to_string(n);
}

// An episode over two levels, each with one region, and a few actions at every level of the file.
std::string EpisodeFile(int e)
{
    // Each call yields eight actions. An episode calls it once for itself and twice per level, so
    // it holds 5 * 8 = 40 actions.
    auto actions = [](const std::string& prefix)
    {
        std::string text = "<Actions>";
        for (int a = 0; a < 8; ++a)
            text += "<Action Name='" + prefix + std::to_string(a) + "' Ref='2'><Visible Type='Obj' par1='o" +
                    std::to_string(a) + "' par_i1='1'/><if><Visible Type='Obj' par1='x'/></if></Action>";
        return text + "</Actions>";
    };
    std::string text = "<Episode Name='E" + std::to_string(e) + "'><End Value='1'/>" + actions("mc_e_");
    for (int b = 0; b < 2; ++b)
    {
        // Consecutive episodes take consecutive pairs of levels and wrap at kLevels: episode 14
        // gets 28 and 29, episode 15 gets 0 and 1 again.
        const int level = (e * 2 + b) % kLevels;
        text += "<Back Name='Back_" + Num(level) + ".xml'><End Value='1'/><Beg Value='1'/>" +
                actions("mc_b_") + "<Region Name='Back_" + Num(level) + "_reg_01.xml'><End Value='1'/>" +
                actions("mc_r_") + "</Region></Back>";
    }
    return text + "</Episode>";
}

void WriteDataSet(const dvktest::TempDir& dir)
{
    dir.Write("Data/Models/Scene.DVKM", kModelFile);
    std::string levels = "<Levels>";
    std::string regions = "<Regions>";
    for (int i = 0; i < kLevels; ++i)
    {
        dir.Write("Data/Level/Back_" + Num(i) + ".xml", kScene);
        levels += "<Level Xml='Back_" + Num(i) + ".xml'/>";
    }
    for (int i = 0; i < kRegions; ++i)
    {
        dir.Write("Data/Regions/Back_" + Num(i) + "_reg_01.xml", kScene);
        regions += "<Region Xml='Back_" + Num(i) + "_reg_01.xml'/>";
    }
    dir.Write("Data/Level/Levels.xml", levels + "</Levels>");
    dir.Write("Data/Regions/Regions.xml", regions + "</Regions>");
    dir.Write("Data/Regions/FormRegion.xml", "<Form Name='FormRegion'/>");
    dir.Write(
        "Data/MiniGame/MiniGames.xml",
        "<MiniGame><Game Name='MiniGame01'/><Game Name='MiniGame02'/><Game Name='MiniGame03'/></MiniGame>");

    // The three registries grow in one pass, so episode e has the same name in its file, in the
    // logic list and in its two Level steps.
    std::string roliki = "<Roliki>";
    std::string list = "<Logic><Episodes>";
    std::string steps = "<Steps>";
    for (int e = 0; e < kEpisodes; ++e)
    {
        const std::string name = "E" + std::to_string(e);
        dir.Write("Data/Episodes/" + name + ".xml", EpisodeFile(e));
        list += "<Episode XML='" + name + ".xml'/>";
        roliki +=
            "<Rolik Name='R" + std::to_string(e) + "' File='Data\\Roliki\\R" + std::to_string(e) + ".xml'/>";
        // Three steps per episode, kept apart by the prefixes r, i and c; 20 episodes give 60
        // steps.
        steps += "<Rolik NameStep='r" + std::to_string(e) + "' Value='R" + std::to_string(e) + "'/>" +
                 "<Level NameStep='i" + std::to_string(e) + "' NameState='InitEpisod' Value='" + name +
                 "'/>" + "<Level NameStep='c" + std::to_string(e) + "' NameState='CalculateEpisod' Value='" +
                 name + "'/>";
    }
    dir.Write("Data/Roliki/Roliki.xml", roliki + "</Roliki>");
    dir.Write("Data/Logic/logic.xml", list + "</Episodes></Logic>");
    dir.Write("Data/Logic/Steps.xml", steps + "</Steps>");
}

void BM_LoadStoryData(benchmark::State& state)
{
    dvktest::TempDir dir;
    WriteDataSet(dir);
    // Declared after dir, so it is destroyed first, while the directory object still exists.
    dvktest::ScopedCwd cwd(dir.Path());
    dvkgame::CGameCore core; // the scenes load their models through the core's renderer
    gGameCore = &core;
    gRenderSystem = core.GetRender();
    CLogic logic;
    for (auto _ : state)
    {
        // The chain stops at the first load that fails, so later loads never run on a partial set.
        const bool ok = logic.LoadStepsLogic(L"Data\\Logic\\Steps.xml") == 1 &&
                        logic.LoadLogicXml(L"Data\\Logic\\logic.xml") && logic.LoadLevels() == 1 &&
                        logic.LoadRegions() == 1 && logic.LoadMiniGames() == 1 && logic.LoadRoliki() == 1;
        // The same CLogic is loaded again on each pass, so the exact counts also catch a load that
        // appends: a second pass would then show 40 episodes.
        if (!ok || logic.GetEpisodes().size() != kEpisodes || gLevels.size() != kLevels)
        {
            state.SkipWithError("the data set did not load");
            // SkipWithError does not leave the loop by itself. Breaking instead of returning lets
            // the cleanup below run after a failure too.
            break;
        }
        // Inside the timed loop, so its cost is part of the result.
        dvkcore::ClearLogReports();
    }
    // Clears the story while both globals still point to the live core. They are reset afterwards
    // because core is a local and would leave them dangling.
    logic.Clear();
    gRenderSystem = nullptr;
    gGameCore = nullptr;
}
BENCHMARK(BM_LoadStoryData)->Unit(benchmark::kMillisecond);

} // namespace
