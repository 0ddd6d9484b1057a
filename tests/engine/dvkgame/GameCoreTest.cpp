// The game core hands out its systems; started together they run frames in one window, and the test
// aids read the drawn frame back through the renderer.
#include <dvkcore/FileSystem.h>
#include <dvkcore/InputSystem.h>
#include <dvkcore/RenderSystem.h>
#include <dvkcore/TestAids.h>
#include <dvkcore/WindowSystem.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/GameSoundSystem.h>
#include <dvkgame/TextManager.h>

#include <TempDir.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace
{

dvkgame::CGameCore* gCore = nullptr;

// Lets the close through; on destroy releases the renderer before the window goes, as the game does.
LRESULT QuittingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY && gCore)
        gCore->GetRender()->Release();
    return plat::DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST(GameCoreTest, HandsOutEverySystemForItsWholeLife)
{
    dvkgame::CGameCore core;
    EXPECT_NE(core.GetWindow(), nullptr);
    EXPECT_NE(core.GetInput(), nullptr);
    EXPECT_NE(core.GetRender(), nullptr);
    EXPECT_NE(core.GetSound(), nullptr);
    EXPECT_NE(core.GetTextManager(), nullptr);
    EXPECT_NE(core.GetFileSystem(), nullptr);
    EXPECT_EQ(core.GetWindow(), core.GetWindow());
    EXPECT_EQ(core.GetRender(), core.GetRender());
}

TEST(GameCoreTest, SystemsRunFramesInOneWindowAndTheLastFrameIsSaved)
{
    dvktest::TempDir dir;
    const std::filesystem::path shot = dir.Path() / "last.png";
    dvkgame::CGameCore core;
    gCore = &core;
    bool fullScreen = false;
    ASSERT_GE(core.GetWindow()->Init(L"DVK Class name", L"core", 101, 1024, 768, fullScreen, &QuittingProc,
                                     nullptr),
              0);
    const HWND hwnd = core.GetWindow()->GetHWnd();
    ASSERT_GE(core.GetInput()->Init(hwnd), 0);
    ASSERT_GE(core.GetInput()->Acquire(), 0);
    dvkcore::SDevInitParams params;
    params.FullScreen = 0;
    ASSERT_GE(core.GetRender()->Init(hwnd, params), 0);

    dvkcore::TestAids aids;
    aids.SetMaxFrames(3);
    aids.AddScreenshot(0, shot.wstring());
    aids.SetScreenshotWriter([&](const std::wstring& path)
                             { return core.GetRender()->SaveScreenshot(path.c_str()); });
    aids.Start(core.GetWindow());

    // The main loop's shape: frames until the window answers quit.
    int frames = 0;
    while (core.GetWindow()->PeekMessageWindow() != dvkcore::CWindowSystem::kQuit && frames < 10)
    {
        core.GetInput()->Update();
        dvkcore::CRenderSystem* render = core.GetRender();
        if (render->TestCooperativeLevel() >= 0 && render->Clear() >= 0 && render->Begin() >= 0)
            render->End();
        ++frames;
        aids.OnFrameEnd();
    }
    // Three frames, then the close went through the window procedure and destroyed the window.
    EXPECT_EQ(frames, 3);
    EXPECT_TRUE(core.GetWindow()->IsDelete());
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_GT(std::filesystem::file_size(shot), 0u);
    gCore = nullptr;
}

} // namespace
