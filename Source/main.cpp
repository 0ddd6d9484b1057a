// Program entry: hands the command line to the game's start-up.
#include <plat/SanitizerDefaults.h>
#include <plat/fs.h>
#include <dvkcore/DebugLog.h>

int main(int, char**)
{
    const std::wstring root = plat::fs::GetAppDataDir(true);
    dvkcore::InitDebugSystem(root.c_str(), L"log.html");
    dvkcore::InitError(L"Start.");
    dvkcore::ErrorAddFileAndLine(L".\\Source\\main.cpp", __LINE__);
    dvkcore::AddDebugInfo();
    dvkcore::ReleaseDebugSystem();
    return 0;
}
