// Quads are drawn only where their texture is not clear when a clear pixel changes nothing; the
// picture must be the one the whole quad gives, filtered edges, wrapping, flipped coordinates and
// depth included, and quads whose clear pixels do matter (they write depth) are drawn whole.
#include "RenderTestFixture.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

using namespace rendertest;
using dvkcore::CTexture;

namespace
{

// Solid ends, clear between (as the wide-screen bars): columns below `edge` and from w - edge.
CTexture Bars(int w, int h, int edge)
{
    std::vector<uint8_t> rgba;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rgba.insert(rgba.end(), {uint8_t(30 + x * 5), 40, uint8_t(200 - y * 3),
                                     x < edge || x >= w - edge ? uint8_t(255) : uint8_t(0)});
    return CTexture::FromPixels(w, h, rgba.data());
}

CTexture Solid(int w, int h)
{
    std::vector<uint8_t> rgba;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rgba.insert(rgba.end(), {uint8_t(40 + x * 20), uint8_t(90 + y * 15), 160, 255});
    return CTexture::FromPixels(w, h, rgba.data());
}

// A few half-clear dots on a clear picture.
CTexture Dots(int w, int h)
{
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 0);
    for (auto [x, y] : {std::pair{7, 4}, std::pair{40, 15}, std::pair{47, 30}, std::pair{23, 24}})
    {
        uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        p[0] = 250, p[1] = 220, p[2] = 60, p[3] = 140;
    }
    return CTexture::FromPixels(w, h, rgba.data());
}

struct SCutCase
{
    const char* name;
    std::function<CTexture()> texture;
    float left, top, right, bottom; // back-buffer pixels (64 x 48)
    bool flipU;
    const char* seting; // blending and the alpha test
    bool writesDepth;
    bool cut; // the quad is cut (or left out)
};

class ClearTexelCutTest : public RenderFixture, public ::testing::WithParamInterface<SCutCase>
{
  protected:
    std::vector<uint8_t> Frame(const SCutCase& c, const CTexture& texture, bool cutting)
    {
        render.SetClearTexelCutting(cutting);
        EXPECT_EQ(render.Clear(), 0);
        EXPECT_EQ(render.Begin(), 0);
        DrawTexturedFullScreen(Solid(8, 8)); // a background that shows what blends over it
        EXPECT_EQ(render.BindRenderSeting(render.GetRenderSetingID(L"MT_CASE"), 1, 0), 0);
        render.SetZEnable(c.writesDepth ? 1 : 0);
        render.BindTexture(0, texture);
        const float u0 = c.flipU ? 1.0f : 0.0f, u1 = c.flipU ? 0.0f : 1.0f;
        const SVertex quad[4] = {{c.left, c.top, 0.2f, 0xFFFFFFFFu, u0, 0},
                                 {c.right, c.top, 0.2f, 0xFFFFFFFFu, u1, 0},
                                 {c.left, c.bottom, 0.2f, 0xFFFFFFFFu, u0, 1},
                                 {c.right, c.bottom, 0.2f, 0xFFFFFFFFu, u1, 1}};
        render.SetTransformIdentity();
        render.Begin2DDraw(0);
        render.BindDeclaration(render.GetDeclarationID(L"XYZDiffuseTex1"));
        EXPECT_EQ(render.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SVertex)), 0);
        if (c.writesDepth)
        {
            // A farther quad shows only where the first wrote no depth.
            render.BindTexture(0, Solid(1, 1));
            render.SetZEnable(1);
            DrawPixelQuad(0, 0, 64, 48, 0xFF00C000u);
        }
        render.End2DDraw(0);
        render.End();
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(render.ReadPixels(rgba, w, h));
        return rgba;
    }
};

TEST_P(ClearTexelCutTest, PictureIsThatOfTheWholeQuad)
{
    const SCutCase& c = GetParam();
    LoadSetings("<R>" + SetingXmlPlain() + SetingXml("MT_CASE", c.seting) + "</R>");
    const CTexture texture = c.texture();
    const std::vector<uint8_t> whole = Frame(c, texture, false);
    const uint64_t before = render.GetCutQuadCount();
    const std::vector<uint8_t> cut = Frame(c, texture, true);
    EXPECT_EQ(render.GetCutQuadCount() - before, c.cut ? 1u : 0u) << c.name;
    ASSERT_EQ(whole.size(), cut.size());
    // The software rasteriser fills whole rectangles on an 8-bit path whose filter weights are rounded
    // to 1/256, and the cut decides which tiles it takes: a filtered quad may differ by two steps.
    size_t differing = 0;
    int most = 0;
    for (size_t i = 0; i < whole.size(); ++i)
    {
        differing += whole[i] != cut[i] ? 1 : 0;
        most = std::max(most, std::abs(whole[i] - cut[i]));
    }
    EXPECT_LE(most, 2) << c.name << ": " << differing << " channels differ";
}

const char* kBlendTest = "AlphaBlend=\"1\" SrcBlend=\"SRCALPHA\" DestBlend=\"INVSRCALPHA\" AlphaTest=\"1\" "
                         "AlphaRef=\"1\" AlphaFunc=\"GREATEREQUAL\"";
const char* kBlendOnly = "AlphaBlend=\"1\" SrcBlend=\"SRCALPHA\" DestBlend=\"INVSRCALPHA\"";
const char* kAdditive = "AlphaBlend=\"1\" SrcBlend=\"SRCALPHA\" DestBlend=\"ONE\"";

INSTANTIATE_TEST_SUITE_P(
    Quads, ClearTexelCutTest,
    ::testing::Values(SCutCase{"BarsStretchedPastBothEdges", [] { return Bars(48, 4, 8); }, -20, 0, 84, 48,
                               false, kBlendTest, false, true},
                      SCutCase{"BarsFlipped", [] { return Bars(48, 4, 8); }, -20, 0, 84, 48, true, kBlendOnly,
                               false, true},
                      SCutCase{"BarsWhollyOffTheClearPart", [] { return Bars(96, 2, 8); }, -40, 0, 104, 48,
                               false, kBlendTest, false, true},
                      SCutCase{"DotsScaledOffTheGrid", [] { return Dots(48, 36); }, -10.3f, -8.6f, 90.7f,
                               70.2f, false, kAdditive, false, true},
                      SCutCase{"DotsWrappingPastTheEdgeDrawnWhole", [] { return Dots(48, 36); }, 3.3f, 2.7f,
                               75.1f, 56.9f, false, kAdditive, false, false},
                      SCutCase{"DotsTexelForPixel", [] { return Dots(48, 36); }, 4, 4, 52, 40, false,
                               kBlendTest, false, true},
                      SCutCase{"ClearPixelsWriteDepth", [] { return Bars(48, 4, 8); }, -20, 0, 84, 48, false,
                               kBlendOnly, true, false},
                      SCutCase{"AlphaTestKeepsDepthOfSolidTexelsOnly", [] { return Bars(48, 4, 8); }, -20, 0,
                               84, 48, false, kBlendTest, true, true}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
