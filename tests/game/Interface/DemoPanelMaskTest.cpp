// The demo panel's strip mask drawn headless as the panel draws it: cells at the strip's height are
// hidden everywhere on the panel's band but in the cell window, also where a scroll slides them past the
// panel (over the hint lantern, the diary and menu buttons), and past the panel the mask itself paints
// next to nothing.
#include <dvkcore/FileSystem.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/StaticObject3D.h>

#include <TempDir.h>
#include <dvkfixture/ModelFileBuilder.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{

// 4 virtual units a pixel.
constexpr int kWidth = 256;
constexpr int kHeight = 192;
// The heights the panel draws at: its mask, and its cells (the strip's height and 4).
constexpr float kMaskHeight = 190.0f;
constexpr float kCellHeight = 154.0f;

class DemoPanelMask : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        mCore.GetFileSystem()->InsertPath(L"Data\\Models", dvkcore::CFileSystem::kPathModels);
        mCore.GetFileSystem()->InsertPath(L"Data\\Textures", dvkcore::CFileSystem::kPathTextures);
        mRender = mCore.GetRender();
        dvkcore::SDevInitParams params;
        params.Width = kWidth;
        params.Height = kHeight;
        params.FullScreen = 0;
        ASSERT_EQ(mRender->Init(nullptr, params), 0);
        mRender->Set2DOrthoInfo(1024, 768);
        ASSERT_GE(mRender->GetRenderSetingsManager()->LoadSetingsFromXml(L"Data/BaseSetings.xml", 1), 0);
    }

    void TearDown() override { mRender->Release(); }

    std::unique_ptr<dvkgame::CStaticObject3D> Load(const std::wstring& file, const wchar_t* name)
    {
        auto model = std::make_unique<dvkgame::CStaticObject3D>(&mCore);
        model->SetRenderSystem(mRender);
        EXPECT_EQ(model->LoadModel(file, name, 11, 0), 1) << "model";
        return model;
    }

    // A solid quad over the rectangle, its picture written under the name.
    std::unique_ptr<dvkgame::CStaticObject3D> Solid(const std::string& name,
                                                    const dvkfixture::SScreenRect& rect, uint32_t argb)
    {
        EXPECT_TRUE(dvkfixture::WriteSolidPng(mDir.Path() / (name + ".png"), 8, 8, argb));
        dvkfixture::SQuadStyle style;
        style.texture = name + ".png";
        dvkfixture::CModelFileBuilder models;
        models.AddQuad(name, rect, 0.0f, style);
        const auto file = mDir.Path() / (name + ".dvkm");
        EXPECT_TRUE(models.Write(file));
        return Load(file.wstring(), std::wstring(name.begin(), name.end()).c_str());
    }

    std::vector<uint8_t> Frame()
    {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(mRender->ReadPixels(rgba, w, h));
        EXPECT_EQ(w, kWidth);
        EXPECT_EQ(h, kHeight);
        return rgba;
    }

    // The largest difference of a colour channel at the virtual point (x, y) between two frames.
    static int Difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, float x, float y)
    {
        const size_t at = (size_t(y / 4) * kWidth + size_t(x / 4)) * 4;
        int most = 0;
        for (size_t c = 0; c < 3; ++c)
            most = std::max(most, std::abs(int(a[at + c]) - int(b[at + c])));
        return most;
    }

    dvktest::TempDir mDir;
    dvkgame::CGameCore mCore;
    dvkcore::CRenderSystem* mRender = nullptr;
};

TEST_F(DemoPanelMask, HidesCellsOnThePanelsBandButInItsWindowAndPaintsNextToNothingPastThePanel)
{
    auto back = Solid("Grey", {0, 0, 1024, 768}, 0xFF606060);
    auto cells = Solid("Red", {0, 660, 1024, 756}, 0xFFE01010);
    auto mask = Load(L"game_panel.dvkm", L"Alpha_rect");
    mask->SetPositionY3D(kMaskHeight);
    cells->SetPositionY3D(kCellHeight);

    ASSERT_EQ(mRender->Clear(), 0);
    ASSERT_EQ(mRender->Begin(), 0);
    mRender->SetZEnable(0);
    back->Render();
    const std::vector<uint8_t> grey = Frame();
    mRender->SetZEnable(1);
    mask->RenderTruncateTexture();
    const std::vector<uint8_t> masked = Frame();
    cells->Render();
    mRender->SetZEnable(0);
    const std::vector<uint8_t> drawn = Frame();
    mRender->End();

    const struct
    {
        const char* where;
        float x;
        bool shows;
    } places[] = {{"over the hint lantern", 100, false}, {"on the left wood band", 196, false},
                  {"in the window", 240, true},          {"in the window", 500, true},
                  {"in the window", 790, true},          {"on the right wood band", 828, false},
                  {"over the diary button", 940, false}};
    for (const auto& place : places)
        for (const float y : {664.0f, 708.0f, 752.0f})
            EXPECT_EQ(Difference(masked, drawn, place.x, y) > 100, place.shows) << place.where << " at " << y;
    for (const float x : {4.0f, 100.0f, 170.0f, 852.0f, 940.0f, 1020.0f})
        EXPECT_LE(Difference(grey, masked, x, 708.0f), 1) << "the mask past the panel at " << x;
}

} // namespace
