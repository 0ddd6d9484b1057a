// Every strength, alpha, colour and switch of the drawing calls changes the picture as the engine
// reference says: one table per call family, each row varying one parameter and reading the pixel back.
#include "ModelFixture.h"

#include <dvkcore/RenderSystem.h>
#include <dvkgame/StaticObject3D.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{

// Channels are ints rather than bytes so that differences can be negative and -1 can mark a pixel
// that was not read.
struct SRgb
{
    int r = 0, g = 0, b = 0;
};

std::ostream& operator<<(std::ostream& os, const SRgb& c)
{
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Compares channel by channel. The slack of 6 out of 255 absorbs rounding in blending, while the
// expected values in the tables lie much further apart than that.
bool Near(const SRgb& a, const SRgb& b, int tolerance = 6)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Diffuse and ambient get the same colour, so the material has the same tint whether a draw uses
// one or the other. A test that must tell them apart overwrites Ambient afterwards.
D3DMATERIAL9 Material(float r, float g, float b, float a)
{
    D3DMATERIAL9 m;
    m.Diffuse = {r, g, b, a};
    m.Ambient = {r, g, b, a};
    return m;
}

// The background every row draws first.
constexpr SRgb kBack{64, 64, 64};

class DrawParametersTest : public modeltest::ModelFixture
{
  protected:
    static constexpr int kWidth = 256; // four virtual units a pixel
    // Keeps the 4:3 shape of the virtual screen, so that 768 / 192 is also four units a pixel and
    // At can use one divisor for both axes.
    static constexpr int kHeight = 192;

    void SetUp() override
    {
        dvkcore::SDevInitParams params;
        params.Width = kWidth;
        params.Height = kHeight;
        params.FullScreen = 0;
        ASSERT_EQ(mRender.Init(nullptr, params), 0);
        mRender.Set2DOrthoInfo(1024, 768);
        // The named settings have to be present before the tests look up their ids, and loading
        // them needs the initialised renderer.
        ASSERT_GE(mRender.GetRenderSetingsManager()->LoadSetingsFromXml(L"Data/BaseSetings.xml", 1), 0);
        // 0xFF404040 is the same grey as kBack, 64 in each channel. The green picture has 0x80,
        // which is 128, so additive results stay below 255 and do not clip.
        ASSERT_TRUE(dvkfixture::WriteSolidPng(mDir.Path() / "back.png", 8, 8, 0xFF404040));
        ASSERT_TRUE(dvkfixture::WriteSolidPng(mDir.Path() / "white.png", 8, 8, 0xFFFFFFFF));
        ASSERT_TRUE(dvkfixture::WriteSolidPng(mDir.Path() / "green.png", 8, 8, 0xFF008000));
        dvkfixture::SQuadStyle back, white, green, tinted;
        back.texture = "back.png";
        white.texture = "white.png";
        green.texture = "green.png";
        tinted.texture = "white.png";
        tinted.colour = 0xFF00FFFF; // the file's own material colour: cyan
        dvkfixture::CModelFileBuilder scene;
        // Card, Glow and Tinted share one rectangle, and a row draws just one of them. The point
        // (300, 300) is the centre of all three, so the same probe serves nearly every table.
        scene.AddQuad("Fon", {0, 0, 1024, 768}, 0, back)
            .AddQuad("Card", {200, 200, 400, 400}, 10, white)
            .AddQuad("Glow", {200, 200, 400, 400}, 10, green)
            .AddQuad("Tinted", {200, 200, 400, 400}, 10, tinted);
        mFile = Write("scene.DVKM", scene);
        // One scene is opened for the whole test. Rows start afresh through the Clear in
        // Background and not through a new Begin, so device states set by one row are still there
        // in the next unless something resets them.
        ASSERT_EQ(mRender.Begin(), 0);
    }

    void TearDown() override { mRender.Release(); }

    // Loads a new object on each call, so alpha, materials or textures changed by one row do not
    // reach the next. Use comes first, ahead of LoadModel.
    std::unique_ptr<dvkgame::CStaticObject3D> Model(const wchar_t* name)
    {
        auto model = std::make_unique<dvkgame::CStaticObject3D>();
        EXPECT_EQ(Use(*model).LoadModel(mFile, name, 11, 0), 1) << "model";
        return model;
    }

    // A fresh picture of the background alone.
    void Background()
    {
        // Clear comes first, and depth testing is switched off before the background is drawn.
        // Rows set their own device states after this call, because drawing the background changes
        // them.
        ASSERT_EQ(mRender.Clear(), 0);
        mRender.SetZEnable(0);
        Model(L"Fon")->Render();
    }

    // Converts virtual coordinates to a pixel and reads it from the picture. (300, 300) is pixel
    // (75, 75), which starts at byte (75 * 256 + 75) * 4 = 77100. The bounds check keeps a short
    // or empty buffer from being indexed.
    SRgb At(float virtualX, float virtualY)
    {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(mRender.ReadPixels(rgba, w, h));
        const size_t i = (static_cast<size_t>(virtualY / 4) * kWidth + static_cast<size_t>(virtualX / 4)) * 4;
        if (i + 2 >= rgba.size())
            return {-1, -1, -1};
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }

    std::wstring mFile;
};

// RenderShadow (dx, dz, strength, colour) with the object's and the mesh's alpha: the silhouette
// filled with the colour, alpha = texture alpha x strength x object alpha x mesh alpha, moved.
TEST_F(DrawParametersTest, ShadowTakesItsStrengthColourOffsetAndTheObjectsAlpha)
{
    struct SRow
    {
        const char* what;
        float dx, dz, strength, objectAlpha, meshAlpha;
        D3DXCOLOR colour;
        float probeX, probeY; // virtual screen
        SRgb expected;
    };
    const D3DXCOLOR red(1, 0, 0, 1), green(0, 1, 0, 1);
    // With a as the product of strength and both alphas, each channel is colour * a + 64 * (1 -
    // a). For red at 0.5 that is 127.5 + 32, about 160, and 32 in the others; at 0.5 * 0.5 it is
    // about 112 and 48. With dx 400 the shadow covers x 600 to 800, so 700 hits it. With dz 200 it
    // covers y 0 to 200, where the card itself does not reach.
    const SRow rows[] = {
        {"strength 0 leaves the picture", 0, 0, 0.0f, 1, 1, red, 300, 300, kBack},
        {"strength 0.5 blends half-way", 0, 0, 0.5f, 1, 1, red, 300, 300, {160, 32, 32}},
        {"strength 1 paints the colour", 0, 0, 1.0f, 1, 1, red, 300, 300, {255, 0, 0}},
        {"another colour", 0, 0, 1.0f, 1, 1, green, 300, 300, {0, 255, 0}},
        {"object alpha 0.5 halves it", 0, 0, 1.0f, 0.5f, 1, red, 300, 300, {160, 32, 32}},
        {"object alpha 0 hides it", 0, 0, 1.0f, 0.0f, 1, red, 300, 300, kBack},
        {"mesh alpha 0.5 halves it", 0, 0, 1.0f, 1, 0.5f, red, 300, 300, {160, 32, 32}},
        {"mesh alpha 0 hides it", 0, 0, 1.0f, 1, 0.0f, red, 300, 300, kBack},
        {"strength and object alpha multiply", 0, 0, 0.5f, 0.5f, 1, red, 300, 300, {112, 48, 48}},
        {"moved right by dx", 400, 0, 1.0f, 1, 1, red, 700, 300, {255, 0, 0}},
        {"nothing left where it was", 400, 0, 1.0f, 1, 1, red, 300, 300, kBack},
        {"moved up the screen by dz", 0, 200, 1.0f, 1, 1, red, 300, 150, {255, 0, 0}},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.what);
        Background();
        auto card = Model(L"Card");
        // Object alpha and mesh alpha are two separate values, set through the object and through
        // its mesh. The table varies them one at a time, so a draw that drops either of them fails
        // in its own row.
        card->SetAlpha(row.objectAlpha);
        card->GetMesh().SetAlphaAll(row.meshAlpha);
        card->RenderShadow(row.dx, row.dz, row.strength, row.colour);
        const SRgb got = At(row.probeX, row.probeY);
        EXPECT_TRUE(Near(got, row.expected)) << got << " expected " << row.expected;
    }
    // The two-argument form shadows in black.
    Background();
    // Black at half strength leaves half of the background: 64 * 0.5 = 32.
    Model(L"Card")->RenderShadow(0, 0, 0.5f);
    EXPECT_TRUE(Near(At(300, 300), {32, 32, 32})) << At(300, 300);
}

// RenderAsOverlay and RenderAsOverlayZ (strength): the picture added (source alpha, one) with alpha x
// strength x object alpha x mesh alpha.
TEST_F(DrawParametersTest, OverlaysAddTheirPictureTimesStrengthAndAlpha)
{
    struct SRow
    {
        const char* what;
        bool depthTested;
        float strength, objectAlpha, meshAlpha;
        SRgb expected;
    };
    // The background is kept whole and the picture is added to it: green is 64 + 128 * a, which
    // gives 128 at 0.5 and 192 at 1. The picture has no red or blue, so those channels stay at 64.
    // With ordinary blending they would fall, which makes them the sign that the draw is additive.
    const SRow rows[] = {
        {"strength 0 adds nothing", false, 0.0f, 1, 1, kBack},
        {"strength 0.5 adds half", false, 0.5f, 1, 1, {64, 128, 64}},
        {"strength 1 adds all", false, 1.0f, 1, 1, {64, 192, 64}},
        {"object alpha 0.5", false, 1.0f, 0.5f, 1, {64, 128, 64}},
        {"object alpha 0", false, 1.0f, 0.0f, 1, kBack},
        {"mesh alpha 0.5", false, 1.0f, 1, 0.5f, {64, 128, 64}},
        {"depth-tested, strength 0", true, 0.0f, 1, 1, kBack},
        {"depth-tested, strength 0.5", true, 0.5f, 1, 1, {64, 128, 64}},
        {"depth-tested, object alpha 0", true, 1.0f, 0.0f, 1, kBack},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.what);
        Background();
        auto glow = Model(L"Glow");
        glow->SetAlpha(row.objectAlpha);
        glow->GetMesh().SetAlphaAll(row.meshAlpha);
        // The depth-tested rows expect the same numbers as the plain ones, so the depth test must
        // not reject the quad over this background.
        if (row.depthTested)
            glow->RenderAsOverlayZ(row.strength);
        else
            glow->RenderAsOverlay(row.strength);
        const SRgb got = At(300, 300);
        EXPECT_TRUE(Near(got, row.expected)) << got << " expected " << row.expected;
    }
}

// Render: material x mesh alpha x object alpha, on the default (unlit) setting. The material is the
// sub-mesh's (the file's, or one set with SetD3DMaterial, which replaces the file's).
TEST_F(DrawParametersTest, RenderTakesMaterialColourAndAlphaWithMeshAndObjectAlpha)
{
    struct SRow
    {
        const char* what;
        const wchar_t* model;
        bool setMaterial;
        D3DMATERIAL9 material;
        float objectAlpha, meshAlpha;
        SRgb expected;
    };
    const D3DMATERIAL9 white = Material(1, 1, 1, 1);
    // Alpha blends towards the background, 255 * 0.5 + 64 * 0.5 being about 160, and two halves
    // multiply to 0.25, about 112. Colour scales the picture without letting the background
    // through, so 0.5 gives 128. The red material on the cyan model must give red: if the two were
    // multiplied, the result would be black.
    const SRow rows[] = {
        {"the file's white material", L"Card", false, white, 1, 1, {255, 255, 255}},
        {"the file's cyan material", L"Tinted", false, white, 1, 1, {0, 255, 255}},
        {"material colour 1", L"Card", true, Material(1, 0, 0, 1), 1, 1, {255, 0, 0}},
        {"material colour 0.5", L"Card", true, Material(0.5f, 0.5f, 0.5f, 1), 1, 1, {128, 128, 128}},
        {"material colour 0", L"Card", true, Material(0, 0, 0, 1), 1, 1, {0, 0, 0}},
        {"material alpha 0.5", L"Card", true, Material(1, 1, 1, 0.5f), 1, 1, {160, 160, 160}},
        {"material alpha 0", L"Card", true, Material(1, 1, 1, 0), 1, 1, kBack},
        {"a set material replaces the file's", L"Tinted", true, Material(1, 0, 0, 1), 1, 1, {255, 0, 0}},
        {"object alpha 0.5", L"Card", false, white, 0.5f, 1, {160, 160, 160}},
        {"object alpha 0", L"Card", false, white, 0.0f, 1, kBack},
        {"mesh alpha 0.5", L"Card", false, white, 1, 0.5f, {160, 160, 160}},
        {"negative mesh alpha draws as 0", L"Card", false, white, 1, -1.0f, kBack},
        {"material, mesh and object alpha multiply",
         L"Card",
         true,
         Material(1, 1, 1, 0.5f),
         0.5f,
         1,
         {112, 112, 112}},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.what);
        Background();
        auto card = Model(row.model);
        // Rows that leave this false keep the file's material, and the white in their material
        // column is only a filler.
        if (row.setMaterial)
            card->GetMesh().SetD3DMaterial(0, row.material);
        card->SetAlpha(row.objectAlpha);
        card->GetMesh().SetAlphaAll(row.meshAlpha);
        card->Render();
        const SRgb got = At(300, 300);
        EXPECT_TRUE(Near(got, row.expected)) << got << " expected " << row.expected;
    }
}

// RenderEx (applySeting, bindTextures, applyMaterial, bindStreams): each 0 keeps what the caller set.
TEST_F(DrawParametersTest, RenderExKeepsWhatEachSwitchLeavesToTheCaller)
{
    dvkcore::CTexture page;
    ASSERT_TRUE(dvkfixture::WriteSolidPng(mDir.Path() / "page.png", 8, 8, 0xFF0000FF));
    ASSERT_EQ(mRender.LoadTexture((mDir.Path() / "page.png").wstring().c_str(), page, true), 0);
    // The overlay setting is additive, unlike the one the model carries. The picture therefore
    // shows which of the two was in force during the draw.
    const int overlay = mRender.GetRenderSetingID(L"MT_TEXTURE_ALPHA_SMOOTH_OVERLAY");
    ASSERT_GE(overlay, 0);
    struct SRow
    {
        const char* what;
        int applySeting, bindTextures, applyMaterial;
        D3DMATERIAL9 callers;
        SRgb expected;
    };
    // The model's picture is green 128. Under the caller's red material it has no channel in
    // common with the tint and turns black; at half alpha it gives 128 * 0.5 + 32 = 96 over 32.
    // The caller's page is pure blue, and the caller's setting adds, 64 + 128 = 192.
    const SRow rows[] = {
        {"all its own", 1, 1, 1, Material(1, 0, 0, 1), {0, 128, 0}},
        {"the caller's material (red highlight)", 1, 1, 0, Material(1, 0, 0, 1), {0, 0, 0}},
        {"the caller's material at half alpha", 1, 1, 0, Material(1, 1, 1, 0.5f), {32, 96, 32}},
        {"the caller's material at alpha 0", 1, 1, 0, Material(1, 1, 1, 0), kBack},
        {"the caller's texture", 1, 0, 1, Material(1, 0, 0, 1), {0, 0, 255}},
        {"the caller's setting (additive)", 0, 1, 1, Material(1, 0, 0, 1), {64, 192, 64}},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.what);
        Background();
        // Setting, texture and material are bound in every row, also where the switches are 1.
        // Those rows thus prove that RenderEx replaces the caller's state, and the 0 rows that it
        // leaves it alone. Binding follows Background, whose own draw would otherwise replace
        // these states.
        mRender.BindRenderSeting(overlay, 1, 0);
        mRender.BindTexture(0, page);
        mRender.SetMaterial(row.callers);
        Model(L"Glow")->RenderEx(row.applySeting, row.bindTextures, row.applyMaterial, 1);
        const SRgb got = At(300, 300);
        EXPECT_TRUE(Near(got, row.expected)) << got << " expected " << row.expected;
    }
}

// The glints' wrong-click flash: a red material and RenderEx (1, 1, 0, 1) over a white model draws red.
TEST_F(DrawParametersTest, ARedMaterialThroughRenderExTurnsAWhiteModelRed)
{
    for (const float alpha : {1.0f, 0.5f, 0.0f})
    {
        SCOPED_TRACE(alpha);
        Background();
        mRender.SetMaterial(Material(1, 0, 0, alpha));
        Model(L"Card")->RenderEx(1, 1, 0, 1);
        // The expected colour is computed as a blend of red over the grey, with 0.5 added for
        // rounding. Alpha 0.5 gives 160 for red and 32 for the others, alpha 1 gives 255 and 0,
        // and alpha 0 leaves 64 everywhere.
        const int r = int(64 + (255 - 64) * alpha + 0.5f), gb = int(64 * (1 - alpha) + 0.5f);
        EXPECT_TRUE(Near(At(300, 300), {r, gb, gb})) << At(300, 300);
    }
}

// RenderMesh and RenderMeshEx of the renderer: the mesh's material (or the caller's with applyMaterial
// 0) tints it, the mesh alpha fades it.
TEST_F(DrawParametersTest, RenderMeshTakesTheMeshMaterialAndAlpha)
{
    struct SRow
    {
        const char* what;
        int applyMaterial;
        D3DMATERIAL9 meshMaterial, callers;
        float meshAlpha;
        SRgb expected;
    };
    const D3DMATERIAL9 white = Material(1, 1, 1, 1), red = Material(1, 0, 0, 1);
    // The caller's material is red in every row, so any red tint in the first five would mean that
    // the mesh's material was not applied. Only the last row leaves the choice to the caller and
    // expects red.
    const SRow rows[] = {
        {"white mesh material", 1, white, red, 1, {255, 255, 255}},
        {"half-grey mesh material", 1, Material(0.5f, 0.5f, 0.5f, 1), red, 1, {128, 128, 128}},
        {"mesh material alpha 0.5", 1, Material(1, 1, 1, 0.5f), red, 1, {160, 160, 160}},
        {"mesh material alpha 0", 1, Material(1, 1, 1, 0), red, 1, kBack},
        {"mesh alpha 0.5", 1, white, red, 0.5f, {160, 160, 160}},
        {"the caller's material", 0, white, red, 1, {255, 0, 0}},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.what);
        Background();
        auto card = Model(L"Card");
        dvkcore::CMesh& mesh = card->GetMesh();
        mesh.SetD3DMaterial(0, row.meshMaterial);
        mesh.SetAlphaAll(row.meshAlpha);
        mRender.SetMaterial(row.callers);
        // The renderer's calls draw a bare mesh, so the caller sets the world transform from the
        // mesh first. In the other tests the object's own Render methods are used without this
        // step.
        mRender.SetTransform3DWorld2D(mesh.GetTransform(), 1); // placed as in its file
        // RenderMesh stands for the rows where the mesh's material applies. Leaving the material
        // to the caller needs RenderMeshEx with its third switch at 0.
        if (row.applyMaterial)
            mRender.RenderMesh(mesh, 0, 1);
        else
            mRender.RenderMeshEx(mesh, 1, 1, 0, 1);
        const SRgb got = At(300, 300);
        EXPECT_TRUE(Near(got, row.expected)) << got << " expected " << row.expected;
    }
}

// Raw draws: a quad without vertex colours ("XYZTex1", the fire's) takes the current material's colour
// and alpha; a quad with vertex colours ("XYZDiffuseTex1", the logo's, under an all-zero material)
// takes its vertex colours alone.
TEST_F(DrawParametersTest, RawQuadsTakeTheMaterialOnlyWithoutVertexColours)
{
    dvkcore::CTexture white;
    ASSERT_EQ(mRender.LoadTexture((mDir.Path() / "white.png").wstring().c_str(), white, true), 0);
    const int seting = mRender.GetRenderSetingID(L"MT_TEXTURE_ALPHA_SMOOTH");
    ASSERT_GE(seting, 0);
    // The field order has to match the declaration bound for the draw, and the struct's size is
    // passed as the stride: 20 bytes here, 24 for the struct with a colour between position and
    // texture coordinates.
    struct SXyzTex
    {
        float x, y, z, u, v;
    };
    struct SXyzColourTex
    {
        float x, y, z;
        uint32_t argb;
        float u, v;
    };
    // The quad over virtual (200, 200)-(400, 400) in the 2D set-up's world units.
    const SXyzTex plain[4] = {
        {-312, 0, 184, 0, 0}, {-112, 0, 184, 1, 0}, {-312, 0, -16, 0, 1}, {-112, 0, -16, 1, 1}};
    struct SRow
    {
        const char* what;
        bool vertexColours;
        uint32_t vertexArgb;
        D3DMATERIAL9 material;
        SRgb expected;
    };
    // Green vertex colours under a red material must stay green; a product of the two would be
    // black. Likewise white vertices must show under an all-zero material. 0x80 is 128 of 255, so
    // the half-alpha row blends to about 160 just like a material alpha of 0.5.
    const SRow rows[] = {
        {"material colour 1", false, 0, Material(1, 1, 1, 1), {255, 255, 255}},
        {"material colour 0.5", false, 0, Material(0.5f, 0.5f, 0.5f, 1), {128, 128, 128}},
        {"material colour 0", false, 0, Material(0, 0, 0, 1), {0, 0, 0}},
        {"material colour red", false, 0, Material(1, 0, 0, 1), {255, 0, 0}},
        {"material alpha 0.5", false, 0, Material(1, 1, 1, 0.5f), {160, 160, 160}},
        {"material alpha 0", false, 0, Material(1, 1, 1, 0), kBack},
        {"vertex colours under an all-zero material", true, 0xFFFFFFFF, D3DMATERIAL9{}, {255, 255, 255}},
        {"vertex colours at half alpha", true, 0x80FFFFFF, Material(0, 0, 0, 0), {160, 160, 160}},
        {"vertex colours, red material", true, 0xFF00FF00, Material(1, 0, 0, 1), {0, 255, 0}},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.what);
        Background();
        // The vertices are already in world units, so the transform is the identity. World x is
        // virtual x - 512 and world z is 384 - virtual y: (200, 200) becomes (-312, 184) and (400,
        // 400) becomes (-112, -16).
        mRender.SetTransform3DWorld2D(dvkmath::Mat4f::Identity(), 1);
        mRender.SetMaterial(row.material);
        mRender.BindRenderSeting(seting, 1, 0);
        mRender.BindTexture(0, white);
        if (row.vertexColours)
        {
            SXyzColourTex quad[4];
            // Reuses the positions and texture coordinates of the plain quad, so the two kinds of
            // row differ only in the vertex colour and the declaration.
            for (int i = 0; i < 4; ++i)
                quad[i] = {plain[i].x, plain[i].y, plain[i].z, row.vertexArgb, plain[i].u, plain[i].v};
            mRender.BindDeclaration(mRender.GetDeclarationID(L"XYZDiffuseTex1"));
            ASSERT_EQ(mRender.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SXyzColourTex)), 0);
        }
        else
        {
            mRender.BindDeclaration(mRender.GetDeclarationID(L"XYZTex1"));
            ASSERT_EQ(mRender.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, plain, sizeof(SXyzTex)), 0);
        }
        const SRgb got = At(300, 300);
        EXPECT_TRUE(Near(got, row.expected)) << got << " expected " << row.expected;
    }
}

// CMesh::SetRenderSeting and SetTexture change what Render draws; RenderTruncateTexture cuts the texture
// to the object's scale (u by scale x, v by scale z, from u = v = 0).
TEST_F(DrawParametersTest, SubMeshSettingTextureAndTruncationScaleChangeThePicture)
{
    dvkcore::CTexture page;
    ASSERT_TRUE(dvkfixture::WriteSolidPng(mDir.Path() / "page.png", 8, 8, 0xFF0000FF));
    ASSERT_EQ(mRender.LoadTexture((mDir.Path() / "page.png").wstring().c_str(), page, true), 0);
    const int overlay = mRender.GetRenderSetingID(L"MT_TEXTURE_ALPHA_SMOOTH_OVERLAY");
    ASSERT_GE(overlay, 0);
    // The bar's texture: its left half red, its right half green; its top half opaque, its bottom clear.
    std::vector<uint8_t> bar(16 * 16 * 4, 0);
    // Blue is never written and keeps the 0 from the vector's initial fill. Colour depends on x
    // alone and alpha on y alone, so one probe tells which part of the texture landed there in
    // both directions.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            uint8_t* p = &bar[(y * 16 + x) * 4];
            p[0] = x < 8 ? 255 : 0;
            p[1] = x < 8 ? 0 : 255;
            p[3] = y < 8 ? 255 : 0;
        }
    ASSERT_TRUE(dvkfixture::WritePng(mDir.Path() / "bar.png", 16, 16, bar));
    dvkfixture::SQuadStyle barStyle;
    barStyle.texture = "bar.png";
    // With the pivot on the left edge, scaling in x leaves that edge at 200 and moves only the
    // right one.
    barStyle.pivot = dvkfixture::EPivot::LeftEdge;
    dvkfixture::CModelFileBuilder bars;
    bars.AddQuad("Bar", {200, 200, 600, 600}, 10, barStyle);
    const std::wstring barFile = Write("bars.DVKM", bars);

    struct SRow
    {
        const char* what;
        std::function<void(dvkgame::CStaticObject3D&)> draw;
        float probeX, probeY;
        SRgb expected;
    };
    // Each row changes sub-mesh 0 of a freshly loaded model and then draws it. The page is
    // captured by reference and is declared before the table, so it outlives the lambdas.
    const SRow rows[] = {
        {"the sub-mesh's own setting",
         [](dvkgame::CStaticObject3D& m) { m.Render(); },
         300,
         300,
         {0, 128, 0}},
        {"an additive sub-mesh setting",
         [overlay](dvkgame::CStaticObject3D& m)
         {
             m.GetMesh().SetRenderSeting(0, overlay);
             m.Render();
         },
         300,
         300,
         {64, 192, 64}},
        {"another texture on the sub-mesh",
         [&page](dvkgame::CStaticObject3D& m)
         {
             m.GetMesh().SetTexture(0, 0, page);
             m.Render();
         },
         300,
         300,
         {0, 0, 255}},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.what);
        Background();
        auto glow = Model(L"Glow");
        row.draw(*glow);
        const SRgb got = At(row.probeX, row.probeY);
        EXPECT_TRUE(Near(got, row.expected)) << got << " expected " << row.expected;
    }

    struct STruncate
    {
        const char* what;
        float scaleX, scaleZ;
        float probeX, probeY;
        SRgb expected;
    };
    // Unscaled, the bar spans x 200..600 (red then green) and y 200..600 (solid then clear).
    const STruncate truncations[] = {
        {"scale 1: the red half", 1, 1, 300, 300, {255, 0, 0}},
        {"scale 1: the green half", 1, 1, 500, 300, {0, 255, 0}},
        {"scale 1: the clear half", 1, 1, 300, 500, kBack},
        {"x at 0.5: the red half alone, not squeezed", 0.5f, 1, 350, 300, {255, 0, 0}},
        {"x at 0.5: nothing past it", 0.5f, 1, 500, 300, kBack},
        {"z at 0.5: the solid half fills it", 1, 0.5f, 300, 380, {255, 0, 0}},
    };
    // At scale x 0.5 the bar covers x 200 to 400. At 350 the truncated texture has u = 150 / 400 =
    // 0.375, in the red half. A texture squeezed into the smaller bar would have u = 0.75 there
    // and show green, which is why the probe is not at 300.
    for (const STruncate& row : truncations)
    {
        SCOPED_TRACE(row.what);
        Background();
        dvkgame::CStaticObject3D barModel;
        ASSERT_EQ(Use(barModel).LoadModel(barFile, L"Bar", 11, 0), 1);
        barModel.SetScaleX(row.scaleX);
        barModel.SetScaleZ(row.scaleZ);
        barModel.RenderTruncateTexture();
        const SRgb got = At(row.probeX, row.probeY);
        EXPECT_TRUE(Near(got, row.expected)) << got << " expected " << row.expected;
    }
}

// BindRenderSeting (id, apply, reset): apply 1 sets the states the setting names on top of the others,
// reset 1 first puts every state back to its default, apply 0 leaves the states as they were.
TEST_F(DrawParametersTest, BindRenderSetingAppliesOnTopOrAfterAReset)
{
    // The setting takes colour and alpha from the texture factor but names no factor value of its
    // own. The colour drawn therefore reveals whether the factor set earlier survived the bind.
    mDir.Write("tf.xml",
               "<R><Seting Name=\"MT_FACTOR\" Lighting=\"0\" ZEnable=\"0\" Cull=\"NONE\" AlphaBlend=\"0\">"
               "<Stage Index=\"0\" ColorOp=\"SELECTARG1\" ColorArg1=\"TFACTOR\" AlphaOp=\"SELECTARG1\" "
               "AlphaArg1=\"TFACTOR\"/><Stage Index=\"1\" ColorOp=\"DISABLE\" AlphaOp=\"DISABLE\"/>"
               "</Seting></R>");
    // Adds to the settings loaded in SetUp: the older MT_TEXTURE_ALPHA_SMOOTH is still looked up
    // afterwards.
    ASSERT_GE(
        mRender.GetRenderSetingsManager()->LoadSetingsFromXml((mDir.Path() / "tf.xml").wstring().c_str(), 1),
        0);
    const int factor = mRender.GetRenderSetingID(L"MT_FACTOR");
    const int plain = mRender.GetRenderSetingID(L"MT_TEXTURE_ALPHA_SMOOTH");
    ASSERT_GE(factor, 0);
    struct SRow
    {
        const char* what;
        int apply, reset;
        SRgb expected;
    };
    // Three sources give three distinct colours: the factor set by the test is red, the default
    // factor is white and the vertices are blue. Each row can come out right only if exactly the
    // expected states were in force.
    const SRow rows[] = {
        {"applied on top: the texture factor set before stays", 1, 0, {255, 0, 0}},
        {"after a reset: the default factor (white)", 1, 1, {255, 255, 255}},
        {"not applied: the states before it (the vertex colour)", 0, 0, {0, 0, 255}},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.what);
        ASSERT_EQ(mRender.Clear(), 0);
        // The order matters. The plain setting gives every row the same start, the texture is
        // unbound so that the vertex colour shows by itself, and the red factor is set last, just
        // before the bind under test.
        mRender.BindRenderSeting(plain, 1, 0);
        mRender.UnbindTexture(0);
        mRender.SetRenderState(D3DRS_TEXTUREFACTOR, 0xFFFF0000);
        mRender.BindRenderSeting(factor, row.apply, row.reset);
        // Set after the bind, because a reset also puts the depth test back to its default.
        mRender.SetZEnable(0);
        // Between Begin2DDraw and End2DDraw positions are in back-buffer pixels, so the quad spans
        // the whole 256 x 192 picture, and the probe at virtual (512, 384) reads its centre, pixel
        // (128, 96).
        const float w = float(mRender.GetBackBufferWidth()), h = float(mRender.GetBackBufferHeight());
        struct SPixelVertex
        {
            float x, y, z;
            uint32_t argb;
            float u, v;
        };
        const SPixelVertex quad[4] = {{0, 0, 0, 0xFF0000FF, 0, 0},
                                      {w, 0, 0, 0xFF0000FF, 1, 0},
                                      {0, h, 0, 0xFF0000FF, 0, 1},
                                      {w, h, 0, 0xFF0000FF, 1, 1}};
        mRender.SetTransformIdentity();
        mRender.Begin2DDraw(0);
        mRender.BindDeclaration(mRender.GetDeclarationID(L"XYZDiffuseTex1"));
        ASSERT_EQ(mRender.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SPixelVertex)), 0);
        mRender.End2DDraw(0);
        const SRgb got = At(512, 384);
        EXPECT_TRUE(Near(got, row.expected)) << got << " expected " << row.expected;
    }
}

// RenderMeshEx (mesh, applySeting, bindTextures, applyMaterial, bindStreams) and RenderMesh (mesh, 0,
// applyStates): each 0 keeps what the caller bound.
TEST_F(DrawParametersTest, RenderMeshExKeepsTheSettingTextureOrMaterialTheCallerBound)
{
    dvkcore::CTexture page;
    ASSERT_TRUE(dvkfixture::WriteSolidPng(mDir.Path() / "page.png", 8, 8, 0xFF0000FF));
    ASSERT_EQ(mRender.LoadTexture((mDir.Path() / "page.png").wstring().c_str(), page, true), 0);
    const int overlay = mRender.GetRenderSetingID(L"MT_TEXTURE_ALPHA_SMOOTH_OVERLAY");
    ASSERT_GE(overlay, 0);
    struct SRow
    {
        const char* what;
        std::function<int(dvkcore::CRenderSystem&, dvkcore::CMesh&)> draw;
        SRgb expected;
    };
    using R = dvkcore::CRenderSystem&;
    using M = dvkcore::CMesh&;
    // The caller's half-grey material halves the green to 64, and its additive setting lifts it to
    // 192. The last row combines both, 64 + 128 * 0.5 = 128, and its blue stays at 64. The
    // caller's blue page is thus not used: RenderMesh binds the mesh's own texture even when it
    // leaves the other states alone.
    const SRow rows[] = {
        {"all its own", [](R r, M m) { return r.RenderMeshEx(m, 1, 1, 1, 1); }, {0, 128, 0}},
        {"the caller's setting (additive)",
         [](R r, M m) { return r.RenderMeshEx(m, 0, 1, 1, 1); },
         {64, 192, 64}},
        {"the caller's texture", [](R r, M m) { return r.RenderMeshEx(m, 1, 0, 1, 1); }, {0, 0, 255}},
        {"the caller's material (half grey)",
         [](R r, M m) { return r.RenderMeshEx(m, 1, 1, 0, 1); },
         {0, 64, 0}},
        {"RenderMesh with its states", [](R r, M m) { return r.RenderMesh(m, 0, 1); }, {0, 128, 0}},
        {"RenderMesh keeping the caller's states",
         [](R r, M m) { return r.RenderMesh(m, 0, 0); },
         {64, 128, 64}},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.what);
        Background();
        auto glow = Model(L"Glow");
        // All three of the caller's choices are made for every row, after the background and the
        // model load, so the switches alone decide which of them reach the picture.
        mRender.BindRenderSeting(overlay, 1, 0);
        mRender.BindTexture(0, page);
        mRender.SetMaterial(Material(0.5f, 0.5f, 0.5f, 1));
        mRender.SetTransform3DWorld2D(glow->GetMesh().GetTransform(), 1);
        // The callables pass on the renderer's result, where a negative value means failure.
        // Checking it separates a refused draw from one with the wrong colour.
        ASSERT_GE(row.draw(mRender, glow->GetMesh()), 0);
        const SRgb got = At(300, 300);
        EXPECT_TRUE(Near(got, row.expected)) << got << " expected " << row.expected;
    }
}

// SetRenderState: lighting with the global ambient colour (no lights: ambient x material ambient),
// and the source and destination blend factors, on a raw quad taking the material.
TEST_F(DrawParametersTest, RenderStatesForLightingAndBlendingChangeThePicture)
{
    dvkcore::CTexture white;
    ASSERT_EQ(mRender.LoadTexture((mDir.Path() / "white.png").wstring().c_str(), white, true), 0);
    const int seting = mRender.GetRenderSetingID(L"MT_TEXTURE_ALPHA_SMOOTH");
    ASSERT_GE(seting, 0);
    struct SXyzTex
    {
        float x, y, z, u, v;
    };
    const SXyzTex quad[4] = {
        {-312, 0, 184, 0, 0}, {-112, 0, 184, 1, 0}, {-312, 0, -16, 0, 1}, {-112, 0, -16, 1, 1}};
    struct SState
    {
        int state;
        uint32_t value;
    };
    struct SRow
    {
        const char* what;
        std::vector<SState> states;
        D3DMATERIAL9 material;
        SRgb expected;
    };
    const D3DMATERIAL9 white1 = Material(1, 1, 1, 1), half = Material(1, 1, 1, 0.5f);
    D3DMATERIAL9 redAmbient = Material(1, 1, 1, 1);
    // Diffuse stays white and only the ambient colour is red, so the lit row can turn red only if
    // the ambient part is what gets used.
    redAmbient.Ambient = {1, 0, 0, 1};
    // Half alpha over 64 gives 127.5 + 32, about 160, with the setting's own blending and 127.5 +
    // 64, about 192, with a destination factor of one. One and zero copy the source unblended,
    // giving 255 despite its alpha, and zero and one keep the background. When lit without lights,
    // 0x80 ambient times a white material gives 128.
    const SRow rows[] = {
        {"unlit: the material colour", {{D3DRS_LIGHTING, 0}}, white1, {255, 255, 255}},
        {"lit by a half-grey ambient",
         {{D3DRS_LIGHTING, 1}, {D3DRS_AMBIENT, 0xFF808080}},
         white1,
         {128, 128, 128}},
        {"lit by a black ambient", {{D3DRS_LIGHTING, 1}, {D3DRS_AMBIENT, 0xFF000000}}, white1, {0, 0, 0}},
        {"lit: the material's ambient colour",
         {{D3DRS_LIGHTING, 1}, {D3DRS_AMBIENT, 0xFFFFFFFF}},
         redAmbient,
         {255, 0, 0}},
        {"blend source alpha, inverse source alpha", {}, half, {160, 160, 160}},
        {"blend source alpha, one (additive)", {{D3DRS_DESTBLEND, D3DBLEND_ONE}}, half, {192, 192, 192}},
        {"blend one, zero: the colour as it is",
         {{D3DRS_SRCBLEND, D3DBLEND_ONE}, {D3DRS_DESTBLEND, D3DBLEND_ZERO}},
         half,
         {255, 255, 255}},
        {"blend zero, one: nothing drawn",
         {{D3DRS_SRCBLEND, D3DBLEND_ZERO}, {D3DRS_DESTBLEND, D3DBLEND_ONE}},
         white1,
         kBack},
        {"blending off", {{D3DRS_ALPHABLENDENABLE, 0}}, half, {255, 255, 255}},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.what);
        Background();
        mRender.SetTransform3DWorld2D(dvkmath::Mat4f::Identity(), 1);
        mRender.SetMaterial(row.material);
        // The setting is bound before the row's states, which then replace single values in it. In
        // the other order the setting could overwrite them. A row with no states shows the
        // setting's own blending.
        mRender.BindRenderSeting(seting, 1, 0);
        for (const SState& s : row.states)
            mRender.SetRenderState(s.state, s.value);
        mRender.BindTexture(0, white);
        mRender.BindDeclaration(mRender.GetDeclarationID(L"XYZTex1"));
        ASSERT_EQ(mRender.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SXyzTex)), 0);
        // The device is shared by all rows, so lighting is switched off again before the next one
        // begins.
        mRender.SetRenderState(D3DRS_LIGHTING, 0);
        const SRgb got = At(300, 300);
        EXPECT_TRUE(Near(got, row.expected)) << got << " expected " << row.expected;
    }
}

} // namespace
