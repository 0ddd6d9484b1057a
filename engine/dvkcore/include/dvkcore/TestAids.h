// Test aids of the game binary: a frame limit, a fixed frame time, scripted input and screenshots. The
// game's command line fills them (Source/CommandLine); tests set them directly. The main loop calls Start
// before its first frame and OnFrameEnd after each one; events of the input script are pushed as SDL
// events for the frame they are due in, and after N frames the window is asked to close through SDL_QUIT.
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

    // After this many frames (above 0) the run ends through the window's close; 0: no limit.
    void SetMaxFrames(int frames) { mMaxFrames = frames; }
    // Every frame takes this many seconds (the engine clock's fixed step too).
    void SetFixedStep(float seconds);
    // Queues the events of an input script (malformed lines are logged and skipped); false when the file
    // cannot be read.
    bool LoadInputScript(const std::wstring& path);
    // The picture of the main loop's frame `frame` (of the logo slideshow's, with `logo`; 0: the end of
    // the run) goes to `path`.
    void AddScreenshot(int frame, const std::wstring& path, bool logo = false);
    // A run with test aids draws as fast as it can, unless this keeps the player's paced frame loop (the
    // benchmarks that measure paced frames in a real window).
    void SetPaced(bool on) { mPaced = on; }
    bool IsPaced() const { return mPaced; }
    // The start-up logo slideshow is left out (start-up timings measure the game's own loading). Not
    // a test run by itself: the frames stay paced.
    void SetSkipLogo(bool skip) { mSkipLogo = skip; }
    bool SkipsLogo() const { return mSkipLogo; }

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
    // Whether the run reads shown frames back (screenshots are asked for).
    bool TakesScreenshots() const { return !mShots.empty(); }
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
    int mLogoFrame = 0;
    int mMaxFrames = 0;
    float mFixedStep = 0.f;
    int mFrame = 0;
    bool mQuitRequested = false;
    bool mPaced = false;
    bool mSkipLogo = false;
    int mMouseX = 0; // last scripted cursor, window coordinates
    int mMouseY = 0;
    int mButtons = 0; // SDL button mask held by the script
};

} // namespace dvkcore
