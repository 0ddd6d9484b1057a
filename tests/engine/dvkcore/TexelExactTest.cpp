// A quad that lands its texture texel for pixel is drawn without filtering (cheaper on a software
// rasteriser); every pixel must still be what the linear filter gives, and quads off the texel grid
// (part of a pixel off, or scaled) keep filtering.
#include "RenderTestFixture.h"

#include <cctype>
#include <cmath>

using namespace rendertest;
using dvkcore::CTexture;

namespace
{

constexpr int kTex = 16;

// Neighbouring texels far apart, so that filtering or a texel off by one shows.
uint8_t Channel(int x, int y, int c)
{
    return static_cast<uint8_t>((x * 73 + y * 151 + c * 89 + ((x ^ y) & 3) * 40) % 256);
}

CTexture Noise()
{
    std::vector<uint8_t> rgba;
    for (int y = 0; y < kTex; ++y)
        for (int x = 0; x < kTex; ++x)
            rgba.insert(rgba.end(), {Channel(x, y, 0), Channel(x, y, 1), Channel(x, y, 2), 255});
    return CTexture::FromPixels(kTex, kTex, rgba.data());
}

// The linear filter with wrapping, at texel coordinates (s, t) (texel centres at +0.5).
SPixel Bilinear(float s, float t)
{
    const float x = s - 0.5f, y = t - 0.5f;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - float(x0), fy = y - float(y0);
    auto at = [](int tx, int ty, int c)
    { return float(Channel(((tx % kTex) + kTex) % kTex, ((ty % kTex) + kTex) % kTex, c)); };
    int out[3];
    for (int c = 0; c < 3; ++c)
    {
        const float top = at(x0, y0, c) * (1 - fx) + at(x0 + 1, y0, c) * fx;
        const float bottom = at(x0, y0 + 1, c) * (1 - fx) + at(x0 + 1, y0 + 1, c) * fx;
        out[c] = static_cast<int>(std::lround(top * (1 - fy) + bottom * fy));
    }
    return {out[0], out[1], out[2]};
}

struct SQuadCase
{
    const char* name;
    float left, top, size; // in back-buffer pixels
    bool flipV;            // v runs from the bottom edge up
};

class TexelExactTest : public RenderFixture, public ::testing::WithParamInterface<SQuadCase>
{
};

TEST_P(TexelExactTest, PixelsAreThoseOfTheLinearFilter)
{
    const SQuadCase& c = GetParam();
    LoadSetings("<R>" + SetingXmlPlain() + "</R>");
    ASSERT_EQ(render.BindRenderSeting(render.GetRenderSetingID(L"MT_PLAIN"), 1, 0), 0);
    render.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    render.SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    render.SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    const CTexture texture = Noise();
    render.BindTexture(0, texture);
    const float v0 = c.flipV ? 1.0f : 0.0f, v1 = c.flipV ? 0.0f : 1.0f;
    const float r = c.left + c.size, b = c.top + c.size;
    const SVertex quad[4] = {{c.left, c.top, 0, 0xFFFFFFFFu, 0, v0},
                             {r, c.top, 0, 0xFFFFFFFFu, 1, v0},
                             {c.left, b, 0, 0xFFFFFFFFu, 0, v1},
                             {r, b, 0, 0xFFFFFFFFu, 1, v1}};
    render.SetTransformIdentity();
    render.Begin2DDraw(0);
    render.BindDeclaration(render.GetDeclarationID(L"XYZDiffuseTex1"));
    ASSERT_EQ(render.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SVertex)), 0);
    render.End2DDraw(0);

    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(render.ReadPixels(rgba, w, h));
    const float scale = float(kTex) / c.size;
    int checked = 0;
    // Pixels well inside the quad (the edges' coverage is not what is compared).
    for (int y = int(std::ceil(c.top)) + 1; y < int(b) - 1 && y < h; ++y)
        for (int x = int(std::ceil(c.left)) + 1; x < int(r) - 1 && x < w; ++x)
        {
            const float s = (float(x) + 0.5f - c.left) * scale;
            const float t = (float(y) + 0.5f - c.top) * scale;
            const SPixel expected = Bilinear(s, c.flipV ? float(kTex) - t : t);
            const size_t i = (static_cast<size_t>(y) * w + x) * 4;
            const SPixel got{rgba[i], rgba[i + 1], rgba[i + 2]};
            ASSERT_TRUE(Near(got, expected.r, expected.g, expected.b, 3))
                << c.name << " at " << x << "," << y << ": " << got << " against " << expected;
            ++checked;
        }
    EXPECT_GT(checked, 50);
}

INSTANTIATE_TEST_SUITE_P(Quads, TexelExactTest,
                         ::testing::Values(SQuadCase{"texel for pixel", 4, 4, 16, false},
                                           SQuadCase{"texel for pixel, v flipped", 20, 8, 16, true},
                                           SQuadCase{"half a pixel off", 4.5f, 4.5f, 16, false},
                                           SQuadCase{"a quarter pixel off", 30.25f, 6, 16, false},
                                           SQuadCase{"scaled twice", 2, 2, 32, false},
                                           SQuadCase{"scaled 1.5 times, off the grid", 9, 3, 24, false}),
                         [](const auto& param)
                         {
                             std::string name = param.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

} // namespace
