// Fuzz target: a scene file with its _anim and _path companions, read from arbitrary bytes, loads or is
// refused without a crash, and a loaded scene releases cleanly. The models are the demo's own.
#include "Back/BaseBack.h"
#include "EngineGlobals.h"
#include "FuzzFiles.h"

#include <dvkcore/DebugLog.h>
#include <dvkgame/GameCore.h>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzfiles::WorkFolder();
    fuzzfiles::CopyDemo("Models");
    const auto parts = fuzzfiles::SplitInput(data, size, {"\n@@anim@@\n", "\n@@path@@\n"});
    fuzzfiles::WriteOrRemove("Data/Level/Back_001.xml", parts[0]);
    fuzzfiles::WriteOrRemove("Data/Level/Back_001_anim.xml", parts[1]);
    fuzzfiles::WriteOrRemove("Data/Level/Back_001_path.xml", parts[2]);
    dvkcore::ClearLogReports();
    static dvkgame::CGameCore core;
    gGameCore = &core;
    CBaseBack back;
    if (back.LoadScene(L"Data\\Level\\Back_001.xml"))
        back.Release(0);
    return 0;
}
