// Fuzz target: the dialog files of Data/Dialogi (the dialog logic, the dialogs with their bubbles and the
// panel's dialogs), read from arbitrary bytes, load or are refused without a crash, and every loaded
// dialog plays to its end or for a bounded time as the game plays it.
#include "EngineGlobals.h"
#include "FuzzFiles.h"
#include "Logic/Logic.h"
#include "Personages/DialogPersonag.h"

#include <dvkcore/DebugLog.h>
#include <dvkgame/DialogManager.h>
#include <dvkgame/GameCore.h>

#include <string>

namespace
{

// Frames of the dialog player until its dialog ends, at most `frames`.
void Play(CDialogPersonag& player, int frames)
{
    for (int frame = 0; frame < frames; ++frame)
    {
        const int over = player.Update(0.25f, nullptr);
        player.Render();
        if (over != 0)
            return;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzfiles::WorkFolder();
    static dvkgame::CGameCore core;
    gGameCore = &core;
    gRenderSystem = core.GetRender();
    const auto parts = fuzzfiles::SplitInput(data, size, {"\n@@dialogs@@\n", "\n@@panel@@\n"});
    fuzzfiles::WriteOrRemove("Data/Dialogi/GDialogsLogic.xml", parts[0]);
    fuzzfiles::WriteOrRemove("Data/Dialogi/GDialogs.xml", parts[1]);
    fuzzfiles::WriteOrRemove("Data/Dialogi/GPDialogs.xml", parts[2]);
    const fuzzfiles::SShowLog showLog;

    CLogic logic;
    logic.LoadDialogs();
    if (gDialogPersonag != nullptr)
    {
        std::vector<std::wstring> names;
        for (const SDialogInfo& dialog : gDialogPersonag->GetDialogs())
            names.push_back(dialog.name);
        // A standard dialog with an engine dialog of another name, as the scenes start them.
        names.push_back(L"s5_Demo");
        for (const std::wstring& name : names)
            if (gDialogPersonag->PlayDialog(name) != 0)
                Play(*gDialogPersonag, 40);
        gDialogPersonag->StopDialog();
    }
    if (gPanelDialogManager != nullptr)
        for (const wchar_t* name : {L"tips_gp", L"tips2_gp"})
            if (gPanelDialogManager->StartDialog(name, name[4] == L'2' ? L"A tip" : nullptr) >= 0)
                for (int frame = 0; frame < 20 && gPanelDialogManager->GetActive() != 0; ++frame)
                {
                    gPanelDialogManager->Update(0.25f, nullptr);
                    gPanelDialogManager->Render();
                }
    return 0;
}
