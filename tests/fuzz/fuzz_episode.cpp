// Fuzz target: the logic's list file and an episode file with its named actions, read from arbitrary
// bytes, load or are refused without a crash; a loaded episode starts its state from the description.
#include "FuzzFiles.h"
#include "Logic/Logic.h"

#include <dvkcore/DebugLog.h>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzfiles::WorkFolder();
    const auto parts = fuzzfiles::SplitInput(data, size, {"\n@@episode@@\n"});
    fuzzfiles::WriteOrRemove("Data/Logic/logic.xml", parts[0]);
    fuzzfiles::WriteOrRemove("Data/Episodes/E01.xml", parts[1]);
    dvkcore::ClearLogReports();
    CLogic logic;
    if (logic.LoadLogicXml(L"Data\\Logic\\logic.xml"))
    {
        std::vector<std::wstring> backs;
        for (const auto& [name, episode] : logic.GetEpisodes())
            logic.GetEpisodBackNames(name, backs);
    }
    return 0;
}
