// Fuzz target: the main menu's scene (Data/Interface/Main_menu_window.xml) with its _anim and _path
// companions, read from arbitrary bytes, loads or is refused with a report, without a crash; a loaded
// scene runs a few frames, draws and releases cleanly. The models are the demo's own.
#include "EngineGlobals.h"
#include "FuzzFiles.h"
#include "Interface/InterfaceBack.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/FileSystem.h>
#include <dvkcore/InputSystem.h>
#include <dvkcore/RenderSetingsManager.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/Camera.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/MouseCursor.h>
#include <dvkgame/ParticleStateManager.h>

namespace
{

dvkgame::CGameCore& Core()
{
    static dvkgame::CGameCore core;
    static dvkgame::CCamera camera;
    static const bool ready = []
    {
        for (const char* folder : {"Models", "Animation", "Particles", "Textures", "BaseSetings.xml"})
            fuzzfiles::CopyDemo(folder);
        gGameCore = &core;
        gRenderSystem = core.GetRender();
        gInputSystem = core.GetInput();
        gInputSystem->Init(nullptr);
        gInputSystem->Acquire();
        camera.SetPosition({0, 1000, 0});
        camera.SetDirection({0, -1, 0}, {0, 0, 1});
        camera.Update(0);
        gCamera = &camera;
        core.GetFileSystem()->InsertPath(L"Data\\Models", dvkcore::CFileSystem::kPathModels);
        core.GetFileSystem()->InsertPath(L"Data\\Textures", dvkcore::CFileSystem::kPathTextures);
        // The render settings and emitters the start loads: the scene's effects draw with them.
        core.GetRender()->GetRenderSetingsManager()->LoadSetingsFromXml(L"Data\\BaseSetings.xml", 1);
        gParticleStateManager = core.GetParticleStateManager();
        gParticleStateManager->Load(L"Data\\Particles\\Emiters.xml");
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
    const auto parts = fuzzfiles::SplitInput(data, size, {"\n@@anim@@\n", "\n@@path@@\n"});
    fuzzfiles::WriteOrRemove("Data/Interface/Main_menu_window.xml", parts[0]);
    fuzzfiles::WriteOrRemove("Data/Interface/Main_menu_window_anim.xml", parts[1]);
    fuzzfiles::WriteOrRemove("Data/Interface/Main_menu_window_path.xml", parts[2]);
    const fuzzfiles::SShowLog showLog;

    static dvkgame::CMouseCursor cursor(&core);
    CInterfaceBack back;
    if (back.LoadScene(L"Data\\Interface\\Main_menu_window.xml"))
    {
        for (int frame = 0; frame < 4; ++frame)
        {
            back.Update(0.1f, &cursor);
            back.Render();
        }
        back.Release(0);
    }
    return 0;
}
