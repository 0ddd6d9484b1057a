// Program entry: checks the command line (the test aids), readies the quit signals and hands over to
// RunGame.
#include "CommandLine.h"
#include "GameApp.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/TestAids.h>
#include <dvkcore/WindowSystem.h>
#include <plat/SanitizerDefaults.h>
#include <plat/process.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// Turns the command line into one of three outcomes: help on stdout with status 0, errors on
// stderr with this status, or a run whose status is RunGame's result. The options land in a
// TestAids object on main's stack, which the headless notice and the game both read.
constexpr int kUsageError = 2;

void PrintUsage(const char* program)
{
    std::printf("Usage: %s [option]...\nRuns the game on the Data folder of the current folder or of the "
                "program's folder.\n\n%s",
                program, CCommandLine::Usage());
}

// A run forced headless has no display whatever the environment says. Otherwise an X11 or a
// Wayland variable is enough, and one that is set but empty counts as unset.
bool HasDisplay()
{
    if (dvkcore::IsHeadlessRun())
        return false;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// A run nobody can see, with nothing to end it, tells the user how to stop it.
void TellHowToStopAHeadlessRun(const dvkcore::TestAids& aids)
{
    // A frame limit ends the run by itself, so the notice is needed only without one.
    if (aids.GetMaxFrames() > 0 || HasDisplay())
        return;
    std::fprintf(stderr,
                 "No display: the game runs headless and shows nothing. Stop it with Ctrl-C or "
                 "\"kill %d\": it saves and quits (a second signal ends it at once).\n",
                 static_cast<int>(getpid()));
}

} // namespace

int main(int argc, char** argv)
{
    const char* program = argc > 0 && argv[0] ? argv[0] : "adventure";
    // The program name is left out: argc 3 gives two arguments. With argc 0 there is no name to
    // skip, and the range stays empty instead of starting past its end.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    dvkcore::TestAids aids;
    CCommandLine line;
    switch (line.Parse(args, aids))
    {
    case CCommandLine::EResult::Help:
        PrintUsage(program);
        return 0;
    case CCommandLine::EResult::Error:
        for (const std::string& error : line.GetErrors())
            std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        std::fprintf(stderr, "Try \"%s --help\".\n", program);
        return kUsageError;
    case CCommandLine::EResult::Run:
        break;
    }
    // Comes before the notice, which promises that Ctrl-C saves and quits.
    plat::InstallQuitSignals();
    TellHowToStopAHeadlessRun(aids);
    dvkcore::ChooseRasteriserThreads();
    // The game gets null when no aid is in use; skipping the logo is asked about separately from
    // IsActive.
    const int result = RunGame(aids.IsActive() || aids.SkipsLogo() ? &aids : nullptr);
    // The log is closed only after RunGame returns, so reports made while the game shuts down can
    // still reach the file.
    dvkcore::ReleaseDebugSystem();
    return result;
}
