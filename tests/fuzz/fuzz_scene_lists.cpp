// Fuzz target: the level and region lists (Data/Level/Levels.xml, Data/Regions/Regions.xml) and the
// cut-scenes' sound list (Data/Interface/Roliki/RSounds.xml), read from arbitrary bytes, load or are
// refused with a report, without a crash: the logic makes each listed scene through its factory (the
// first two of a list; the others as names the factory does not know) and loads it from the demo's scene
// files, and a cut-scene reads its sound list.
#include "EngineGlobals.h"
#include "FuzzFiles.h"
#include "Logic/Factories.h"
#include "Logic/Logic.h"
#include "Regions/BaseRegion.h"
#include "Roliki/Rolik.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/FileSystem.h>
#include <dvkcore/InputSystem.h>
#include <dvkcore/RenderSetingsManager.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/Camera.h>
#include <dvkgame/GameCore.h>

#include <string>

namespace
{

dvkgame::CGameCore& Core()
{
    static dvkgame::CGameCore core;
    static dvkgame::CCamera camera;
    static const bool ready = []
    {
        for (const char* folder :
             {"Models", "Level", "Regions", "Animation", "Particles", "Textures", "BaseSetings.xml"})
            fuzzfiles::CopyDemo(folder);
        gGameCore = &core;
        gRenderSystem = core.GetRender();
        gInputSystem = core.GetInput();
        gInputSystem->Init(nullptr);
        gInputSystem->Acquire();
        gSoundSystem = core.GetSound();
        camera.SetPosition({0, 1000, 0});
        camera.SetDirection({0, -1, 0}, {0, 0, 1});
        camera.Update(0);
        gCamera = &camera;
        core.GetFileSystem()->InsertPath(L"Data\\Models", dvkcore::CFileSystem::kPathModels);
        core.GetFileSystem()->InsertPath(L"Data\\Textures", dvkcore::CFileSystem::kPathTextures);
        core.GetRender()->GetRenderSetingsManager()->LoadSetingsFromXml(L"Data\\BaseSetings.xml", 1);
        return true;
    }();
    (void)ready;
    return core;
}

// A factory that makes the first `limit` scenes it is asked for: loading a scene reads its models, two
// per list keep an input quick.
template <class Scene> auto Limited(Scene* (*create)(const std::wstring&), int& made, int limit)
{
    return [create, &made, limit](const std::wstring& file) -> Scene*
    {
        if (made >= limit)
            return nullptr;
        Scene* scene = create(file);
        if (scene != nullptr)
            ++made;
        return scene;
    };
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzfiles::WorkFolder();
    dvkgame::CGameCore& core = Core();
    const auto parts = fuzzfiles::SplitInput(data, size, {"\n@@regions@@\n", "\n@@sounds@@\n"});
    fuzzfiles::WriteOrRemove("Data/Level/Levels.xml", parts[0]);
    fuzzfiles::WriteOrRemove("Data/Regions/Regions.xml", parts[1]);
    fuzzfiles::WriteOrRemove("Data/Interface/Roliki/RSounds.xml", parts[2]);
    const fuzzfiles::SShowLog showLog;

    int levels = 0, regions = 0;
    {
        CLogic logic;
        logic.mFactories.level = Limited(CreateLevel, levels, 2);
        logic.mFactories.region = Limited(CreateRegion, regions, 2);
        logic.LoadLevels();
        logic.LoadRegions();
        for (CBaseRegion* region : gRegions)
            if (region == nullptr || logic.FindRegion(region->GetName()) == nullptr)
                __builtin_trap(); // a loaded region that cannot be found by its name
    }                             // the logic deletes the scenes

    CRolik rolik(&core, L"Fuzz.xml");
    rolik.LoadSounds();
    return 0;
}
