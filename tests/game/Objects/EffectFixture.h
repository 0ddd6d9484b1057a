// The effect-object tests: a headless renderer with the game's render settings (from the scene render
// fixture), a model file of named quads and point sets, pictures, and XML Properties parsed from text.
#pragma once

#include "../Levels/SceneRenderFixture.h"

#include <dvkcore/XmlAccess.h>
#include <dvkgame/Camera.h>
#include <plat/crt.h>

#include <GameCamera.h>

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
        dvktest::AimGameCamera(*mCamera);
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
