// A scene fixture with a 64 x 48 headless renderer bound as gRenderSystem, solid test pictures and
// read-back of the drawn frame.
#pragma once

#include "SceneFixture.h"

#include <dvkcore/RenderSystem.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <vector>

namespace scenetest
{

struct SPixel
{
    int r, g, b;
};

inline std::ostream& operator<<(std::ostream& os, const SPixel& p)
{
    return os << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

class SceneRenderFixture : public SceneFixture
{
  protected:
    // 16 virtual units per pixel.
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

    void SetUp() override
    {
        const std::filesystem::path source = std::filesystem::current_path();
        SceneFixture::SetUp();
        dvkcore::SDevInitParams params;
        params.Width = kWidth;
        params.Height = kHeight;
        params.FullScreen = 0;
        mRender = mCore.GetRender();
        ASSERT_EQ(mRender->Init(nullptr, params), 0);
        mRender->Set2DOrthoInfo(1024, 768);
        ASSERT_GE(mRender->GetRenderSetingsManager()->LoadSetingsFromXml(
                      (source / "Data/BaseSetings.xml").wstring().c_str(), 1),
                  0);
        gRenderSystem = mRender;
    }

    void TearDown() override
    {
        gRenderSystem = nullptr;
        mRender->Release();
        SceneFixture::TearDown();
    }

    // A 4 x 4 picture of one colour in Data/Models.
    void WritePicture(const char* name, uint32_t argb)
    {
        ASSERT_TRUE(dvkfixture::WriteSolidPng(mDir.Path() / "Data/Models" / name, 4, 4, argb));
    }

    static dvkfixture::SQuadStyle Style(const char* texture)
    {
        dvkfixture::SQuadStyle style;
        style.texture = texture;
        return style;
    }

    // The drawn pixel at (x, y); -1s outside the frame.
    SPixel At(int x, int y)
    {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(mRender->ReadPixels(rgba, w, h));
        if (x >= w || y >= h)
            return {-1, -1, -1};
        const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }

    dvkcore::CRenderSystem* mRender = nullptr;
};

} // namespace scenetest
