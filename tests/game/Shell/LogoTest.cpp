// The start-up slideshow: picture search, quad placement, fade timing, clicks, and one drawn frame.
#include "Logo.h"

#include "ShellFixture.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/RenderSystem.h>
#include <plat/wstr.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{

struct SFitCase
{
    float w, h, texW, texH, areaW, areaH;
    float left, right, top, bottom, maxU, maxV;
};

TEST(LogoFitTest, QuadIsCentredOnTheVirtualScreenAndScaledToTheRenderArea)
{
    const SFitCase cases[] = {
        // A 1024 x 768 picture fills the virtual screen exactly.
        {1024, 768, 1024, 768, 1024, 768, 0, 1024, 0, 768, 1, 1},
        // An 800 x 600 picture is centred at its own size.
        {800, 600, 800, 600, 1024, 768, 112, 912, 84, 684, 1, 1},
        // The same on an 800 x 600 render area: scaled with it.
        {800, 600, 800, 600, 800, 600, 87.5f, 712.5f, 65.625f, 534.375f, 1, 1},
        // A picture smaller than its texture maps only its own part of the texture.
        {800, 600, 1024, 1024, 1024, 768, 112, 912, 84, 684, 800.0f / 1024, 600.0f / 1024},
        // Wider than the screen by more than it is higher: shown (w - oy) x 768.
        {1280, 800, 1280, 800, 1024, 768, (1024 - 1248) / 2.0f, (1024 + 1248) / 2.0f, 0, 768, 1, 1},
    };
    for (const SFitCase& c : cases)
    {
        SVertexFont quad[4];
        CLogo::FitQuad(quad, c.w, c.h, c.texW, c.texH, c.areaW, c.areaH);
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " on " << c.areaW << "x" << c.areaH);
        // Strip order: top left, top right, bottom left, bottom right.
        EXPECT_FLOAT_EQ(quad[0].x, c.left);
        EXPECT_FLOAT_EQ(quad[1].x, c.right);
        EXPECT_FLOAT_EQ(quad[2].x, c.left);
        EXPECT_FLOAT_EQ(quad[3].x, c.right);
        EXPECT_FLOAT_EQ(quad[0].y, c.top);
        EXPECT_FLOAT_EQ(quad[1].y, c.top);
        EXPECT_FLOAT_EQ(quad[2].y, c.bottom);
        EXPECT_FLOAT_EQ(quad[3].y, c.bottom);
        EXPECT_FLOAT_EQ(quad[0].u, 0.0f);
        EXPECT_FLOAT_EQ(quad[3].u, c.maxU);
        EXPECT_FLOAT_EQ(quad[0].v, 0.0f);
        EXPECT_FLOAT_EQ(quad[3].v, c.maxV);
        EXPECT_EQ(quad[0].z, 0.0f);
    }
}

// One renderer for the whole suite (on its own hidden window); each test gets a fresh folder.
class LogoTest : public ::testing::Test
{
  protected:
    static constexpr int kAreaW = 256;
    static constexpr int kAreaH = 192;

    static void SetUpTestSuite()
    {
        sRender = new dvkcore::CRenderSystem;
        dvkcore::SDevInitParams params;
        params.Width = kAreaW;
        params.Height = kAreaH;
        params.FullScreen = 0;
        ASSERT_EQ(sRender->Init(nullptr, params), 0);
        sRender->Set2DOrthoInfo(1024, 768);
    }

    static void TearDownTestSuite()
    {
        sRender->Release();
        delete sRender;
        sRender = nullptr;
    }

    void SetUp() override
    {
        ASSERT_NE(sRender, nullptr);
        ASSERT_TRUE(sRender->IsInit());
        LoadSetings(shelltest::LogoSetingsXml());
    }

    void LoadSetings(const char* xml)
    {
        const auto setings = tmp.Write("setings.xml", xml);
        ASSERT_EQ(sRender->GetRenderSetingsManager()->LoadSetingsFromXml(setings.wstring().c_str(), 0), 0);
    }

    void WritePicture(const std::string& name, int w, int h, uint32_t rgba = 0xFF8040FFu)
    {
        tmp.Write("Logo/" + name, shelltest::TgaPicture(w, h, rgba));
    }

    std::wstring Folder() const { return (tmp.Path() / "Logo").wstring(); }

    static dvkcore::CRenderSystem* sRender;
    dvktest::TempDir tmp;
    CLogo logo;
};

dvkcore::CRenderSystem* LogoTest::sRender = nullptr;

TEST_F(LogoTest, SearchStopsAtTheFirstNumberWithoutPicture)
{
    WritePicture("Logo001.tga", 8, 8);
    WritePicture("Logo002.tga", 16, 8); // only as .tga: still found
    WritePicture("Logo004.tga", 8, 8);  // after the gap: never looked for
    dvkcore::ClearLogReports();
    ASSERT_TRUE(logo.Load(Folder(), sRender, nullptr));
    ASSERT_EQ(logo.GetCount(), 2);
    // The number without a picture ends the series; it is no missing file to report.
    for (const auto& report : dvkcore::GetLogReports())
        EXPECT_EQ(report.level, dvkcore::ELogLevel::Info) << plat::WideToUtf8(report.message);
    EXPECT_EQ(logo.GetPicture(1).texture.GetWidth(), 16);
    EXPECT_EQ(logo.GetIndex(), 0);
    EXPECT_EQ(logo.GetPhase(), 1);
}

TEST_F(LogoTest, MissingFolderEndsTheSlideshowAtOnce)
{
    ASSERT_TRUE(logo.Load(Folder(), sRender, nullptr));
    EXPECT_EQ(logo.GetCount(), 0);
    EXPECT_FALSE(logo.Update(0.0f));
    EXPECT_FALSE(logo.Render());
}

TEST_F(LogoTest, MissingRenderSetingFailsTheLoad)
{
    WritePicture("Logo001.tga", 8, 8);
    LoadSetings("<RenderSetings/>");
    dvkcore::ClearLogReports();
    EXPECT_FALSE(logo.Load(Folder(), sRender, nullptr));
    bool reported = false;
    for (const dvkcore::SLogReport& r : dvkcore::GetLogReports())
        reported |= r.message == L"No find render setings MT_TEXTURE_ALPHA_LOGO";
    EXPECT_TRUE(reported);
}

TEST_F(LogoTest, EachPictureStaysSixtyUpdatesAtATenthOfASecond)
{
    WritePicture("Logo001.tga", 8, 8);
    WritePicture("Logo002.tga", 8, 8);
    ASSERT_TRUE(logo.Load(Folder(), sRender, nullptr));
    ASSERT_TRUE(logo.Update(0.0f)); // the first update of the start-up loop
    std::vector<int> phaseAt;
    int updates = 0;
    while (logo.GetIndex() == 0)
    {
        ASSERT_TRUE(logo.Update(0.1f));
        ++updates;
        phaseAt.push_back(logo.GetPhase());
        ASSERT_LT(updates, 100);
    }
    EXPECT_EQ(updates, 60);
    EXPECT_EQ(phaseAt[18], 1); // update 19: still fading in
    EXPECT_EQ(phaseAt[19], 0); // update 20: holding
    EXPECT_EQ(phaseAt[38], 0);
    EXPECT_EQ(phaseAt[39], -1); // update 40: fading out
    EXPECT_EQ(logo.GetPhase(), 1);
    EXPECT_EQ(logo.GetAlpha(), 0.0f);

    updates = 0;
    while (logo.Update(0.1f))
        ++updates;
    EXPECT_EQ(updates, 59); // the 60th update ends the slideshow
}

TEST_F(LogoTest, FadeSetsTheVertexAlpha)
{
    WritePicture("Logo001.tga", 8, 8);
    ASSERT_TRUE(logo.Load(Folder(), sRender, nullptr));
    ASSERT_TRUE(logo.Update(1.0f)); // t = 0.5 of the fade-in: alpha 0.25
    EXPECT_FLOAT_EQ(logo.GetAlpha(), 0.25f);
    EXPECT_EQ(logo.GetQuad()[0].color, (uint32_t(0.25f * 254) << 24) | 0x00FFFFFFu);
    ASSERT_TRUE(logo.Update(1.0f)); // fade-in ends: holding at full alpha
    EXPECT_EQ(logo.GetQuad()[3].color, (254u << 24) | 0x00FFFFFFu);
}

TEST_F(LogoTest, ClickSkipsToTheNextPictureAndOnTheLastEndsTheSlideshow)
{
    WritePicture("Logo001.tga", 8, 8);
    WritePicture("Logo002.tga", 8, 8);
    ASSERT_TRUE(logo.Load(Folder(), sRender, nullptr));
    ASSERT_TRUE(logo.Step(0.5f, false));
    ASSERT_TRUE(logo.Step(0.1f, true));
    EXPECT_EQ(logo.GetIndex(), 1);
    EXPECT_EQ(logo.GetPhase(), 1);
    EXPECT_FLOAT_EQ(logo.GetAlpha(), 0.05f * 0.05f); // restarted, then advanced by this update
    EXPECT_FALSE(logo.Step(0.1f, true));             // a click during the last fade-in
    EXPECT_FALSE(logo.Render());
}

TEST_F(LogoTest, PictureOfEightHundredBySixHundredIsDrawnCentredAtItsOwnSize)
{
    WritePicture("Logo001.tga", 800, 600, 0xFF0000FFu);
    ASSERT_TRUE(logo.Load(Folder(), sRender, nullptr));
    // The quad on the 256 x 192 render area: 800 x 600 of 1024 x 768, centred.
    EXPECT_FLOAT_EQ(logo.GetQuad()[0].x, 28.0f);
    EXPECT_FLOAT_EQ(logo.GetQuad()[3].x, 228.0f);
    EXPECT_FLOAT_EQ(logo.GetQuad()[0].y, 21.0f);
    EXPECT_FLOAT_EQ(logo.GetQuad()[3].y, 171.0f);

    ASSERT_TRUE(logo.Update(2.0f)); // fully faded in
    ASSERT_TRUE(logo.Render());
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(sRender->ReadPixels(rgba, w, h));
    ASSERT_EQ(w, kAreaW);
    ASSERT_EQ(h, kAreaH);
    auto red = [&](int x, int y) { return int(rgba[(size_t(y) * w + x) * 4]); };
    EXPECT_GE(red(128, 96), 250); // inside the picture
    EXPECT_GE(red(30, 23), 250);
    EXPECT_EQ(red(20, 96), 0); // left of it: the cleared frame
    EXPECT_EQ(red(128, 10), 0);
    EXPECT_EQ(red(240, 180), 0);
}

} // namespace
