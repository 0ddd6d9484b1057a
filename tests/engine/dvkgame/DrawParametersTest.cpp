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

struct SRgb
{
    int r = 0, g = 0, b = 0;
};

std::ostream& operator<<(std::ostream& os, const SRgb& c)
{
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

bool Near(const SRgb& a, const SRgb& b, int tolerance = 6)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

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
    static constexpr int kHeight = 192;

    void SetUp() override
    {
        dvkcore::SDevInitParams params;
        params.Width = kWidth;
        params.Height = kHeight;
        params.FullScreen = 0;
        ASSERT_EQ(mRender.Init(nullptr, params), 0);
        mRender.Set2DOrthoInfo(1024, 768);
        ASSERT_GE(mRender.GetRenderSetingsManager()->LoadSetingsFromXml(L"Data/BaseSetings.xml", 1), 0);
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
        scene.AddQuad("Fon", {0, 0, 1024, 768}, 0, back)
            .AddQuad("Card", {200, 200, 400, 400}, 10, white)
            .AddQuad("Glow", {200, 200, 400, 400}, 10, green)
            .AddQuad("Tinted", {200, 200, 400, 400}, 10, tinted);
        mFile = Write("scene.DVKM", scene);
        ASSERT_EQ(mRender.Begin(), 0);
    }

    void TearDown() override { mRender.Release(); }

    std::unique_ptr<dvkgame::CStaticObject3D> Model(const wchar_t* name)
    {
        auto model = std::make_unique<dvkgame::CStaticObject3D>();
        EXPECT_EQ(Use(*model).LoadModel(mFile, name, 11, 0), 1) << "model";
        return model;
    }

    // A fresh picture of the background alone.
    void Background()
    {
        ASSERT_EQ(mRender.Clear(), 0);
        mRender.SetZEnable(0);
        Model(L"Fon")->Render();
    }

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
        card->SetAlpha(row.objectAlpha);
        card->GetMesh().SetAlphaAll(row.meshAlpha);
        card->RenderShadow(row.dx, row.dz, row.strength, row.colour);
        const SRgb got = At(row.probeX, row.probeY);
        EXPECT_TRUE(Near(got, row.expected)) << got << " expected " << row.expected;
    }
    // The two-argument form shadows in black.
    Background();
    Model(L"Card")->RenderShadow(0, 0, 0.5f);
    EXPECT_TRUE(Near(At(300, 300), {32, 32, 32})) << At(300, 300);
}

} // namespace
