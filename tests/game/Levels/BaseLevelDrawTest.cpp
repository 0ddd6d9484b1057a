// A level drawn headless and read back: the scene's lower layer under the game panel, its top layer over it.
#include "SceneFixture.h"

#include "Levels/BaseLevel.h"

#include <dvkcore/RenderSystem.h>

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

class LevelDraw : public SceneFixture
{
protected:
    void SetUp() override
    {
        const std::filesystem::path source = std::filesystem::current_path();
        SceneFixture::SetUp();
        dvkcore::SDevInitParams params;
        params.Width = 64;
        params.Height = 48;
        params.FullScreen = 0;
        mRender = mCore.GetRender();
        ASSERT_EQ(mRender->Init(nullptr, params), 0);
        mRender->Set2DOrthoInfo(1024, 768);
        ASSERT_GE(mRender->GetRenderSetingsManager()->LoadSetingsFromXml(
                      (source / "Data/BaseSetings.xml").wstring().c_str(), 1),
                  0);
        gRenderSystem = mRender;

        ASSERT_TRUE(dvkfixture::WriteSolidPng(mDir.Path() / "Data/Models/red.png", 4, 4, 0xFFFF0000));
        ASSERT_TRUE(dvkfixture::WriteSolidPng(mDir.Path() / "Data/Models/green.png", 4, 4, 0xFF00FF00));
        ASSERT_TRUE(dvkfixture::WriteSolidPng(mDir.Path() / "Data/Models/blue.png", 4, 4, 0xFF0000FF));
        dvkfixture::CModelFileBuilder models;
        models.AddQuad("Fon", {0, 0, 1024, 768}, 0, Style("red.png"));
        models.AddQuad("Top", {0, 0, 256, 768}, 10, Style("blue.png"));
        models.AddQuad("Strip", {0, 0, 512, 768}, 20, Style("green.png"));
        ASSERT_TRUE(models.Write(mDir.Path() / "Data/Models/Scene.DVKM"));
        dvkfixture::CModelFileBuilder picks;
        ASSERT_TRUE(picks.AddPickRect("T", {0, 0, 1, 1}).Write(mDir.Path() / "Data/Models/Scene.DVKT"));
    }

    void TearDown() override
    {
        gRenderSystem = nullptr;
        mRender->Release();
        SceneFixture::TearDown();
    }

    static dvkfixture::SQuadStyle Style(const char* texture)
    {
        dvkfixture::SQuadStyle style;
        style.texture = texture;
        return style;
    }

    bool IsColour(int x, int y, int r, int g, int b)
    {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        if (!mRender->ReadPixels(rgba, w, h) || x >= w || y >= h)
            return false;
        const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
        return std::abs(rgba[i] - r) <= 8 && std::abs(rgba[i + 1] - g) <= 8 && std::abs(rgba[i + 2] - b) <= 8;
    }

    dvkcore::CRenderSystem* mRender = nullptr;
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

    EXPECT_TRUE(IsColour(8, 24, 0, 0, 255));   // the top layer over the panel
    EXPECT_TRUE(IsColour(24, 24, 0, 255, 0));  // the panel over the lower layer
    EXPECT_TRUE(IsColour(56, 24, 255, 0, 0));  // the lower layer alone
    level.UnLoad(3);
    picture.UnLoad(3);
}

} // namespace
