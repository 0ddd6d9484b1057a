// The effect-object tests: a headless renderer with the game's render settings (from the scene render
// fixture), a model file of named quads and point sets, pictures, and XML Properties parsed from text.
#pragma once

#include "../Levels/SceneRenderFixture.h"

#include <dvkcore/XmlAccess.h>
#include <dvkgame/Camera.h>
#include <plat/crt.h>

#include <memory>
#include <string>

namespace fxtest
{

using scenetest::LogContains;
using scenetest::LogCount;

class EffectFixture : public scenetest::SceneRenderFixture
{
  protected:
    static constexpr const wchar_t* kModels = L"Data\\Models\\Fx.DVKM";

    void SetUp() override
    {
        SceneRenderFixture::SetUp();
        crt::srand(1234);
        // The game's camera: looking down at the world plane, the screen's top towards +z.
        mCamera = std::make_unique<dvkgame::CCamera>(mRender);
        mCamera->SetProjectionType(0);
        mCamera->SetFovX(1024.0f);
        mCamera->SetFovY(768.0f);
        mCamera->SetFarDist(1110.0f);
        mCamera->SetNearDist(0.1f);
        mCamera->SetPosition(dvkmath::Vec3f{0.0f, 1000.0f, 0.0f});
        mCamera->SetDirection(dvkmath::Vec3f{0.0f, -1.0f, 0.0f}, dvkmath::Vec3f{0.0f, 0.0f, 1.0f});
        mCamera->Update(0.0f);
        gCamera = mCamera.get();
    }

    void TearDown() override
    {
        gCamera = nullptr;
        SceneRenderFixture::TearDown();
    }

    // Starts a frame drawn with the game camera.
    void BeginFrame()
    {
        mRender->Begin();
        mRender->Clear();
        mRender->SetTransform(D3DTS_VIEW, mCamera->GetViewMatrix());
        mRender->SetTransform(D3DTS_PROJECTION, mCamera->GetProjectionMatrix());
        mRender->SetZEnable(0);
    }

    std::unique_ptr<dvkgame::CCamera> mCamera;

    // Parses `xml` and returns its root element (kept alive by the fixture).
    TiXmlElement* Props(const std::string& xml)
    {
        auto doc = std::make_unique<TiXmlDocument>();
        doc->Parse(xml.c_str());
        TiXmlElement* root = doc->RootElement();
        mDocs.push_back(std::move(doc));
        return root;
    }

    // A picture under Data/Textures.
    void Texture(const std::string& name, uint32_t argb = 0xFFFFFFFF)
    {
        ASSERT_TRUE(dvkfixture::WriteSolidPng(mDir.Path() / "Data/Textures" / name, 4, 4, argb));
    }

    dvkfixture::CModelFileBuilder mBuilder;
    void WriteModelFile() { ASSERT_TRUE(mBuilder.Write(mDir.Path() / "Data/Models/Fx.DVKM")); }

    std::vector<std::unique_ptr<TiXmlDocument>> mDocs;
};

} // namespace fxtest
