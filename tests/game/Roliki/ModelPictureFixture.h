// Shared set-up of the tests that draw a shipped cut-scene model as it is and again over the whole quad
// its texture coordinates span: the renderer at the game's screen size with the shipped render settings,
// the game's downward camera, a grey backdrop over the screen, and the frames read back.
#pragma once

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
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace roliktest
{

class ModelPictureFixture : public scenetest::SceneFixture
{
  protected:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;
    static constexpr uint8_t kGrey = 0x60;

    // Copies the demo's files (paths under its data folder) into the test's, then opens the renderer.
    void OpenWith(const std::vector<std::string>& files)
    {
        namespace fs = std::filesystem;
        const fs::path data = dvktest::DemoData();
        for (const std::string& file : files)
        {
            fs::create_directories((mDir.Path() / "Data" / file).parent_path());
            fs::copy_file(data / file, mDir.Path() / "Data" / file);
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
                      (dvktest::RepoRoot() / "Data/BaseSetings.xml").wstring().c_str(), 1),
                  0);
        gRenderSystem = mRender;
        mCore.GetFileSystem()->InsertPath(L"Data\\Textures", dvkcore::CFileSystem::kPathTextures);
        mCamera = std::make_unique<dvkgame::CCamera>(mRender);
        dvktest::AimGameCamera(*mCamera);
        ASSERT_TRUE(dvkfixture::WriteSolidPng(mDir.Path() / "Data/Textures/grey.png", 4, 4,
                                              0xFF000000u | kGrey * 0x010101u));
        dvkfixture::SQuadStyle style;
        style.texture = "grey.png";
        dvkfixture::CModelFileBuilder greyFile;
        greyFile.AddQuad("Grey", {0, 0, kWidth, kHeight}, 0.0f, style);
        ASSERT_TRUE(greyFile.Write(mDir.Path() / "Data/Models/Grey.DVKM"));
        ASSERT_TRUE(mGrey.LoadModel(L"Data\\Models\\Grey.DVKM", L"Grey", 0));
        mGrey.SetRender2D(0);
    }

    void TearDown() override
    {
        mCamera.reset();
        gRenderSystem = nullptr;
        if (mRender)
            mRender->Release();
        SceneFixture::TearDown();
    }

    // The model drawn over the grey (added, or as it draws itself), as the frame reads back.
    std::vector<uint8_t> Picture(dvkgame::CStaticObject3D& model, bool overlay = false)
    {
        mRender->Begin();
        mRender->Clear();
        mRender->SetTransform(D3DTS_VIEW, mCamera->GetViewMatrix());
        mRender->SetTransform(D3DTS_PROJECTION, mCamera->GetProjectionMatrix());
        mRender->SetZEnable(0);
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
inline bool MakeWholeQuad(dvkcore::SSubMesh& mesh)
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
            std::copy(quad.begin(), quad.end(), out);
            mesh.UnlockVertices();
            mesh.indices = {0, 1, 2, 1, 3, 2};
            return true;
        }
    return false;
}

} // namespace roliktest
