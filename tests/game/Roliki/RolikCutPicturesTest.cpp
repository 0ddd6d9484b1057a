// The close's large glows and covers are drawn over meshes cut to the part of their pictures that shows.
// Each shipped model, drawn as it is and again over the whole quad its texture coordinates span, gives
// the same frame within the rasteriser's rounding.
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
#include <cwchar>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

class RolikCutPictures : public scenetest::SceneFixture
{
  protected:
    void SetUp() override
    {
        const fs::path source = dvktest::RepoRoot();
        SceneFixture::SetUp();
        const fs::path data = dvktest::DemoData();
        fs::create_directories(mDir.Path() / "Data/Models");
        fs::create_directories(mDir.Path() / "Data/Textures/Roliki");
        fs::copy_file(data / "Models/Rolik_Final.DVKM", mDir.Path() / "Data/Models/Rolik_Final.DVKM");
        for (const char* name : {"migalka", "zasvet", "front", "rays"})
        {
            const std::string file = std::string("r_f_") + name + ".png";
            fs::copy_file(data / "Textures/Roliki" / file, mDir.Path() / "Data/Textures/Roliki" / file);
        }
        dvkcore::SDevInitParams params;
        params.Width = kWidth;
        params.Height = kHeight;
        params.FullScreen = 0;
        mRender = mCore.GetRender();
        ASSERT_EQ(mRender->Init(nullptr, params), 0);
        mRender->Set2DOrthoInfo(kWidth, kHeight);
        mRender->SetFrameReuse(false); // each draw as it comes
        ASSERT_GE(mRender->GetRenderSetingsManager()->LoadSetingsFromXml(
                      (source / "Data/BaseSetings.xml").wstring().c_str(), 1),
                  0);
        gRenderSystem = mRender;
        mCore.GetFileSystem()->InsertPath(L"Data\\Textures", dvkcore::CFileSystem::kPathTextures);
        // The cut-scenes' camera: looking down at the world plane, the screen's top towards +z.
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

    // The model drawn over a grey that shows both added and blended light, as the frame reads back.
    std::vector<uint8_t> Picture(dvkgame::CStaticObject3D& model, bool overlay)
    {
        mRender->Begin();
        mRender->Clear();
        mRender->SetTransform(D3DTS_VIEW, mCamera->GetViewMatrix());
        mRender->SetTransform(D3DTS_PROJECTION, mCamera->GetProjectionMatrix());
        mRender->SetZEnable(0);
        mGrey.SetRender2D(0);
        mGrey.Render();
        if (overlay)
            model.RenderAsOverlay(1.0f);
        else
            model.Render();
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

// Gives the mesh back the whole quad its texture coordinates span: the corners where they are 0 and 1,
// from the affine map of the mesh's first three vertices that do not lie on one line.
bool MakeWholeQuad(dvkcore::SSubMesh& mesh)
{
    const int count = mesh.GetVertexCount();
    const dvkcore::SMeshVertex* v = mesh.GetVertices();
    if (count < 4 || v == nullptr)
        return false;
    for (int j = 1; j < count; ++j)
        for (int k = j + 1; k < count; ++k)
        {
            const float du1 = v[j].u - v[0].u, dv1 = v[j].v - v[0].v;
            const float du2 = v[k].u - v[0].u, dv2 = v[k].v - v[0].v;
            const float det = du1 * dv2 - du2 * dv1;
            if (std::abs(det) < 1e-4f)
                continue;
            // A point at (u, v) is v0 + a (vj - v0) + b (vk - v0), with a and b from the texture offsets.
            auto at = [&](float u, float w)
            {
                const float a = ((u - v[0].u) * dv2 - du2 * (w - v[0].v)) / det;
                const float b = (du1 * (w - v[0].v) - (u - v[0].u) * dv1) / det;
                dvkcore::SMeshVertex p = v[0];
                p.x = v[0].x + a * (v[j].x - v[0].x) + b * (v[k].x - v[0].x);
                p.y = v[0].y + a * (v[j].y - v[0].y) + b * (v[k].y - v[0].y);
                p.z = v[0].z + a * (v[j].z - v[0].z) + b * (v[k].z - v[0].z);
                p.u = u;
                p.v = w;
                return p;
            };
            const std::array<dvkcore::SMeshVertex, 4> quad = {at(0, 0), at(1, 0), at(0, 1), at(1, 1)};
            dvkcore::SMeshVertex* out = mesh.LockVertices();
            if (out == nullptr)
                return false;
            for (size_t i = 0; i < quad.size(); ++i)
                out[i] = quad[i];
            mesh.UnlockVertices();
            mesh.indices = {0, 1, 2, 1, 3, 2};
            return true;
        }
    return false;
}

TEST_F(RolikCutPictures, EachCutShowsWhatItsWholeQuadShowed)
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
        const wchar_t* model;
        float turn; // about the screen's normal, as the lantern's light turns
        bool overlay;
    };
    const SCase cases[] = {{L"migalka", 0.0f, true}, {L"migalka", 0.9f, true}, {L"migalka", 2.4f, true},
                           {L"zasvet", 1.3f, true},  {L"front", 0.0f, false},  {L"rays", 0.0f, true},
                           {L"rays", 0.0f, false}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::string(c.model, c.model + std::wcslen(c.model)) << " turned "
                                        << c.turn << (c.overlay ? " added" : " blended"));
        dvkgame::CStaticObject3D model(&mCore);
        ASSERT_TRUE(model.LoadModel(L"Data\\Models\\Rolik_Final.DVKM", c.model, 0));
        model.SetAngleAxisY(c.turn);
        ASSERT_EQ(model.GetMesh().GetCountSubMesh(), 1);
        // The cut has more corners than a quad.
        ASSERT_GT(model.GetMesh().GetSubMeshPtr(0)->GetVertexCount(), 4);
        const std::vector<uint8_t> cut = Picture(model, c.overlay);
        ASSERT_TRUE(MakeWholeQuad(*model.GetMesh().GetSubMeshPtr(0)));
        const std::vector<uint8_t> whole = Picture(model, c.overlay);
        ASSERT_EQ(cut.size(), whole.size());
        ASSERT_EQ(cut.size(), size_t(kWidth) * kHeight * 4);

        // The rasteriser shades a tile that an edge crosses on a path of its own, which may round a
        // filtered texel a step or two apart; a part of the picture left out differs far more.
        int lit = 0, apart = 0, worst = 0;
        for (size_t i = 0; i < cut.size(); i += 4)
        {
            int off = 0;
            for (size_t k = 0; k < 3; ++k)
                off = std::max(off, std::abs(int(cut[i + k]) - int(whole[i + k])));
            lit += whole[i] != 0x60 || whole[i + 1] != 0x60 || whole[i + 2] != 0x60 ? 1 : 0;
            apart += off > 2 ? 1 : 0;
            worst = std::max(worst, off);
        }
        EXPECT_GT(lit, 10000); // the picture shows
        EXPECT_LE(worst, 4);
        EXPECT_LE(apart, lit / 100);
    }
}

} // namespace
