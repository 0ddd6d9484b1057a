// Frames drawn again only where they changed: after a run of equal frames (drawn from the kept picture),
// each kind of change shows the picture the same frame has when drawn whole, draw by draw.
#include "RenderTestFixture.h"

#include <dvkcore/Texture.h>

#include <stb/stb_image.h>

#include <functional>

namespace
{

using dvkcore::CTexture;
using rendertest::RenderFixture;

CTexture Gradient(int w, int h)
{
    std::vector<uint8_t> rgba;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rgba.insert(rgba.end(), {uint8_t(x * 255 / w), uint8_t(y * 255 / h), uint8_t(90), uint8_t(255)});
    return CTexture::FromPixels(w, h, rgba.data());
}

// An 8 x 8 sprite with clear and half-clear texels, tinted by `shade`.
std::vector<uint8_t> SpriteTexels(uint8_t shade)
{
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            rgba.insert(rgba.end(), {uint8_t(shade), uint8_t(200 - y * 20), uint8_t(x * 30),
                                     uint8_t(x < 2 ? 0 : 80 + x * 20)});
    return rgba;
}

CTexture White()
{
    const uint8_t rgba[4] = {255, 255, 255, 255};
    return CTexture::FromPixels(1, 1, rgba);
}

// What a frame shows: a full-screen layer, a sprite, a half-clear layer partly over the sprite and a
// small cursor.
struct SScene
{
    float spriteX = 10, spriteY = 8;
    uint32_t spriteColour = 0xFFFFFFFFu;
    bool cursor = true;
    float cursorX = 50, cursorY = 36;
};

class FrameReuseDrawTest : public RenderFixture
{
  protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        ASSERT_EQ(render.End(), 0); // the fixture's frame
        LoadSetings("<R>" + SetingXmlPlain() +
                    rendertest::SetingXml("MT_BLEND", "AlphaBlend=\"1\" SrcBlend=\"SRCALPHA\" "
                                                      "DestBlend=\"INVSRCALPHA\"") +
                    "</R>");
        const std::vector<uint8_t> texels = SpriteTexels(40);
        sprite = CTexture::FromPixels(8, 8, texels.data());
    }

    void Quad(const wchar_t* seting, const CTexture& texture, float left, float top, float right,
              float bottom, uint32_t argb)
    {
        ASSERT_EQ(render.BindRenderSeting(render.GetRenderSetingID(seting), 1, 0), 0);
        render.BindTexture(0, texture);
        DrawPixelQuad(left, top, right, bottom, argb);
    }

    // The scene's draws; `between` runs after the sprite is drawn.
    void Frame(const SScene& s, const std::function<void()>& between = {})
    {
        ASSERT_EQ(render.Clear(), 0);
        ASSERT_EQ(render.Begin(), 0);
        Quad(L"MT_PLAIN", back, 0, 0, float(render.GetBackBufferWidth()), float(render.GetBackBufferHeight()),
             0xFFFFFFFFu);
        Quad(L"MT_BLEND", sprite, s.spriteX, s.spriteY, s.spriteX + 16, s.spriteY + 16, s.spriteColour);
        if (between)
            between();
        Quad(L"MT_BLEND", white, 20, 12, 40, 30, 0x80E0F0FFu);
        if (s.cursor)
            Quad(L"MT_BLEND", sprite, s.cursorX, s.cursorY, s.cursorX + 6, s.cursorY + 6, 0xFFFFFFFFu);
        ASSERT_EQ(render.End(), 0);
    }

    std::vector<uint8_t> Pixels()
    {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(render.ReadPixels(rgba, w, h));
        return rgba;
    }

    // The picture of `draw` drawn whole, draw by draw.
    std::vector<uint8_t> Whole(const std::function<void()>& draw)
    {
        render.SetFrameReuse(false);
        draw();
        std::vector<uint8_t> pixels = Pixels();
        render.SetFrameReuse(true);
        return pixels;
    }

    // A run of equal frames, the last ones drawn from the kept picture.
    void SteadyFrames(const SScene& s)
    {
        const uint64_t reused = render.GetReusedFrameCount();
        for (int i = 0; i < 3; ++i)
            Frame(s);
        EXPECT_GT(render.GetReusedFrameCount(), reused);
    }

    static int MaxDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
    {
        if (a.size() != b.size())
            return 256;
        int most = 0;
        for (size_t i = 0; i < a.size(); ++i)
            most = std::max(most, std::abs(int(a[i]) - int(b[i])));
        return most;
    }

    CTexture back = Gradient(kWidth, kHeight);
    CTexture sprite;
    CTexture white = White();
};

void SetSpriteTexels(CTexture& texture, uint8_t shade)
{
    int pitch = 0;
    uint8_t* texels = texture.LockPixels(pitch);
    ASSERT_NE(texels, nullptr);
    const std::vector<uint8_t> rgba = SpriteTexels(shade);
    for (int y = 0; y < 8; ++y)
        std::copy_n(rgba.data() + y * 32, 32, texels + y * pitch);
    texture.UnlockPixels();
}

// A frame drawn in its changed boxes may meet the rasteriser's other path at the boxes' edges (a step
// or two); a cache that shows a stale picture differs far more.
constexpr int kEdgeSteps = 2;

TEST_F(FrameReuseDrawTest, EachChangeAfterSteadyFramesShowsTheWholeFramesPicture)
{
    struct SCase
    {
        const char* name;
        std::function<void(SScene&)> change;
    };
    const SCase cases[] = {
        {"the sprite moved", [](SScene& s) { s.spriteX += 7; }},
        {"the sprite moved under the static layer", [](SScene& s) { s.spriteY += 9; }},
        {"the sprite's colour changed", [](SScene& s) { s.spriteColour = 0x90FF8040u; }},
        {"the cursor moved far", [](SScene& s) { s.cursorX = 2, s.cursorY = 40; }},
        {"a draw left out", [](SScene& s) { s.cursor = false; }},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const SScene before;
        SScene after;
        c.change(after);
        const std::vector<uint8_t> want = Whole([&] { Frame(after); });
        const std::vector<uint8_t> old = Whole([&] { Frame(before); });
        ASSERT_GT(MaxDifference(want, old), 20);
        SteadyFrames(before);
        EXPECT_LE(MaxDifference(Pixels(), old), kEdgeSteps);
        const uint64_t reused = render.GetReusedFrameCount();
        Frame(after);
        EXPECT_EQ(render.GetReusedFrameCount(), reused + 1) << "drawn in its changed boxes";
        EXPECT_LE(MaxDifference(Pixels(), want), kEdgeSteps);
        // And back: the boxes of the change are drawn again.
        Frame(before);
        EXPECT_LE(MaxDifference(Pixels(), old), kEdgeSteps);
    }
}

TEST_F(FrameReuseDrawTest, NewTexelsOfATextureShowInTheNextFrame)
{
    const SScene scene;
    const std::vector<uint8_t> old = Whole([&] { Frame(scene); });
    SteadyFrames(scene);
    SetSpriteTexels(sprite, 250);
    const std::vector<uint8_t> want = Whole([&] { Frame(scene); });
    ASSERT_GT(MaxDifference(want, old), 20);
    SetSpriteTexels(sprite, 40);
    SteadyFrames(scene);
    // Same draws, same vertices and states: only the texture's content tells the frames apart.
    SetSpriteTexels(sprite, 250);
    Frame(scene);
    EXPECT_LE(MaxDifference(Pixels(), want), kEdgeSteps);
}

TEST_F(FrameReuseDrawTest, TexelsChangedWithinAFrameLeaveTheEarlierDrawsWithTheOldOnes)
{
    // The sprite is drawn, its texels change, and the cursor (the same texture) is drawn with the new.
    const SScene scene;
    const auto frame = [&]
    {
        SetSpriteTexels(sprite, 40);
        Frame(scene, [&] { SetSpriteTexels(sprite, 250); });
    };
    const std::vector<uint8_t> want = Whole(frame);
    SteadyFrames(scene);
    frame();
    EXPECT_LE(MaxDifference(Pixels(), want), kEdgeSteps);
    frame();
    EXPECT_LE(MaxDifference(Pixels(), want), kEdgeSteps);
}

TEST_F(FrameReuseDrawTest, ANewFrameSizeDrawsTheWholeFrameAtThatSize)
{
    const SScene scene;
    SteadyFrames(scene);
    params.Width = 80;
    params.Height = 60;
    ASSERT_EQ(render.ReInit(nullptr, params), 0);
    back = Gradient(80, 60);
    const std::vector<uint8_t> want = Whole([&] { Frame(scene); });
    SteadyFrames(scene);
    ASSERT_EQ(render.ReInit(nullptr, params), 0); // the same size again: the back buffer is new
    const uint64_t whole = render.GetWholeFrameCount();
    Frame(scene);
    EXPECT_EQ(render.GetWholeFrameCount(), whole + 1);
    EXPECT_LE(MaxDifference(Pixels(), want), kEdgeSteps);
}

TEST_F(FrameReuseDrawTest, ALostDeviceDrawsTheWholeFrameAgain)
{
    const SScene scene;
    const std::vector<uint8_t> want = Whole([&] { Frame(scene); });
    SteadyFrames(scene);
    dvktest::ScopedEnv loss("DVK_SIMULATE_DEVICE_LOSS", "1");
    ASSERT_EQ(render.ReleaseAndSave(), 0);
    ASSERT_EQ(render.ReInit(nullptr, params), 0);
    Frame(scene);
    EXPECT_LE(MaxDifference(Pixels(), want), kEdgeSteps);
}

TEST_F(FrameReuseDrawTest, AReadWithinAFrameShowsTheDrawsSoFarAndTheFrameGoesOnWhole)
{
    const SScene scene;
    const std::vector<uint8_t> want = Whole([&] { Frame(scene); });
    std::vector<uint8_t> half;
    Whole([&] { Frame(scene, [&] { half = Pixels(); }); });
    SteadyFrames(scene);
    std::vector<uint8_t> got;
    Frame(scene, [&] { got = Pixels(); });
    EXPECT_LE(MaxDifference(got, half), kEdgeSteps) << "a read draws the recorded draws first";
    EXPECT_GT(MaxDifference(got, want), 20);
    EXPECT_LE(MaxDifference(Pixels(), want), kEdgeSteps);
    // The next frame is not compared with the frame that was read half-way: it is drawn whole.
    const uint64_t whole = render.GetWholeFrameCount();
    Frame(scene);
    EXPECT_EQ(render.GetWholeFrameCount(), whole + 1);
    EXPECT_LE(MaxDifference(Pixels(), want), kEdgeSteps);
}

TEST_F(FrameReuseDrawTest, ASavedScreenshotShowsTheFrameDrawnInItsChangedBoxes)
{
    SScene scene;
    SteadyFrames(scene);
    scene.spriteX = 30;
    const std::vector<uint8_t> want = Whole([&] { Frame(scene); });
    scene.spriteX = 10;
    SteadyFrames(scene);
    scene.spriteX = 30;
    Frame(scene);
    const auto path = tmp.Path() / "shot.png";
    ASSERT_EQ(render.SaveScreenshot(path.wstring().c_str()), 0);
    int w = 0, h = 0, channels = 0;
    unsigned char* png = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(png, nullptr);
    const std::vector<uint8_t> shot(png, png + size_t(w) * size_t(h) * 4);
    stbi_image_free(png);
    EXPECT_LE(MaxDifference(shot, want), kEdgeSteps);
}

} // namespace
