// Test aids of the game binary: --frames N, --fixed-dt S, --input FILE, --screenshot FILE,
// --screenshot-at N [FILE], --screenshot-logo N [FILE] (also "--name=value"; and from the environment:
// DVK_MAX_FRAMES, DVK_FIXED_DT, DVK_INPUT_SCRIPT, DVK_SCREENSHOT="frame:path,..."). Relative paths are taken
// from the working folder at the time of parsing. The main loop calls Start before its first frame
// and OnFrameEnd after each one; events of the input script are pushed as SDL events for the frame they
// are due in, and after N frames the window is asked to close through SDL_QUIT.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dvkcore
{

class CRenderSystem;
class CWindowSystem;
struct SScreenMap;

namespace internal
{
struct SScriptEvent;
struct SWindowRecord;
} // namespace internal

class TestAids
{
  public:
    TestAids();
    ~TestAids();
    TestAids(const TestAids&) = delete;
    TestAids& operator=(const TestAids&) = delete;

    // Reads the test aids from the environment, then from the arguments (which win); other arguments
    // are left alone. False when a test aid was malformed (logged; the rest still applies).
    bool Parse(int argc, char** argv);
    bool Parse(const std::vector<std::string>& args);

    // The program's whole command line (without the program name): Help for --help or -h; Error when an
    // argument is not a test aid or a test aid is malformed (every problem in GetErrors); else Run.
    enum class ECommandLine
    {
        Run,
        Help,
        Error
    };
    ECommandLine ParseCommandLine(const std::vector<std::string>& args);
    // The problems of the last parse, one line each, naming the option.
    const std::vector<std::string>& GetErrors() const { return mErrors; }
    // The options, one per line, for --help.
    static const char* Usage();

    // Writes the last drawn frame as a PNG; negative on failure (the renderer's SaveScreenshot).
    using ScreenshotWriter = std::function<int(const std::wstring& path)>;
    void SetScreenshotWriter(ScreenshotWriter writer) { mWriter = std::move(writer); }

    // The render system of the moment (may answer null). Script coordinates are points of its 2D
    // picture: pillarboxed with the wide view, stretched over the back buffer without it, so they land
    // where the GUI and the scene's camera map the cursor. Without one the picture spans the back buffer.
    using RenderSource = std::function<const CRenderSystem*()>;
    void SetRenderSource(RenderSource source) { mRender = std::move(source); }

    // Attaches to the window (whose message wait then counts paused passes as frames; a run whose last
    // frame passes while paused destroys the window) and pushes the events due in the first frame.
    void Start(CWindowSystem* window);
    // After each frame of the main loop: takes the screenshots due, pushes the events due in the next
    // frame and, after the last frame, pushes the quit. True once the run is to end: the main loop then
    // closes the window the normal way.
    bool OnFrameEnd();
    // When the loop ends: the screenshot without a frame number, if not taken yet.
    void OnLoopEnd();
    // After each frame of the start-up logo slideshow: takes the screenshots due at that logo frame.
    void OnLogoFrame();

    bool IsActive() const;
    int GetFrame() const { return mFrame; }
    int GetMaxFrames() const { return mMaxFrames; }
    float GetFixedStep() const { return mFixedStep; }
    bool IsQuitRequested() const { return mQuitRequested; }
    size_t GetPendingEventCount() const;

  private:
    struct SShot
    {
        int frame = 0; // 0: at the end of the run
        std::wstring path;
        bool taken = false;
        bool logo = false; // frame counts the logo slideshow's frames
    };

    // `shown` names the option in messages: "--frames", or the environment variable it came from.
    bool ApplyOption(const std::string& name, const std::string& value, const std::string& shown);
    // Records the problem for GetErrors and logs it; always false.
    bool Fail(const std::string& message);
    void AddShot(int frame, const std::string& path, bool logo);
    bool LoadScript(const std::string& path, const std::string& shown);
    void PushDueEvents(int frame, double now);
    void PushEvent(const internal::SScriptEvent& event);
    void TakeShot(SShot& shot);
    void PositionToWindow(const internal::SScriptEvent& event, int& x, int& y) const;
    // The map of the 1024 x 768 script screen onto the window's back buffer.
    SScreenMap VirtualToBackBuffer(const internal::SWindowRecord& window) const;

    CWindowSystem* mWindow = nullptr;
    ScreenshotWriter mWriter;
    RenderSource mRender;
    std::vector<internal::SScriptEvent> mEvents;
    std::vector<bool> mPushed;
    std::vector<SShot> mShots;
    std::vector<std::string> mErrors;
    std::vector<std::string> mOthers; // arguments that are no test aid
    std::wstring mPendingShotPath;    // --screenshot before its --screenshot-at
    int mPendingShotFrame = 0;
    bool mPendingShotLogo = false;
    int mLogoFrame = 0;
    int mMaxFrames = 0;
    float mFixedStep = 0.f;
    int mFrame = 0;
    bool mQuitRequested = false;
    int mMouseX = 0; // last scripted cursor, window coordinates
    int mMouseY = 0;
    int mButtons = 0; // SDL button mask held by the script
};

} // namespace dvkcore
