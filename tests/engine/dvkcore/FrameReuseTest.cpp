// Frames drawn again only where they changed: after a run of equal frames (drawn from the kept picture),
// each kind of change shows the picture the same frame has when drawn whole, draw by draw.
#include "RenderTestFixture.h"

#include <dvkcore/Texture.h>

#include <stb/stb_image.h>

#include <functional>

namespace
{

using dvkcore::CTexture;
using rendertest::MaxDifference;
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

TEST_F(FrameReuseDrawTest, ATextureMatrixChangesTheFrameOnlyWhereItsTransformIsOn)
{
    // The matrix is set before the frame; the draws after the sprite turn the transform on or leave it off.
    const SScene scene;
    dvkmath::Mat4f shift = dvkmath::Mat4f::Identity();
    shift.m[2][0] = 0.25f;
    const auto frame = [&](const dvkmath::Mat4f& matrix, bool on)
    {
        render.SetTransform(D3DTS_TEXTURE0, matrix);
        render.SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
        Frame(scene,
              [&] {
                  render.SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS,
                                              on ? D3DTTFF_COUNT2 : D3DTTFF_DISABLE);
              });
    };
    const std::vector<uint8_t> old = Whole([&] { frame(dvkmath::Mat4f::Identity(), true); });
    const std::vector<uint8_t> moved = Whole([&] { frame(shift, true); });
    ASSERT_GT(MaxDifference(old, moved), 20);
    // Off: the matrix left over changes no pixel, and no draw.
    for (int i = 0; i < 3; ++i)
        frame(dvkmath::Mat4f::Identity(), false);
    const uint64_t whole = render.GetWholeFrameCount(), reused = render.GetReusedFrameCount();
    frame(shift, false);
    EXPECT_EQ(render.GetWholeFrameCount(), whole);
    EXPECT_EQ(render.GetReusedFrameCount(), reused + 1);
    EXPECT_LE(MaxDifference(Pixels(), old), kEdgeSteps);
    // On: the draws it moves are drawn again.
    for (int i = 0; i < 3; ++i)
        frame(dvkmath::Mat4f::Identity(), true);
    EXPECT_LE(MaxDifference(Pixels(), old), kEdgeSteps);
    frame(shift, true);
    EXPECT_LE(MaxDifference(Pixels(), moved), kEdgeSteps);
    render.SetTransform(D3DTS_TEXTURE0, dvkmath::Mat4f::Identity());
    render.SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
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

namespace
{

using rendertest::SVertex;

// Half-clear texels in a pattern, so that layers of it over each other show their order.
std::vector<uint8_t> HazeTexels(int w, int h, uint8_t shade)
{
    std::vector<uint8_t> rgba;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rgba.insert(rgba.end(), {uint8_t(shade ^ (x * 8)), uint8_t(y * 5), uint8_t(255 - x * 3),
                                     uint8_t(96 + ((x + y) % 5) * 30)});
    return rgba;
}

CTexture Haze(int w, int h, uint8_t shade)
{
    return CTexture::FromPixels(w, h, HazeTexels(w, h, shade).data());
}

void SetHazeTexels(CTexture& texture, uint8_t shade)
{
    const int w = texture.GetWidth(), h = texture.GetHeight();
    const std::vector<uint8_t> rgba = HazeTexels(w, h, shade);
    int pitch = 0;
    uint8_t* texels = texture.LockPixels(pitch);
    ASSERT_NE(texels, nullptr);
    for (int y = 0; y < h; ++y)
        std::copy_n(rgba.data() + y * w * 4, w * 4, texels + y * pitch);
    texture.UnlockPixels();
}

// A frame of layers: draw 0 the background, draws 1..3 full-screen half-clear layers, 4 a large sprite,
// 5 a full-screen veil, 6 the cursor. `changed` draws take another colour (or place), so that the draws
// before the first of them stay the same from frame to frame.
struct SLayers
{
    std::array<uint32_t, 3> layer = {0xA0FF8040u, 0x9040A0FFu, 0xB020FF60u};
    float spriteX = 10;
    uint32_t veil = 0x40FFFFFFu;
    float cursorX = 50;
    int depthLayer = -1; // the layer (1..3) that writes depth over the left half; the veil tests it

    SLayers Changed(int draw, bool odd) const
    {
        SLayers s = *this;
        if (!odd)
            return s;
        if (draw >= 1 && draw <= 3)
            s.layer[draw - 1] ^= 0x00604020u;
        else if (draw == 4)
            s.spriteX += 9;
        else if (draw == 5)
            s.veil ^= 0x30A04000u;
        else if (draw == 6)
            s.cursorX = 20;
        return s;
    }
};

class ComposedLayersDrawTest : public FrameReuseDrawTest
{
  protected:
    void SetUp() override
    {
        FrameReuseDrawTest::SetUp();
        LoadSetings("<R>" + SetingXmlPlain() +
                    rendertest::SetingXml("MT_BLEND", "AlphaBlend=\"1\" SrcBlend=\"SRCALPHA\" "
                                                      "DestBlend=\"INVSRCALPHA\"") +
                    rendertest::SetingXml("MT_DEPTH", "AlphaBlend=\"1\" SrcBlend=\"SRCALPHA\" "
                                                      "DestBlend=\"INVSRCALPHA\" ZWrite=\"1\"") +
                    rendertest::SetingXml("MT_TESTED", "AlphaBlend=\"1\" SrcBlend=\"SRCALPHA\" "
                                                       "DestBlend=\"INVSRCALPHA\" ZWrite=\"0\" "
                                                       "ZFunc=\"LESSEQUAL\"") +
                    "</R>");
    }

    void QuadAt(const wchar_t* seting, const CTexture& texture, float left, float top, float right,
                float bottom, float z, uint32_t argb, bool depth)
    {
        ASSERT_EQ(render.BindRenderSeting(render.GetRenderSetingID(seting), 1, 0), 0);
        render.SetZEnable(depth ? 1 : 0);
        render.BindTexture(0, texture);
        const SVertex quad[4] = {{left, top, z, argb, 0, 0},
                                 {right, top, z, argb, 1, 0},
                                 {left, bottom, z, argb, 0, 1},
                                 {right, bottom, z, argb, 1, 1}};
        render.SetTransformIdentity();
        render.Begin2DDraw(0);
        render.BindDeclaration(render.GetDeclarationID(L"XYZDiffuseTex1"));
        ASSERT_EQ(render.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SVertex)), 0);
        render.End2DDraw(0);
    }

    void Layers(const SLayers& s, const std::function<void()>& between = {})
    {
        const float w = float(render.GetBackBufferWidth()), h = float(render.GetBackBufferHeight());
        ASSERT_EQ(render.Clear(), 0);
        ASSERT_EQ(render.Begin(), 0);
        QuadAt(L"MT_PLAIN", back, 0, 0, w, h, 0, 0xFFFFFFFFu, false);
        for (int i = 0; i < 3; ++i)
        {
            if (i + 1 == s.depthLayer)
                QuadAt(L"MT_DEPTH", haze, 0, 0, w / 2, h, 0.2f, s.layer[i], true);
            else
                QuadAt(L"MT_BLEND", haze, 0, 0, w, h, 0, s.layer[i], false);
        }
        QuadAt(L"MT_BLEND", sprite, s.spriteX, 4, s.spriteX + 40, 44, 0, 0xFFFFFFFFu, false);
        if (between)
            between();
        QuadAt(s.depthLayer > 0 ? L"MT_TESTED" : L"MT_BLEND", white, 0, 0, w, h, 0.5f, s.veil,
               s.depthLayer > 0);
        QuadAt(L"MT_BLEND", sprite, s.cursorX, 30, s.cursorX + 6, 36, 0, 0xFFFFFFFFu, false);
        ASSERT_EQ(render.End(), 0);
    }

    // The pictures of a run where `draw` changes every other frame, drawn whole.
    std::array<std::vector<uint8_t>, 2> WholeRun(const SLayers& s, int draw)
    {
        return {Whole([&] { Layers(s.Changed(draw, false)); }),
                Whole([&] { Layers(s.Changed(draw, true)); })};
    }

    // Frames where `draw` changes every other frame, each checked against its picture drawn whole.
    void Run(const SLayers& s, int draw, const std::array<std::vector<uint8_t>, 2>& want, int frames = 4)
    {
        for (int f = 0; f < frames; ++f)
        {
            SCOPED_TRACE(f);
            Layers(s.Changed(draw, f % 2 == 1));
            EXPECT_EQ(MaxDifference(Pixels(), want[f % 2]), 0);
        }
    }

    CTexture haze = Haze(16, 12, 30);
};

TEST_F(ComposedLayersDrawTest, TheLeadingUnchangedDrawsGrowAndShrinkWithTheSameWholePicture)
{
    // The first changing draw, and the draws the picture then holds: the background alone (or with
    // less than half a frame more) is not worth a picture.
    struct SStep
    {
        int changing;
        int composed;
    };
    const SStep steps[] = {{5, 5}, {3, 3}, {4, 4}, {1, 0}, {2, 2}, {5, 5}};
    const SLayers scene;
    std::vector<std::array<std::vector<uint8_t>, 2>> wants;
    for (const SStep& step : steps)
        wants.push_back(WholeRun(scene, step.changing));
    ASSERT_GT(MaxDifference(wants[0][0], wants[0][1]), 20);
    for (size_t i = 0; i < std::size(steps); ++i)
    {
        SCOPED_TRACE(steps[i].changing);
        const uint64_t composed = render.GetComposedFrameCount(), whole = render.GetWholeFrameCount();
        Run(scene, steps[i].changing, wants[i]);
        EXPECT_EQ(render.GetComposedDrawCount(), steps[i].composed);
        EXPECT_EQ(render.GetWholeFrameCount(), whole + 4) << "each frame changes in most of it";
        if (steps[i].composed > 0)
        {
            EXPECT_GE(render.GetComposedFrameCount(), composed + 3);
        }
    }
}

TEST_F(ComposedLayersDrawTest, FramesDrawnInTheirChangedBoxesStartThemFromThePicture)
{
    // The veil changes (the picture holds the draws before it), then only the cursor moves.
    const SLayers scene;
    const auto veil = WholeRun(scene, 5);
    const auto cursor = WholeRun(scene, 6);
    Run(scene, 5, veil);
    ASSERT_EQ(render.GetComposedDrawCount(), 5);
    const uint64_t composed = render.GetComposedFrameCount(), reused = render.GetReusedFrameCount();
    for (int f = 0; f < 4; ++f)
    {
        Layers(scene.Changed(6, f % 2 == 0));
        EXPECT_LE(MaxDifference(Pixels(), cursor[(f + 1) % 2]), kEdgeSteps);
    }
    EXPECT_EQ(render.GetReusedFrameCount(), reused + 3) << "the first of them changes the veil back";
    EXPECT_EQ(render.GetComposedFrameCount(), composed + 4);
    EXPECT_EQ(render.GetComposedDrawCount(), 5);
}

TEST_F(ComposedLayersDrawTest, ALayerUnderASmallChangeGoesInThePictureItsBoxesStartFrom)
{
    // The background and a small half-clear layer stay the same; a sprite moves over that layer. Over
    // the whole frame the two cover too little to be worth a picture, inside the sprite's boxes twice
    // those boxes: once they stayed the same a while, they go into the picture and every box starts
    // from it. A layer that changes now and then stays out of it (the picture would be made again each
    // time), as does one away from the boxes.
    struct SCase
    {
        const char* name;
        float layerLeft, layerTop; // of the 30 x 30 layer
        bool flickers;             // the layer takes another colour every fourth frame
        int composed;              // the draws the picture holds at the end
    };
    const SCase cases[] = {
        {"the layer under the moving sprite", 6, 6, false, 2},
        {"the layer away from it", 34, 18, false, 0},
        {"the layer under it changes now and then", 6, 6, true, 0},
    };
    constexpr int kFrames = 24;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const float w = float(kWidth), h = float(kHeight);
        const auto frame = [&](int f)
        {
            const float spriteX = f % 2 == 0 ? 12.0f : 18.0f;
            const uint32_t colour = c.flickers && f % 4 == 3 ? 0xC040A0FFu : 0xC0FF8040u;
            ASSERT_EQ(render.Clear(), 0);
            ASSERT_EQ(render.Begin(), 0);
            QuadAt(L"MT_PLAIN", back, 0, 0, w, h, 0, 0xFFFFFFFFu, false);
            QuadAt(L"MT_BLEND", haze, c.layerLeft, c.layerTop, c.layerLeft + 30, c.layerTop + 30, 0, colour,
                   false);
            QuadAt(L"MT_BLEND", sprite, spriteX, 12, spriteX + 12, 24, 0, 0xFFFFFFFFu, false);
            QuadAt(L"MT_BLEND", sprite, 50, 30, 56, 36, 0, 0xFFFFFFFFu, false);
            ASSERT_EQ(render.End(), 0);
        };
        // The pictures drawn whole, by the frame's number modulo 4.
        std::array<std::vector<uint8_t>, 4> want;
        for (int f = 0; f < 4; ++f)
            want[f] = Whole([&] { frame(f); });
        ASSERT_GT(MaxDifference(want[0], want[1]), 20);
        frame(0);
        const uint64_t composed = render.GetComposedFrameCount(), reused = render.GetReusedFrameCount();
        for (int f = 1; f <= kFrames; ++f)
        {
            frame(f);
            EXPECT_LE(MaxDifference(Pixels(), want[f % 4]), kEdgeSteps) << f;
        }
        EXPECT_EQ(render.GetReusedFrameCount(), reused + kFrames) << "each frame drawn in its changed boxes";
        EXPECT_EQ(render.GetComposedDrawCount(), c.composed);
        if (c.composed > 0)
        {
            EXPECT_GE(render.GetComposedFrameCount(), composed + 8) << "the last frames, at least";
        }
        else
        {
            EXPECT_EQ(render.GetComposedFrameCount(), composed);
        }
    }
}

TEST_F(ComposedLayersDrawTest, ABackgroundTheRasteriserFiltersAloneIsWorthAPicture)
{
    // Under a layer that changes every frame, a background drawn texel for pixel costs what its copy
    // costs, while one it scales and filters costs several times that: only the latter goes in the
    // picture, and either way each frame shows its picture drawn whole.
    struct SCase
    {
        const char* name;
        int width, height; // of the background's texture
        int composed;
    };
    const SCase cases[] = {
        {"texel for pixel", kWidth, kHeight, 0},
        {"scaled and filtered", kWidth / 2 + 3, kHeight / 2 + 1, 1},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CTexture background = Gradient(c.width, c.height);
        const float w = float(kWidth), h = float(kHeight);
        const auto frame = [&](int f)
        {
            ASSERT_EQ(render.Clear(), 0);
            ASSERT_EQ(render.Begin(), 0);
            QuadAt(L"MT_PLAIN", background, 0, 0, w, h, 0, 0xFFFFFFFFu, false);
            QuadAt(L"MT_BLEND", haze, 0, 0, w, h, 0, f % 2 == 0 ? 0xA0FF8040u : 0x9040A0FFu, false);
            QuadAt(L"MT_BLEND", sprite, 50, 30, 56, 36, 0, 0xFFFFFFFFu, false);
            ASSERT_EQ(render.End(), 0);
        };
        const std::array<std::vector<uint8_t>, 2> want = {Whole([&] { frame(0); }), Whole([&] { frame(1); })};
        ASSERT_GT(MaxDifference(want[0], want[1]), 20);
        const uint64_t composed = render.GetComposedFrameCount(), whole = render.GetWholeFrameCount();
        constexpr int kFrames = 6;
        for (int f = 0; f < kFrames; ++f)
        {
            frame(f);
            EXPECT_EQ(MaxDifference(Pixels(), want[f % 2]), 0) << f;
        }
        EXPECT_EQ(render.GetWholeFrameCount(), whole + kFrames);
        EXPECT_EQ(render.GetComposedDrawCount(), c.composed);
        EXPECT_EQ(render.GetComposedFrameCount() - composed, c.composed > 0 ? kFrames - 1 : 0);
    }
}

TEST_F(ComposedLayersDrawTest, NewTexelsUnderThePictureShowInTheNextFrame)
{
    const SLayers scene;
    const auto old = WholeRun(scene, 5);
    SetHazeTexels(haze, 200);
    const auto fresh = WholeRun(scene, 5);
    ASSERT_GT(MaxDifference(old[0], fresh[0]), 20);
    SetHazeTexels(haze, 30);
    Run(scene, 5, old);
    ASSERT_EQ(render.GetComposedDrawCount(), 5);
    // Between frames: the layers' draws are the same but for their texture's content.
    SetHazeTexels(haze, 200);
    Run(scene, 5, fresh);
    EXPECT_EQ(render.GetComposedDrawCount(), 5) << "composed again once the layers stayed the same";
    // Within a frame: the draws before the upload are drawn at once with the old texels.
    const auto upload = [&](uint8_t before, uint8_t after)
    {
        SetHazeTexels(haze, before);
        Layers(scene, [&] { SetHazeTexels(haze, after); });
    };
    const std::vector<uint8_t> want = Whole([&] { upload(30, 200); });
    Run(scene, 5, fresh);
    upload(30, 200);
    EXPECT_EQ(MaxDifference(Pixels(), want), 0);
    EXPECT_EQ(render.GetComposedDrawCount(), 0);
    SetHazeTexels(haze, 200);
    Run(scene, 5, fresh);
}

TEST_F(ComposedLayersDrawTest, AReadWithinAFrameShowsTheDrawsSoFarAndThePictureIsMadeAgain)
{
    const SLayers scene;
    const auto veil = WholeRun(scene, 5);
    std::vector<uint8_t> half;
    Whole([&] { Layers(scene, [&] { half = Pixels(); }); });
    Run(scene, 5, veil);
    std::vector<uint8_t> got;
    Layers(scene, [&] { got = Pixels(); });
    EXPECT_EQ(MaxDifference(got, half), 0);
    EXPECT_EQ(MaxDifference(Pixels(), veil[0]), 0);
    EXPECT_EQ(render.GetComposedDrawCount(), 0);
    Run(scene, 5, veil);
    EXPECT_EQ(render.GetComposedDrawCount(), 5);
}

TEST_F(ComposedLayersDrawTest, ANewSizeOrALostDeviceDrawsTheLayersAgain)
{
    const SLayers scene;
    Run(scene, 5, WholeRun(scene, 5));
    ASSERT_EQ(render.GetComposedDrawCount(), 5);
    params.Width = 80;
    params.Height = 60;
    ASSERT_EQ(render.ReInit(nullptr, params), 0);
    back = Gradient(80, 60);
    EXPECT_EQ(render.GetComposedDrawCount(), 0);
    const auto larger = WholeRun(scene, 5);
    Run(scene, 5, larger);
    EXPECT_EQ(render.GetComposedDrawCount(), 5);
    {
        dvktest::ScopedEnv loss("DVK_SIMULATE_DEVICE_LOSS", "1");
        ASSERT_EQ(render.ReleaseAndSave(), 0);
        ASSERT_EQ(render.ReInit(nullptr, params), 0);
    }
    EXPECT_EQ(render.GetComposedDrawCount(), 0);
    Run(scene, 5, larger);
    EXPECT_EQ(render.GetComposedDrawCount(), 5);
}

TEST_F(ComposedLayersDrawTest, ThePictureStopsBeforeADrawThatWritesDepth)
{
    // Layer 3 writes depth over the left half and the veil tests it: the veil shows on the right only.
    SLayers scene;
    scene.depthLayer = 3;
    const auto veil = WholeRun(scene, 5);
    const auto at = [](const std::vector<uint8_t>& rgba, int x, int y)
    {
        return std::vector<uint8_t>(rgba.begin() + (y * kWidth + x) * 4,
                                    rgba.begin() + (y * kWidth + x) * 4 + 3);
    };
    ASSERT_EQ(at(veil[0], 5, 20), at(veil[1], 5, 20)) << "the veil is hidden where the layer wrote depth";
    ASSERT_NE(at(veil[0], 50, 20), at(veil[1], 50, 20));
    Run(scene, 5, veil);
    EXPECT_EQ(render.GetComposedDrawCount(), 3);
}

} // namespace

TEST_F(ComposedLayersDrawTest, DrawsUnderALayerThatPaintsTheWholeFrameAreLeftOut)
{
    struct SCase
    {
        const char* name;
        const wchar_t* seting;
        float right;     // of the layer over them
        uint32_t colour; // of the layer over them
        bool depthUnder; // a draw under it writes depth
        uint64_t hidden; // draws left out a frame
    };
    const float w = float(kWidth), h = float(kHeight);
    const SCase cases[] = {
        {"an opaque layer over the whole frame", L"MT_PLAIN", w, 0xFFFFFFFFu, false, 2},
        {"an opaque layer under source-over blending", L"MT_BLEND", w + 3, 0xFFFFFFFFu, false, 2},
        {"a half-clear layer", L"MT_BLEND", w, 0x80FFFFFFu, false, 0},
        // (The sprite under it lies in the box it paints.)
        {"a layer a pixel short of the edge", L"MT_PLAIN", w - 1, 0xFFFFFFFFu, false, 1},
        // (The first layer, under both, still lies in the box it paints.)
        {"a draw under it writes depth", L"MT_PLAIN", w, 0xFFFFFFFFu, true, 1},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto frame = [&](float spriteX)
        {
            ASSERT_EQ(render.Clear(), 0);
            ASSERT_EQ(render.Begin(), 0);
            QuadAt(L"MT_PLAIN", haze, 0, 0, w, h, 0, 0xFFFFFFFFu, false);
            if (c.depthUnder)
                QuadAt(L"MT_DEPTH", sprite, 4, 4, 30, 30, 0.2f, 0xFFFFFFFFu, true);
            else
                QuadAt(L"MT_BLEND", sprite, 4, 4, 30, 30, 0, 0xFFFFFFFFu, false);
            QuadAt(c.seting, back, 0, 0, c.right, h, 0, c.colour, false);
            QuadAt(L"MT_TESTED", sprite, spriteX, 10, spriteX + 16, 26, 0.5f, 0xFFFFFFFFu, true);
            ASSERT_EQ(render.End(), 0);
        };
        const std::vector<uint8_t> wantA = Whole([&] { frame(10); }), wantB = Whole([&] { frame(20); });
        for (int f = 0; f < 4; ++f)
        {
            const uint64_t hidden = render.GetHiddenDrawCount();
            frame(f % 2 == 0 ? 10.0f : 20.0f);
            EXPECT_EQ(render.GetHiddenDrawCount() - hidden, c.hidden) << f;
            EXPECT_LE(MaxDifference(Pixels(), f % 2 == 0 ? wantA : wantB), f == 0 ? 0 : kEdgeSteps) << f;
        }
    }
}

TEST_F(ComposedLayersDrawTest, DrawsWhollyUnderAnOpaqueBoxAreLeftOut)
{
    struct SCase
    {
        const char* name;
        uint32_t colour; // of the box over them
        float underLeft; // of the sprite under it
        bool depthUnder; // the sprite under it writes depth
        uint64_t hidden; // draws left out a frame
    };
    const SCase cases[] = {
        {"an opaque box", 0xFFFFFFFFu, 14, false, 1},
        {"a half-clear box", 0x80FFFFFFu, 14, false, 0},
        {"a draw under it past its edge", 0xFFFFFFFFu, 7, false, 0},
        {"a draw under it writes depth", 0xFFFFFFFFu, 14, true, 0},
    };
    const float w = float(kWidth), h = float(kHeight);
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto frame = [&](float spriteX)
        {
            ASSERT_EQ(render.Clear(), 0);
            ASSERT_EQ(render.Begin(), 0);
            QuadAt(L"MT_PLAIN", haze, 0, 0, w, h, 0, 0xFFFFFFFFu, false);
            QuadAt(c.depthUnder ? L"MT_DEPTH" : L"MT_BLEND", sprite, c.underLeft, 14, c.underLeft + 16, 30,
                   0.2f, 0xFFFFFFFFu, c.depthUnder);
            QuadAt(L"MT_BLEND", back, 10, 10, 54, 40, 0, c.colour, false);
            QuadAt(L"MT_TESTED", sprite, spriteX, 12, spriteX + 16, 28, 0.5f, 0xFFFFFFFFu, true);
            ASSERT_EQ(render.End(), 0);
        };
        const std::vector<uint8_t> wantA = Whole([&] { frame(12); }), wantB = Whole([&] { frame(30); });
        for (int f = 0; f < 4; ++f)
        {
            const uint64_t hidden = render.GetHiddenDrawCount();
            frame(f % 2 == 0 ? 12.0f : 30.0f);
            EXPECT_EQ(render.GetHiddenDrawCount() - hidden, c.hidden) << f;
            // The box over fewer draws may meet the rasteriser's other path in some of its tiles.
            EXPECT_LE(MaxDifference(Pixels(), f % 2 == 0 ? wantA : wantB), kEdgeSteps) << f;
        }
    }
}

TEST_F(ComposedLayersDrawTest, LayersOverAnOpaqueBoxComeFromItsPictureWhileTheyStayTheSame)
{
    // Over a background that changes every frame, an opaque box and its layers: a sprite, a layer
    // that writes depth, a sprite past the box's edge; then a sprite moving over the box.
    struct SCase
    {
        const char* name;
        bool spriteChanges;    // the box's first sprite changes every frame
        bool testedAfter;      // a draw after the box's layers tests their depth
        bool depthBeforeMoves; // a draw under the box writes depth there, elsewhere each frame
        bool fromPicture;      // frames copy the box's picture
    };
    const SCase cases[] = {
        {"layers that stay the same", false, false, false, true},
        {"a layer that changes", true, false, false, false},
        {"depth tested after them", false, true, false, false},
        {"depth written under the box", false, false, true, false},
    };
    const float w = float(kWidth), h = float(kHeight);
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto frame = [&](bool odd)
        {
            ASSERT_EQ(render.Clear(), 0);
            ASSERT_EQ(render.Begin(), 0);
            QuadAt(L"MT_PLAIN", haze, 0, 0, w, h, 0, odd ? 0xFFE0E0E0u : 0xFFFFFFFFu, false);
            if (c.depthBeforeMoves)
                QuadAt(L"MT_DEPTH", white, odd ? 30.0f : 36.0f, 20, odd ? 40.0f : 46.0f, 30, 0.2f,
                       0xFF00FF00u, true);
            QuadAt(L"MT_PLAIN", back, 8, 16, 56, 44, 0, 0xFFFFFFFFu, false);
            QuadAt(L"MT_BLEND", sprite, 12, 20, 28, 36, 0, c.spriteChanges && odd ? 0xFF80FF80u : 0xFFFFFFFFu,
                   false);
            QuadAt(L"MT_DEPTH", white, 30, 20, 50, 40, c.depthBeforeMoves ? 0.5f : 0.2f, 0x80FF4000u, true);
            QuadAt(L"MT_BLEND", sprite, 48, 18, 62, 30, 0, 0xFFFFFFFFu, false);
            QuadAt(L"MT_BLEND", sprite, odd ? 20.0f : 4.0f, 30, odd ? 28.0f : 12.0f, 38, 0, 0xFFFFFFFFu,
                   false);
            if (c.testedAfter)
                QuadAt(L"MT_TESTED", white, 32, 22, 48, 38, 0.5f, 0xFF0000FFu, true);
            ASSERT_EQ(render.End(), 0);
        };
        const std::array<std::vector<uint8_t>, 2> want = {Whole([&] { frame(false); }),
                                                          Whole([&] { frame(true); })};
        const uint64_t copied = render.GetBoxPictureFrameCount();
        for (int f = 0; f < 6; ++f)
        {
            frame(f % 2 == 1);
            EXPECT_LE(MaxDifference(Pixels(), want[f % 2]), kEdgeSteps) << f;
        }
        // The second frame is compared with the first, the third draws the picture, the rest copy it.
        EXPECT_EQ(render.GetBoxPictureFrameCount() - copied, c.fromPicture ? 3u : 0u);
    }
}

namespace
{

// A 32 x 32 texture clear but for a 4 x 4 block: a quad of it is drawn cut to that block's box.
CTexture Dot()
{
    std::vector<uint8_t> rgba(32 * 32 * 4, 0);
    for (int y = 12; y < 16; ++y)
        for (int x = 12; x < 16; ++x)
            std::fill_n(rgba.begin() + (y * 32 + x) * 4, 4, uint8_t(255));
    return CTexture::FromPixels(32, 32, rgba.data());
}

using DepthClearDrawTest = ComposedLayersDrawTest;

TEST_F(DepthClearDrawTest, AFramesDepthIsClearedWholeWhateverBoxTheDrawBeforeWasCutTo)
{
    LoadSetings("<R>" + SetingXmlPlain() +
                rendertest::SetingXml("MT_BLEND", "AlphaBlend=\"1\" SrcBlend=\"SRCALPHA\" "
                                                  "DestBlend=\"INVSRCALPHA\"") +
                rendertest::SetingXml("MT_NEAR", "ZWrite=\"1\" ZFunc=\"LESSEQUAL\"") + "</R>");
    const CTexture dot = Dot();
    const float w = float(kWidth), h = float(kHeight);
    for (const bool reuse : {true, false})
    {
        SCOPED_TRACE(reuse ? "recorded frames" : "draw by draw");
        render.SetFrameReuse(reuse);
        // A frame that leaves near depth everywhere.
        ASSERT_EQ(render.Clear(), 0);
        ASSERT_EQ(render.Begin(), 0);
        QuadAt(L"MT_NEAR", white, 0, 0, w, h, 0.2f, 0xFF00FF00u, true);
        ASSERT_EQ(render.End(), 0);
        // The next: a quad cut to the dot's box (a scissor), then a farther layer that tests depth.
        const uint64_t cut = render.GetCutQuadCount();
        ASSERT_EQ(render.Clear(), 0);
        ASSERT_EQ(render.Begin(), 0);
        QuadAt(L"MT_PLAIN", back, 0, 0, w, h, 0, 0xFFFFFFFFu, false);
        QuadAt(L"MT_BLEND", dot, 8, 8, 40, 40, 0, 0xFFFFFFFFu, false);
        QuadAt(L"MT_NEAR", white, 0, 0, w, h, 0.5f, 0xFFFF0000u, true);
        ASSERT_EQ(render.End(), 0);
        ASSERT_EQ(render.GetCutQuadCount(), cut + 1);
        for (const auto& [x, y] : {std::pair{21, 21}, std::pair{50, 40}, std::pair{2, 45}})
            EXPECT_PRED5(rendertest::Near, At(x, y), 255, 0, 0, 2) << x << "," << y;
    }
}

} // namespace
