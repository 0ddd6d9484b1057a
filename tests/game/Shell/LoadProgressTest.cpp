// The loading screen: progress arithmetic, the done frame, and a missing part stopping the start.
#include "LoadProgress.h"

#include "Game.h"
#include "TempDir.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/FileSystem.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/GameCore.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{

struct SProgressCase
{
    float start;
    bool advance; // AdvanceTo, else AddProgress
    float value;
    float expected;
};

TEST(LoadProgressTest, BarMovesForwardOnlyAndStaysWithinZeroAndHundred)
{
    const SProgressCase cases[] = {
        {60, true, 50, 60},                                                        // never back
        {60, true, 150, 100},                                                      // at most 100
        {30, true, 45, 45},   {100, true, 50, 100},     {99.8f, false, 0.6f, 100}, // clamped
        {10, false, -20, 0},  {10, false, 2.5f, 12.5f},
    };
    for (const SProgressCase& c : cases)
    {
        CLoadProgress progress;
        progress.AddProgress(c.start);
        if (c.advance)
            progress.AdvanceTo(c.value);
        else
            progress.AddProgress(c.value);
        EXPECT_FLOAT_EQ(progress.GetProgress(), c.expected)
            << "from " << c.start << (c.advance ? " advance to " : " add ") << c.value;
        EXPECT_FLOAT_EQ(progress.GetBarPosition(), c.expected * 3.0f);
    }
}

TEST(LoadProgressTest, RenderReportsDoneFromTheFirstFrameDrawnAtHundred)
{
    CLoadProgress progress;
    progress.AdvanceTo(99.5f);
    EXPECT_EQ(progress.Render(1, nullptr), 1);
    EXPECT_EQ(progress.Render(0, nullptr), 1);
    progress.AdvanceTo(100.0f);
    EXPECT_FALSE(progress.IsDone()); // not before a frame shows it
    EXPECT_EQ(progress.Render(1, nullptr), 0);
    EXPECT_EQ(progress.Render(0, nullptr), 0);
    EXPECT_TRUE(progress.IsDone());
}

TEST(LoadProgressTest, MissingModelStopsInitAtTheFirstPart)
{
    dvktest::TempDir dir;
    dvktest::ScopedCwd cwd(dir.Path()); // no Main_menu_window.DVKM here
    dvkgame::CGameCore core;
    dvkcore::ClearLogReports();
    CLoadProgress progress;
    EXPECT_FALSE(progress.Init(&core));
    bool reported = false;
    for (const dvkcore::SLogReport& r : dvkcore::GetLogReports())
        reported |= r.level == dvkcore::ELogLevel::Error &&
                    r.message == L"Load objects load progress. Object = start_screen_fon";
    EXPECT_TRUE(reported);
    progress.Release();
}

// The demo loading screen of Data/ (the tests run from the source tree), drawn as a frame of its own.
TEST(LoadProgressTest, HalfwayTheMaskHidesTheRightHalfOfTheBar)
{
    dvkgame::CGameCore core;
    dvkcore::CRenderSystem& render = *core.GetRender();
    dvkcore::SDevInitParams params;
    params.Width = 256;
    params.Height = 192;
    params.FullScreen = 0;
    ASSERT_EQ(render.Init(nullptr, params), 0);
    ASSERT_EQ(render.GetRenderSetingsManager()->LoadSetingsFromXml(L"Data\\BaseSetings.xml", 1), 0);
    core.GetFileSystem()->InsertPath(L"Data\\Models", dvkcore::CFileSystem::kPathModels);
    core.GetFileSystem()->InsertPath(L"Data\\Textures", dvkcore::CFileSystem::kPathTextures);
    CGame game; // sets up the camera over the 1024 x 768 screen
    ASSERT_TRUE(game.Init(&core));

    CLoadProgress progress;
    ASSERT_TRUE(progress.Init(&core));
    progress.AdvanceTo(50.0f);
    EXPECT_EQ(progress.Render(0, nullptr), 1);

    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(render.ReadPixels(rgba, w, h));
    ASSERT_EQ(w, 256);
    // The bar spans x 362 .. 662 of the screen at y 606 .. 630; a quarter of that in pixels.
    auto red = [&](float screenX, float screenY)
    { return int(rgba[(size_t(screenY / 4) * w + size_t(screenX / 4)) * 4]); };
    EXPECT_GT(red(420, 618), 150); // loaded part: the orange bar
    EXPECT_LT(red(600, 618), 60);  // still to load: the dark groove of the frame shows

    // Frames of its own asked for one right after the other are mostly left out (one is drawn at most
    // every display refresh), while the progress moves; a frame inside the caller's frame and the one at
    // 100 are always drawn.
    const auto draws = [&render] { return render.GetVertexBufferManager()->GetDrawCount(); };
    uint64_t before = draws();
    ASSERT_EQ(render.Begin(), 0);
    EXPECT_EQ(progress.Render(1, nullptr), 1);
    render.End();
    const uint64_t perFrame = draws() - before;
    ASSERT_GT(perFrame, 0u);
    constexpr int kAsked = 20;
    before = draws();
    for (int i = 1; i <= kAsked; ++i)
    {
        progress.AdvanceTo(50.0f + float(i));
        EXPECT_EQ(progress.Render(0, nullptr), 1);
    }
    EXPECT_LT(draws() - before, perFrame * kAsked / 2);
    EXPECT_FLOAT_EQ(progress.GetProgress(), 50.0f + kAsked);
    before = draws();
    progress.AdvanceTo(100.0f);
    EXPECT_EQ(progress.Render(0, nullptr), 0);
    EXPECT_GT(draws(), before);
    EXPECT_TRUE(progress.IsDone());
    progress.Release();
    game.ClearSystemPointers();
    render.Release();
}

} // namespace
