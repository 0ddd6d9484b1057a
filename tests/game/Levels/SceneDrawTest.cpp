// Drawing a small scene headless and reading the frame back: the two layers around the panel, and the
// depth test switched on around flagged objects.
#include "SceneRenderFixture.h"

using namespace scenetest;

namespace
{

bool Near(const SPixel& p, int r, int g, int b)
{
    return std::abs(p.r - r) <= 8 && std::abs(p.g - g) <= 8 && std::abs(p.b - b) <= 8;
}

// A level class that draws its custom objects as depth masks.
class CMaskingBack : public CRecordingBack
{
  public:
    void DrawObject(SBackObject& object) override
    {
        if (auto* model = dynamic_cast<dvkgame::CStaticObject3D*>(object.mVisual))
            model->RenderTruncateTexture();
    }
};

class SceneDraw : public SceneRenderFixture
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
        models.AddQuad("Left", {0, 0, 512, 768}, 10, Style("green.png"));
        models.AddQuad("Right", {512, 0, 1024, 768}, 10, Style("blue.png"));
        models.AddQuad("Mask", {0, 0, 1024, 384}, 50, Style("red.png"));
        models.AddQuad("Late", {0, 0, 1024, 768}, 20, Style("green.png"));
        ASSERT_TRUE(models.Write(mDir.Path() / "Data/Models/Scene.DVKM"));
        dvkfixture::CModelFileBuilder picks;
        ASSERT_TRUE(picks.AddPickRect("T", {0, 0, 1, 1}).Write(mDir.Path() / "Data/Models/Scene.DVKT"));
    }

    void Frame(CBaseBack& back)
    {
        ASSERT_EQ(mRender->Clear(), 0);
        ASSERT_EQ(mRender->Begin(), 0);
        mRender->SetZEnable(0);
        back.DrawObjects(0);
        back.DrawObjects(1);
        ASSERT_EQ(mRender->End(), 0);
    }
};

TEST_F(SceneDraw, TheTopLayerDrawsOverTheNormalOne)
{
    CRecordingBack back;
    ASSERT_EQ(back.LoadScene(WriteScene(SceneXml({{"Right", ""}, {"Fon", ""}, {"Left", ""}}))), 1);
    back.StartBack(0);
    ASSERT_EQ(back.Load(3), 1);
    back.Object(L"Right").mDrawMode = 2; // first in the file, but in the top layer
    Frame(back);
    EXPECT_PRED4(Near, At(16, 24), 0, 255, 0);
    EXPECT_PRED4(Near, At(48, 24), 0, 0, 255);
    back.Object(L"Right").mDrawMode = 0;
    Frame(back);
    EXPECT_PRED4(Near, At(48, 24), 255, 0, 0);
    back.UnLoad(3);
}

TEST_F(SceneDraw, FlaggedObjectsAreDrawnWithTheDepthTest)
{
    CMaskingBack back;
    ASSERT_EQ(back.LoadScene(WriteScene(SceneXml({{"Fon", ""}, {"Mask", ""}, {"Late", ""}}))), 1);
    back.StartBack(0);
    ASSERT_EQ(back.Load(3), 1);
    back.Object(L"Mask").mCustomDraw = 1;
    back.Object(L"Mask").mZTest = 1;
    back.Object(L"Late").mZTest = 1;
    Frame(back);
    // Behind the mask (top half) the later, lower object is hidden; below it, it is drawn.
    EXPECT_PRED4(Near, At(32, 8), 255, 0, 0);
    EXPECT_PRED4(Near, At(32, 40), 0, 255, 0);
    // Without its flag the later object is drawn over the mask.
    back.Object(L"Late").mZTest = 0;
    Frame(back);
    EXPECT_PRED4(Near, At(32, 8), 0, 255, 0);
    back.UnLoad(3);
}

// A scene that shows its highlight records.
class CFlashBack : public CBaseBack
{
  public:
    const SHighlightRecord& Record() const { return mHighlights.front(); }
};

TEST_F(SceneDraw, AWrongItemFlashesTheHighlightRed)
{
    WritePicture("grey.png", 0xFF404040);
    WritePicture("white.png", 0xFFFFFFFF);
    dvkfixture::CModelFileBuilder models;
    models.AddQuad("Door", {0, 0, 1024, 768}, 10, Style("grey.png"));
    models.AddQuad("Door_sel", {0, 0, 1024, 768}, 11, Style("white.png"));
    ASSERT_TRUE(models.Write(mDir.Path() / "Data/Models/Scene.DVKM"));
    CFlashBack back;
    ASSERT_EQ(back.LoadScene(WriteScene(SceneXml({{"Door", ""}, {"Door_sel", ""}}))), 1);
    back.StartBack(0);
    ASSERT_EQ(back.Load(3), 1);
    back.AddHighlight(0, 1);
    back.SetHighlightsAlpha(0.3f); // the additive glow stays far from white
    for (int i = 0; i < 9; ++i)
    {
        back.StartHighlight(0);
        back.UpdateHighlights(1.0f / 24.0f);
    }
    // Hovered without a wrong item: the glow alone, grey.
    Frame(back);
    const SPixel plain = At(32, 24);
    EXPECT_NEAR(plain.r, plain.g, 2) << plain;
    // A wrong item: the model drawn in red at alpha strength x 0.2 under the glow.
    back.ShowWrongHighlight(0);
    for (int i = 0; i < 6; ++i) // a quarter into the pulse
    {
        back.StartHighlight(0);
        back.UpdateHighlights(1.0f / 24.0f);
    }
    const SHighlightRecord& r = back.Record();
    const float strength = r.mAlpha * r.mIntensity * r.mPulse;
    ASSERT_GT(strength, 0.1f);
    Frame(back);
    const SPixel flash = At(32, 24);
    EXPECT_NEAR(flash.r - flash.g, 255.0f * 0.2f * strength, 4) << flash;
    EXPECT_NEAR(flash.g, flash.b, 2) << flash;
    back.UnLoad(3);
}

} // namespace
