// Fuzz target: a scene file with its _anim and _path companions, read from arbitrary bytes, loads or is
// refused without a crash, and a loaded scene releases cleanly. The models are the demo's own.
#include "EngineGlobals.h"
#include "FuzzFiles.h"
#include "Levels/BaseBack.h"

#include <dvkcore/DebugLog.h>
#include <dvkgame/GameCore.h>

#include <filesystem>
#include <string>

namespace
{

// The demo's model and pick files, copied once into the work folder (DVK_FUZZ_DATA names the Data folder).
void CopyDemoModels()
{
    static const bool copied = []
    {
        const char* data = std::getenv("DVK_FUZZ_DATA");
        std::error_code error;
        if (data)
            std::filesystem::copy(
                std::filesystem::path(data) / "Models", fuzzfiles::WorkFolder() / "Data/Models",
                std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                error);
        return true;
    }();
    (void)copied;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzfiles::WorkFolder();
    CopyDemoModels();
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
