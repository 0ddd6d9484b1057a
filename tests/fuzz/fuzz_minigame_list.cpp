// Fuzz target: the mini-game list (Data/MiniGame/MiniGames.xml), read from arbitrary bytes, loads or is
// refused with a report, without a crash: the logic makes and builds each listed game by its name (the
// first three; the others as names the factory does not know), finds them without regard to case and
// starts each one as a story step does.
#include "EngineGlobals.h"
#include "FuzzFiles.h"
#include "Logic/Factories.h"
#include "Logic/Logic.h"
#include "MiniGame/BaseMiniGame.h"
#include "Profiles/UserInfo.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/FileSystem.h>
#include <dvkcore/InputSystem.h>
#include <dvkcore/RenderSetingsManager.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/Camera.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/MouseCursor.h>
#include <plat/wstr.h>

#include <string>
#include <vector>

namespace
{

dvkgame::CGameCore& Core()
{
    static dvkgame::CGameCore core;
    static dvkgame::CCamera camera;
    static const bool ready = []
    {
        for (const char* folder :
             {"Models", "MiniGame", "Animation", "Particles", "Interface", "Textures", "BaseSetings.xml"})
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzfiles::WorkFolder();
    Core();
    fuzzfiles::WriteOrRemove("Data/MiniGame/MiniGames.xml", fuzzfiles::Bytes(data, size));
    const fuzzfiles::SShowLog showLog;
    gCurrentUser = SUserInfo{};

    CLogic logic;
    std::vector<std::wstring> made;
    logic.mFactories.miniGame = [&made](const std::wstring& name) -> CBaseMiniGame*
    {
        // Building a game reads its models: three per list keep an input quick.
        if (made.size() >= 3)
            return nullptr;
        CBaseMiniGame* game = CreateMiniGame(name);
        if (game != nullptr)
            made.push_back(name);
        return game;
    };
    if (logic.LoadMiniGames() == 0)
        return 0;
    static dvkgame::CMouseCursor cursor(&Core());
    for (const std::wstring& name : made)
    {
        const std::wstring shouted = plat::AsciiUpper(name);
        if (logic.FindMiniGame(shouted) == nullptr)
            continue; // a game whose Init failed stopped the list
        if (logic.StartMiniGame(shouted) != 0)
            for (int frame = 0; frame < 5; ++frame)
                logic.GetMiniGame()->Update(0.05f, &cursor);
    }
    return 0;
}
