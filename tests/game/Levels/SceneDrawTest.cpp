// Drawing a small scene headless and reading the frame back: the two layers around the panel, and the
// depth test switched on around flagged objects.
#include "SceneFixture.h"

#include <dvkcore/RenderSystem.h>

using namespace scenetest;

namespace
{

struct SPixel
{
    int r, g, b;
};

std::ostream& operator<<(std::ostream& os, const SPixel& p)
{
    return os << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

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

class SceneDraw : public SceneFixture
{
protected:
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

        ASSERT_TRUE(dvkfixture::WriteSolidPng(mDir.Path() / "Data/Models/red.png", 4, 4, 0xFFFF0000));
        ASSERT_TRUE(dvkfixture::WriteSolidPng(mDir.Path() / "Data/Models/green.png", 4, 4, 0xFF00FF00));
        ASSERT_TRUE(dvkfixture::WriteSolidPng(mDir.Path() / "Data/Models/blue.png", 4, 4, 0xFF0000FF));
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

    void Frame(CBaseBack& back)
    {
        ASSERT_EQ(mRender->Clear(), 0);
        ASSERT_EQ(mRender->Begin(), 0);
        mRender->SetZEnable(0);
        back.DrawObjects(0);
        back.DrawObjects(1);
        ASSERT_EQ(mRender->End(), 0);
    }

    dvkcore::CRenderSystem* mRender = nullptr;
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

} // namespace
