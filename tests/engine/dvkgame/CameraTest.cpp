// Camera mappings between the virtual screen and the world plane, interface factors, and lights.
#include <dvkcore/RenderSystem.h>
#include <dvkcore/WindowSystem.h>
#include <dvkgame/Camera.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/GameLight.h>
#include <dvkgame/InterfaceKoef.h>

#include <gtest/gtest.h>

#include <vector>

using dvkgame::CCamera;
using dvkmath::Vec3f;

namespace
{

// The game's camera: orthographic, 1024 k x 768 from (0, 1000, 0) looking down with +z up.
CCamera GameCamera(float wideKoef)
{
    CCamera camera;
    camera.SetProjectionType(CCamera::kOrtho);
    // In the orthographic mode the two "fov" values are extents in world units. Only the width
    // grows with the factor: 1.3333334 gives about 1365.33 by 768.
    camera.SetFovX(1024.0f * wideKoef);
    camera.SetFovY(768.0f);
    camera.SetNearDist(0.1f);
    camera.SetFarDist(1110.0f);
    camera.SetPosition({0, 1000, 0});
    // The view runs along -y, so y cannot serve as the up vector; +z takes that role and becomes
    // the top of the screen.
    camera.SetDirection({0, -1, 0}, {0, 0, 1});
    // Comes after the setters. A test that changes the projection afterwards calls it again before
    // mapping points.
    camera.Update(0);
    return camera;
}

void ExpectNear(const Vec3f& a, const Vec3f& b, float tolerance = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class CameraWideTest : public ::testing::TestWithParam<float>
{
};

TEST_P(CameraWideTest, ScreenAndWorldInvertEachOtherOnTheVirtualScreen)
{
    const float k = GetParam();
    const CCamera camera = GameCamera(k);
    // The centre and two opposite corners, plus a fractional point and one just inside the top
    // right corner.
    const std::vector<Vec3f> points = {
        {0, 0, 0}, {512, 384, 0}, {1024, 768, 0}, {100.5f, 700, 0}, {1023, 1, 0}};
    for (const Vec3f& p : points)
    {
        // The three overloads take the size before the point, an output argument, or the size
        // after the point, and must all agree. The inverse is checked on the first one's result.
        const Vec3f world = camera.OrthoScreenToWorld(1024, 768, p);
        EXPECT_NEAR(world.y, 0.0f, 1e-3f);
        ExpectNear(camera.WorldToOrthoScreen(world), p);
        Vec3f out;
        camera.OrthoScreenToWorld(out, 1024, 768, p);
        ExpectNear(out, world);
        ExpectNear(camera.OrthoScreenToWorld(p, 1024, 768), world);
    }
    // The screen's corners and centre land on the widened virtual screen.
    ExpectNear(camera.OrthoScreenToWorld(1024, 768, {512, 384, 0}), {0, 0, 0});
    // Screen y grows downwards while world z grows upwards, so the top left corner has positive z.
    // With a factor of 1.3333334 its x is about -682.67.
    ExpectNear(camera.OrthoScreenToWorld(1024, 768, {0, 0, 0}), {-512 * k, 0, 384});
    ExpectNear(camera.OrthoScreenToWorld(1024, 768, {1024, 768, 0}), {512 * k, 0, -384});
}

// 1.3333334 is the factor of a 16:9 screen over the 4:3 virtual one: (16/9) / (4/3).
INSTANTIATE_TEST_SUITE_P(WideFactor, CameraWideTest, ::testing::Values(1.0f, 1.3333334f));

TEST(CameraTest, WithoutWideViewMatchesThePlainCursorFormula)
{
    const CCamera camera = GameCamera(1.0f);
    const float w = 1024, h = 768, x = 300, y = 200;
    // With these numbers x is 300 - 512 = -212 and z is 384 - 200 = 184, because one virtual unit
    // equals one world unit when the factor is 1.
    const Vec3f world = camera.OrthoScreenToWorld(w, h, {x, y, 0});
    EXPECT_NEAR(world.x, (x - w / 2) / (w / 2) * 512, 1e-3f);
    EXPECT_NEAR(world.z, (h / 2 - y) / (h / 2) * 384, 1e-3f);
}

TEST(CameraTest, ViewAndProjectionPutTheVirtualScreenOnTheClipSquare)
{
    const CCamera camera = GameCamera(1.0f);
    // The view matrix stands on the left, as vectors are rows here. The point (512, 0, 384) is
    // half the extents away from the axis, hence clip position (1, 1).
    const dvkmath::Mat4f vp = camera.GetViewMatrix() * camera.GetProjectionMatrix();
    const Vec3f corner = vp.TransformPoint({512, 0, 384});
    EXPECT_NEAR(corner.x, 1.0f, 1e-4f);
    EXPECT_NEAR(corner.y, 1.0f, 1e-4f);
    // Direct3D depth: 0 at the near plane, 1 at the far plane; y = 0 is 1000 units away.
    EXPECT_NEAR(corner.z, (1000.0f - 0.1f) / (1110.0f - 0.1f), 1e-4f);
    // The camera stands at y = 1000 and looks down, so the near plane at distance 0.1 lies at y =
    // 999.9.
    EXPECT_NEAR(vp.TransformPoint({0, 1000.0f - 0.1f, 0}).z, 0.0f, 1e-4f);
}

TEST(CameraTest, PerspectiveCameraMapsThroughTheGround)
{
    CCamera camera = GameCamera(1.0f);
    camera.SetProjectionType(CCamera::kPerspective);
    // The same setters now take angles in degrees instead of extents, so both must be replaced
    // along with the projection type, followed by Update.
    camera.SetFovX(45.0f);
    camera.SetFovY(33.75f);
    camera.Update(0);
    ExpectNear(camera.OrthoScreenToWorld(1024, 768, {512, 384, 0}), {0, 0, 0});
    // Goes from screen to ground and back, away from the centre, where a missing perspective
    // divide would show. The tolerance is ten times wider than the default.
    for (const Vec3f& p : {Vec3f{10, 20, 0}, Vec3f{900, 700, 0}})
        ExpectNear(camera.WorldToOrthoScreen(1024, 768, camera.OrthoScreenToWorld(1024, 768, p)), p, 1e-2f);
}

TEST(CameraTest, OneArgumentFormUsesTheRenderersSetup2D)
{
    dvkcore::CRenderSystem render;
    dvkcore::SDevInitParams params;
    params.Width = 1280;
    params.Height = 720;
    params.Wide = 1;
    ASSERT_EQ(render.Init(nullptr, params), 0);
    render.Set2DOrthoInfo(1024, 768);
    ASSERT_TRUE(render.IsWideMode());
    const float k = render.GetWideKoef();
    // 1.7778 / 1.3333 is about 1.3333, the ratio of the real aspect to that of the 1024 x 768
    // virtual screen.
    EXPECT_NEAR(k, (1280.0f / 720.0f) / (4.0f / 3.0f), 1e-5f);

    const CCamera camera(&render);
    // The one-argument form takes back-buffer pixels, so the centre is (640, 360) and not the
    // virtual (512, 384).
    ExpectNear(camera.OrthoScreenToWorld({640, 360, 0}), {0, 0, 0});
    ExpectNear(camera.OrthoScreenToWorld({0, 0, 0}), {-512 * k, 0, 384});
    ExpectNear(camera.OrthoScreenToWorld({1280, 720, 0}), {512 * k, 0, -384});

    dvkgame::CalculateInterfaceKoef(&render);
    // Both factors are 720 / 768 = 0.9375 in wide mode, so the interface keeps its proportions. It
    // is then 960 pixels wide, and the remaining 320 are split into a 160 pixel offset on each
    // side.
    EXPECT_FLOAT_EQ(dvkgame::GetKH(), 720.0f / 768.0f);
    EXPECT_FLOAT_EQ(dvkgame::GetKW(), 720.0f / 768.0f);
    EXPECT_FLOAT_EQ(dvkgame::GetInterfaceOffsetX(), (1280.0f - 1024.0f * 720.0f / 768.0f) / 2.0f);

    // The lambda copies the current parameters and clears Wide. The result is assigned to params
    // before the call, so params also describes the new mode afterwards.
    render.ReWide(params =
                      [&]
                  {
                      auto p = params;
                      p.Wide = 0;
                      return p;
                  }());
    EXPECT_FALSE(render.IsWideMode());
    EXPECT_FLOAT_EQ(render.GetWideKoef(), 1.0f);
    dvkgame::CalculateInterfaceKoef(&render);
    // Without wide mode the interface is stretched over the full width, 1280 / 1024 = 1.25, which
    // leaves no side offset.
    EXPECT_FLOAT_EQ(dvkgame::GetKW(), 1280.0f / 1024.0f);
    EXPECT_FLOAT_EQ(dvkgame::GetInterfaceOffsetX(), 0.0f);
}

TEST(GameLightTest, EnabledLightLitsTheMaterialAndDisabledLeavesAmbient)
{
    dvkcore::CRenderSystem render;
    dvkcore::SDevInitParams params;
    params.Width = 16;
    params.Height = 16;
    ASSERT_EQ(render.Init(nullptr, params), 0);

    dvkgame::CGameLight unbound;
    // A light made without a renderer must refuse to initialise with a negative code.
    EXPECT_LT(unbound.Init(L"NoRender"), 0);

    dvkgame::CGameLight light(&render);
    ASSERT_EQ(light.Init(L"Light"), 0);
    light.SetType(D3DLIGHT_DIRECTIONAL);
    light.SetDiffuse(1, 1, 1, 1);
    light.SetDirection({0, 0, 1}); // into the screen, onto a quad facing the viewer

    D3DMATERIAL9 material;
    material.Diffuse = {1, 0, 0, 1};
    render.SetMaterial(material);
    render.SetCullModeEnable(0);
    // With black ambient, what red remains in the picture can come only from the light, so the
    // disabled case must read almost 0.
    render.SetRenderState(D3DRS_AMBIENT, 0xFF000000u);

    struct SLitVertex
    {
        float x, y, z, nx, ny, nz;
    };
    // The normals point straight against the light's direction, so the diffuse term is at its full
    // value and the red material should reach nearly 255.
    const SLitVertex quad[4] = {
        {0, 0, 0, 0, 0, -1}, {16, 0, 0, 0, 0, -1}, {0, 16, 0, 0, 0, -1}, {16, 16, 0, 0, 0, -1}};
    auto drawAndReadRed = [&]()
    {
        render.Clear();
        render.Begin();
        render.Begin2DDraw(0);
        render.BindDeclaration(render.GetDeclarationID(L"XYZNormal"));
        EXPECT_EQ(render.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SLitVertex)), 0);
        render.End2DDraw(0);
        render.End();
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(render.ReadPixels(rgba, w, h));
        // Reads the red byte of the centre pixel: (8 * 16 + 8) * 4 = 544. The lambda returns a
        // value, so its checks have to be EXPECT and not ASSERT.
        return rgba.empty() ? -1 : static_cast<int>(rgba[(8 * w + 8) * 4]);
    };
    light.Enable(false);
    EXPECT_LE(drawAndReadRed(), 2);
    light.Enable(true);
    EXPECT_GE(drawAndReadRed(), 250);
}

} // namespace

namespace
{

LRESULT DefaultProc(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}

TEST(CameraCoreTest, GameWindowsContextDrawsAndTheCoreServesCameraLightAndFactors)
{
    dvkgame::CGameCore core;
    bool fullScreen = false;
    ASSERT_EQ(core.GetWindow()->Init(L"DVK Class name", L"render test", 101, 320, 240, fullScreen,
                                     DefaultProc, nullptr),
              0);
    dvkcore::SDevInitParams params;
    params.FullScreen = 0;
    params.Width = 320;
    params.Height = 240;
    dvkcore::CRenderSystem& render = *core.GetRender();
    ASSERT_EQ(render.Init(core.GetWindow()->GetHWnd(), params), 0);
    render.Set2DOrthoInfo(1024, 768);

    // A frame on the window's own context, shown in the window.
    render.SetRenderState(D3DRS_LIGHTING, 0);
    render.SetZEnable(0);
    render.SetCullModeEnable(0);
    ASSERT_EQ(render.TestCooperativeLevel(), 0);
    ASSERT_EQ(render.Clear(), 0);
    ASSERT_EQ(render.Begin(), 0);
    struct SColorVertex
    {
        float x, y, z;
        uint32_t color;
    };
    // The strip covers the left half of the 320 x 240 window. Colours are ARGB, so 0xFFFF8000 is
    // opaque with red 255, green 128 and blue 0.
    const SColorVertex quad[4] = {{0, 0, 0, 0xFFFF8000u},
                                  {160, 0, 0, 0xFFFF8000u},
                                  {0, 240, 0, 0xFFFF8000u},
                                  {160, 240, 0, 0xFFFF8000u}};
    render.Begin2DDraw(0);
    render.BindDeclaration(render.GetDeclarationID(L"XYZDiffuse"));
    ASSERT_EQ(render.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SColorVertex)), 0);
    render.End2DDraw(0);
    ASSERT_EQ(render.End(), 0);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(render.ReadPixels(rgba, w, h));
    ASSERT_EQ(w, 320);
    // Pixel (80, 120) is inside the quad and (240, 120) outside it, where the cleared black must
    // remain.
    EXPECT_EQ(rgba[(120 * w + 80) * 4], 255);
    EXPECT_EQ(rgba[(120 * w + 80) * 4 + 1], 128);
    EXPECT_EQ(rgba[(120 * w + 240) * 4], 0);

    const CCamera camera(&core);
    ExpectNear(camera.OrthoScreenToWorld({160, 120, 0}), {0, 0, 0});
    dvkgame::CGameLight light(&core);
    EXPECT_EQ(light.Init(L"Light"), 0);
    dvkgame::CalculateInterfaceKoef(&core);
    EXPECT_FLOAT_EQ(dvkgame::GetKH(), 240.0f / 768.0f);

    // The window going first takes the context with it: the renderer stops drawing, nothing crashes.
    core.GetWindow()->DestroyWnd();
    EXPECT_LT(render.TestCooperativeLevel(), 0);
    EXPECT_LT(render.Clear(), 0);
    EXPECT_LT(render.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SColorVertex)), 0);
    EXPECT_FALSE(render.ReadPixels(rgba, w, h));
    // Release is called after the context has gone and must cope with that as well.
    render.Release();
}

} // namespace
