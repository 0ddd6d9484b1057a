// The procedural fire and the fire with flame particles.
#include "Objects/Fire.h"

#include "EffectFixture.h"
#include "Objects/FirePart.h"

#include <plat/crt.h>

namespace
{

using fxtest::EffectFixture;

class Fire : public EffectFixture
{
  protected:
    void SetUp() override
    {
        EffectFixture::SetUp();
        mBuilder.AddQuad("Flame", {400, 300, 600, 500}, 1.0f);
        WriteModelFile();
    }

    std::unique_ptr<CFire> Load(const std::string& attributes)
    {
        auto fire = std::make_unique<CFire>(&mCore);
        EXPECT_EQ(fire->Load(Props("<Properties NameModel=\"Flame\" " + attributes + "/>"), kModels, 0), 0);
        return fire;
    }
};

TEST_F(Fire, SettingsBelowTheirBoundsTakeTheDefaults)
{
    auto fire =
        Load("TSizeX=\"10\" TSizeY=\"40\" KoefUgasanie=\"0\" Alpha=\"1.5\" DeltaTime=\"0\" KoefRand=\"-1\"");
    EXPECT_EQ(fire->GetWidth(), 16);
    EXPECT_EQ(fire->GetHeight(), 40);
    EXPECT_EQ(fire->GetCooling(), 1);
    EXPECT_FLOAT_EQ(fire->GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(fire->GetStepPeriod(), 0.1f);
    EXPECT_FLOAT_EQ(fire->GetKoefRand(), 0.1f);
    // Cooling only from 1 to 49, alpha only from 0 to 1.
    fire->SetCooling(50);
    fire->SetCooling(0);
    EXPECT_EQ(fire->GetCooling(), 1);
    fire->SetCooling(7);
    EXPECT_EQ(fire->GetCooling(), 7);
    fire->SetAlpha(1.2f);
    EXPECT_FLOAT_EQ(fire->GetAlpha(), 1.0f);
    // The built-in palette: 100 colours, 0-9 transparent, opaque above, the last two equal.
    const std::vector<uint32_t>& palette = fire->Palette();
    ASSERT_EQ(palette.size(), 100u);
    EXPECT_EQ(palette[9], 0u);
    EXPECT_EQ(palette[10] >> 24, 0xFFu);
    EXPECT_EQ(palette[99], palette[98]);
    EXPECT_GT(palette[98] & 0xFF00, palette[30] & 0xFF00);
}

TEST_F(Fire, SeedingTouchesOnlyTheMiddleColumnsOfRowTwo)
{
    // Every seed draw succeeds; the spread step is skipped by clearing the grid after each frame's step.
    auto fire = Load("TSizeX=\"64\" KoefRand=\"1\" DeltaTime=\"0.1\"");
    fire->Update(0.1f, nullptr);
    const int w = fire->GetWidth();
    const std::vector<int>& heat = fire->Heat();
    // After one step some cells may have spread; row 2 outside 24..39 can only hold spread heat (below 99).
    for (int j = 24; j <= 39; ++j)
        EXPECT_GT(heat[size_t(2 * w + j)], 0) << j;
    for (int j : {0, 10, 23, 40, 63})
        EXPECT_LT(heat[size_t(2 * w + j)], 99) << j;
}

TEST_F(Fire, ALongFrameRunsAtMostFiveStepsAndUploadsOnlyAfterAStep)
{
    auto fire = Load("DeltaTime=\"0.1\"");
    fire->Update(0.05f, nullptr);
    EXPECT_EQ(fire->GetUploads(), 0);
    EXPECT_FLOAT_EQ(fire->GetAccumulator(), 0.05f);
    fire->Update(0.95f, nullptr); // ten periods in all
    EXPECT_EQ(fire->GetUploads(), 1);
    EXPECT_FLOAT_EQ(fire->GetAccumulator(), 0.0f);
    fire->Update(0.25f, nullptr); // two steps, half a period left
    EXPECT_EQ(fire->GetUploads(), 2);
    EXPECT_NEAR(fire->GetAccumulator(), 0.05f, 1e-5f);
}

TEST_F(Fire, TheUploadCopiesEveryRowIntoTheTexture)
{
    auto fire = Load("KoefRand=\"1\"");
    for (int i = 0; i < 20; ++i)
        fire->Update(0.1f, nullptr);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(fire->GetTexture().ReadPixels(rgba, w, h));
    ASSERT_EQ(w, 16);
    const std::vector<uint32_t>& colours = fire->Colours();
    for (size_t i = 0; i < colours.size(); ++i)
    {
        ASSERT_EQ(rgba[i * 4 + 0], uint8_t(colours[i] >> 16)) << i;
        ASSERT_EQ(rgba[i * 4 + 3], uint8_t(colours[i] >> 24)) << i;
    }
}

TEST_F(Fire, FirePartEmitsBySharedAccumulatorsAcrossFireParts)
{
    Texture("flame.png");
    const std::string xml =
        "<Properties><FirePart><Fire Texture=\"Data\\Textures\\flame.png\" DTime=\"0.1\"/>"
        "</FirePart></Properties>";
    CFirePart first(&mCore), second(&mCore);
    ASSERT_EQ(first.Load(Props(xml), kModels, 0), 0);
    ASSERT_EQ(second.Load(Props(xml), kModels, 0), 0);
    ASSERT_NE(first.GetFlames(), nullptr);
    CFirePart::sFlameTime = 0.0f;
    // 2 x 0.26 s = 0.52 s: five flames at 0.1 s and 0.02 s left.
    first.Update(0.26f, nullptr);
    EXPECT_EQ(first.GetFlames()->mCountLive, 5);
    EXPECT_NEAR(CFirePart::sFlameTime, 0.02f, 1e-5f);
    // The next fire part goes on from that remainder: 0.02 + 0.09 gives one flame.
    second.Update(0.045f, nullptr);
    EXPECT_EQ(second.GetFlames()->mCountLive, 1);
    // Without a Fire element the flames rise from the origin.
    EXPECT_EQ(first.GetFire(), nullptr);
    EXPECT_EQ(first.GetEmitterPosition(), (dvkmath::Vec3f{0, 0, 0}));
}

TEST_F(Fire, FlameCallbacksFollowTheirCurves)
{
    EXPECT_FLOAT_EQ(FirePartFlameSize(0.5f), 30.0f);
    EXPECT_EQ(FirePartFlameFrame(0.0f), 6);
    EXPECT_EQ(FirePartFlameFrame(1.0f), 25);
    EXPECT_EQ(FirePartFlameColor(0.0f), 0x00FFB300u); // green 0.7, no alpha at birth
    EXPECT_EQ(FirePartFlameColor(0.5f) >> 24, 255u);
    EXPECT_EQ(FirePartGlowColor(0.1f), 0x33FFFFFFu); // 0.2 x 255 + 0.5 = 51
    EXPECT_FLOAT_EQ(FirePartGlowSize(1.0f), 0.0f);
}

TEST_F(Fire, DrawsAWarmPictureOverTheModelsBox)
{
    auto fire = Load("KoefRand=\"1\" TSizeX=\"16\" TSizeY=\"16\"");
    fire->LoadTransformForMesh();
    for (int i = 0; i < 30; ++i)
        fire->Update(0.1f, nullptr);
    BeginFrame();
    fire->Render();
    mRender->End();
    // The box spans screen 400..600 x 300..500, 16 units per pixel: pixels 25..37 x 19..31.
    const scenetest::SPixel inside = At(31, 29);
    EXPECT_GT(inside.r, 60) << inside;
    EXPECT_GE(inside.r, inside.b) << inside;
    EXPECT_EQ(At(5, 5).r, 0);
}

} // namespace

namespace
{

TEST_F(Fire, TheFiresAlphaFadesItsPicture)
{
    // The same fire picture drawn at alpha 1, 0.5 and 0 (the material's alpha): the additive quad
    // scales with it.
    auto fire = Load("KoefRand=\"1\" TSizeX=\"16\" TSizeY=\"16\" Alpha=\"0.5\"");
    fire->LoadTransformForMesh();
    for (int i = 0; i < 30; ++i)
        fire->Update(0.1f, nullptr);
    auto draw = [&](float alpha)
    {
        if (alpha >= 0.0f)
            fire->SetAlpha(alpha);
        BeginFrame();
        fire->Render();
        mRender->End();
        return At(31, 29);
    };
    const scenetest::SPixel fromFile = draw(-1.0f); // the file's Alpha="0.5"
    const scenetest::SPixel full = draw(1.0f);
    const scenetest::SPixel half = draw(0.5f);
    const scenetest::SPixel none = draw(0.0f);
    ASSERT_GT(full.r, 100) << full;
    EXPECT_NEAR(half.r, full.r / 2, 4) << half << " of " << full;
    EXPECT_NEAR(half.g, full.g / 2, 4) << half << " of " << full;
    EXPECT_NEAR(fromFile.r, half.r, 2) << fromFile;
    EXPECT_EQ(none.r + none.g + none.b, 0) << none;
    // Out of range: kept.
    fire->SetAlpha(1.5f);
    EXPECT_FLOAT_EQ(fire->GetAlpha(), 0.0f);
}

} // namespace
