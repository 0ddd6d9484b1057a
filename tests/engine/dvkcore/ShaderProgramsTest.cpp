// Programs compiled for the states of a draw give exactly the pixels of the general program, for the
// stage operations, arguments, alpha test and lighting the game's settings use; unknown states fall back.
#include "RenderTestFixture.h"

#include <algorithm>
#include <functional>

using namespace rendertest;
using dvkcore::CTexture;

namespace
{

// Argument modifiers: 1 - argument, and the argument's alpha in every channel.
constexpr int kComplement = 0x10;
// Both bits lie above the values that pick an argument's source, so they are or-ed onto a D3DTA_
// constant without changing which source is read.
constexpr int kAlphaReplicate = 0x20;

// One row of the table. Draw puts its own settings in place first and then calls `set`, so a row
// names just what it changes. Rows that leave out `corners` get 0.
struct SStateCase
{
    const char* name;
    std::function<void(dvkcore::CRenderSystem&)> set;
    bool specialised;     // whether the states get a program of their own
    uint32_t corners = 0; // every corner's colour; 0: a colour and alpha of its own at each corner
};

class ShaderProgramsTest : public RenderFixture
{
  protected:
    // An 8 x 8 picture with every channel (alpha too) changing across it.
    CTexture Gradient()
    {
        // The factors keep every value inside a byte, so the casts never wrap: at x = 7, y = 7 the
        // texel is 252, 252, 45 and alpha 224 + 21 = 245. Only the first texel has alpha 0.
        std::vector<uint8_t> rgba;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                rgba.insert(rgba.end(),
                            {static_cast<uint8_t>(x * 36), static_cast<uint8_t>(y * 36),
                             static_cast<uint8_t>(255 - x * 30), static_cast<uint8_t>(y * 32 + x * 3)});
        return CTexture::FromPixels(8, 8, rgba.data());
    }

    // The back buffer after one quad with colours and alpha changing per corner, drawn with `set`.
    std::vector<uint8_t> Draw(const SStateCase& c, const CTexture& texture)
    {
        render.Clear();
        render.Begin();
        // Cases follow one another on the same renderer, so the states from here down are set
        // again before each draw. A row that turned on lighting or stage 1 would otherwise still
        // act on the next one.
        render.SetRenderState(D3DRS_LIGHTING, 0);
        render.SetZEnable(0);
        render.SetCullModeEnable(0);
        render.SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        render.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        render.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        render.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        render.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        render.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        render.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        render.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        render.SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        render.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        // Alpha A0, red 33, green 66, blue 99: four different values, so a program that mixes up
        // channels of the factor shows in the picture.
        render.SetRenderState(D3DRS_TEXTUREFACTOR, 0xA0336699u);
        render.BindTexture(0, texture);
        render.BindTexture(1, texture);
        // The vertices carry one set of texture coordinates, so stage 1 has to read set 0 as well.
        render.SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
        // This must come after the settings above, which would otherwise undo the case, and before
        // the draw.
        c.set(render);
        render.SetTransformIdentity();
        render.Begin2DDraw(0);
        render.BindDeclaration(render.GetDeclarationID(L"XYZDiffuseTex1"));
        const float w = kWidth, h = kHeight;
        const auto corner = [&c](uint32_t own) { return c.corners != 0 ? c.corners : own; };
        // Strip order: top left, top right, bottom left, bottom right, covering the whole target.
        // The corners' alphas are FF, 80, 20 and C0, so blending and alpha tests meet a wide
        // range.
        const SVertex quad[4] = {{0, 0, 0, corner(0xFFFF8040u), 0, 0},
                                 {w, 0, 0, corner(0x8040FF80u), 1, 0},
                                 {0, h, 0, corner(0x20FFFFFFu), 0, 1},
                                 {w, h, 0, corner(0xC0204080u), 1, 1}};
        EXPECT_EQ(render.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SVertex)), 0);
        render.End2DDraw(0);
        std::vector<uint8_t> rgba;
        int rw = 0, rh = 0;
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns one.
        EXPECT_TRUE(render.ReadPixels(rgba, rw, rh));
        return rgba;
    }
};

void Stage(dvkcore::CRenderSystem& r, int stage, int colorOp, int arg1, int arg2, int alphaOp, int alphaArg1,
           int alphaArg2)
{
    r.SetTextureStageState(stage, D3DTSS_COLOROP, colorOp);
    r.SetTextureStageState(stage, D3DTSS_COLORARG1, arg1);
    r.SetTextureStageState(stage, D3DTSS_COLORARG2, arg2);
    r.SetTextureStageState(stage, D3DTSS_ALPHAOP, alphaOp);
    r.SetTextureStageState(stage, D3DTSS_ALPHAARG1, alphaArg1);
    r.SetTextureStageState(stage, D3DTSS_ALPHAARG2, alphaArg2);
}

// The first two rows set the same states and differ only in vertex colour, yet both expect a new
// program: the colours take part in the choice. OneProgramPerStateCombinationBuiltOnFirstUse
// relies on these two staying first.
const SStateCase kCases[] = {
    {"texture times diffuse", [](auto&) {}, true},
    {"texture times white diffuse", [](auto&) {}, true, 0xFFFFFFFFu},
    {"texture alone",
     [](auto& r) { Stage(r, 0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, 0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, 0); },
     true},
    {"diffuse only, stage disabled",
     [](auto& r) { r.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DISABLE); }, true},
    {"complement and alpha replicate",
     [](auto& r)
     {
         // Both results leave the 0 to 1 range in places, so clamping is compared too. Factor
         // alpha 160 minus texture alpha 245 is -85 and becomes 0, while inverted red 1 plus
         // diffuse alpha 1 is 2 and becomes 1.
         Stage(r, 0, D3DTOP_ADD, D3DTA_TEXTURE | kComplement, D3DTA_DIFFUSE | kAlphaReplicate,
               D3DTOP_SUBTRACT, D3DTA_TFACTOR, D3DTA_TEXTURE);
     },
     true},
    {"second stage blends by texture alpha",
     [](auto& r)
     {
         Stage(r, 1, D3DTOP_BLENDTEXTUREALPHA, D3DTA_TFACTOR, D3DTA_CURRENT, D3DTOP_MODULATE2X, D3DTA_CURRENT,
               D3DTA_TEXTURE);
     },
     true},
    {"second stage adds signed, diffuse alpha blend",
     [](auto& r)
     {
         Stage(r, 0, D3DTOP_BLENDDIFFUSEALPHA, D3DTA_TEXTURE, D3DTA_TFACTOR, D3DTOP_MODULATE4X, D3DTA_DIFFUSE,
               D3DTA_TEXTURE);
         // ADDSIGNED is arg1 + arg2 - 0.5, so dark inputs clamp at 0: 0.2 + 0.1 - 0.5 gives -0.2.
         Stage(r, 1, D3DTOP_ADDSIGNED, D3DTA_CURRENT, D3DTA_TEXTURE, D3DTOP_DISABLE, 0, 0);
     },
     true},
    {"alpha test greater than 100",
     [](auto& r)
     {
         // The test sees texture alpha times diffuse alpha: 101 passes and 100 is cut, leaving the
         // cleared colour there.
         r.SetRenderState(D3DRS_ALPHATESTENABLE, 1);
         r.SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
         r.SetRenderState(D3DRS_ALPHAREF, 100);
     },
     true},
    {"lighting with material colours",
     [](auto& r)
     {
         r.SetRenderState(D3DRS_LIGHTING, 1);
         r.SetRenderState(D3DRS_AMBIENT, 0xFF804020u);
         D3DMATERIAL9 m;
         m.Diffuse = {0.5f, 0.5f, 0.5f, 0.75f};
         m.Ambient = {1, 1, 1, 1};
         m.Emissive = {0.1f, 0.2f, 0.0f, 0.0f};
         r.SetMaterial(m);
     },
     true},
    {"fog falls back to the general program", [](auto& r) { r.SetRenderState(D3DRS_FOGENABLE, 1); }, false},
};

TEST_F(ShaderProgramsTest, SpecialisedProgramsDrawTheGeneralProgramsPixels)
{
    const CTexture texture = Gradient();
    for (const SStateCase& c : kCases)
    {
        SCOPED_TRACE(c.name);
        render.SetSpecialisedShaders(true);
        const int before = render.GetSpecialisedShaderCount();
        const std::vector<uint8_t> specialised = Draw(c, texture);
        // The count must rise for a row marked true, so such a row needs a combination that no
        // earlier row has already built.
        EXPECT_EQ(render.GetSpecialisedShaderCount() > before, c.specialised);
        render.SetSpecialisedShaders(false);
        const int general = render.GetSpecialisedShaderCount();
        const std::vector<uint8_t> reference = Draw(c, texture);
        EXPECT_EQ(render.GetSpecialisedShaderCount(), general);
        ASSERT_EQ(specialised.size(), reference.size());
        // There is no rounding tolerance: a single channel off by one fails.
        EXPECT_TRUE(specialised == reference);
        // Something was drawn: the picture is not the cleared black.
        EXPECT_TRUE(
            std::any_of(reference.begin(), reference.end(), [](uint8_t v) { return v != 0 && v != 255; }));
    }
}

// An alpha test that cuts only what rounds to alpha 0 changes nothing under source-alpha blending (the
// draw may go without it); one that cuts more still cuts.
TEST_F(ShaderProgramsTest, AnAlphaTestCuttingOnlyClearPixelsLeavesThePictureOfNoTest)
{
    const CTexture texture = Gradient();
    const auto test = [](uint32_t func, uint32_t ref)
    {
        // Captured by value, since the returned function runs after `func` and `ref` are gone.
        return [=](dvkcore::CRenderSystem& r)
        {
            r.SetRenderState(D3DRS_ALPHATESTENABLE, 1);
            r.SetRenderState(D3DRS_ALPHAFUNC, func);
            r.SetRenderState(D3DRS_ALPHAREF, ref);
        };
    };
    const std::vector<uint8_t> none = Draw({"no test", [](auto&) {}, true}, texture);
    // On 8-bit alpha all three cut exactly the value 0. Such a pixel would blend as source * 0 +
    // target * 1, which is the target unchanged.
    for (const auto& [func, ref] :
         {std::pair{D3DCMP_GREATEREQUAL, 1}, std::pair{D3DCMP_GREATER, 0}, std::pair{D3DCMP_NOTEQUAL, 0}})
    {
        SCOPED_TRACE(testing::Message() << "func " << func << " ref " << ref);
        EXPECT_EQ(Draw({"clear cut", test(func, ref), true}, texture), none);
    }
    EXPECT_NE(Draw({"half cut", test(D3DCMP_GREATEREQUAL, 128), true}, texture), none);
    // Diffuse alpha 2 times texture alpha 150/255 is about 1.2, below the reference of 2. Blended,
    // such a pixel adds up to about one step to a bright channel; cut, it adds nothing, so only an
    // exact comparison sees it.
    EXPECT_NE(Draw({"two steps cut", test(D3DCMP_GREATEREQUAL, 2), true, 0x02FFFFFFu}, texture),
              Draw({"no test", [](auto&) {}, true, 0x02FFFFFFu}, texture));
}

TEST_F(ShaderProgramsTest, OneProgramPerStateCombinationBuiltOnFirstUse)
{
    const CTexture texture = Gradient();
    Draw(kCases[0], texture);
    const int once = render.GetSpecialisedShaderCount();
    EXPECT_GE(once, 1);
    Draw(kCases[0], texture);
    Draw(kCases[1], texture);
    // Going back to the first combination after another one shows that earlier programs are kept,
    // not just the latest.
    Draw(kCases[0], texture);
    EXPECT_EQ(render.GetSpecialisedShaderCount(), once + 1);
}

} // namespace
