// Draws in a row that add onto the picture from the same vertices, differing only in their second
// stage (light rays and the dust layers drawn over them), go as one draw of their sum: the picture
// must be the one the passes give one after the other, where the sum saturates too, and draws that
// differ in anything else are drawn as they come.
#include "RenderTestFixture.h"

#include <dvkcore/Texture.h>

#include <algorithm>
#include <array>
#include <functional>

using namespace rendertest;
using dvkcore::CTexture;

namespace
{

// A bright gradient (red up to 255 at the right) under the rays, so that their sum saturates there.
CTexture Backdrop(int w, int h)
{
    std::vector<uint8_t> rgba;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rgba.insert(rgba.end(), {uint8_t(x * 255 / (w - 1)), uint8_t(60 + y * 2), 70, 255});
    return CTexture::FromPixels(w, h, rgba.data());
}

// Warm rays whose alpha falls from the middle to the sides and is clear at the edges.
CTexture Rays()
{
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const int across = std::max(0, 8 - std::abs(2 * x - 15) / 2);
            rgba.insert(rgba.end(), {255, 235, uint8_t(150 + y * 5), uint8_t(across * 25)});
        }
    return CTexture::FromPixels(16, 16, rgba.data());
}

// Dust: a few bright specks on a clear picture.
CTexture Dust()
{
    std::vector<uint8_t> rgba(8 * 8 * 4, 0);
    for (auto [x, y] : {std::pair{1, 1}, std::pair{5, 2}, std::pair{3, 5}, std::pair{6, 6}, std::pair{2, 3}})
    {
        uint8_t* p = &rgba[(y * 8 + x) * 4];
        p[0] = 255, p[1] = 250, p[2] = 230, p[3] = 220;
    }
    return CTexture::FromPixels(8, 8, rgba.data());
}

dvkmath::Mat4f DustMatrix(float scale, float du, float dv)
{
    dvkmath::Mat4f m = dvkmath::Mat4f::Identity();
    m.m[0][0] = m.m[1][1] = scale;
    m.m[2][0] = du;
    m.m[2][1] = dv;
    return m;
}

// The stage-0 half of the rays' settings: added by source alpha, no depth writes, an alpha test that
// cuts only clear pixels.
std::string AddedSeting(const std::string& name, const std::string& blend, const std::string& stage1)
{
    return "<Seting Name=\"" + name + "\" Lighting=\"0\" ZEnable=\"0\" ZWrite=\"0\" Cull=\"NONE\" " + blend +
           " AlphaTest=\"1\" AlphaRef=\"1\" AlphaFunc=\"GREATEREQUAL\">"
           "<Stage Index=\"0\" ColorOp=\"MODULATE\" ColorArg1=\"TEXTURE\" ColorArg2=\"DIFFUSE\""
           " AlphaOp=\"MODULATE\" AlphaArg1=\"TEXTURE\" AlphaArg2=\"DIFFUSE\"/>"
           "<Stage Index=\"1\" " +
           stage1 + "/></Seting>";
}

const char* kAdd = "AlphaBlend=\"1\" SrcBlend=\"SRCALPHA\" DestBlend=\"ONE\"";
const char* kTimesDust =
    "ColorOp=\"MODULATE\" ColorArg1=\"TEXTURE\" ColorArg2=\"CURRENT\" AlphaOp=\"MODULATE\" "
    "AlphaArg1=\"TEXTURE\" AlphaArg2=\"CURRENT\" TexCoordIndex=\"CAMERASPACEPOSITION\" "
    "TextureTransform=\"COUNT2\"";

// One layer of the rays: the pass's setting, its dust matrix and colour.
struct SLayer
{
    const wchar_t* seting;
    dvkmath::Mat4f matrix = dvkmath::Mat4f::Identity();
    uint32_t argb = 0xC0FFFFFFu;
    bool dust = true;
};

struct SSumCase
{
    const char* name;
    std::vector<SLayer> layers;
    int summed; // draws made as one sum in a frame
};

class SummedPassesTest : public RenderFixture, public ::testing::WithParamInterface<SSumCase>
{
  protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        ASSERT_EQ(render.End(), 0);
        LoadSetings(
            "<R>" + SetingXmlPlain() +
            AddedSeting("MT_RAYS", kAdd, "ColorOp=\"MODULATE\" ColorArg1=\"TEXTURE\" ColorArg2=\"CURRENT\"") +
            AddedSeting("MT_DUST", kAdd, kTimesDust) +
            AddedSeting("MT_DUST_OVER", "AlphaBlend=\"1\" SrcBlend=\"SRCALPHA\" DestBlend=\"INVSRCALPHA\"",
                        kTimesDust) +
            AddedSeting("MT_DUST_ADDED", kAdd,
                        "ColorOp=\"ADD\" ColorArg1=\"TEXTURE\" ColorArg2=\"CURRENT\" AlphaOp=\"ADD\" "
                        "AlphaArg1=\"TEXTURE\" AlphaArg2=\"CURRENT\" TexCoordIndex=\"CAMERASPACEPOSITION\" "
                        "TextureTransform=\"COUNT2\"") +
            "</R>");
    }

    void TearDown() override
    {
        render.SetTransform(D3DTS_TEXTURE1, dvkmath::Mat4f::Identity());
        render.SetPassSumming(true);
        RenderFixture::TearDown();
    }

    // The backdrop, the layers over the quad (back-buffer pixels) and a small marker.
    std::vector<uint8_t> Frame(const std::vector<SLayer>& layers, bool summing,
                               const std::array<float, 4>& quad = {10, 2, 54, 46})
    {
        render.SetPassSumming(summing);
        EXPECT_EQ(render.Clear(), 0);
        EXPECT_EQ(render.Begin(), 0);
        // The settings leave stage 1 as the last one set it.
        render.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        render.BindTexture(1, CTexture());
        DrawTexturedFullScreen(backdrop);
        for (const SLayer& layer : layers)
        {
            render.SetTransform(D3DTS_TEXTURE1, layer.matrix);
            EXPECT_EQ(render.BindRenderSeting(render.GetRenderSetingID(layer.seting), 1, 0), 0);
            render.BindTexture(0, rays);
            render.BindTexture(1, layer.dust ? dust : CTexture());
            DrawPixelQuad(quad[0], quad[1], quad[2], quad[3], layer.argb);
        }
        EXPECT_EQ(render.BindRenderSeting(render.GetRenderSetingID(L"MT_PLAIN"), 1, 0), 0);
        render.BindTexture(0, rays);
        DrawPixelQuad(2, 40, 6, 44, 0xFFFFFFFFu);
        EXPECT_EQ(render.End(), 0);
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(render.ReadPixels(rgba, w, h));
        return rgba;
    }

    // The 8-bit target rounds each pass drawn alone; the sum is rounded once.
    static constexpr int kRoundingSteps = 2;

    CTexture backdrop = Backdrop(kWidth, kHeight);
    CTexture rays = Rays();
    CTexture dust = Dust();
};

TEST_P(SummedPassesTest, GivesThePictureOfThePassesOneAfterTheOther)
{
    const SSumCase& c = GetParam();
    Frame(c.layers, false); // the states the layers leave, as the frames after it start with them
    const std::vector<uint8_t> apart = Frame(c.layers, false);
    const uint64_t before = render.GetSummedDrawCount();
    render.SetFrameReuse(true); // forgets the frame before: the next is drawn whole
    const std::vector<uint8_t> summed = Frame(c.layers, true);
    EXPECT_EQ(render.GetSummedDrawCount() - before, static_cast<uint64_t>(c.summed));
    EXPECT_LE(MaxDifference(summed, apart), kRoundingSteps);
    // The layers show, and where the backdrop is bright they saturate it.
    const std::vector<uint8_t> bare = Frame({}, false);
    EXPECT_GT(MaxDifference(apart, bare), 60);
    int saturated = 0;
    for (size_t i = 0; i < apart.size(); i += 4)
        saturated += apart[i] == 255 && bare[i] < 255 && summed[i] == 255 ? 1 : 0;
    EXPECT_GT(saturated, 20);
}

const dvkmath::Mat4f kNear = DustMatrix(1.0f / 8.0f, 0.0f, -0.3f),
                     kFar = DustMatrix(1.0f / 13.0f, 0.3f, 0.1f);

INSTANTIATE_TEST_SUITE_P(
    Layers, SummedPassesTest,
    ::testing::Values(
        SSumCase{"RaysAndTwoDustLayers",
                 {{L"MT_RAYS", kFar, 0xC0FFFFFFu, false}, {L"MT_DUST", kNear}, {L"MT_DUST", kFar}},
                 1},
        SSumCase{"TwoDustLayers", {{L"MT_DUST", kNear}, {L"MT_DUST", kFar}}, 1},
        // The fourth pass is past the most summed at once: it goes alone.
        SSumCase{"FourLayers",
                 {{L"MT_RAYS", kFar, 0xC0FFFFFFu, false},
                  {L"MT_DUST", kNear},
                  {L"MT_DUST", kFar},
                  {L"MT_DUST", kNear}},
                 1},
        SSumCase{
            "AnotherColour", {{L"MT_RAYS", kFar, 0xC0FFFFFFu, false}, {L"MT_DUST", kNear, 0xFFFFC080u}}, 0},
        SSumCase{"BlendedOver", {{L"MT_RAYS", kFar, 0xC0FFFFFFu, false}, {L"MT_DUST_OVER", kNear}}, 0},
        SSumCase{"SecondStageAdds", {{L"MT_RAYS", kFar, 0xC0FFFFFFu, false}, {L"MT_DUST_ADDED", kNear}}, 0},
        SSumCase{"FirstStageAdds", {{L"MT_DUST_ADDED", kNear}, {L"MT_DUST", kFar}}, 0}),
    [](const ::testing::TestParamInfo<SSumCase>& param) { return param.param.name; });

TEST_F(SummedPassesTest, AFrameDrawnInItsChangedBoxesSumsThePassesThere)
{
    // The dust scrolls over small rays: the frame is drawn in the rays' box.
    std::vector<SLayer> layers = {
        {L"MT_RAYS", kFar, 0xC0FFFFFFu, false}, {L"MT_DUST", kNear}, {L"MT_DUST", kFar}};
    const std::array<float, 4> quad = {30, 12, 52, 34};
    for (int i = 0; i < 3; ++i)
        Frame(layers, true, quad);
    layers[1].matrix = DustMatrix(1.0f / 8.0f, 0.0f, -0.45f);
    const uint64_t reused = render.GetReusedFrameCount(), before = render.GetSummedDrawCount();
    const std::vector<uint8_t> boxes = Frame(layers, true, quad);
    EXPECT_EQ(render.GetReusedFrameCount(), reused + 1);
    EXPECT_EQ(render.GetSummedDrawCount(), before + 1);
    render.SetFrameReuse(false);
    const std::vector<uint8_t> apart = Frame(layers, false, quad);
    render.SetFrameReuse(true);
    EXPECT_LE(MaxDifference(boxes, apart), kRoundingSteps);
}

} // namespace
