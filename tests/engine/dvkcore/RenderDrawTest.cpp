// Drawing through render settings, blending, pixel space and the 2D set-up, read back from the frame.
#include "../../../engine/dvkcore/src/internal/RenderBackend.h"
#include "RenderTestFixture.h"

using namespace rendertest;
using dvkcore::CTexture;

namespace
{

// The two blended settings differ only in DestBlend: INVSRCALPHA weakens the ground by the drawn
// alpha, ONE keeps all of it. MT_OPAQUE ignores alpha, so the tests also use it to lay down
// grounds of an exact colour.
const std::string kSetings =
    "<RenderSetings>" +
    SetingXml("MT_TEXTURE_ALPHA", "AlphaBlend=\"1\" SrcBlend=\"SRCALPHA\" DestBlend=\"INVSRCALPHA\"") +
    SetingXml("MT_ADD", "AlphaBlend=\"1\" SrcBlend=\"SRCALPHA\" DestBlend=\"ONE\"") +
    SetingXml("MT_OPAQUE", "AlphaBlend=\"0\"") + "</RenderSetings>";

class RenderDrawTest : public RenderFixture
{
  protected:
    // The base set-up runs first because the settings are loaded into the render system that the
    // fixture holds.
    void SetUp() override
    {
        RenderFixture::SetUp();
        LoadSetings(kSetings);
    }

    // Looks the setting up by name, then binds it and puts the texture on stage 0. A failed ASSERT
    // leaves only this helper, not the calling test: an unknown name is reported here, and the
    // test then draws on without the new texture.
    void Bind(const wchar_t* seting, const CTexture& texture)
    {
        const int id = render.GetRenderSetingID(seting);
        ASSERT_GE(id, 0);
        ASSERT_EQ(render.BindRenderSeting(id, 1, 0), 0);
        render.BindTexture(0, texture);
    }
};

TEST_F(RenderDrawTest, TexturedQuadThroughSetingMatchesExpectedPixels)
{
    // Picture colours are written as RRGGBBAA, while the vertex colours below are AARRGGBB; the
    // same digits mean different colours in the two places.
    const auto png = WritePng(tmp, "red.png", 4, 4, 0xFF2040FFu); // opaque (255, 32, 64)
    CTexture texture;
    ASSERT_EQ(render.LoadTexture(png.wstring().c_str(), texture, true, false), 0);
    EXPECT_EQ(texture.GetWidth(), 4);

    Bind(L"MT_OPAQUE", texture);
    DrawPixelQuad(8, 8, 24, 24, 0xFFFFFFFFu);  // texture x white
    DrawPixelQuad(40, 8, 56, 24, 0xFF808080u); // texture x grey: modulated by half
    render.End();

    EXPECT_PRED5(Near, At(16, 16), 255, 32, 64, 3);
    // Grey 0x80 is 128 of 255, so the texel (255, 32, 64) becomes about (128, 16, 32).
    EXPECT_PRED5(Near, At(48, 16), 128, 16, 32, 3);
    EXPECT_PRED5(Near, At(2, 2), 0, 0, 0, 0); // untouched: the clear colour
    EXPECT_PRED5(Near, At(30, 40), 0, 0, 0, 0);
}

TEST_F(RenderDrawTest, AlphaBlendingAndAdditiveDiffer)
{
    const CTexture white = CTexture::FromPixels(1, 1, std::vector<uint8_t>{255, 255, 255, 255}.data());
    // Grey ground on both halves, then a half-transparent red quad through each setting.
    Bind(L"MT_OPAQUE", white);
    DrawPixelQuad(0, 0, 64, 48, 0xFF808080u);
    Bind(L"MT_TEXTURE_ALPHA", white);
    DrawPixelQuad(0, 0, 32, 48, 0x80FF0000u);
    Bind(L"MT_ADD", white);
    DrawPixelQuad(32, 0, 64, 48, 0x80FF0000u);
    render.End();

    // Blend: red x 0.5 + grey x 0.5; additive: grey + red x 0.5 (saturated in red).
    EXPECT_PRED5(Near, At(10, 20), 192, 64, 64, 4);
    // Alpha 0x80 is 128/255, about 0.502. Blended red is 255 x 0.502 + 128 x 0.498 = 192, and
    // green and blue keep 128 x 0.498 = 64. Added red would be 128 + 128 = 256 and stops at 255,
    // while green and blue stay at 128.
    EXPECT_PRED5(Near, At(50, 20), 255, 128, 128, 4);
}

TEST_F(RenderDrawTest, Begin2DDrawUsesBackBufferPixels)
{
    const CTexture white = CTexture::FromPixels(1, 1, std::vector<uint8_t>{255, 255, 255, 255}.data());
    Bind(L"MT_OPAQUE", white);
    DrawPixelQuad(10, 5, 20, 15, 0xFF00FF00u);
    render.End();
    // Origin top left, y down: rows 5..14 and columns 10..19 are covered, nothing else.
    EXPECT_PRED5(Near, At(10, 5), 0, 255, 0, 0);
    // Together with the pixel above, this pins two opposite inner corners; the four probes below
    // lie one pixel outside each side. A picture shifted by a whole pixel in any direction fails
    // at least one of them.
    EXPECT_PRED5(Near, At(19, 14), 0, 255, 0, 0);
    EXPECT_PRED5(Near, At(9, 10), 0, 0, 0, 0);
    EXPECT_PRED5(Near, At(20, 10), 0, 0, 0, 0);
    EXPECT_PRED5(Near, At(15, 4), 0, 0, 0, 0);
    EXPECT_PRED5(Near, At(15, 15), 0, 0, 0, 0);
}

TEST_F(RenderDrawTest, AlphaTestDiscardsBelowReference)
{
    // Blending is off so that a kept pixel is written as full white although its alpha is 128; the
    // colour then tells only whether the test passed.
    LoadSetings(
        "<RenderSetings>" +
        SetingXml("MT_CUT", "AlphaBlend=\"0\" AlphaTest=\"1\" AlphaRef=\"128\" AlphaFunc=\"GREATEREQUAL\"") +
        "</RenderSetings>");
    const CTexture white = CTexture::FromPixels(1, 1, std::vector<uint8_t>{255, 255, 255, 255}.data());
    Bind(L"MT_CUT", white);
    DrawPixelQuad(0, 0, 32, 48, 0x7FFFFFFFu);  // alpha 127: dropped
    // The two alphas sit directly on either side of the limit. This one equals the reference, so
    // it also tells GREATEREQUAL from a plain GREATER.
    DrawPixelQuad(32, 0, 64, 48, 0x80FFFFFFu); // alpha 128: kept
    render.End();
    EXPECT_PRED5(Near, At(10, 20), 0, 0, 0, 0);
    EXPECT_PRED5(Near, At(50, 20), 255, 255, 255, 0);
}

TEST_F(RenderDrawTest, SetupOf2DMapsVirtualScreenToPixels)
{
    // A world quad covering the right half of the virtual screen (x 0..512, z -384..384) at y = 0.
    const CTexture white = CTexture::FromPixels(1, 1, std::vector<uint8_t>{255, 255, 255, 255}.data());
    Bind(L"MT_OPAQUE", white);
    const SVertex quad[4] = {{0, 0, 384, 0xFF0000FFu, 0, 0},
                             {512, 0, 384, 0xFF0000FFu, 1, 0},
                             {0, 0, -384, 0xFF0000FFu, 0, 1},
                             {512, 0, -384, 0xFF0000FFu, 1, 1}};
    render.SetTransformIdentity();
    // Unlike the pixel space of Begin2DDraw, this set-up takes virtual-screen units in x and z.
    // With 1024 units over 64 columns, a column is 16 units wide: the centre of column 40 is x =
    // 136, inside the quad, and that of column 20 is x = -184, outside.
    dvkcore::internal::UseSetup2D(render, true);
    render.BindDeclaration(render.GetDeclarationID(L"XYZDiffuseTex1"));
    ASSERT_EQ(render.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SVertex)), 0);
    render.End();
    EXPECT_PRED5(Near, At(40, 24), 0, 0, 255, 0);
    EXPECT_PRED5(Near, At(20, 24), 0, 0, 0, 0);
}

TEST_F(RenderDrawTest, VertexBufferDrawsLikeUserMemory)
{
    const CTexture white = CTexture::FromPixels(1, 1, std::vector<uint8_t>{255, 255, 255, 255}.data());
    Bind(L"MT_OPAQUE", white);
    dvkcore::CVertexBuffer vb;
    ASSERT_EQ(render.CreateVertexBuffer(6 * sizeof(SVertex), sizeof(SVertex), 0, 0x142, 1, vb), 0);
    auto* v = static_cast<SVertex*>(vb.Lock());
    ASSERT_NE(v, nullptr);
    const SVertex tris[6] = {{0, 0, 0, 0xFFFFFF00u, 0, 0},   {32, 0, 0, 0xFFFFFF00u, 1, 0},
                             {0, 48, 0, 0xFFFFFF00u, 0, 1},  {32, 0, 0, 0xFFFFFF00u, 1, 0},
                             {32, 48, 0, 0xFFFFFF00u, 1, 1}, {0, 48, 0, 0xFFFFFF00u, 0, 1}};
    // The pointer from Lock is good only until Unlock, so all six vertices are copied in before
    // that, and the buffer is unlocked before it is drawn from.
    std::copy(std::begin(tris), std::end(tris), v);
    vb.Unlock();
    render.SetTransformIdentity();
    render.Begin2DDraw(0);
    render.SetVertexBuffer(0, vb, 0);
    ASSERT_EQ(render.DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), 0);
    // Three triangles need nine vertices and the buffer has six. The call must answer with a
    // negative result.
    EXPECT_LT(render.DrawPrimitive(D3DPT_TRIANGLELIST, 0, 3), 0); // more than the buffer holds
    render.End2DDraw(0);
    render.End();
    EXPECT_PRED5(Near, At(10, 20), 255, 255, 0, 0);
    EXPECT_PRED5(Near, At(50, 20), 0, 0, 0, 0);
}

} // namespace

namespace
{

// Pixels of a diagonal white edge on black that are neither black nor white.
int PartlyCoveredPixels(int antialiasing, int& took)
{
    // The sample count is fixed at Init, so each call makes a render system of its own. If Init
    // fails the result is -1, which neither expectation of the test accepts, and `took` keeps its
    // old value.
    dvkcore::CRenderSystem render;
    dvkcore::SDevInitParams params;
    params.Width = 32;
    params.Height = 32;
    params.Antialiasing = antialiasing;
    if (render.Init(nullptr, params) < 0)
        return -1;
    // Read only after Init, which puts the count it settled on back into the parameters; a request
    // for 4 may end as less.
    took = params.Antialiasing;
    render.SetRenderState(D3DRS_LIGHTING, 0);
    render.SetZEnable(0);
    render.SetCullModeEnable(0);
    render.Clear();
    render.Begin();
    // Two sides lie on the picture's border, so only the slanting one can give partly covered
    // pixels. Its slope of 29 to 32 is not 45 degrees, so it cuts the pixels along it at varying
    // places.
    const SVertex triangle[3] = {
        {0, 0, 0, 0xFFFFFFFFu, 0, 0}, {32, 0, 0, 0xFFFFFFFFu, 0, 0}, {0, 29, 0, 0xFFFFFFFFu, 0, 0}};
    render.Begin2DDraw(0);
    render.BindDeclaration(render.GetDeclarationID(L"XYZDiffuseTex1"));
    render.DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(SVertex));
    render.End2DDraw(0);
    render.End();
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    render.ReadPixels(rgba, w, h);
    int partial = 0;
    // White on black makes one channel enough. The limits leave room for rounding at both ends,
    // yet take in the steps of four samples, about 64, 128 and 191.
    for (size_t i = 0; i < rgba.size(); i += 4)
        partial += rgba[i] > 20 && rgba[i] < 235;
    return partial;
}

TEST(RenderAntialiasingTest, MultisampledBackBufferSoftensEdgesAndReportsWhatItTook)
{
    int took = -1;
    EXPECT_EQ(PartlyCoveredPixels(0, took), 0);
    EXPECT_EQ(took, 0);
    EXPECT_GT(PartlyCoveredPixels(4, took), 10);
    EXPECT_GE(took, 2);
    EXPECT_LE(took, 4);
}

} // namespace

namespace
{

TEST_F(RenderDrawTest, LogoSequenceWithTheShippedSetingsFadesThePictureIn)
{
    // The start-up logo's calls: an all-zero material, the declaration, the setting, the picture,
    // a strip of four pixel-space vertices whose alpha is the fade.
    ASSERT_EQ(render.GetRenderSetingsManager()->LoadSetingsFromXml(L"BaseSetings.xml", 1), 0);
    const auto png = WritePng(tmp, "Logo001.png", 8, 6, 0x40C0FFFFu);
    CTexture picture;
    // Only a .png was written, but the .jpg name is asked for: the load has to find the picture
    // under the other extension.
    ASSERT_EQ(render.LoadTextureReal((tmp.Path() / "Logo001.jpg").wstring().c_str(), picture), 0);
    const int seting = render.GetRenderSetingID(L"MT_TEXTURE_ALPHA_LOGO");
    const int declaration = render.GetDeclarationID(L"XYZDiffuseTex1");
    ASSERT_GE(seting, 0);
    ASSERT_GE(declaration, 0);
    // 0.5 x 254 is 127, giving the colour 0x7FFFFFFF. The fade is thus 127/255, about 0.498, and
    // the texel (64, 192, 255) over black comes to (32, 96, 127).
    const uint32_t color = (static_cast<uint32_t>(0.5f * 254) << 24) | 0x00FFFFFFu;
    const float rw = kWidth, rh = kHeight;
    const SVertex quad[4] = {
        {0, 0, 0, color, 0, 0}, {rw, 0, 0, color, 1, 0}, {0, rh, 0, color, 0, 1}, {rw, rh, 0, color, 1, 1}};

    ASSERT_EQ(render.TestCooperativeLevel(), 0);
    // The fade mixes with what is already in the back buffer, so the expected colours hold only
    // over this cleared black.
    ASSERT_EQ(render.Clear(), 0);
    ASSERT_EQ(render.Begin(), 0);
    render.SetZEnable(1);
    render.SetTransformIdentity();
    render.Begin2DDraw(0);
    render.SetMaterial(D3DMATERIAL9{});
    render.BindDeclaration(declaration);
    render.BindRenderSeting(seting, 1, 0);
    render.BindTexture(0, picture);
    ASSERT_EQ(render.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SVertex)), 0);
    render.End2DDraw(0);
    ASSERT_EQ(render.End(), 0);

    // Half of (64, 192, 255) over black, corner to corner.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{kWidth - 1, kHeight - 1}, std::pair{30, 20}})
        EXPECT_PRED5(Near, At(x, y), 32, 96, 127, 3) << x << "," << y;
}

} // namespace

namespace
{

// Columns covered by the 4:3 virtual screen (x -512..512) drawn in the 2D set-up on a 16:9 back buffer.
std::pair<int, int> CoveredColumns(int wide)
{
    dvkcore::CRenderSystem render;
    dvkcore::SDevInitParams params;
    params.Width = 128;
    params.Height = 72;
    params.Wide = wide;
    if (render.Init(nullptr, params) < 0)
        return {-1, -1};
    // The virtual screen's size must match the quad below, which spans it exactly; the covered
    // columns then show where the whole screen lands.
    render.Set2DOrthoInfo(1024, 768);
    render.SetRenderState(D3DRS_LIGHTING, 0);
    render.SetZEnable(0);
    render.SetCullModeEnable(0);
    render.Clear();
    render.Begin();
    const SVertex quad[4] = {{-512, 0, 384, 0xFFFFFFFFu, 0, 0},
                             {512, 0, 384, 0xFFFFFFFFu, 1, 0},
                             {-512, 0, -384, 0xFFFFFFFFu, 0, 1},
                             {512, 0, -384, 0xFFFFFFFFu, 1, 1}};
    render.SetTransformIdentity();
    dvkcore::internal::UseSetup2D(render, true);
    render.BindDeclaration(render.GetDeclarationID(L"XYZDiffuseTex1"));
    render.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SVertex));
    render.End();
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    render.ReadPixels(rgba, w, h);
    // Scans the red channel of row 36, halfway down. `first` is set once and `last` moves on with
    // every white pixel, so a gap between them would go unnoticed. A row without white gives {-1,
    // -1}, the same as a failed Init.
    int first = -1, last = -1;
    for (int x = 0; x < w; ++x)
        if (rgba[(36 * w + x) * 4] == 255)
        {
            if (first < 0)
                first = x;
            last = x;
        }
    return {first, last};
}

TEST(RenderWideTest, WideViewPillarboxesTheVirtualScreenAndPlainViewStretchesIt)
{
    // 72 rows give 96 columns of 4:3 picture, centred: 16 columns of border each side.
    EXPECT_EQ(CoveredColumns(1), std::make_pair(16, 111));
    // Both ends are inclusive: the plain view fills all 128 columns, 0 to 127, and the wide one
    // ends at 16 + 96 - 1 = 111.
    EXPECT_EQ(CoveredColumns(0), std::make_pair(0, 127));
}

} // namespace
