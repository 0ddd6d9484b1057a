// Draws the frames of WindowFrames.h in a game window through the engine's renderer, one at a time, for
// a test that compares the X server's picture of the window with each frame.
// Usage: dvk_window_frames FOLDER. After the window is up it writes "ready" to its output and waits
// for FOLDER/go0; after showing frame i it writes "frame i window W reused R" (W: drawn straight into
// the window, R: drawn only in its changed boxes) and waits for FOLDER/go<i+1>.
#include "WindowFrames.h"

#include <dvkcore/RenderSystem.h>
#include <dvkcore/Texture.h>
#include <dvkcore/WindowSystem.h>
#include <plat/SanitizerDefaults.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace
{

namespace fs = std::filesystem;
using namespace dvktest::windowframes;

struct SVertex
{
    float x, y, z;
    uint32_t color;
    float u, v;
};

constexpr const char* kSetings =
    "<R><Seting Name=\"MT_PLAIN\" Lighting=\"0\" ZEnable=\"0\" Cull=\"NONE\" AlphaBlend=\"0\">"
    "<Stage Index=\"0\" ColorOp=\"MODULATE\" ColorArg1=\"TEXTURE\" ColorArg2=\"DIFFUSE\"/></Seting></R>";

// Waits for the test's go, pumping the window's events meanwhile; false when it does not come.
bool WaitForGo(dvkcore::CWindowSystem& window, const fs::path& go)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (!fs::exists(go))
    {
        if (std::chrono::steady_clock::now() > until)
            return false;
        window.PeekMessageWindow();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

bool DrawRect(dvkcore::CRenderSystem& render, const SRect& r, const dvkcore::CTexture& white)
{
    const float left = float(r.left), top = float(r.top), right = float(r.right), bottom = float(r.bottom);
    const SVertex quad[4] = {{left, top, 0, r.argb, 0, 0},
                             {right, top, 0, r.argb, 1, 0},
                             {left, bottom, 0, r.argb, 0, 1},
                             {right, bottom, 0, r.argb, 1, 1}};
    if (render.BindRenderSeting(render.GetRenderSetingID(L"MT_PLAIN"), 1, 0) != 0)
        return false;
    render.SetZEnable(r.depth ? 1 : 0); // the setting writes depth once it is tested
    render.BindTexture(0, white);
    render.SetTransformIdentity();
    render.Begin2DDraw(0);
    render.BindDeclaration(render.GetDeclarationID(L"XYZDiffuseTex1"));
    const bool drawn = render.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SVertex)) == 0;
    render.End2DDraw(0);
    return drawn;
}

bool DrawFrame(dvkcore::CRenderSystem& render, const SFrame& frame, const dvkcore::CTexture& white)
{
    if (render.Clear() != 0 || render.Begin() != 0 ||
        !DrawRect(render, {0, 0, kWidth, kHeight, frame.ground}, white))
        return false;
    for (const SRect& r : frame.rects)
        if (!DrawRect(render, r, white))
            return false;
    return render.End() == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path folder = argv[1];
    dvkcore::CWindowSystem window;
    bool fullScreen = false;
    if (window.Init(L"DVK Class name", L"window frames", 101, kWidth, kHeight, fullScreen, nullptr, nullptr) <
        0)
        return 3;
    dvkcore::SDevInitParams params;
    params.Width = kWidth;
    params.Height = kHeight;
    params.FullScreen = 0;
    dvkcore::CRenderSystem render;
    if (render.Init(window.GetHWnd(), params) != 0)
        return 3;
    render.Set2DOrthoInfo(kWidth, kHeight);
    const fs::path setings = folder / "setings.xml";
    std::ofstream(setings) << kSetings;
    if (render.GetRenderSetingsManager()->LoadSetingsFromXml(setings.wstring().c_str(), 1) != 0)
        return 3;
    const uint8_t whiteTexel[4] = {255, 255, 255, 255};
    const dvkcore::CTexture white = dvkcore::CTexture::FromPixels(1, 1, whiteTexel);

    std::printf("ready\n");
    std::fflush(stdout);
    const std::vector<SFrame>& frames = Frames();
    for (size_t i = 0; i < frames.size(); ++i)
    {
        if (!WaitForGo(window, folder / ("go" + std::to_string(i))))
            return 4;
        const uint64_t reused = render.GetReusedFrameCount();
        if (!DrawFrame(render, frames[i], white))
            return 5;
        std::printf("frame %zu window %d reused %d\n", i, render.DrawsInWindow() ? 1 : 0,
                    render.GetReusedFrameCount() > reused ? 1 : 0);
        std::fflush(stdout);
    }
    WaitForGo(window, folder / ("go" + std::to_string(frames.size())));
    render.Release();
    window.DestroyWnd();
    return 0;
}
