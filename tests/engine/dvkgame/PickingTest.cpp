// Ortho picking, the contract scenes and mini-games stand on: triangles seen from above with inclusive
// edges, the greater height nearer the viewer, picking under a scene's zoom, and the whole way from a
// cursor in window pixels through the letterbox and OrthoScreenToWorld to the mesh under it.
#include "../../../engine/dvkcore/src/internal/WindowRecord.h"
#include "ModelFixture.h"

#include <dvkcore/InputSystem.h>
#include <dvkcore/WindowSystem.h>
#include <dvkgame/Camera.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>

#include <SDL2/SDL.h>

#include <memory>
#include <vector>

namespace
{

using dvkmath::Vec3f;
using modeltest::Near;

// The scene's pick walk: the highest hit wins, on equal heights the first one listed.
int PickHighest(const std::vector<dvkgame::CTriangleObject3D*>& meshes, const Vec3f& point)
{
    float best = -10000.0f;
    int bestIndex = -1;
    for (size_t i = 0; i < meshes.size(); ++i)
    {
        float height = 0.0f;
        if (meshes[i]->PickOrthoPointY(point, height) && height > best)
        {
            best = height;
            bestIndex = static_cast<int>(i);
        }
    }
    return bestIndex;
}

// World point of a virtual-screen pixel.
Vec3f Screen(float px, float py)
{
    return {px - 512.0f, 0.0f, 384.0f - py};
}

// A renderer without a window, its back buffer at a display size, on the 1024 x 768 2D set-up.
int InitRender(dvkcore::CRenderSystem& render, int width, int height, int wide)
{
    dvkcore::SDevInitParams params;
    params.Width = width;
    params.Height = height;
    params.FullScreen = 0;
    params.Wide = wide;
    const int result = render.Init(nullptr, params);
    render.Set2DOrthoInfo(1024, 768);
    return result;
}

class PickingTest : public modeltest::ModelFixture
{
  protected:
    void SetUp() override
    {
        dvkfixture::CModelFileBuilder picks;
        picks.AddPickRect("T_Low", {100, 100, 400, 400}, 10)
            .AddPickRect("T_High", {300, 300, 600, 600}, 50)
            .AddPickRect("T_Same", {100, 100, 400, 400}, 10)
            .AddPickPolygon("T_Arrow", {{700, 100}, {900, 100}, {900, 300}, {800, 200}, {700, 300}}, 0)
            .AddPickRect("T_Screen", {0, 0, 1024, 768}, 0)
            .AddPickRect("T_Corner", {0, 0, 40, 40}, 5);
        mFile = Write("scene.DVKT", picks);
    }

    dvkgame::CTriangleObject3D& Load(const wchar_t* name)
    {
        mMeshes.push_back(std::make_unique<dvkgame::CTriangleObject3D>());
        EXPECT_EQ(Use(*mMeshes.back()).LoadModel(mFile, name, 8), 0) << "pick mesh";
        return *mMeshes.back();
    }

    std::wstring mFile;
    std::vector<std::unique_ptr<dvkgame::CTriangleObject3D>> mMeshes;
};

TEST_F(PickingTest, TheHigherMeshWinsWhereTwoOverlapAndEachAloneOutside)
{
    dvkgame::CTriangleObject3D& low = Load(L"T_Low");
    dvkgame::CTriangleObject3D& high = Load(L"T_High");
    const std::vector<dvkgame::CTriangleObject3D*> scene{&low, &high};
    float height = 0.0f;
    ASSERT_TRUE(low.PickOrthoPointY(Screen(350, 350), height));
    EXPECT_FLOAT_EQ(height, 10.0f);
    ASSERT_TRUE(high.PickOrthoPointY(Screen(350, 350), height));
    EXPECT_FLOAT_EQ(height, 50.0f);
    EXPECT_EQ(PickHighest(scene, Screen(350, 350)), 1);
    EXPECT_EQ(PickHighest({&high, &low}, Screen(350, 350)), 0); // the order does not matter
    EXPECT_EQ(PickHighest(scene, Screen(150, 150)), 0);
    EXPECT_EQ(PickHighest(scene, Screen(550, 550)), 1);
    EXPECT_EQ(PickHighest(scene, Screen(650, 650)), -1);
    // Equal heights: the first one listed keeps it.
    dvkgame::CTriangleObject3D& same = Load(L"T_Same");
    EXPECT_EQ(PickHighest({&low, &same}, Screen(150, 150)), 0);
    EXPECT_EQ(PickHighest({&same, &low}, Screen(150, 150)), 0);
}

TEST_F(PickingTest, EdgesAndCornersAreInsideAndTheNotchOfAPolygonIsNot)
{
    dvkgame::CTriangleObject3D& low = Load(L"T_Low");
    dvkgame::CTriangleObject3D& arrow = Load(L"T_Arrow");
    float h = 0.0f;
    struct SCase
    {
        dvkgame::CTriangleObject3D* mesh;
        float px, py;
        bool hit;
    };
    const SCase cases[] = {
        {&low, 100, 100, true},    // corner
        {&low, 250, 100, true},    // edge
        {&low, 400, 250, true},    // edge
        {&low, 250, 250, true},    // the diagonal between its two triangles
        {&low, 99.9f, 250, false}, // just outside
        {&low, 250, 400.1f, false}, {&arrow, 800, 150, true},
        {&arrow, 720, 280, true},   {&arrow, 800, 260, false}, // inside the notch
        {&arrow, 800, 200, true},                              // the notch's corner
    };
    for (const SCase& c : cases)
        EXPECT_EQ(c.mesh->PickOrthoPointY(Screen(c.px, c.py), h) != 0, c.hit) << c.px << ", " << c.py;
}

TEST_F(PickingTest, PicksFollowMovesScalesTurnsAndTheSceneZoom)
{
    dvkgame::CTriangleObject3D& low = Load(L"T_Low"); // centre (250, 250) of the screen, 300 wide
    float h = 0.0f;
    low.AddPosition3D({500, 5, 0});
    EXPECT_TRUE(low.PickOrthoPointY(Screen(750, 250), h));
    EXPECT_FLOAT_EQ(h, 15.0f);
    EXPECT_FALSE(low.PickOrthoPointY(Screen(250, 250), h));
    low.LoadTransformForMesh();
    low.SetScale(0.5f, 1, 0.5f);
    EXPECT_TRUE(low.PickOrthoPointY(Screen(320, 250), h));
    EXPECT_FALSE(low.PickOrthoPointY(Screen(120, 250), h));
    low.SetScale(1, 1, 1);
    low.SetAngleAxisY(0.7853982f); // a square turned by 45 degrees reaches further along its diagonal
    EXPECT_TRUE(low.PickOrthoPointY(Screen(250 + 200, 250), h));
    EXPECT_FALSE(low.PickOrthoPointY(Screen(110, 110), h));
    low.LoadTransformForMesh();
    // The scene zoom doubles everything about the screen centre.
    dvkmath::Mat4f zoom = dvkmath::Mat4f::Identity();
    zoom.m[0][0] = zoom.m[2][2] = 2.0f;
    low.SetWorldMatrix3D(zoom);
    EXPECT_TRUE(low.PickOrthoPointY(Screen(512 - 2 * 262 + 10, 384 - 2 * 134), h));
    EXPECT_FALSE(low.PickOrthoPointY(Screen(400, 384), h));
}

TEST_F(PickingTest, ASlopedTriangleReportsItsHeightAtThePoint)
{
    dvkgame::CTriangleObject3D mesh;
    ASSERT_EQ(Use(mesh).LoadModel(mFile, L"T_Screen", 8), 0);
    // Tilt the screen-sized rectangle: its height grows by 0.1 per unit of x.
    dvkmath::Mat4f tilt = dvkmath::Mat4f::Identity();
    tilt.m[0][1] = 0.1f;
    mesh.SetLocationMatrix3D(tilt);
    float h = 0.0f;
    ASSERT_TRUE(mesh.PickOrthoPointY({100, 0, 0}, h));
    EXPECT_NEAR(h, 10.0f, 1e-3f);
    ASSERT_TRUE(mesh.PickOrthoPointY({-200, 0, 50}, h));
    EXPECT_NEAR(h, -20.0f, 1e-3f);
}

// The game window at a size, showing a back buffer, with input attached: a mouse motion in window
// pixels becomes a back-buffer pixel and then a world point.
class CursorPickTest : public PickingTest
{
  protected:
    void Open(int backWidth, int backHeight, int windowWidth, int windowHeight, bool wide)
    {
        bool fullScreen = false;
        ASSERT_GE(mWindow.Init(L"DVK Class name", L"pick", 101, backWidth, backHeight, fullScreen, nullptr,
                               nullptr),
                  0);
        ASSERT_GE(mInput.Init(mWindow.GetHWnd()), 0);
        ASSERT_GE(mInput.Acquire(), 0);
        auto* record = dvkcore::internal::RecordOf(mWindow.GetHWnd());
        record->backBufferWidth = backWidth;
        record->backBufferHeight = backHeight;
        record->windowWidth = record->drawableWidth = windowWidth;
        record->windowHeight = record->drawableHeight = windowHeight;
        record->letterbox = dvkcore::internal::FitLetterbox(backWidth, backHeight, windowWidth, windowHeight);
        mBackWidth = backWidth;
        mBackHeight = backHeight;
        const float wideKoef = wide ? (float(backWidth) / float(backHeight)) / (4.0f / 3.0f) : 1.0f;
        mCamera.SetFovX(1024.0f * wideKoef);
        mCamera.SetFovY(768.0f);
        mCamera.SetPosition({0, 1000, 0});
        mCamera.SetDirection({0, -1, 0}, {0, 0, 1});
        mCamera.Update(0);
    }

    void TearDown() override { mInput.Release(); }

    Vec3f WorldAt(int windowX, int windowY)
    {
        mInput.InjectMotion(windowX, windowY);
        int x = -1, y = -1;
        mInput.GetMousePosition(x, y);
        return mCamera.OrthoScreenToWorld(float(mBackWidth), float(mBackHeight),
                                          Vec3f{float(x), float(y), 0});
    }

    dvkcore::CWindowSystem mWindow;
    dvkcore::CInputSystem mInput;
    dvkgame::CCamera mCamera;
    int mBackWidth = 0;
    int mBackHeight = 0;
};

TEST_F(CursorPickTest, At1024x768TheWindowPixelIsTheVirtualPixelUpToTheEdges)
{
    Open(1024, 768, 1024, 768, false);
    dvkgame::CTriangleObject3D& screen = Load(L"T_Screen");
    dvkgame::CTriangleObject3D& corner = Load(L"T_Corner");
    float h = 0.0f;
    EXPECT_TRUE(Near(WorldAt(512, 384), {0, 0, 0}));
    EXPECT_TRUE(Near(WorldAt(0, 0), {-512, 0, 384}));
    EXPECT_TRUE(Near(WorldAt(1024, 768), {512, 0, -384}));
    EXPECT_TRUE(Near(WorldAt(100, 700), Screen(100, 700)));
    for (auto [x, y] : {std::pair{0, 0}, {1023, 0}, {0, 767}, {1023, 767}, {1024, 768}})
        EXPECT_TRUE(screen.PickOrthoPointY(WorldAt(x, y), h)) << x << ", " << y;
    EXPECT_TRUE(corner.PickOrthoPointY(WorldAt(0, 0), h));
    EXPECT_TRUE(corner.PickOrthoPointY(WorldAt(40, 40), h));
    EXPECT_FALSE(corner.PickOrthoPointY(WorldAt(41, 20), h));
}

TEST_F(CursorPickTest, ALetterboxedWindowMapsBackOntoTheVirtualScreen)
{
    Open(1024, 768, 1920, 1080, false); // bars of 240 pixels left and right, scale 1.40625
    dvkgame::CTriangleObject3D& corner = Load(L"T_Corner");
    float h = 0.0f;
    EXPECT_TRUE(Near(WorldAt(960, 540), {0, 0, 0}));
    EXPECT_TRUE(Near(WorldAt(240, 0), {-512, 0, 384}));
    EXPECT_TRUE(corner.PickOrthoPointY(WorldAt(240 + 28, 28), h));  // virtual (19.9, 19.9)
    EXPECT_FALSE(corner.PickOrthoPointY(WorldAt(240 + 60, 28), h)); // virtual (42.7, 19.9)
}

TEST_F(CursorPickTest, At1280x720TheWideFactorWidensTheVirtualScreen)
{
    Open(1280, 720, 1920, 1080, true); // wide factor 4/3: the world spans x from -682.7 to 682.7
    dvkgame::CTriangleObject3D& corner = Load(L"T_Corner");
    dvkgame::CTriangleObject3D& screen = Load(L"T_Screen");
    float h = 0.0f;
    EXPECT_TRUE(Near(WorldAt(960, 540), {0, 0, 0}));
    EXPECT_TRUE(Near(WorldAt(0, 0), {-1024.0f * 2 / 3, 0, 384}, 0.5f));
    // (-500, 370) lies at back-buffer pixel (171.25, 13.1), window pixel (256.9, 19.7).
    const Vec3f p = WorldAt(257, 20);
    EXPECT_TRUE(Near(p, {-500, 0, 370}, 1.5f));
    EXPECT_TRUE(corner.PickOrthoPointY(p, h));
    // Left of the 1024 picture (the pillar area) nothing of the virtual screen is hit.
    EXPECT_FALSE(screen.PickOrthoPointY(WorldAt(100, 540), h));
    EXPECT_TRUE(screen.PickOrthoPointY(WorldAt(240, 540), h)); // x = -512: the screen's edge
}

// The scene's own call, OrthoScreenToWorld (1024, 768, cursor), on the game's camera bound to the
// renderer: the cursor's back-buffer pixel lands on the world point under it at every display size.
struct SDisplayCase
{
    int backWidth, backHeight, windowWidth, windowHeight, wide;
};

class SceneCursorTest : public CursorPickTest, public ::testing::WithParamInterface<SDisplayCase>
{
};

TEST_P(SceneCursorTest, TheScenesCallFindsThePointUnderTheCursor)
{
    const SDisplayCase c = GetParam();
    Open(c.backWidth, c.backHeight, c.windowWidth, c.windowHeight, c.wide != 0);
    dvkcore::CRenderSystem render;
    ASSERT_EQ(InitRender(render, c.backWidth, c.backHeight, c.wide), 0);
    dvkgame::CCamera camera(&render); // set up as the game sets up its camera
    camera.SetFovX(1024.0f * render.GetWideKoef());
    camera.SetFovY(768.0f);
    camera.SetPosition({0, 1000, 0});
    camera.SetDirection({0, -1, 0}, {0, 0, 1});
    camera.Update(0);
    const auto* record = dvkcore::internal::RecordOf(mWindow.GetHWnd());
    const auto& box = record->letterbox;
    const float wp = float(c.backWidth), hp = float(c.backHeight);
    // A point of the 1024 x 768 picture, as a window pixel: pillarboxed when wide, stretched when not.
    auto windowPixel = [&](float vx, float vy)
    {
        const float s = hp / 768.0f;
        const float bx = c.wide ? wp / 2 + (vx - 512) * s : vx * wp / 1024;
        const float by = c.wide ? vy * s : vy * hp / 768;
        return std::pair{int(std::lround(box.x + bx * box.width / wp)),
                         int(std::lround(box.y + by * box.height / hp))};
    };
    auto sceneWorldAt = [&](float vx, float vy)
    {
        const auto [x, y] = windowPixel(vx, vy);
        WorldAt(x, y); // moves the input's cursor
        int bx = -1, by = -1;
        mInput.GetMousePosition(bx, by);
        return camera.OrthoScreenToWorld(1024.0f, 768.0f, Vec3f{float(bx), float(by), 0});
    };
    dvkgame::CTriangleObject3D& corner = Load(L"T_Corner");
    float h = 0.0f;
    for (auto [vx, vy] : {std::pair{512.0f, 384.0f}, {100.0f, 700.0f}, {20.0f, 20.0f}, {1000.0f, 50.0f}})
        EXPECT_TRUE(Near(sceneWorldAt(vx, vy), Screen(vx, vy), 2.0f)) << vx << ", " << vy;
    EXPECT_TRUE(corner.PickOrthoPointY(sceneWorldAt(20, 20), h));
    EXPECT_FALSE(corner.PickOrthoPointY(sceneWorldAt(60, 20), h));
    // The camera's inverse gives the back-buffer pixel back.
    const Vec3f pixel =
        camera.WorldToOrthoScreen(1024.0f, 768.0f, camera.OrthoScreenToWorld(1024.0f, 768.0f, {30, 40, 0}));
    EXPECT_TRUE(Near(pixel, {30, 40, 0}, 1e-2f)) << modeltest::Str(pixel);
    render.Release();
}

INSTANTIATE_TEST_SUITE_P(Displays, SceneCursorTest,
                         ::testing::Values(SDisplayCase{1024, 768, 1024, 768, 0},
                                           SDisplayCase{1280, 720, 1920, 1080, 1},
                                           SDisplayCase{800, 600, 1024, 768, 0},
                                           SDisplayCase{1280, 720, 1280, 720, 0}));

} // namespace

namespace
{

// What is drawn and what is picked agree pixel by pixel: a picture and its pick mesh under the same
// turn, scale and scene zoom, drawn on the 2D set-up, then every pixel centre mapped back to the world.
struct SScreenCase
{
    int width, height, wide;
};

using dvkmath::Vec3f;

class DrawPickAgreementTest : public modeltest::ModelFixture,
                              public ::testing::WithParamInterface<SScreenCase>
{
};

TEST_P(DrawPickAgreementTest, EveryPixelOfThePictureIsAHitAndNoOtherIs)
{
    const SScreenCase c = GetParam();
    ASSERT_EQ(InitRender(mRender, c.width, c.height, c.wide), 0);
    ASSERT_GE(mRender.GetRenderSetingsManager()->LoadSetingsFromXml(L"Data/BaseSetings.xml", 1), 0);
    ASSERT_EQ(mRender.Clear(), 0);
    ASSERT_EQ(mRender.Begin(), 0);

    dvkfixture::CModelFileBuilder models, picks;
    models.AddQuad("Card", {300, 200, 700, 500}, 10);
    picks.AddPickRect("T_Card", {300, 200, 700, 500}, 10);
    const std::wstring modelFile = Write("card.DVKM", models), pickFile = Write("card.DVKT", picks);
    dvkgame::CStaticObject3D card;
    dvkgame::CTriangleObject3D pick;
    ASSERT_EQ(Use(card).LoadModel(modelFile, L"Card", 8), 1);
    ASSERT_EQ(Use(pick).LoadModel(pickFile, L"T_Card", 8), 0);
    dvkmath::Mat4f zoom = dvkmath::Mat4f::Identity();
    zoom.m[0][0] = zoom.m[2][2] = 1.5f;
    zoom.m[3][0] = -100;
    for (dvkgame::CBaseGeometryObject* o : {static_cast<dvkgame::CBaseGeometryObject*>(&card),
                                            static_cast<dvkgame::CBaseGeometryObject*>(&pick)})
    {
        o->SetAngleAxisY(0.5f);
        o->SetScale(1.2f, 1, 0.6f);
        o->SetWorldMatrix3D(zoom);
    }
    mRender.SetZEnable(0);
    card.Render();

    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(mRender.ReadPixels(rgba, w, h));
    dvkgame::CCamera camera;
    camera.SetFovX(1024.0f * mRender.GetWideKoef());
    camera.SetFovY(768.0f);
    camera.Update(0);
    int drawn = 0, disagree = 0;
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px)
        {
            const bool lit = rgba[(static_cast<size_t>(py) * w + px) * 4] > 128;
            float height = 0;
            const Vec3f world = camera.OrthoScreenToWorld(float(w), float(h), Vec3f{px + 0.5f, py + 0.5f, 0});
            drawn += lit;
            disagree += lit != (pick.PickOrthoPointY(world, height) != 0);
        }
    EXPECT_GT(drawn, w * h / 20);
    EXPECT_LE(disagree, w * h / 500) << disagree << " of " << w * h << " pixels";
    mRender.Release();
}

INSTANTIATE_TEST_SUITE_P(Screens, DrawPickAgreementTest,
                         ::testing::Values(SScreenCase{256, 192, 0}, SScreenCase{320, 180, 1},
                                           SScreenCase{200, 150, 0}));

} // namespace
