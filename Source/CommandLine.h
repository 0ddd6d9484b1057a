// The game's command line: the test aids as options (--frames N, --fixed-dt S, --input FILE,
// --screenshot FILE, --screenshot-at N [FILE], --screenshot-logo N [FILE], --paced, --no-logo, also
// "--name=value") and from the environment (DVK_MAX_FRAMES, DVK_FIXED_DT, DVK_INPUT_SCRIPT,
// DVK_SCREENSHOT="frame:path,...", DVK_NO_LOGO=1), handed to the engine's TestAids. Relative paths are
// taken from the working folder at the time of parsing.
#pragma once

#include <string>
#include <vector>

namespace dvkcore
{
class TestAids;
}

class CCommandLine
{
  public:
    enum class EResult
    {
        Run,
        Help,
        Error
    };

    // The whole command line (without the program name): Help for --help or -h; Error when an argument
    // is not a test aid or a test aid is malformed (every problem in GetErrors, each logged; the rest
    // still applies); else Run. The environment is read first, the arguments win.
    EResult Parse(const std::vector<std::string>& args, dvkcore::TestAids& aids);
    // The problems of the last parse, one line each, naming the option.
    const std::vector<std::string>& GetErrors() const { return mErrors; }
    // The options, one per line, for --help.
    static const char* Usage();

  private:
    // `shown` names the option in messages: "--frames", or the environment variable it came from.
    bool ApplyOption(const std::string& name, const std::string& value, const std::string& shown);
    void ReadScreenshotList(const char* list);
    // Records the problem for GetErrors and logs it; always false.
    bool Fail(const std::string& message);

    dvkcore::TestAids* mAids = nullptr;
    std::vector<std::string> mErrors;
    std::vector<std::string> mOthers; // arguments that are no test aid
    std::wstring mPendingShotPath;    // --screenshot before its --screenshot-at
    int mPendingShotFrame = 0;
    bool mPendingShotLogo = false;
    bool mOk = true;
};
