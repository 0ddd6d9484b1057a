// The game's command line and environment, read into the engine's test aids.
#include "CommandLine.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/TestAids.h>
#include <plat/wstr.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace
{

// Turns argument strings and environment variables into calls on a TestAids object. Parse first
// scans for help, then applies the environment, then walks the arguments from left to right, so a
// later setting overrides an earlier one. Both sources share ApplyOption, which checks the value
// and passes it on or, for screenshots, parks the path and frame in the pending members. Parse
// joins these after the loop. Problems are collected rather than ending the parse, and they decide
// the result.
const wchar_t* kSource = L".\\Source\\CommandLine";

bool ParsePositiveInt(const std::string& text, int& value)
{
    // The whole text must be digits: from_chars takes no leading space or plus sign, and a number
    // too large for int gives an error. On failure `value` may already have changed: "12x" leaves
    // 12 in it.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value > 0;
}

bool ParseStep(const std::string& text, float& value)
{
    char* end = nullptr;
    const double step = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(step) || step <= 0.0 ||
        step > 10.0)
        return false;
    // `value` is written only once every check has passed, so a rejected text leaves the caller's
    // number alone.
    value = static_cast<float>(step);
    return true;
}

bool IsKnownOption(const std::string& name)
{
    // ApplyOption returns true for a name it doesn't handle, so this list and its branches must
    // name the same options.
    return name == "frames" || name == "fixed-dt" || name == "input" || name == "screenshot" ||
           name == "screenshot-at" || name == "screenshot-logo";
}

bool IsOption(const std::string& arg)
{
    return arg.rfind("--", 0) == 0;
}

// A relative path is taken from the folder the user started the program in: the game changes its
// working folder later.
std::wstring FromWorkingFolder(const std::string& path)
{
    // The error_code overload reports failure without throwing; the path is then used as it was
    // given.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return plat::Utf8ToWide(error ? path : absolute.lexically_normal().string());
}

} // namespace

CCommandLine::EResult CCommandLine::Parse(const std::vector<std::string>& args, dvkcore::TestAids& aids)
{
    // Help wins wherever it stands, even in the place of an option's value, and returns before an
    // aid or an earlier parse's errors are touched.
    for (const std::string& arg : args)
        if (arg == "--help" || arg == "-h")
            return EResult::Help;
    mAids = &aids;
    mErrors.clear();
    mOthers.clear();
    mOk = true;
    const struct
    {
        const char* variable;
        const char* option;
    } environment[] = {
        {"DVK_MAX_FRAMES", "frames"}, {"DVK_FIXED_DT", "fixed-dt"}, {"DVK_INPUT_SCRIPT", "input"}};
    // An unset variable is skipped, but one that is set and empty goes through the same checks as
    // an option and is refused.
    for (const auto& entry : environment)
        if (const char* value = std::getenv(entry.variable))
            mOk &= ApplyOption(entry.option, value, entry.variable);
    if (const char* shots = std::getenv("DVK_SCREENSHOT"))
        ReadScreenshotList(shots);
    // Any value other than "1" sets the flag to false; --no-logo can still set it to true below.
    if (const char* noLogo = std::getenv("DVK_NO_LOGO"))
        aids.SetSkipLogo(std::string(noLogo) == "1");

    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& arg = args[i];
        if (arg == "--paced")
        {
            aids.SetPaced(true);
            continue;
        }
        if (arg == "--no-logo")
        {
            aids.SetSkipLogo(true);
            continue;
        }
        std::string name = IsOption(arg) ? arg.substr(2) : std::string();
        const size_t equals = name.find('=');
        // Without '=' `equals` is npos and substr gives the whole name. A plain word has an empty
        // name, so it lands in mOthers, as does "--paced=1", because the flags above match only in
        // full.
        if (!IsKnownOption(name.substr(0, equals)))
        {
            mOthers.push_back(arg);
            continue;
        }
        std::string value;
        if (equals != std::string::npos)
        {
            // The value must be copied before resize cuts it off. "--input=a=b" splits at the
            // first '=', giving "input" and "a=b".
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        // The next argument is the value, unless there is none or it is another option.
        else if (i + 1 < args.size() && !IsOption(args[i + 1]))
            value = args[++i];
        else
        {
            // The next option isn't swallowed as a value: in "--frames --paced" the first fails
            // and the second still applies.
            mOk = Fail(arg + " needs a value");
            continue;
        }
        const bool applied = ApplyOption(name, value, "--" + name);
        mOk &= applied;
        // --screenshot-at N FILE: the picture of frame N goes to FILE, without pairing with --screenshot.
        const bool framed = name == "screenshot-at" || name == "screenshot-logo";
        // Only the spaced form takes a second argument; after "--screenshot-at=5" a file name is
        // an argument of its own.
        if (framed && equals == std::string::npos && i + 1 < args.size() && !IsOption(args[i + 1]))
        {
            // The file is consumed even when the frame was bad, so it isn't also reported as
            // unexpected.
            ++i;
            if (applied)
                aids.AddScreenshot(mPendingShotFrame, FromWorkingFolder(args[i]), mPendingShotLogo);
            // Cleared so that this frame isn't paired with a --screenshot after the loop.
            mPendingShotFrame = 0;
            mPendingShotLogo = false;
        }
    }
    // Waiting until the loop ends lets --screenshot and --screenshot-at come in either order.
    // "--screenshot a.png --screenshot-at 5 b.png" adds b.png for frame 5 above and a.png here
    // with frame 0, the last drawn frame.
    if (!mPendingShotPath.empty())
    {
        aids.AddScreenshot(mPendingShotFrame, mPendingShotPath, mPendingShotLogo);
        mPendingShotPath.clear();
    }
    else if (mPendingShotFrame > 0)
    {
        // A frame number with nowhere to write its picture.
        mOk = Fail(std::string(mPendingShotLogo ? "--screenshot-logo" : "--screenshot-at") + " " +
                   std::to_string(mPendingShotFrame) +
                   " names no file (give one after the frame, or --screenshot FILE)");
    }
    mPendingShotFrame = 0;
    mPendingShotLogo = false;
    // The aids belong to the caller and are used only during the parse, so the pointer isn't kept.
    mAids = nullptr;
    for (const std::string& other : mOthers)
        mErrors.push_back(other.rfind('-', 0) == 0 ? "unknown option " + other
                                                   : "unexpected argument \"" + other + "\"");
    // Unrecognised arguments don't clear mOk, hence the separate test of mOthers.
    return mOk && mOthers.empty() ? EResult::Run : EResult::Error;
}

// "frame:path,frame:path"
void CCommandLine::ReadScreenshotList(const char* shots)
{
    const std::string list = shots;
    size_t pos = 0;
    while (pos <= list.size())
    {
        size_t end = list.find(',', pos);
        if (end == std::string::npos)
            end = list.size();
        const std::string item = list.substr(pos, end - pos);
        // Stepping past the comma here lets `continue` move on to the next item; after the last
        // one, pos exceeds the size and ends the loop.
        pos = end + 1;
        // The first colon separates, so "10:C:\a.png" gives frame 10 and the path "C:\a.png".
        const size_t colon = item.find(':');
        int frame = 0;
        if (colon == std::string::npos || !ParsePositiveInt(item.substr(0, colon), frame) ||
            colon + 1 == item.size())
        {
            // Empty items, as from a trailing comma, are passed over silently; a malformed one is
            // reported and the rest still count.
            if (!item.empty())
                mOk = Fail("DVK_SCREENSHOT: \"" + item + "\" is not frame:file");
            continue;
        }
        mAids->AddScreenshot(frame, FromWorkingFolder(item.substr(colon + 1)), false);
    }
}

const char* CCommandLine::Usage()
{
    return "  --frames N             after N frames close the window as a player would (all is saved)\n"
           "  --fixed-dt S           every frame takes S seconds (above 0, at most 10)\n"
           "  --input FILE           replay a script of mouse and key events\n"
           "  --screenshot FILE      write the last drawn frame as a PNG\n"
           "  --screenshot-at N      with --screenshot: the frame N of the main loop instead of the last\n"
           "  --screenshot-at N FILE write frame N of the main loop to FILE (may be given several times)\n"
           "  --screenshot-logo N [FILE]  the same for frame N of the start-up logo slideshow\n"
           "  --paced                keep the frames paced to the display, as without test aids\n"
           "  --no-logo              leave out the start-up logo slideshow (alone, no test run)\n"
           "  --help, -h             print this and exit\n"
           "Options also take the form --name=value. Relative paths start from the current folder.\n"
           "Environment: DVK_MAX_FRAMES, DVK_FIXED_DT, DVK_INPUT_SCRIPT (as the options above),\n"
           "DVK_SCREENSHOT=\"N:FILE,N:FILE\" (frames of the main loop), DVK_NO_LOGO=1.\n";
}

bool CCommandLine::Fail(const std::string& message)
{
    mErrors.push_back(message);
    const std::wstring wide = plat::Utf8ToWide(message);
    // The message is an argument, not the format, so a percent sign in a user's path is printed as
    // it is.
    dvkcore::Report(dvkcore::ELogLevel::Error, kSource, __LINE__, L"Test aid %s.", wide.c_str());
    return false;
}

bool CCommandLine::ApplyOption(const std::string& name, const std::string& value, const std::string& shown)
{
    if (name == "frames")
    {
        int frames = 0;
        // A bad count also replaces one set earlier with 0, whereas a bad fixed-dt leaves the
        // earlier step in force.
        if (!ParsePositiveInt(value, frames))
            return mAids->SetMaxFrames(0), Fail(shown + ": \"" + value + "\" is not a whole number above 0");
        mAids->SetMaxFrames(frames);
    }
    else if (name == "fixed-dt")
    {
        float step = 0.0f;
        if (!ParseStep(value, step))
            return Fail(shown + ": \"" + value + "\" is not a number of seconds above 0 and at most 10");
        mAids->SetFixedStep(step);
    }
    else if (name == "input")
    {
        if (value.empty())
            return Fail(shown + ": no file named");
        if (!mAids->LoadInputScript(FromWorkingFolder(value)))
            return Fail(shown + ": " + value + " not found");
    }
    else if (name == "screenshot")
    {
        if (value.empty())
            return Fail(shown + " names no file");
        // Only remembered here, since its frame may still follow; a second --screenshot replaces
        // the first.
        mPendingShotPath = FromWorkingFolder(value);
    }
    else if (name == "screenshot-at" || name == "screenshot-logo")
    {
        mPendingShotLogo = name == "screenshot-logo";
        // The frame is reset because a failed parse can leave a number behind, which Parse would
        // take for a pending frame.
        if (!ParsePositiveInt(value, mPendingShotFrame))
            return mPendingShotFrame = 0, mPendingShotLogo = false,
                   Fail(shown + ": \"" + value + "\" is not a frame number above 0");
    }
    return true;
}
