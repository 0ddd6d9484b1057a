// Alpha-blended, alpha-tested draws whose every pixel is solid are drawn without blending or the test;
// the picture must be the one blending gives, for solid and partly clear textures and tints, and the
// back buffer's alpha must stay 1 for a later draw that blends with it.
#include "RenderTestFixture.h"

using namespace rendertest;
using dvkcore::CTexture;

namespace
{

constexpr int kQuad = 32; // the quad's side, texel for pixel
constexpr int kTexR = 200, kTexG = 100, kTexB = 50;
constexpr int kBackR = 0, kBackG = 0, kBackB = 255;

// Left half solid, right half of alpha `rightAlpha`.
CTexture HalfPicture(uint8_t rightAlpha)
{
    std::vector<uint8_t> rgba;
    for (int y = 0; y < kQuad; ++y)
        for (int x = 0; x < kQuad; ++x)
            rgba.insert(rgba.end(), {uint8_t(kTexR), uint8_t(kTexG), uint8_t(kTexB),
                                     x < kQuad / 2 ? uint8_t(255) : rightAlpha});
    return CTexture::FromPixels(kQuad, kQuad, rgba.data());
}

int Mix(int back, int front, int alpha)
{
    return (front * alpha + back * (255 - alpha) + 127) / 255;
}

struct SOpaqueCase
{
    const char* name;
    uint8_t rightAlpha; // of the texture's right half
    uint8_t tintAlpha;  // of the quad's vertex colour
};

class OpaqueDrawTest : public RenderFixture, public ::testing::WithParamInterface<SOpaqueCase>
{
};

TEST_P(OpaqueDrawTest, PictureIsTheBlendedOne)
{
    const SOpaqueCase& c = GetParam();
    LoadSetings("<R>" + SetingXmlPlain() +
                SetingXml("MT_BLEND", "AlphaBlend=\"1\" SrcBlend=\"SRCALPHA\" DestBlend=\"INVSRCALPHA\" "
                                      "AlphaTest=\"1\" AlphaRef=\"1\" AlphaFunc=\"GREATEREQUAL\"") +
                SetingXml("MT_DEST", "AlphaBlend=\"1\" SrcBlend=\"DESTALPHA\" DestBlend=\"ZERO\"") + "</R>");
    DrawTexturedFullScreen(CTexture::FromPixels(1, 1, std::vector<uint8_t>{255, 255, 255, 255}.data()));
    ASSERT_EQ(render.BindRenderSeting(render.GetRenderSetingID(L"MT_PLAIN"), 1, 0), 0);
    const uint32_t back = 0xFF000000u | (kBackR << 16) | (kBackG << 8) | kBackB;
    DrawPixelQuad(0, 0, 64, 48, back);

    ASSERT_EQ(render.BindRenderSeting(render.GetRenderSetingID(L"MT_BLEND"), 1, 0), 0);
    render.BindTexture(0, HalfPicture(c.rightAlpha));
    DrawPixelQuad(0, 0, kQuad, kQuad, (uint32_t(c.tintAlpha) << 24) | 0xFFFFFFu);
    // White times the back buffer's alpha over the quad's lower rows: white where that alpha is 1.
    ASSERT_EQ(render.BindRenderSeting(render.GetRenderSetingID(L"MT_DEST"), 1, 0), 0);
    render.BindTexture(0, CTexture::FromPixels(1, 1, std::vector<uint8_t>{255, 255, 255, 255}.data()));
    DrawPixelQuad(0, 24, 64, 48, 0xFFFFFFFFu);
    render.End();

    const int left = c.tintAlpha;
    const int right = c.rightAlpha == 0 ? 0 : (c.rightAlpha * c.tintAlpha + 127) / 255;
    EXPECT_PRED5(Near, At(8, 16), Mix(kBackR, kTexR, left), Mix(kBackG, kTexG, left),
                 Mix(kBackB, kTexB, left), 2)
        << c.name << ": " << At(8, 16);
    EXPECT_PRED5(Near, At(24, 16), Mix(kBackR, kTexR, right), Mix(kBackG, kTexG, right),
                 Mix(kBackB, kTexB, right), 2)
        << c.name << ": " << At(24, 16);
    EXPECT_PRED5(Near, At(48, 16), kBackR, kBackG, kBackB, 0) << c.name;
    EXPECT_PRED5(Near, At(8, 28), 255, 255, 255, 0) << c.name << ": the back buffer's alpha is not 1";
}

INSTANTIATE_TEST_SUITE_P(Draws, OpaqueDrawTest,
                         ::testing::Values(SOpaqueCase{"SolidPictureSolidTint", 255, 255},
                                           SOpaqueCase{"SolidPictureHalfTint", 255, 128},
                                           SOpaqueCase{"ClearTexels", 0, 255},
                                           SOpaqueCase{"HalfClearTexels", 128, 255}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
