// Fuzz target: two text tables (Data/Text), read from arbitrary bytes, load or are refused without a
// crash, the second over the first as the game merges its tables; every look-up answers, and a table that
// failed to load leaves the texts before it as they were.
#include "FuzzFiles.h"

#include <dvkcore/DebugLog.h>
#include <dvkgame/TextManager.h>

#include <string>

namespace
{

// Reads the keys the game asks for in every way it asks; the total length of what it found.
size_t LookUp(const dvkgame::CTextManager& texts)
{
    size_t total = 0;
    for (const wchar_t* key : {L"window_app_name", L"Vase", L"k_dialogs", L"", L"VASE", L"vase\\n"})
    {
        total += texts.GetText(key).size();
        for (const wchar_t* section : {L"Def_Key_Text", L"Predmets", L"predmets", L""})
            total += texts.GetText(section, key).size();
    }
    return total;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzfiles::WorkFolder();
    const auto parts = fuzzfiles::SplitInput(data, size, {"\n@@table@@\n"});
    fuzzfiles::WriteOrRemove("Data/Text/First.xml", parts[0]);
    fuzzfiles::WriteOrRemove("Data/Text/Second.xml", parts[1]);
    const fuzzfiles::SShowLog showLog;

    dvkgame::CTextManager texts;
    texts.SetDefaultSection(L"Def_Key_Text");
    texts.Load(L"Data\\Text\\First.xml");
    const size_t before = LookUp(texts);
    if (texts.Load(L"Data\\Text\\Second.xml") == 0 && LookUp(texts) != before)
        __builtin_trap(); // a refused table changed the texts
    texts.Release();
    if (LookUp(texts) != 0)
        __builtin_trap();
    return 0;
}
