// Drawing a region headless and reading the frame back: the scene is invisible when it is entered and,
// once open, drawn at full size 50 units above its file place, where the frame rests.
#include "../Levels/SceneFixture.h"

#include "Logic/Logic.h"
#include "Regions/BaseRegion.h"

#include <dvkcore/RenderSystem.h>
#include <dvkgame/GUIForm.h>

namespace
{

using namespace scenetest;

class RegionDraw : public SceneFixture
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
        gRegionForm = &mForm;
        mLevel.SetName(L"Back_001.xml");

        ASSERT_TRUE(dvkfixture::WriteSolidPng(mDir.Path() / "Data/Models/green.png", 4, 4, 0xFF00FF00));
        dvkfixture::CModelFileBuilder models;
        dvkfixture::SQuadStyle style;
        style.texture = "green.png";
        models.AddQuad("Box", {384, 288, 640, 480}, 10, style);
        ASSERT_TRUE(models.Write(mDir.Path() / "Data/Models/Scene.DVKM"));
        dvkfixture::CModelFileBuilder picks;
        ASSERT_TRUE(picks.AddPickRect("T", {0, 0, 1, 1}).Write(mDir.Path() / "Data/Models/Scene.DVKT"));
    }

    void TearDown() override
    {
        gRegionForm = nullptr;
        gRenderSystem = nullptr;
        mRender->Release();
        SceneFixture::TearDown();
    }

    bool IsGreen(int x, int y)
    {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(mRender->ReadPixels(rgba, w, h));
        if (x >= w || y >= h)
            return false;
        const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
        return rgba[i] < 40 && rgba[i + 1] > 200 && rgba[i + 2] < 40;
    }

    void Draw(CBaseRegion& region)
    {
        ASSERT_EQ(mRender->Clear(), 0);
        ASSERT_EQ(mRender->Begin(), 0);
        mRender->SetZEnable(0);
        region.Render();
        region.RenderOverPanel();
        ASSERT_EQ(mRender->End(), 0);
    }

    dvkcore::CRenderSystem* mRender = nullptr;
    dvkgame::CGUIForm mForm{dvkgame::SGuiSystems{}, nullptr};
    CBaseBack mLevel;
};

TEST_F(RegionDraw, TheOpenRegionIsDrawnWhereTheFrameRests)
{
    CBaseRegion region;
    ASSERT_EQ(region.LoadScene(WriteScene(SceneXml({{"Box", ""}}), {}, "Back_001_reg_01")), 1);
    region.SetName(L"Back_001_reg_01.xml");
    ASSERT_EQ(region.InitBack(nullptr, &mLevel), 1);
    region.StartBack(0);
    ASSERT_EQ(region.Load(3), 1);

    Draw(region);
    EXPECT_FALSE(IsGreen(32, 20)) << "entered at alpha 0";

    for (int i = 0; i < 20 && region.GetZoomState() != ERegionZoomState::Open; ++i)
        region.Update(0.05f, nullptr);
    ASSERT_EQ(region.GetZoomState(), ERegionZoomState::Open);
    Draw(region);
    // The box of rows 288..480 now stands at 238..430.
    EXPECT_TRUE(IsGreen(32, 20));
    EXPECT_TRUE(IsGreen(32, 15)) << "moved up";
    EXPECT_FALSE(IsGreen(32, 28)) << "moved up";
    EXPECT_TRUE(IsGreen(25, 20)) << "full size: columns 384..640";
    EXPECT_FALSE(IsGreen(23, 20));
    region.UnLoad(3);
}

} // namespace
