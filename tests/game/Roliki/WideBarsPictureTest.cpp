// The wide-screen bars' model is cut to the parts of its picture that can show (the black ends and the
// filter's reach into the clear middle). Drawn as shipped and again over the whole stretch its texture
// coordinates span, it gives the same frame: at the 4:3 screen, where only the two columns at each edge
// darken, and moved so that either black end and its soft edge lie inside the frame.
#include "../Levels/SceneFixture.h"

#include <dvkcore/FileSystem.h>
#include <dvkcore/Mesh.h>
#include <dvkcore/RenderSetingsManager.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/Camera.h>
#include <dvkgame/StaticObject3D.h>

#include <GameCamera.h>
#include <RepoPaths.h>
#include <dvkfixture/ModelFileBuilder.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace
{

namespace fs = std::filesystem;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

class WideBarsPicture : public scenetest::SceneFixture
{
  protected:
    void SetUp() override
    {
        const fs::path source = dvktest::RepoRoot();
        SceneFixture::SetUp();
        const fs::path data = dvktest::DemoData();
        fs::create_directories(mDir.Path() / "Data/Models");
        fs::create_directories(mDir.Path() / "Data/Textures/Loading");
        fs::copy_file(data / "Models/widescreen_blacklines.dvkm",
                      mDir.Path() / "Data/Models/widescreen_blacklines.dvkm");
        fs::copy_file(data / "Textures/Loading/widescreen_blacklines.png",
                      mDir.Path() / "Data/Textures/Loading/widescreen_blacklines.png");
        dvkcore::SDevInitParams params;
        params.Width = kWidth;
        params.Height = kHeight;
        params.FullScreen = 0;
        mRender = mCore.GetRender();
        ASSERT_EQ(mRender->Init(nullptr, params), 0);
        mRender->Set2DOrthoInfo(kWidth, kHeight);
        mRender->SetFrameReuse(false);
        ASSERT_GE(mRender->GetRenderSetingsManager()->LoadSetingsFromXml(
                      (source / "Data/BaseSetings.xml").wstring().c_str(), 1),
                  0);
        gRenderSystem = mRender;
        mCore.GetFileSystem()->InsertPath(L"Data\\Textures", dvkcore::CFileSystem::kPathTextures);
        mCamera = std::make_unique<dvkgame::CCamera>(mRender);
        dvktest::AimGameCamera(*mCamera);
    }

    void TearDown() override
    {
        mCamera.reset();
        gRenderSystem = nullptr;
        if (mRender)
            mRender->Release();
        SceneFixture::TearDown();
    }

    // The bars drawn last over a grey, as the game draws them, as the frame reads back.
    std::vector<uint8_t> Picture(dvkgame::CStaticObject3D& bars)
    {
        mRender->Begin();
        mRender->Clear();
        mRender->SetTransform(D3DTS_VIEW, mCamera->GetViewMatrix());
        mRender->SetTransform(D3DTS_PROJECTION, mCamera->GetProjectionMatrix());
        mRender->SetZEnable(0);
        mGrey.Render();
        bars.Render();
        mRender->End();
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(mRender->ReadPixels(rgba, w, h));
        return rgba;
    }

    dvkcore::CRenderSystem* mRender = nullptr;
    std::unique_ptr<dvkgame::CCamera> mCamera;
    dvkgame::CStaticObject3D mGrey{&mCore};
};

// Gives the mesh the whole quad its texture coordinates span (0 to 1 each way), from the affine map of its
// first three vertices.
bool MakeWholeQuad(dvkcore::SSubMesh& mesh)
{
    const dvkcore::SMeshVertex* v = mesh.GetVertices();
    if (mesh.GetVertexCount() < 4 || v == nullptr)
        return false;
    const float du1 = v[1].u - v[0].u, dv1 = v[1].v - v[0].v;
    const float du2 = v[2].u - v[0].u, dv2 = v[2].v - v[0].v;
    const float det = du1 * dv2 - du2 * dv1;
    if (std::abs(det) < 1e-6f)
        return false;
    auto at = [&](float u, float w)
    {
        const float a = ((u - v[0].u) * dv2 - du2 * (w - v[0].v)) / det;
        const float b = (du1 * (w - v[0].v) - (u - v[0].u) * dv1) / det;
        dvkcore::SMeshVertex p = v[0];
        p.x = v[0].x + a * (v[1].x - v[0].x) + b * (v[2].x - v[0].x);
        p.y = v[0].y + a * (v[1].y - v[0].y) + b * (v[2].y - v[0].y);
        p.z = v[0].z + a * (v[1].z - v[0].z) + b * (v[2].z - v[0].z);
        p.u = u;
        p.v = w;
        return p;
    };
    const std::array<dvkcore::SMeshVertex, 4> quad = {at(0, 0), at(1, 0), at(0, 1), at(1, 1)};
    dvkcore::SMeshVertex* out = mesh.LockVertices();
    if (out == nullptr)
        return false;
    std::copy(quad.begin(), quad.end(), out);
    mesh.UnlockVertices();
    mesh.indices = {0, 1, 2, 1, 3, 2};
    return true;
}

TEST_F(WideBarsPicture, TheCutBarsShowWhatTheirWholeStretchShowed)
{
    ASSERT_TRUE(dvkfixture::WriteSolidPng(mDir.Path() / "Data/Textures/grey.png", 4, 4, 0xFF606060));
    dvkfixture::SQuadStyle style;
    style.texture = "grey.png";
    dvkfixture::CModelFileBuilder greyFile;
    greyFile.AddQuad("Grey", {0, 0, 1024, 768}, 0.0f, style);
    ASSERT_TRUE(greyFile.Write(mDir.Path() / "Data/Models/Grey.DVKM"));
    ASSERT_TRUE(mGrey.LoadModel(L"Data\\Models\\Grey.DVKM", L"Grey", 0));

    struct SCase
    {
        const char* name;
        float x;      // the model's place, the game's (0, 490, 0) moved along the screen
        int darkened; // pixels the bars change at least
    };
    const SCase cases[] = {{"at its place", 0.0f, 2 * 2 * kHeight},
                           {"its left end in the frame", 404.0f, 400 * kHeight},
                           {"its right end in the frame", -404.0f, 400 * kHeight}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        dvkgame::CStaticObject3D bars(&mCore);
        ASSERT_TRUE(
            bars.LoadModel(L"Data\\Models\\widescreen_blacklines.dvkm", L"widescreen_blacklines", 15, 0));
        bars.SetPosition3D(dvkmath::Vec3f{c.x, 490.0f, 0.0f});
        ASSERT_EQ(bars.GetMesh().GetCountSubMesh(), 1);
        const std::vector<uint8_t> cut = Picture(bars);
        ASSERT_TRUE(MakeWholeQuad(*bars.GetMesh().GetSubMeshPtr(0)));
        const std::vector<uint8_t> whole = Picture(bars);
        ASSERT_EQ(cut.size(), whole.size());
        ASSERT_EQ(cut.size(), size_t(kWidth) * kHeight * 4);
        int darkened = 0, worst = 0;
        for (size_t i = 0; i < cut.size(); i += 4)
        {
            for (size_t k = 0; k < 3; ++k)
                worst = std::max(worst, std::abs(int(cut[i + k]) - int(whole[i + k])));
            darkened += whole[i] < 0x5C ? 1 : 0;
        }
        EXPECT_GE(darkened, c.darkened);
        EXPECT_LE(worst, 2);
    }
}

} // namespace
