// Program entry: reads the test aids of the command line and hands over to WinMain.
#include "GameApp.h"

#include <plat/SanitizerDefaults.h>
#include <dvkcore/DebugLog.h>
#include <dvkcore/TestAids.h>

int main(int argc, char** argv)
{
    dvkcore::TestAids aids;
    aids.Parse(argc, argv); // a malformed aid is logged; the others still apply
    const int result = WinMain(nullptr, nullptr, nullptr, 0, aids.IsActive() ? &aids : nullptr);
    dvkcore::ReleaseDebugSystem();
    return result;
}
