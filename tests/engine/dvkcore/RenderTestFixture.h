// Shared set-up of the drawing tests: a renderer on its own hidden window, small pictures, quads.
#pragma once

#include <dvkcore/DebugLog.h>
#include <dvkcore/RenderSystem.h>

#include <TempDir.h>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace rendertest
{

// Gives drawing tests a renderer with a begun frame, ways to put known colours on it and a way to
// read them back. SetUp initialises, clears and begins; the test draws, calls End itself, then
// probes with At and compares with Near. Settings are written as XML to the temporary folder and
// merged into the renderer's manager. DrawTexturedFullScreen joins these parts: it loads the plain
// setting if needed, binds it and the texture, and covers the back buffer through DrawPixelQuad.
struct SVertex
{
    float x, y, z;
    uint32_t color;
    float u, v;
};
// Draw calls pass this size as the stride: 12 bytes of position, 4 of colour and 8 of texture
// coordinates. Padding or a new field would shift what the declaration reads.
static_assert(sizeof(SVertex) == 24);

// Signed ints rather than bytes, so that differences can go below zero and -1 can mark a point
// outside the frame.
struct SPixel
{
    int r, g, b;
};

// The limit is inclusive and applies to each channel alone, so 0 demands an exact match.
// EXPECT_PRED5 passes all five arguments, so the default tolerance serves direct calls only.
inline bool Near(const SPixel& p, int r, int g, int b, int tolerance = 6)
{
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

// The largest difference of one channel between two read-back frames (256 when their sizes differ).
inline int MaxDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    if (a.size() != b.size())
        return 256;
    // Two empty frames have the same size and therefore give 0, the same as identical ones.
    int most = 0;
    for (size_t i = 0; i < a.size(); ++i)
        most = std::max(most, std::abs(int(a[i]) - int(b[i])));
    return most;
}

// Stands in the namespace of SPixel so that GoogleTest finds it and can print the colour when a
// check fails.
inline std::ostream& operator<<(std::ostream& os, const SPixel& p)
{
    return os << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

// Whether a report of this process holds the text.
inline bool LogContains(const std::wstring& text)
{
    // Reports from earlier in the process count too, so a test that needs a fresh message clears
    // the log first.
    for (const auto& r : dvkcore::GetLogReports())
        if (r.message.find(text) != std::wstring::npos)
            return true;
    return false;
}

// Writes a PNG of one colour (RGBA) into the folder.
inline std::filesystem::path WritePng(const dvktest::TempDir& dir, const std::string& name, int w, int h,
                                      uint32_t rgba)
{
    // The cast comes before the multiplications, so the size is computed as size_t and not as int.
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < pixels.size(); i += 4)
    {
        // Red is the highest byte: 0xC08040FF is stored as C0, 80, 40, FF, whatever the byte order
        // of the machine.
        pixels[i] = (rgba >> 24) & 0xFF;
        pixels[i + 1] = (rgba >> 16) & 0xFF;
        pixels[i + 2] = (rgba >> 8) & 0xFF;
        pixels[i + 3] = rgba & 0xFF;
    }
    const std::filesystem::path path = dir.Path() / name;
    // The name may contain a subfolder, which the PNG writer would not create.
    std::filesystem::create_directories(path.parent_path());
    stbi_write_png(path.string().c_str(), w, h, 4, pixels.data(), w * 4);
    return path;
}

// A quad in back-buffer pixels with the given colour, through Begin2DDraw.
inline void DrawPixelQuad(dvkcore::CRenderSystem& render, float left, float top, float right, float bottom,
                          uint32_t argb)
{
    const SVertex quad[4] = {{left, top, 0, argb, 0, 0},
                             {right, top, 0, argb, 1, 0},
                             {left, bottom, 0, argb, 0, 1},
                             {right, bottom, 0, argb, 1, 1}};
    // Clears transforms left by an earlier draw, which would otherwise move the quad away from its
    // pixel position.
    render.SetTransformIdentity();
    render.Begin2DDraw(0);
    render.BindDeclaration(render.GetDeclarationID(L"XYZDiffuseTex1"));
    ASSERT_EQ(render.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SVertex)), 0);
    render.End2DDraw(0);
}

class RenderFixture : public ::testing::Test
{
  public:
    static std::string SetingXmlPlain()
    {
        // Without culling or depth test the quad shows whatever its winding and depth, and a white
        // vertex colour leaves the texture's colour unchanged.
        return "<Seting Name=\"MT_PLAIN\" Lighting=\"0\" ZEnable=\"0\" Cull=\"NONE\" AlphaBlend=\"0\">"
               "<Stage Index=\"0\" ColorOp=\"MODULATE\" ColorArg1=\"TEXTURE\" "
               "ColorArg2=\"DIFFUSE\"/></Seting>";
    }

  protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

    void SetUp() override
    {
        params.Width = kWidth;
        params.Height = kHeight;
        params.FullScreen = 0;
        // A fatal failure here keeps the test body from running on a renderer that did not start.
        ASSERT_EQ(render.Init(nullptr, params), 0);
        render.Set2DOrthoInfo(1024, 768);
        ASSERT_EQ(render.Clear(), 0);
        ASSERT_EQ(render.Begin(), 0);
    }

    void LoadSetings(const std::string& xml)
    {
        // The same file is rewritten on each call; earlier settings still remain, because the load
        // merges.
        const auto path = tmp.Write("setings.xml", xml);
        ASSERT_EQ(render.GetRenderSetingsManager()->LoadSetingsFromXml(path.wstring().c_str(), 1), 0);
    }

    // Reads the whole frame back for a single pixel, so it suits a few probes rather than a scan.
    SPixel At(int x, int y)
    {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(render.ReadPixels(rgba, w, h));
        if (x < 0 || y < 0 || x >= w || y >= h)
            return {-1, -1, -1};
        // Rows run from the top with four bytes a pixel: in a frame 64 wide, (10, 1) starts at (64
        // + 10) * 4 = 296.
        const size_t i = (static_cast<size_t>(y) * w + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }

    void DrawPixelQuad(float left, float top, float right, float bottom, uint32_t argb)
    {
        // The qualified name is needed, since this member hides the free function of the same
        // name.
        rendertest::DrawPixelQuad(render, left, top, right, bottom, argb);
    }

    // A plain textured setting, the texture, and a quad over the whole back buffer.
    void DrawTexturedFullScreen(const dvkcore::CTexture& texture)
    {
        // Loaded on first use only; later calls in the same test find the id.
        if (render.GetRenderSetingID(L"MT_PLAIN") < 0)
            LoadSetings("<R>" + SetingXmlPlain() + "</R>");
        ASSERT_EQ(render.BindRenderSeting(render.GetRenderSetingID(L"MT_PLAIN"), 1, 0), 0);
        render.BindTexture(0, texture);
        // The size is asked from the renderer, not taken from kWidth and kHeight, because a test
        // may have changed the mode.
        DrawPixelQuad(0, 0, static_cast<float>(render.GetBackBufferWidth()),
                      static_cast<float>(render.GetBackBufferHeight()), 0xFFFFFFFFu);
    }

    // Members are destroyed in reverse order, so the renderer goes before the folder whose files
    // it loaded.
    dvktest::TempDir tmp;
    dvkcore::SDevInitParams params;
    dvkcore::CRenderSystem render;
};

// A setting with a modulated texture and the given blending.
inline std::string SetingXml(const std::string& name, const std::string& blend)
{
    // blend is pasted in as raw attributes, for example AlphaBlend="1", so it must be valid XML by
    // itself. Stage 1 is switched off explicitly so that an earlier setting's second stage does
    // not carry over.
    return "<Seting Name=\"" + name + "\" Lighting=\"0\" ZEnable=\"0\" Cull=\"NONE\" " + blend +
           "><Stage Index=\"0\" ColorOp=\"MODULATE\" ColorArg1=\"TEXTURE\" ColorArg2=\"DIFFUSE\""
           " AlphaOp=\"MODULATE\" AlphaArg1=\"TEXTURE\" AlphaArg2=\"DIFFUSE\"/>"
           "<Stage Index=\"1\" ColorOp=\"DISABLE\" AlphaOp=\"DISABLE\"/></Seting>";
}

} // namespace rendertest
