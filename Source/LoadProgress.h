// The loading screen: the start picture with a progress bar, drawn between the loading steps.
#pragma once

#include <array>
#include <chrono>
#include <memory>

namespace dvkcore
{
class CRenderSystem;
class CWindowSystem;
} // namespace dvkcore
namespace dvkgame
{
class CGameCore;
class CMouseCursor;
class CStaticObject3D;
} // namespace dvkgame

class CLoadProgress
{
  public:
    CLoadProgress();
    ~CLoadProgress();
    CLoadProgress(const CLoadProgress&) = delete;
    CLoadProgress& operator=(const CLoadProgress&) = delete;

    // Loads the five parts from the model file; false (reported) at the first part that is missing.
    bool Init(dvkgame::CGameCore* core);
    // Adds `delta` percent; the result stays within 0..100.
    void AddProgress(float delta);
    // Moves the bar forward to `percent` (at most 100); never back.
    void AdvanceTo(float percent);
    // One loading frame: inside the caller's frame (`insideFrame` 1) or as a frame of its own.
    // 0 once a frame has been drawn at exactly 100, else 1. A frame of its own asked for within
    // kMinFrameSeconds (a display refresh) of the end of the last one is left out, unless it shows 100:
    // the loading goes on between two frames for at least that long, and the next frame shows the
    // progress of its moment.
    int Render(int insideFrame, dvkgame::CMouseCursor* cursor);
    void Update(float dt);
    void Release();

    float GetProgress() const { return mProgress; }
    bool IsDone() const { return mDone != 0; }
    // The bar's X position as the next frame places it.
    float GetBarPosition() const { return mProgress * 3.0f; }

    static constexpr int kPartCount = 5;
    // The parts in drawing order; the bar is kBarPart, the frame behind it kFramePart.
    static const wchar_t* const kPartNames[kPartCount];
    static constexpr int kFramePart = 1;
    static constexpr int kBarPart = 2;
    static constexpr const wchar_t* kModelFile = L"Main_menu_window.DVKM";
    static constexpr double kMinFrameSeconds = 1.0 / 60.0;

  private:
    void ClampProgress();
    void DrawParts(int truncatedPart);
    // False for an own frame that comes too soon after the last one drawn.
    bool OwnFrameDue();

    struct SPart
    {
        bool present = false;
        std::unique_ptr<dvkgame::CStaticObject3D> object;
    };

    float mProgress = 0.0f;
    int mDone = 0;
    std::chrono::steady_clock::time_point mLastOwnFrame{};
    bool mOwnFrameDrawn = false;
    dvkcore::CRenderSystem* mRenderSys = nullptr;
    dvkcore::CWindowSystem* mWindowSys = nullptr;
    std::array<SPart, kPartCount> mParts;
};

// The one loading screen, made by the application's start-up and deleted by its release.
extern CLoadProgress* gLoadProgress;
