// A level drawn headless and read back: the scene's lower layer under the game panel, its top layer over it.
#include "Levels/BaseLevel.h"
#include "SceneRenderFixture.h"

using namespace scenetest;

namespace
{

// A panel that draws a scene of its own (a green half screen) where the level draws the panel.
class CDrawingPanel : public CGamePanel
{
  public:
    void Render() override { mPicture->DrawObjects(0); }
    CBaseBack* mPicture = nullptr;
};

class LevelDraw : public SceneRenderFixture
{
  protected:
    void SetUp() override
    {
        SceneRenderFixture::SetUp();
        WritePicture("red.png", 0xFFFF0000);
        WritePicture("green.png", 0xFF00FF00);
        WritePicture("blue.png", 0xFF0000FF);
        dvkfixture::CModelFileBuilder models;
        models.AddQuad("Fon", {0, 0, 1024, 768}, 0, Style("red.png"));
        models.AddQuad("Top", {0, 0, 256, 768}, 10, Style("blue.png"));
        models.AddQuad("Strip", {0, 0, 512, 768}, 20, Style("green.png"));
        ASSERT_TRUE(models.Write(mDir.Path() / "Data/Models/Scene.DVKM"));
        dvkfixture::CModelFileBuilder picks;
        ASSERT_TRUE(picks.AddPickRect("T", {0, 0, 1, 1}).Write(mDir.Path() / "Data/Models/Scene.DVKT"));
    }

    bool IsColour(int x, int y, int r, int g, int b)
    {
        const SPixel p = At(x, y);
        return std::abs(p.r - r) <= 8 && std::abs(p.g - g) <= 8 && std::abs(p.b - b) <= 8;
    }
};

TEST_F(LevelDraw, ThePanelIsDrawnBetweenTheScenesTwoLayers)
{
    CBaseBack picture;
    ASSERT_EQ(picture.LoadScene(WriteScene(SceneXml({{"Strip", ""}}), {}, "Panel")), 1);
    picture.StartBack(0);
    ASSERT_EQ(picture.Load(3), 1);
    CDrawingPanel panel;
    panel.mPicture = &picture;
    gGamePanel = &panel;

    CBaseLevel level;
    ASSERT_EQ(level.LoadScene(WriteScene(SceneXml({{"Fon", ""}, {"Top", ""}}))), 1);
    ASSERT_EQ(level.StartBack(0), 1);
    ASSERT_EQ(level.Load(3), 1);
    level.SetObjectTopRender(L"Top", 1);

    ASSERT_EQ(mRender->Clear(), 0);
    ASSERT_EQ(mRender->Begin(), 0);
    mRender->SetZEnable(0);
    level.Render();
    ASSERT_EQ(mRender->End(), 0);

    EXPECT_TRUE(IsColour(8, 24, 0, 0, 255));  // the top layer over the panel
    EXPECT_TRUE(IsColour(24, 24, 0, 255, 0)); // the panel over the lower layer
    EXPECT_TRUE(IsColour(56, 24, 255, 0, 0)); // the lower layer alone
    level.UnLoad(3);
    picture.UnLoad(3);
}

} // namespace
