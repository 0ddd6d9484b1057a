// Drawing a region headless and reading the frame back: the scene is invisible when it is entered and,
// once open, drawn at full size 50 units above its file place, where the frame rests.
#include "../Levels/SceneRenderFixture.h"
#include "Logic/Logic.h"
#include "Regions/BaseRegion.h"

#include <dvkgame/GUIForm.h>

namespace
{

using namespace scenetest;

class RegionDraw : public SceneRenderFixture
{
  protected:
    void SetUp() override
    {
        SceneRenderFixture::SetUp();
        gRegionForm = &mForm;
        mLevel.SetName(L"Back_001.xml");

        WritePicture("green.png", 0xFF00FF00);
        dvkfixture::CModelFileBuilder models;
        models.AddQuad("Box", {384, 288, 640, 480}, 10, Style("green.png"));
        ASSERT_TRUE(models.Write(mDir.Path() / "Data/Models/Scene.DVKM"));
        dvkfixture::CModelFileBuilder picks;
        ASSERT_TRUE(picks.AddPickRect("T", {0, 0, 1, 1}).Write(mDir.Path() / "Data/Models/Scene.DVKT"));
    }

    void TearDown() override
    {
        gRegionForm = nullptr;
        SceneRenderFixture::TearDown();
    }

    bool IsGreen(int x, int y)
    {
        const SPixel p = At(x, y);
        return p.r >= 0 && p.r < 40 && p.g > 200 && p.b < 40;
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
