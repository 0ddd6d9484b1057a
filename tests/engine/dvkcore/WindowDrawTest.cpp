// Frames the size of the game window that test no depth are drawn straight into it: they read back as
// drawn, a depth-tested draw moves what was drawn into the back buffer, the frame after one that tested
// depth starts there, and the pictures are those of a renderer on its own hidden window.
#include "RenderTestFixture.h"

#include <dvkcore/WindowSystem.h>

namespace
{

using dvkcore::CTexture;

constexpr int kWidth = 64;
constexpr int kHeight = 48;

CTexture Picture()
{
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            rgba.insert(rgba.end(), {uint8_t(30 + x * 25), uint8_t(200 - y * 20), uint8_t(x * y * 3),
                                     uint8_t(x < 2 ? 0 : 60 + x * 24)});
    return CTexture::FromPixels(8, 8, rgba.data());
}

CTexture White()
{
    const uint8_t rgba[4] = {255, 255, 255, 255};
    return CTexture::FromPixels(1, 1, rgba);
}

// Draws through one renderer: a solid layer, then blended quads (the first alpha-tested), the last one
// tested against depth when `depth` is set.
class Painter
{
  public:
    explicit Painter(dvkcore::CRenderSystem& render, const dvktest::TempDir& dir) : mRender(render)
    {
        const auto path = dir.Write(
            "setings.xml",
            "<R>" + rendertest::RenderFixture::SetingXmlPlain() +
                "<Seting Name=\"MT_BLEND\" Lighting=\"0\" ZEnable=\"0\" Cull=\"NONE\" AlphaBlend=\"1\" "
                "SrcBlend=\"SRCALPHA\" DestBlend=\"INVSRCALPHA\" AlphaTest=\"1\" AlphaRef=\"1\" "
                "AlphaFunc=\"GREATEREQUAL\"><Stage Index=\"0\" ColorOp=\"MODULATE\" "
                "ColorArg1=\"TEXTURE\" ColorArg2=\"DIFFUSE\" AlphaOp=\"MODULATE\" "
                "AlphaArg1=\"TEXTURE\" AlphaArg2=\"DIFFUSE\"/></Seting>" +
                // Depth-tested and writing no depth: passing against the cleared depth, failing there.
                "<Seting Name=\"MT_TESTED\" Base=\"MT_PLAIN\" ZWrite=\"0\"/>"
                "<Seting Name=\"MT_TESTED_GREATER\" Base=\"MT_PLAIN\" ZWrite=\"0\" ZFunc=\"GREATER\"/></R>");
        EXPECT_EQ(mRender.GetRenderSetingsManager()->LoadSetingsFromXml(path.wstring().c_str(), 1), 0);
    }

    // With `depth` the last quad is drawn with `depthSeting` and the depth test on.
    void Frame(bool depth, const wchar_t* depthSeting = L"MT_PLAIN")
    {
        ASSERT_EQ(mRender.Clear(), 0);
        ASSERT_EQ(mRender.Begin(), 0);
        Quad(L"MT_PLAIN", mWhite, 0, 0, kWidth, kHeight, 0xFF305070u);
        Quad(L"MT_BLEND", mPicture, 4, 4, 36, 28, 0xFFFFFFFFu);
        Quad(L"MT_BLEND", mPicture, 20, 10, 60.5f, 44.25f, 0xC0FFD0A0u);
        if (depth)
            Quad(depthSeting, mWhite, 40, 30, 56, 40, 0xFFE02020u, true);
        ASSERT_EQ(mRender.End(), 0);
    }

    std::vector<uint8_t> Pixels()
    {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(mRender.ReadPixels(rgba, w, h));
        EXPECT_EQ(w, kWidth);
        EXPECT_EQ(h, kHeight);
        return rgba;
    }

  private:
    void Quad(const wchar_t* seting, const CTexture& texture, float left, float top, float right,
              float bottom, uint32_t argb, bool depth = false)
    {
        ASSERT_EQ(mRender.BindRenderSeting(mRender.GetRenderSetingID(seting), 1, 0), 0);
        mRender.SetZEnable(depth ? 1 : 0);
        mRender.BindTexture(0, texture);
        rendertest::DrawPixelQuad(mRender, left, top, right, bottom, argb);
    }

    dvkcore::CRenderSystem& mRender;
    CTexture mWhite = White();
    CTexture mPicture = Picture();
};

class WindowDrawTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        bool fullScreen = false;
        ASSERT_GE(
            mWindow.Init(L"DVK Class name", L"test", 101, kWidth, kHeight, fullScreen, nullptr, nullptr), 0);
        params.Width = kWidth;
        params.Height = kHeight;
        params.FullScreen = 0;
        ASSERT_EQ(render.Init(mWindow.GetHWnd(), params), 0);
        render.Set2DOrthoInfo(kWidth, kHeight);
    }

    void TearDown() override
    {
        render.Release();
        mWindow.DestroyWnd();
    }

    dvktest::TempDir tmp;
    dvkcore::CWindowSystem mWindow;
    dvkcore::SDevInitParams params;
    dvkcore::CRenderSystem render;
};

// The same frames on a renderer with its own hidden window, which always draws in its back buffer.
std::vector<uint8_t> ReferencePixels(const dvktest::TempDir& dir, bool depth)
{
    dvkcore::SDevInitParams params;
    params.Width = kWidth;
    params.Height = kHeight;
    params.FullScreen = 0;
    dvkcore::CRenderSystem own;
    EXPECT_EQ(own.Init(nullptr, params), 0);
    own.Set2DOrthoInfo(kWidth, kHeight);
    Painter painter(own, dir);
    painter.Frame(depth);
    EXPECT_FALSE(own.DrawsInWindow());
    return painter.Pixels();
}

TEST_F(WindowDrawTest, FramesGoIntoTheWindowUntilDepthIsTestedAndReadBackAsAnOwnWindowDrawsThem)
{
    render.SetFrameReuse(false); // every frame drawn whole, draw by draw
    Painter painter(render, tmp);
    painter.Frame(false);
    EXPECT_TRUE(render.DrawsInWindow());
    const std::vector<uint8_t> flat = painter.Pixels();
    EXPECT_EQ(flat, ReferencePixels(tmp, false));

    // The depth-tested quad comes over what the frame drew in the window before it.
    painter.Frame(true);
    EXPECT_FALSE(render.DrawsInWindow());
    const std::vector<uint8_t> deep = painter.Pixels();
    EXPECT_EQ(deep, ReferencePixels(tmp, true));
    EXPECT_NE(deep, flat);

    // After a frame that tested depth the next one starts in the back buffer; one without depth later
    // brings the frames back into the window.
    painter.Frame(false);
    EXPECT_FALSE(render.DrawsInWindow());
    EXPECT_EQ(painter.Pixels(), flat);
    painter.Frame(false);
    EXPECT_TRUE(render.DrawsInWindow());
    EXPECT_EQ(painter.Pixels(), flat);
}

// A depth test that writes no depth and passes against the cleared depth buffer (the frame wrote none
// before it) changes no pixel: the frame stays in the window, its quad drawn as the back buffer draws it.
// One that fails there still goes to the back buffer, where its quad is hidden.
TEST_F(WindowDrawTest, ADepthTestThatCannotFailKeepsTheFrameInTheWindow)
{
    Painter painter(render, tmp);
    painter.Frame(true, L"MT_TESTED");
    EXPECT_TRUE(render.DrawsInWindow());
    const std::vector<uint8_t> tested = painter.Pixels();
    EXPECT_EQ(tested, ReferencePixels(tmp, true));

    painter.Frame(true, L"MT_TESTED_GREATER");
    EXPECT_FALSE(render.DrawsInWindow());
    const std::vector<uint8_t> hidden = painter.Pixels();
    EXPECT_EQ(hidden, ReferencePixels(tmp, false));
    EXPECT_NE(hidden, tested);
}

TEST_F(WindowDrawTest, SteadyFramesAreDrawnOverTheWindowsKeptPicture)
{
    // The offscreen surface keeps its pixels over the swap: frames that change little are drawn into
    // the window in their changed boxes only, and read back as the own window draws them whole.
    Painter painter(render, tmp);
    const std::vector<uint8_t> flat = ReferencePixels(tmp, false);
    // The first frame's draws start from the device's first states, the next ones' from the states the
    // frame before left: they differ, and the second frame is drawn whole too.
    for (int i = 0; i < 2; ++i)
    {
        painter.Frame(false);
        EXPECT_TRUE(render.DrawsInWindow());
        EXPECT_EQ(painter.Pixels(), flat);
    }
    const uint64_t reused = render.GetReusedFrameCount();
    for (int i = 0; i < 3; ++i)
    {
        painter.Frame(false);
        EXPECT_TRUE(render.DrawsInWindow());
        EXPECT_EQ(painter.Pixels(), flat);
    }
    EXPECT_EQ(render.GetReusedFrameCount(), reused + 3);
    // A depth-tested draw in the changed box moves the frame into the back buffer, which then keeps it.
    painter.Frame(true);
    EXPECT_FALSE(render.DrawsInWindow());
    EXPECT_EQ(painter.Pixels(), ReferencePixels(tmp, true));
    EXPECT_EQ(render.GetReusedFrameCount(), reused + 4);
    // Its first draw starts from the depth test the frame before left on: it is drawn whole, and as
    // none of its draws tests depth, in the window again.
    painter.Frame(false);
    EXPECT_TRUE(render.DrawsInWindow());
    EXPECT_EQ(painter.Pixels(), flat);
}

TEST_F(WindowDrawTest, FramesReadAfterTheyAreShownStayInTheWindowOfAnOffscreenSurface)
{
    // The offscreen surface keeps its pixels over the swap, so a test run's screenshots read them there.
    render.SetShownFramesRead(true);
    Painter painter(render, tmp);
    painter.Frame(false);
    EXPECT_TRUE(render.DrawsInWindow());
    EXPECT_EQ(painter.Pixels(), ReferencePixels(tmp, false));
}

} // namespace
