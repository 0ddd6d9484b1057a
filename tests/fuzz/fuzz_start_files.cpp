// Fuzz target: the files the game reads once while it starts (config.xml, the render settings, the story's
// steps, the item list, the sound list, the emitter list, a model animation file, the cursor set and the
// hint box), read from arbitrary bytes, load or are refused with a report, without a crash, each through
// the loader the start uses; a loaded list's sounds play and stop, its emitters are found by name, a
// cursor is picked and drawn and a hint is shown, laid out and closed.
#include "AppConfig.h"
#include "EngineGlobals.h"
#include "FuzzFiles.h"
#include "Interface/HintMenu.h"
#include "Logic/Logic.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/FileSystem.h>
#include <dvkcore/RenderSetingsManager.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/GameSoundSystem.h>
#include <dvkgame/ModelAnimationManager.h>
#include <dvkgame/MouseCursor.h>
#include <dvkgame/ParticleStateManager.h>

#include <string>
#include <string_view>

namespace
{

// The core with the demo's models (the item list names them), pictures, sound files and fonts.
dvkgame::CGameCore& Core()
{
    static dvkgame::CGameCore core;
    static const bool ready = []
    {
        for (const char* folder : {"Models", "Sounds", "Textures", "Cursors", "Fonts"})
            fuzzfiles::CopyDemo(folder);
        setenv("DVK_AUDIO", "null", 1); // the silent back end reads a sound's length from its headers
        gGameCore = &core;
        gRenderSystem = core.GetRender();
        core.GetFileSystem()->InsertPath(L"Data\\Models", dvkcore::CFileSystem::kPathModels);
        core.GetFileSystem()->InsertPath(L"Data\\Textures", dvkcore::CFileSystem::kPathTextures);
        // The demo's fonts, as its configuration registers them: the hint box lays its text out in them.
        const wchar_t* const font = L"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        core.GetRender()->AddResourceFontEffect(font, L"Data\\Fonts\\menu_effect.xml",
                                                L"Data\\Fonts\\menu.xml");
        for (const wchar_t* metrics : {L"Data\\Fonts\\dialog.xml", L"Data\\Fonts\\hint.xml"})
            core.GetRender()->AddResourceFont(font, metrics);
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
        fuzzfiles::SplitInput(data, size,
                              {"\n@@settings@@\n", "\n@@steps@@\n", "\n@@items@@\n", "\n@@sounds@@\n",
                               "\n@@emitters@@\n", "\n@@animation@@\n", "\n@@cursors@@\n", "\n@@hint@@\n"});
    fuzzfiles::WriteOrRemove("Data/config.xml", parts[0]);
    fuzzfiles::WriteOrRemove("Data/BaseSetings.xml", parts[1]);
    fuzzfiles::WriteOrRemove("Data/Logic/Steps.xml", parts[2]);
    fuzzfiles::WriteOrRemove("Data/Logic/predmets.xml", parts[3]);
    fuzzfiles::WriteOrRemove("Data/Sounds/Fuzz.xml", parts[4]);
    fuzzfiles::WriteOrRemove("Data/Particles/Emiters.xml", parts[5]);
    fuzzfiles::WriteOrRemove("Data/Animation/a_fuzz.xml", parts[6]);
    fuzzfiles::WriteOrRemove("Data/Cursors/Cursors.xml", parts[7]);
    fuzzfiles::WriteOrRemove("Data/Interface/HintMenu.xml", parts[8]);
    const fuzzfiles::SShowLog showLog;

    gAppConfig = SAppConfig{};
    LoadConfig(L"Data\\config.xml");
    core.GetRender()->GetRenderSetingsManager()->LoadSetingsFromXml(L"BaseSetings.xml", 1);

    CLogic logic;
    logic.LoadStepsLogic(L"Data\\Logic\\Steps.xml");
    logic.LoadPredmets(L"Data\\Logic\\predmets.xml");

    // A sound system per input: a list's sounds stay until it is released.
    dvkgame::CGameSoundSystem sounds;
    sounds.Init(4);
    if (sounds.LoadSounds(L"Data\\Sounds\\Fuzz.xml", [] {}) != 0)
        for (const wchar_t* name : {L"I_Click", L"M_Menu", L"i_info", L""})
        {
            sounds.PlaySound(name, 0.0f, 1);
            sounds.PlaySoundLoop(name, 0.1f, 0);
            sounds.StopSound(name, 0.0f);
        }
    sounds.Release();

    dvkgame::CParticleStateManager emitters;
    emitters.Load(L"Data\\Particles\\Emiters.xml");
    for (int i = 0; i < emitters.GetCount(); ++i)
        if (emitters.Get(i) == nullptr || emitters.Find(emitters.Get(i)->name) == nullptr)
            __builtin_trap(); // a listed emitter that cannot be found by its name

    dvkgame::CModelAnimationManager animations(&core);
    animations.LoadAnimations(L"Data\\Animation\\a_fuzz.xml");
    volatile bool found = animations.Find(L"Panel_Shesternya") != nullptr;
    (void)found;

    dvkgame::CMouseCursor cursor(&core);
    if (cursor.Load(L"Data\\Cursors\\Cursors.xml") >= 0)
        for (const wchar_t* name : {L"cur_def", L"cur_take", L"no_such_cursor"})
        {
            cursor.SetCursor(name, 1);
            cursor.SetPosition({100.0f, 100.0f, 0.0f});
            cursor.Update(0.25f);
            cursor.Render();
        }

    CHintMenu hint(&core);
    if (hint.Load(L"Data\\Interface\\HintMenu.xml") && hint.SelectHint(L"HintShashki") &&
        hint.ShowHint({512.0f, 0.0f, 384.0f}, 1, 1, 1, 50.0f, 4.0f, 0, 0))
    {
        for (int frame = 0; frame < 8; ++frame)
        {
            hint.UpdateHint(0.1f, &cursor);
            hint.RenderHint();
        }
        hint.CloseHint(1, 4.0f);
        hint.UpdateHint(0.5f, &cursor);
    }
    return 0;
}
