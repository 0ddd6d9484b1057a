// The Direct3D 9 states the game passes, drawn and probed: texture matrices, the second stage, the
// texture factor, point-light range, depth test ordering and culling.
#include "RenderTestFixture.h"

using namespace rendertest;
using dvkcore::CTexture;

namespace
{

// Draws small shapes under chosen Direct3D 9 states and reads single pixels back; one test reads
// the states themselves. SetUp leaves a begun frame in 2D pixel coordinates with lighting, depth
// test and culling off, so a test turns on what it studies. States stay on the renderer between
// draws, so the order of state calls and Quad calls decides which part of the picture shows which
// state. Pixels are read after End, and tests that need another frame repeat Clear, Begin and
// Begin2DDraw.
class RenderStatesTest : public RenderFixture
{
  protected:
    void SetUp() override
    {
        // The base goes first: it initialises the renderer and begins the frame that the calls
        // below work on.
        RenderFixture::SetUp();
        render.SetRenderState(D3DRS_LIGHTING, 0);
        render.SetZEnable(0);
        render.SetCullModeEnable(0);
        render.SetTransformIdentity();
        render.Begin2DDraw(0);
        // This declaration must match SVertex, which Quad passes as raw memory with its size as
        // the stride.
        render.BindDeclaration(render.GetDeclarationID(L"XYZDiffuseTex1"));
    }

    void Quad(float left, float top, float right, float bottom, float z, uint32_t argb)
    {
        // Strip order is top left, top right, bottom left, bottom right: four vertices make two
        // triangles, with the texture stretched once over the quad.
        const SVertex quad[4] = {{left, top, z, argb, 0, 0},
                                 {right, top, z, argb, 1, 0},
                                 {left, bottom, z, argb, 0, 1},
                                 {right, bottom, z, argb, 1, 1}};
        ASSERT_EQ(render.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SVertex)), 0);
    }

    // Taking the vector by value lets callers pass a braced list and keeps the bytes alive until
    // FromPixels returns.
    static CTexture Pixels(int w, int h, std::vector<uint8_t> rgba)
    {
        return CTexture::FromPixels(w, h, rgba.data());
    }
};

TEST_F(RenderStatesTest, TextureMatrixScrollsTheCoordinates)
{
    // Two texels, red then blue, sampled without filtering.
    render.BindTexture(0, Pixels(2, 1, {255, 0, 0, 255, 0, 0, 255, 255}));
    render.SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    render.SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    // The upper half is the reference without a matrix: x = 10 gives u of about 0.16, the red
    // texel, and x = 50 gives about 0.79, the blue one.
    Quad(0, 0, 64, 24, 0, 0xFFFFFFFFu);

    // (u, v, 1, 0) x matrix: the scroll stands in row 2.
    dvkmath::Mat4f scroll = dvkmath::Mat4f::Identity();
    // Adds 0.5 to u. At x = 10 that gives about 0.66, blue; at x = 50 about 1.29, which wraps to
    // 0.29, red.
    scroll.m[2][0] = 0.5f;
    render.SetTransform(D3DTS_TEXTURE0, scroll);
    // The matrix has no effect until this flag asks for two transformed coordinates, so both calls
    // are needed.
    render.SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    Quad(0, 24, 64, 48, 0, 0xFFFFFFFFu);
    render.SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    render.End();

    EXPECT_PRED5(Near, At(10, 10), 255, 0, 0, 0);
    EXPECT_PRED5(Near, At(50, 10), 0, 0, 255, 0);
    EXPECT_PRED5(Near, At(10, 40), 0, 0, 255, 0);
    EXPECT_PRED5(Near, At(50, 40), 255, 0, 0, 0);
}

TEST_F(RenderStatesTest, CameraSpacePositionFeedsTheSecondStagesCoordinates)
{
    // Stage 1 reads its picture at the view-space position scaled by its texture matrix: u = x / 64.
    render.BindTexture(1, Pixels(2, 1, {255, 0, 0, 255, 0, 0, 255, 255}));
    render.SetSamplerState(1, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    render.SetSamplerState(1, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    // Stage 1 shows its own texture and ignores the colour from stage 0; only the alpha is passed
    // on.
    render.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    render.SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    render.SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    render.SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
    render.SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEPOSITION | 1);
    render.SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    dvkmath::Mat4f scale = dvkmath::Mat4f::Identity();
    // The position arrives in pixels, so x = 10 gives u = 0.16, red, and x = 50 gives 0.78, blue.
    scale.m[0][0] = 1.0f / 64.0f;
    scale.m[1][1] = 1.0f / 48.0f;
    render.SetTransform(D3DTS_TEXTURE1, scale);
    // All texture coordinates are zero on purpose: read from the vertices, they would give one
    // colour over the whole quad, so the blue probe proves that the position is used.
    const SVertex quad[4] = {{0, 0, 0, 0xFFFFFFFFu, 0, 0},
                             {64, 0, 0, 0xFFFFFFFFu, 0, 0},
                             {0, 48, 0, 0xFFFFFFFFu, 0, 0},
                             {64, 48, 0, 0xFFFFFFFFu, 0, 0}};
    ASSERT_EQ(render.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SVertex)), 0);
    render.End();
    EXPECT_PRED5(Near, At(10, 20), 255, 0, 0, 0);
    EXPECT_PRED5(Near, At(50, 20), 0, 0, 255, 0);
}

TEST_F(RenderStatesTest, MipFilterAveragesAPictureDrawnMuchSmaller)
{
    // Stripes four texels wide, white and black, squeezed 21 times: one pixel shows an average only
    // when the smaller levels are used.
    std::vector<uint8_t> stripes(64 * 64 * 4);
    // Columns 0 to 3 are white, 4 to 7 black, and so on; channel 3 is the alpha and stays at 255.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            for (int c = 0; c < 4; ++c)
                stripes[(y * 64 + x) * 4 + c] = c == 3 || (x / 4) % 2 == 0 ? 255 : 0;
    const CTexture texture = Pixels(64, 64, stripes);
    render.BindTexture(0, texture);
    // Without a mip filter the full-size picture is sampled. The centre of pixel 0 falls on texel
    // 0.5 / 3 * 64 = 10.7, inside the white stripe from 8 to 11.
    Quad(0, 0, 3, 3, 0, 0xFFFFFFFFu);
    // A shrink of 64 / 3 = 21.3 asks for a level of about 4.4. From level 3 on, a texel covers 8
    // columns, half white and half black, hence about 128.
    render.SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
    Quad(10, 0, 13, 3, 0, 0xFFFFFFFFu);
    render.End();
    EXPECT_PRED5(Near, At(0, 0), 255, 255, 255, 2);
    EXPECT_PRED5(Near, At(10, 0), 128, 128, 128, 30);
}

TEST_F(RenderStatesTest, SecondStageMultipliesAndTextureFactorIsAnArgument)
{
    render.BindTexture(0, Pixels(1, 1, {255, 255, 0, 255}));
    render.BindTexture(1, Pixels(1, 1, {128, 128, 128, 255}));
    // Multiplies the yellow of stage 0 by grey: 255 * 128 / 255 = 128 in red and green, and blue
    // stays 0.
    render.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    render.SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    render.SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
    // The vertices carry one coordinate pair, while stage 1 would by default ask for a second one.
    render.SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
    Quad(0, 0, 32, 48, 0, 0xFFFFFFFFu);

    // Stage 1 has to be off, or its grey would still halve the factor colour, turning 0x33 into
    // about 0x1A.
    render.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    render.SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF336699u);
    render.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    // The yellow texture is still bound to stage 0; selecting the factor instead gives its red,
    // green and blue bytes 0x33, 0x66 and 0x99.
    render.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
    Quad(32, 0, 64, 48, 0, 0xFFFFFFFFu);
    render.End();

    EXPECT_PRED5(Near, At(10, 20), 128, 128, 0, 2);
    EXPECT_PRED5(Near, At(50, 20), 0x33, 0x66, 0x99, 1);
}

TEST_F(RenderStatesTest, PointLightReachesOnlyWithinItsRange)
{
    // Position and normal only. The draw below passes this size as its stride, so the fields must
    // keep matching XYZNormal.
    struct SLitVertex
    {
        float x, y, z, nx, ny, nz;
    };
    // The normals point towards negative z, the side on which the light stands.
    const SLitVertex quad[4] = {
        {0, 0, 0, 0, 0, -1}, {64, 0, 0, 0, 0, -1}, {0, 48, 0, 0, 0, -1}, {64, 48, 0, 0, 0, -1}};
    D3DMATERIAL9 material;
    material.Diffuse = {1, 1, 1, 1};
    render.SetMaterial(material);
    render.SetRenderState(D3DRS_LIGHTING, 1);
    render.SetRenderState(D3DRS_AMBIENT, 0xFF000000u);
    render.BindDeclaration(render.GetDeclarationID(L"XYZNormal"));
    const int slot = render.AllocateLight();
    ASSERT_GE(slot, 0);
    dvkcore::D3DLIGHT9 light;
    light.Type = D3DLIGHT_POINT;
    // In front of the quad's centre; lit per vertex, the corners see it at cos = 100 / 107.7.
    light.Position = {32, 24, -100};
    // Constant attenuation, so distance does not dim the light inside its range and the angle
    // alone decides: 255 * 100 / 107.7 = 237.
    light.Attenuation0 = 1;

    struct SCase
    {
        float range;
        int expected;
    };
    // With a range of 10 even the quad's centre, 100 away, is out of reach, so the vertices stay
    // black.
    for (const SCase c : {SCase{1000.0f, 237}, SCase{10.0f, 0}})
    {
        light.Range = c.range;
        render.SetLight(slot, light);
        render.LightEnable(slot, true);
        // A cleared frame for each range keeps the bright result of the first case from being read
        // in the second.
        render.Clear();
        render.Begin();
        render.Begin2DDraw(0);
        ASSERT_EQ(render.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SLitVertex)), 0);
        render.End();
        EXPECT_NEAR(At(32, 24).r, c.expected, 8) << "range " << c.range;
    }
    render.FreeLight(slot);
}

TEST_F(RenderStatesTest, DepthTestKeepsTheNearerQuadOnlyWhenEnabled)
{
    render.SetZEnable(1);
    Quad(0, 0, 32, 48, 0.2f, 0xFF00FF00u); // near, first
    Quad(0, 0, 32, 48, 0.8f, 0xFFFF0000u); // far, later: hidden
    // The right half repeats the same colours, depths and order, so the test switch is the only
    // difference between the halves.
    render.SetZEnable(0);
    Quad(32, 0, 64, 48, 0.2f, 0xFF00FF00u);
    Quad(32, 0, 64, 48, 0.8f, 0xFFFF0000u); // no test: drawn over
    render.End();
    EXPECT_PRED5(Near, At(10, 20), 0, 255, 0, 0);
    EXPECT_PRED5(Near, At(50, 20), 255, 0, 0, 0);
}

// Depth is cleared with each frame even when the frame's first draws do not test it.
TEST_F(RenderStatesTest, DepthTestOfALaterFrameSeesNoDepthOfTheEarlierOne)
{
    render.SetZEnable(1);
    // Leaves depth 0.2 over the whole picture; if it survived into the next frame, the blue quad
    // at 0.8 would be rejected there.
    Quad(0, 0, 64, 48, 0.2f, 0xFF00FF00u);
    render.End();
    ASSERT_EQ(render.Clear(), 0);
    ASSERT_EQ(render.Begin(), 0);
    render.Begin2DDraw(0);
    render.SetZEnable(0);
    // This untested draw comes first in the frame on purpose. It ends at y = 16, so the probes at
    // y = 30 never see its red.
    Quad(0, 0, 16, 16, 0.5f, 0xFFFF0000u);
    render.SetZEnable(1);
    Quad(0, 0, 64, 48, 0.8f, 0xFF0000FFu);  // far, but nothing nearer in this frame
    Quad(32, 0, 64, 48, 0.9f, 0xFFFFFFFFu); // farther than the blue one: hidden
    render.End();
    EXPECT_PRED5(Near, At(10, 30), 0, 0, 255, 0);
    EXPECT_PRED5(Near, At(50, 30), 0, 0, 255, 0);
}

TEST_F(RenderStatesTest, CullingDropsCounterClockwiseTrianglesOnlyWhenEnabled)
{
    // On screen: the left triangle turns clockwise, the right one counter-clockwise.
    const SVertex clockwise[3] = {
        {0, 0, 0, 0xFFFFFFFFu, 0, 0}, {32, 0, 0, 0xFFFFFFFFu, 0, 0}, {0, 48, 0, 0xFFFFFFFFu, 0, 0}};
    const SVertex counter[3] = {
        {32, 0, 0, 0xFFFFFFFFu, 0, 0}, {32, 48, 0, 0xFFFFFFFFu, 0, 0}, {64, 0, 0, 0xFFFFFFFFu, 0, 0}};
    // Clearing in each pass matters for culling: a dropped triangle shows only as black where
    // nothing was drawn. The probe (36, 5) lies well inside the right triangle, whose edge is at
    // about x = 60 in that row.
    for (const int cull : {1, 0})
    {
        render.Clear();
        render.Begin();
        render.Begin2DDraw(0);
        render.SetCullModeEnable(cull);
        render.DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, clockwise, sizeof(SVertex));
        render.DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, counter, sizeof(SVertex));
        render.End();
        EXPECT_PRED5(Near, At(5, 5), 255, 255, 255, 0) << "cull " << cull;
        EXPECT_PRED5(Near, At(36, 5), cull ? 0 : 255, cull ? 0 : 255, cull ? 0 : 255, 0) << "cull " << cull;
    }
}

TEST_F(RenderStatesTest, StageSamplerAndLightStatesReadBackWhatWasSet)
{
    render.SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    render.SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    EXPECT_EQ(render.GetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS), uint32_t(D3DTTFF_COUNT2));
    // Only stage 1 was changed, so stage 0 must still hold its default; the sampler default below
    // is checked on another sampler in the same way.
    EXPECT_EQ(render.GetTextureStageState(0, D3DTSS_TEXCOORDINDEX), 0u);
    EXPECT_EQ(render.GetSamplerState(0, D3DSAMP_ADDRESSV), uint32_t(D3DTADDRESS_CLAMP));
    EXPECT_EQ(render.GetSamplerState(1, D3DSAMP_ADDRESSU), uint32_t(D3DTADDRESS_WRAP));
    // Stage 2 and sampler state 99 answer 0 instead of failing. No D3DTOP operation has the value
    // 0, so it cannot be mistaken for a real one.
    EXPECT_EQ(render.GetTextureStageState(2, D3DTSS_COLOROP), 0u);
    EXPECT_EQ(render.GetSamplerState(0, 99), 0u);

    const int light = render.AllocateLight();
    ASSERT_GE(light, 0);
    EXPECT_FALSE(render.IsLightEnabled(light));
    render.LightEnable(light, true);
    EXPECT_TRUE(render.IsLightEnabled(light));
    // Freeing a slot also switches its light off, so whoever is given the slot next does not start
    // with it shining.
    render.FreeLight(light);
    EXPECT_FALSE(render.IsLightEnabled(light));
    EXPECT_FALSE(render.IsLightEnabled(-1));
}

} // namespace
