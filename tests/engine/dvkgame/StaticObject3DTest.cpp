// Static models drawn headless: a scene of a background and pictures drawn plainly, as an additive
// overlay and as a truncated-texture depth mask, compared with a reference picture; the depth-tested
// overlay; the renderer's own mesh draws; and the loading screen's model file made by the fixture
// writer and drawn part by part.
#include "ModelFixture.h"

#include <dvkcore/RenderSystem.h>
#include <dvkcore/ViewMatrices.h>
#include <dvkgame/StaticObject3D.h>

#include <cstdlib>
#include <vector>

namespace
{

struct SRgb
{
    int r = 0, g = 0, b = 0;
};

class StaticObject3DTest : public modeltest::ModelFixture
{
  protected:
    static constexpr int kWidth = 256; // a quarter of the virtual screen in each direction
    static constexpr int kHeight = 192;

    void SetUp() override
    {
        mParams.Width = kWidth;
        mParams.Height = kHeight;
        mParams.FullScreen = 0;
        ASSERT_EQ(mRender.Init(nullptr, mParams), 0);
        mRender.Set2DOrthoInfo(1024, 768);
        ASSERT_GE(mRender.GetRenderSetingsManager()->LoadSetingsFromXml(L"Data/BaseSetings.xml", 1), 0);
        ASSERT_EQ(mRender.Clear(), 0);
        ASSERT_EQ(mRender.Begin(), 0);
    }

    void TearDown() override { mRender.Release(); }

    std::unique_ptr<dvkgame::CStaticObject3D> Model(const std::wstring& file, const wchar_t* name)
    {
        auto model = std::make_unique<dvkgame::CStaticObject3D>();
        EXPECT_EQ(Use(*model).LoadModel(file, name, 11, 0), 1) << "model";
        return model;
    }

    std::vector<SRgb> Frame()
    {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(mRender.ReadPixels(rgba, w, h));
        EXPECT_EQ(w, kWidth);
        EXPECT_EQ(h, kHeight);
        std::vector<SRgb> out(static_cast<size_t>(kWidth) * kHeight);
        for (size_t i = 0; i < out.size() && i * 4 + 2 < rgba.size(); ++i)
            out[i] = {rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2]};
        return out;
    }

    // A quad style textured with a solid-colour PNG written under that name.
    dvkfixture::SQuadStyle Solid(const char* png, uint32_t argb)
    {
        EXPECT_TRUE(dvkfixture::WriteSolidPng(mDir.Path() / png, 8, 8, argb));
        dvkfixture::SQuadStyle style;
        style.texture = png;
        return style;
    }

    SRgb At(const std::vector<SRgb>& frame, float virtualX, float virtualY)
    {
        return frame[static_cast<size_t>(virtualY / 4) * kWidth + static_cast<size_t>(virtualX / 4)];
    }

    dvkcore::SDevInitParams mParams;
};

bool Inside(float x, float y, float l, float t, float r, float b)
{
    return x >= l && x < r && y >= t && y < b;
}

bool Near(const SRgb& a, const SRgb& b, int tolerance = 8)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

TEST_F(StaticObject3DTest, ASceneOfPicturesOverlayAndMaskMatchesItsReference)
{
    ASSERT_TRUE(dvkfixture::WriteSolidPng(mDir.Path() / "fon.png", 8, 8, 0xFF203040));
    ASSERT_TRUE(dvkfixture::WriteSolidPng(mDir.Path() / "red.png", 8, 8, 0xFFC00000));
    ASSERT_TRUE(dvkfixture::WriteSolidPng(mDir.Path() / "green.png", 8, 8, 0xFF008000));
    // The mask's left half is solid white, its right half empty.
    std::vector<uint8_t> mask(16 * 4 * 4, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            for (int c = 0; c < 4; ++c)
                mask[(y * 16 + x) * 4 + c] = 255;
    ASSERT_TRUE(dvkfixture::WritePng(mDir.Path() / "mask.png", 16, 4, mask));

    dvkfixture::SQuadStyle fon, red, green, maskStyle, blue;
    fon.texture = "fon.png";
    red.texture = "red.png";
    green.texture = "green.png";
    maskStyle.texture = "mask.png";
    maskStyle.pivot = dvkfixture::EPivot::LeftEdge;
    blue.colour = 0xFF0000FF;
    dvkfixture::CModelFileBuilder scene;
    scene.AddQuad("Fon", {0, 0, 1024, 768}, 0, fon)
        .AddQuad("Red", {100, 100, 400, 400}, 10, red)
        .AddQuad("Glow", {300, 300, 600, 500}, 20, green)
        .AddQuad("Mask", {600, 100, 900, 300}, 50, maskStyle)
        .AddQuad("Late", {652, 152, 952, 352}, 10, blue);
    const std::wstring file = Write("scene.DVKM", scene);

    auto background = Model(file, L"Fon");
    auto picture = Model(file, L"Red");
    auto glow = Model(file, L"Glow");
    auto maskModel = Model(file, L"Mask");
    auto late = Model(file, L"Late");
    maskModel->SetScaleX(0.5f); // the bar at half: the texture's left half, not the whole texture squeezed

    mRender.SetZEnable(0);
    background->Render();
    picture->Render();
    glow->RenderAsOverlay(0.5f);
    mRender.SetZEnable(1);
    maskModel->RenderTruncateTexture();
    late->Render();
    mRender.SetZEnable(0);

    const SRgb kFon{32, 48, 64}, kRed{192, 0, 0}, kWhite{255, 255, 255}, kBlue{0, 0, 255};
    auto reference = [&](float x, float y)
    {
        SRgb c = kFon;
        if (Inside(x, y, 100, 100, 400, 400))
            c = kRed;
        if (Inside(x, y, 300, 300, 600, 500))
            c.g += 64; // additive at half strength
        const bool masked = Inside(x, y, 600, 100, 750, 300);
        if (masked)
            c = kWhite;
        else if (Inside(x, y, 652, 152, 952, 352))
            c = kBlue;
        return c;
    };
    const std::vector<SRgb> frame = Frame();
    int differing = 0;
    for (int py = 0; py < kHeight; ++py)
        for (int px = 0; px < kWidth; ++px)
            if (!Near(frame[static_cast<size_t>(py) * kWidth + px],
                      reference((px + 0.5f) * 4, (py + 0.5f) * 4)))
                ++differing;
    EXPECT_LE(differing, kWidth * kHeight / 200) << differing << " pixels differ";
    // The places that matter, by name.
    EXPECT_TRUE(Near(At(frame, 350, 350), {192, 64, 0}));  // overlay over the picture
    EXPECT_TRUE(Near(At(frame, 500, 450), {32, 112, 64})); // overlay over the background
    EXPECT_TRUE(Near(At(frame, 700, 200), kWhite));        // the mask hides the later picture
    EXPECT_TRUE(Near(At(frame, 800, 200), kBlue));         // beyond the truncated mask
    EXPECT_TRUE(Near(At(frame, 700, 330), kBlue));
}

TEST_F(StaticObject3DTest, OverlayZIsHiddenBehindNearerObjectsAndThePlainOverlayIsNot)
{
    const dvkfixture::SQuadStyle grey = Solid("grey.png", 0xFF404040), green = Solid("green.png", 0xFF008000);
    dvkfixture::CModelFileBuilder scene;
    scene.AddQuad("CoverZ", {100, 100, 400, 400}, 50, grey)
        .AddQuad("GlowZ", {200, 200, 600, 300}, 20, green)
        .AddQuad("Cover", {100, 450, 400, 750}, 50, grey)
        .AddQuad("Glow", {200, 550, 600, 650}, 20, green);
    const std::wstring file = Write("scene.DVKM", scene);
    mRender.SetZEnable(1);
    Model(file, L"CoverZ")->RenderTruncateTexture(); // nearer, writing depth
    Model(file, L"Cover")->RenderTruncateTexture();
    mRender.SetZEnable(0);
    Model(file, L"GlowZ")->RenderAsOverlayZ(1.0f); // turns the depth test on for itself
    Model(file, L"Glow")->RenderAsOverlay(1.0f);
    const std::vector<SRgb> frame = Frame();
    EXPECT_TRUE(Near(At(frame, 300, 250), {64, 64, 64}));  // behind the nearer cover: not drawn
    EXPECT_TRUE(Near(At(frame, 500, 250), {0, 128, 0}));   // in the open: added
    EXPECT_TRUE(Near(At(frame, 300, 600), {64, 192, 64})); // the plain overlay adds over the cover too
    EXPECT_TRUE(Near(At(frame, 500, 600), {0, 128, 0}));
}

TEST_F(StaticObject3DTest, ObjectAlphaHiddenObjectsAndShadowsOfTheSilhouette)
{
    ASSERT_TRUE(dvkfixture::WriteSolidPng(mDir.Path() / "white.png", 8, 8, 0xFFFFFFFF));
    dvkfixture::SQuadStyle white;
    white.texture = "white.png";
    dvkfixture::CModelFileBuilder scene;
    scene.AddQuad("Card", {200, 200, 400, 400}, 10, white);
    const std::wstring file = Write("scene.DVKM", scene);
    auto card = Model(file, L"Card");
    card->SetAlpha(0.5f);
    card->Render();
    card->SetAlpha(1.0f);
    card->RenderShadow(400, 0, 1.0f, D3DXCOLOR(1, 0, 0, 1)); // moved 400 units right, red
    card->SetVisible(0);
    card->AddPosition3D({0, 0, -300});
    card->Render(); // hidden: nothing
    const std::vector<SRgb> frame = Frame();
    EXPECT_TRUE(Near(At(frame, 300, 300), {128, 128, 128}));
    EXPECT_TRUE(Near(At(frame, 700, 300), {255, 0, 0}));
    EXPECT_TRUE(Near(At(frame, 300, 650), {0, 0, 0}));
}

// A shadow's strength scales its silhouette: half strength half covers the black frame, none draws
// nothing (a game fades a piece's glow this way).
TEST_F(StaticObject3DTest, AShadowsStrengthScalesItsCover)
{
    ASSERT_TRUE(dvkfixture::WriteSolidPng(mDir.Path() / "white.png", 8, 8, 0xFFFFFFFF));
    dvkfixture::SQuadStyle white;
    white.texture = "white.png";
    dvkfixture::CModelFileBuilder scene;
    scene.AddQuad("Card", {100, 200, 300, 400}, 10, white);
    const std::wstring file = Write("scene.DVKM", scene);
    auto card = Model(file, L"Card");
    card->RenderShadow(0, 0, 0.5f, D3DXCOLOR(1, 1, 0, 1));
    card->RenderShadow(400, 0, 0.0f, D3DXCOLOR(1, 1, 0, 1));
    const std::vector<SRgb> frame = Frame();
    EXPECT_TRUE(Near(At(frame, 200, 300), {128, 128, 0}));
    EXPECT_TRUE(Near(At(frame, 600, 300), {0, 0, 0}));
}

TEST_F(StaticObject3DTest, RenderExKeepsTheTextureTheCallerBound)
{
    ASSERT_TRUE(dvkfixture::WriteSolidPng(mDir.Path() / "white.png", 8, 8, 0xFFFFFFFF));
    ASSERT_TRUE(dvkfixture::WriteSolidPng(mDir.Path() / "page.png", 8, 8, 0xFF00A0FF));
    dvkfixture::SQuadStyle white;
    white.texture = "white.png";
    dvkfixture::CModelFileBuilder scene;
    scene.AddQuad("Left", {0, 0, 512, 768}, 0, white).AddQuad("Right", {512, 0, 1024, 768}, 0, white);
    const std::wstring file = Write("scene.DVKM", scene);
    auto left = Model(file, L"Left");
    auto right = Model(file, L"Right");
    dvkcore::CTexture page;
    ASSERT_EQ(mRender.LoadTexture((mDir.Path() / "page.png").wstring().c_str(), page, true), 0);
    mRender.BindTexture(0, page);
    left->RenderEx(1, 0, 1, 1); // a flip-book page bound by the caller
    right->RenderEx(1, 1, 1, 1);
    const std::vector<SRgb> frame = Frame();
    EXPECT_TRUE(Near(At(frame, 200, 300), {0, 160, 255}));
    EXPECT_TRUE(Near(At(frame, 800, 300), {255, 255, 255}));
}

TEST_F(StaticObject3DTest, RenderMeshDrawsUnderThe2DWorldTransformOrItsFileTransform)
{
    Solid("page.png", 0xFF00A0FF);
    dvkfixture::CModelFileBuilder scene;
    scene.AddQuad("Card", {0, 0, 200, 200}, 10, Solid("white.png", 0xFFFFFFFF)); // centred on (100, 100)
    const std::wstring file = Write("scene.DVKM", scene);
    dvkcore::CMesh card;
    ASSERT_EQ(mRender.LoadMesh(file.c_str(), card, L"Card", 8), 0);
    auto at = [](float x, float y)
    {
        dvkmath::Mat4f m = dvkmath::Mat4f::Identity();
        m.m[3][0] = x - 512;
        m.m[3][1] = 10;
        m.m[3][2] = 384 - y;
        return m;
    };
    mRender.SetZEnable(0);
    mRender.SetTransform3DWorld2D(at(300, 500), 1);
    EXPECT_EQ(mRender.RenderMesh(card, 0, 1), 0); // the mesh as stored, about the origin
    mRender.SetTransform3DWorld2D(dvkmath::Mat4f::Identity(), 1);
    EXPECT_EQ(mRender.RenderMesh(card, 1, 1), 0); // under its file transform
    dvkcore::CTexture page;
    ASSERT_EQ(mRender.LoadTexture((mDir.Path() / "page.png").wstring().c_str(), page, true), 0);
    mRender.BindTexture(0, page);
    mRender.SetTransform3DWorld2D(at(700, 500), 1);
    EXPECT_EQ(mRender.RenderMeshEx(card, 1, 0, 1, 1), 0); // keeps the texture the caller bound
    const std::vector<SRgb> frame = Frame();
    EXPECT_TRUE(Near(At(frame, 300, 500), {255, 255, 255}));
    EXPECT_TRUE(Near(At(frame, 300, 620), {0, 0, 0}));
    EXPECT_TRUE(Near(At(frame, 100, 100), {255, 255, 255}));
    EXPECT_TRUE(Near(At(frame, 700, 500), {0, 160, 255}));
}

TEST_F(StaticObject3DTest, OutOf2DModeAModelDrawsWithTheCamerasView)
{
    dvkfixture::CModelFileBuilder scene;
    scene.AddQuad("Card", {100, 100, 300, 300}, 10, Solid("white.png", 0xFFFFFFFF));
    const std::wstring file = Write("scene.DVKM", scene);
    auto card = Model(file, L"Card");
    // The game camera moved 400 units right: the world shifts left under it.
    mRender.SetTransform(D3DTS_VIEW, dvkcore::MatrixLookAtLH({400, 1000, 0}, {400, 0, 0}, {0, 0, 1}));
    mRender.SetTransform(D3DTS_PROJECTION, dvkcore::MatrixOrthoLH(1024, 768, 0.1f, 1110));
    mRender.SetZEnable(0);
    card->Render(); // 2D mode, the default: the fixed virtual screen
    card->AddPositionZ3D(-400);
    card->SetRender2D(0);
    card->Render(); // 400 lower, seen by the moved camera: 400 further left, off the screen
    card->AddPositionX3D(600);
    card->Render(); // and 600 right of that: 200 right of where it stood
    const std::vector<SRgb> frame = Frame();
    EXPECT_TRUE(Near(At(frame, 200, 200), {255, 255, 255}));
    EXPECT_TRUE(Near(At(frame, 200, 600), {0, 0, 0}));
    EXPECT_TRUE(Near(At(frame, 400, 600), {255, 255, 255}));
    EXPECT_TRUE(Near(At(frame, 600, 600), {0, 0, 0}));
}

TEST_F(StaticObject3DTest, TheLoadingScreenFileIsMadeByTheWriterAndDrawsItsFiveParts)
{
    ASSERT_TRUE(dvkfixture::WriteSolidPng(mDir.Path() / "bar.png", 8, 8, 0xFFE0C000));
    dvkfixture::SQuadStyle fon, bar;
    fon.colour = 0xFF101828;
    bar.texture = "bar.png";
    bar.pivot = dvkfixture::EPivot::LeftEdge;
    dvkfixture::CModelFileBuilder window;
    window.AddQuad("start_screen_fon", {0, 0, 1024, 768}, 0, fon)
        .AddQuad("loader_fon", {212, 600, 812, 640}, 5)
        .AddQuad("loader_shkala_alpha", {212, 604, 512, 636}, 10, bar)
        .AddQuad("loader_shkala", {212, 600, 812, 640}, 15)
        .AddQuad("logo_start_screen", {312, 200, 712, 400}, 5);
    const std::wstring file = Write("Main_menu_window.DVKM", window);
    std::vector<std::unique_ptr<dvkgame::CStaticObject3D>> parts;
    for (const wchar_t* name :
         {L"start_screen_fon", L"loader_fon", L"loader_shkala_alpha", L"loader_shkala", L"logo_start_screen"})
        parts.push_back(Model(file, name));
    // The bar travels 300 units from 0 to 100 percent: at 50 percent it is moved 150 units right.
    parts[2]->AddPositionX3D(150);
    mRender.SetZEnable(0);
    parts[0]->Render();
    parts[2]->RenderTruncateTexture();
    const std::vector<SRgb> frame = Frame();
    EXPECT_TRUE(Near(At(frame, 100, 100), {16, 24, 40}));
    EXPECT_TRUE(Near(At(frame, 212 + 150 + 20, 620), {224, 192, 0}));
    EXPECT_TRUE(Near(At(frame, 212 + 100, 620), {16, 24, 40})); // where the bar was before it moved
}

} // namespace
