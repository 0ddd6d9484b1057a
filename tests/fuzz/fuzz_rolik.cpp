// Fuzz target: a cut-scene file (Data/Roliki) and five shot files (Shot1.xml ..), read from arbitrary bytes,
// load or are refused without a crash, and a loaded cut-scene plays, skips and unloads as the game plays it.
// The models, animations, emitters and the overlay are the demo's own.
#include "EngineGlobals.h"
#include "FuzzFiles.h"
#include "Roliki/Rolik.h"
#include "Roliki/RolikInterface.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/FileSystem.h>
#include <dvkcore/RenderSetingsManager.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/GameCore.h>

#include <string>
#include <string_view>
#include <vector>

namespace
{

constexpr size_t kShots = 5; // the demo's longest cut-scene has five

// The core with the demo's model folder, the overlay loaded once.
dvkgame::CGameCore& Core()
{
    static dvkgame::CGameCore core;
    static const bool ready = []
    {
        for (const char* folder :
             {"Models", "Animation", "Particles", "Roliki", "Textures", "BaseSetings.xml"})
            fuzzfiles::CopyDemo(folder);
        core.GetRender()->GetRenderSetingsManager()->LoadSetingsFromXml(L"Data\\BaseSetings.xml", 1);
        gGameCore = &core;
        gRenderSystem = core.GetRender();
        gSoundSystem = core.GetSound();
        core.GetFileSystem()->InsertPath(L"Data\\Models", dvkcore::CFileSystem::kPathModels);
        core.GetFileSystem()->InsertPath(L"Data\\Textures", dvkcore::CFileSystem::kPathTextures);
        GetRolikInterface(&core)->LoadInterface(L"Data\\Roliki\\RolikInterface.xml");
        return true;
    }();
    (void)ready;
    return core;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzfiles::WorkFolder();
    dvkgame::CGameCore& core = Core();
    const auto parts =
        fuzzfiles::SplitInput(data, size, std::vector<std::string_view>(kShots, "\n@@shot@@\n"));
    fuzzfiles::WriteOrRemove("Data/Roliki/Fuzz.xml", parts[0]);
    for (size_t i = 1; i < parts.size(); ++i)
        fuzzfiles::WriteOrRemove("Data/Roliki/Shot" + std::to_string(i) + ".xml", parts[i]);
    const fuzzfiles::SShowLog showLog;

    CRolik rolik(&core, L"Fuzz.xml");
    if (rolik.LoadFromOwnXML(3) < 0)
        return 0;
    rolik.Load(3);
    rolik.Start();
    // Ten seconds of play at a coarse frame time, then a skip of what is left.
    for (int frame = 0; frame < 50 && !rolik.IsFinished(); ++frame)
    {
        rolik.Update(0.2f, nullptr);
        rolik.Render();
    }
    rolik.Skip();
    for (int frame = 0; frame < 10 && !rolik.IsFinished(); ++frame)
        rolik.Update(0.1f, nullptr);
    rolik.UnLoad(3);
    return 0;
}
