// Fuzz target: a GUI form file (the menus and panels of Data/Interface) read from arbitrary bytes loads or
// is refused without a crash, and a loaded form updates and releases.
#include "FuzzFiles.h"

#include <dvkcore/DebugLog.h>
#include <dvkgame/GUIForm.h>
#include <dvkgame/GameCore.h>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzfiles::WorkFolder();
    fuzzfiles::WriteOrRemove("Data/Interface/Form.xml",
                             std::string(reinterpret_cast<const char*>(data), size));
    dvkcore::ClearLogReports();
    static dvkgame::CGameCore core;
    dvkgame::CGUIForm form(&core, nullptr);
    if (form.Load(L"Data\\Interface\\Form.xml", 0) >= 0)
    {
        form.Update(0.02f, nullptr);
        form.ClearState();
    }
    form.Release(0);
    return 0;
}
