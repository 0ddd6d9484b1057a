// Display modes, mode changes and their revert, simulated device loss, and screenshots.
#include "RenderTestFixture.h"

#include <stb/stb_image.h>

#include <algorithm>

using namespace rendertest;
using dvkcore::CTexture;
using dvkcore::SDisplayModeI;
using dvkcore::SFindModeParams;

namespace
{

// Checks that display mode queries are repeatable and obey minimum sizes, environment overrides
// and the desktop size, then draws through mode changes and simulated losses. The query tests use
// a CRenderSystem without Init and set the environment through ScopedEnv before the call that
// reads it. The drawing tests start from RenderFixture: ChangeMode releases and reinitialises the
// same renderer, and ExpectTextureDrawn then draws a fresh frame and reads two pixels back.
// SameModes compares in order, so two lists with the same modes in another order count as
// different.
bool SameModes(const SDisplayModeI& a, const SDisplayModeI& b)
{
    // Equal sizes are settled first, which keeps b[i] in range in the loop.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].Width != b[i].Width || a[i].Height != b[i].Height || a[i].RefreshRates != b[i].RefreshRates)
            return false;
    return true;
}

TEST(RenderModesTest, FindModeGivesAStableListUnderTheHeadlessDriver)
{
    dvkcore::CRenderSystem render;
    SFindModeParams params;
    SDisplayModeI first, second;
    ASSERT_EQ(render.FindMode(params, first), 0);
    ASSERT_EQ(render.FindMode(params, second), 0);
    EXPECT_TRUE(SameModes(first, second));
    bool has1024 = false;
    for (const auto& m : first.Modes)
    {
        EXPECT_GE(m.Width, 800);
        EXPECT_GE(m.Height, 600);
        EXPECT_FALSE(m.RefreshRates.empty());
        has1024 = has1024 || (m.Width == 1024 && m.Height == 768);
    }
    EXPECT_TRUE(has1024);

    params.MinWidth = 1024;
    params.MinHeight = 768;
    // second still holds the unfiltered list, so FindMode has to replace its content; appending
    // would leave the smaller modes in and fail both checks below.
    ASSERT_EQ(render.FindMode(params, second), 0);
    for (const auto& m : second.Modes)
        EXPECT_TRUE(m.Width >= 1024 && m.Height >= 768);
    EXPECT_LT(second.size(), first.size());
}

TEST(RenderModesTest, FakeModeListReplacesTheDesktopsAndIsFiltered)
{
    // The default minimum of 800 x 600 drops 640x480, so two of the three entries remain in their
    // written order: 1280x1024 at index 0 and 1024x768 at index 1.
    dvktest::ScopedEnv fake("DVK_FAKE_MODES", "1280x1024@60,75;640x480@60;1024x768@85");
    dvkcore::CRenderSystem render;
    SDisplayModeI modes;
    ASSERT_EQ(render.FindMode(SFindModeParams{}, modes), 0);
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[0].Width, 1280);
    EXPECT_EQ(modes[0].RefreshRates, (std::vector<int>{60, 75}));
    EXPECT_EQ(modes[1].Height, 768);

    // Overrides the same variable while the first override is alive. With no mode left after
    // filtering, the call must fail and also empty the two entries from before.
    dvktest::ScopedEnv tiny("DVK_FAKE_MODES", "640x480@60");
    EXPECT_LT(render.FindMode(SFindModeParams{}, modes), 0);
    EXPECT_TRUE(modes.empty());
}

TEST(RenderModesTest, DesktopDecidesTheModesThatFitAndWhetherTheWideViewIsOffered)
{
    struct SCase
    {
        const char* desktop;
        bool wide;
        int largestWidth;
    };
    // The ratios are 1.78, 1.33 and 1.6; the first and last offer the wide view, and the largest
    // mode is as wide as the desktop itself.
    for (const SCase c :
         {SCase{"1280x720", true, 1280}, SCase{"1024x768", false, 1024}, SCase{"1920x1200", true, 1920}})
    {
        dvktest::ScopedEnv desktop("DVK_FAKE_DESKTOP", c.desktop);
        dvkcore::CRenderSystem render;
        render.UpdateSizeDesktop();
        EXPECT_EQ(render.GetTempWideRegim(), c.wide) << c.desktop;
        SDisplayModeI modes;
        ASSERT_EQ(render.FindMode(SFindModeParams{}, modes), 0);
        int largest = 0;
        for (const auto& m : modes.Modes)
            largest = std::max(largest, m.Width);
        EXPECT_EQ(largest, c.largestWidth) << c.desktop;
    }
}

class RenderModeChangeTest : public RenderFixture
{
  protected:
    void ExpectTextureDrawn(const CTexture& texture, int r, int g, int b)
    {
        // The device must report ready before drawing; after a simulated loss this is the third
        // query, the first one to succeed.
        ASSERT_EQ(render.TestCooperativeLevel(), 0);
        ASSERT_EQ(render.Clear(), 0);
        ASSERT_EQ(render.Begin(), 0);
        DrawTexturedFullScreen(texture);
        render.End();
        const int w = render.GetBackBufferWidth(), h = render.GetBackBufferHeight();
        // The centre and the last pixel are both probed, because a viewport kept from a smaller
        // mode would still cover the centre. At 40 x 30 these are (20, 15) and (39, 29).
        EXPECT_PRED5(Near, At(w / 2, h / 2), r, g, b, 2);
        EXPECT_PRED5(Near, At(w - 1, h - 1), r, g, b, 2);
    }

    void ChangeMode(int width, int height)
    {
        // Works on a copy, so params keeps the fixture's size for the way back.
        dvkcore::SDevInitParams next = params;
        next.Width = width;
        next.Height = height;
        // The release comes before ReInit, while the caller goes on holding its textures across
        // both.
        ASSERT_EQ(render.ReleaseAndSave(), 0);
        ASSERT_EQ(render.ReInit(nullptr, next), 0);
        EXPECT_EQ(render.GetBackBufferWidth(), width);
    }
};

TEST_F(RenderModeChangeTest, ModeChangeAndRevertKeepTexturesUsable)
{
    const auto png = WritePng(tmp, "t.png", 4, 4, 0xC08040FFu);
    CTexture texture;
    ASSERT_EQ(render.LoadTexture(png.wstring().c_str(), texture, true, false), 0);
    ExpectTextureDrawn(texture, 0xC0, 0x80, 0x40);
    ChangeMode(40, 30);
    ExpectTextureDrawn(texture, 0xC0, 0x80, 0x40);
    ChangeMode(kWidth, kHeight);
    ExpectTextureDrawn(texture, 0xC0, 0x80, 0x40);
    dvkcore::SDevInitParams empty = params;
    empty.Width = 0;
    EXPECT_LT(render.ReInit(nullptr, empty), 0); // refused, the old back buffer stays
    ExpectTextureDrawn(texture, 0xC0, 0x80, 0x40);
}

TEST_F(RenderModeChangeTest, SimulatedDeviceLossSkipsTwoFramesAndRebuildsEverything)
{
    dvktest::ScopedEnv loss("DVK_SIMULATE_DEVICE_LOSS", "1");
    const CTexture memory = CTexture::FromPixels(1, 1, std::vector<uint8_t>{10, 200, 30, 255}.data());
    ExpectTextureDrawn(memory, 10, 200, 30);
    // The variable is already set during the first draw, yet that draw succeeds: the loss begins
    // only with this release and ReInit.
    ASSERT_EQ(render.ReleaseAndSave(), 0);
    ASSERT_EQ(render.ReInit(nullptr, params), 0);
    EXPECT_LT(render.TestCooperativeLevel(), 0);
    EXPECT_LT(render.TestCooperativeLevel(), 0);
    ExpectTextureDrawn(memory, 10, 200, 30);
}

TEST_F(RenderModeChangeTest, ScreenshotWritesTheFinishedFrame)
{
    render.SetRenderState(D3DRS_LIGHTING, 0); // unlit and untextured: the vertex colour
    DrawPixelQuad(0, 0, 1, 1, 0xFFFFFFFFu);
    // SetUp has already begun this frame, so it only needs ending before it is saved.
    render.End();
    const auto path = tmp.Path() / "shot.png";
    ASSERT_EQ(render.SaveScreenshot(path.wstring().c_str()), 0);
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels makes the pixel stride 4 bytes whatever the file holds, so the last
    // pixel starts at (64 * 48 - 1) * 4 = 12284.
    stbi_uc* pixels = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    EXPECT_EQ(pixels[0], 255);                        // top-left pixel drawn
    EXPECT_EQ(pixels[(kWidth * kHeight - 1) * 4], 0); // bottom-right untouched
    stbi_image_free(pixels);

    // A renderer that was never initialised has no frame to save and must refuse.
    dvkcore::CRenderSystem idle;
    EXPECT_LT(idle.SaveScreenshot(path.wstring().c_str()), 0);
}

} // namespace
