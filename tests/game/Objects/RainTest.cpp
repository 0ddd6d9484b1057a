// The rain: its pool size, emission, drop records, pool building by flags, refused intervals, and the
// mini-game's literal element falling in a window.
#include "EffectFixture.h"
#include "Objects/RORain.h"

#include <dvkcore/FileSystem.h>
#include <dvkgame/StaticObject3D.h>

#include <cmath>

namespace
{

using fxtest::EffectFixture;

class Rain : public EffectFixture
{
  protected:
    void SetUp() override
    {
        EffectFixture::SetUp();
        Texture("Rain.png");
        mCore.GetFileSystem()->InsertPath(L"Data\\Textures", dvkcore::CFileSystem::kPathTextures);
        mBuilder.AddQuad("White", {0, 0, 1024, 768}, 0.0f);
        WriteModelFile();
    }

    std::unique_ptr<CRORain> Drops(const std::string& attributes, unsigned long flags = 4)
    {
        auto rain = std::make_unique<CRORain>(&mCore);
        EXPECT_EQ(rain->Load(Props("<Properties Texture=\"Rain.tga\" " + attributes + "/>"), L"", flags), 0);
        return rain;
    }
};

TEST_F(Rain, PoolSizeAndEmissionWhileTheTimerExceedsTheInterval)
{
    auto defaults = Drops("");
    EXPECT_EQ(defaults->GetDesc().mCount, 11);
    EXPECT_EQ(defaults->GetInterval(), 0.1f);

    auto rain = Drops("dt=\"0.25\" T=\"10\"");
    ASSERT_NE(rain->GetPool(), nullptr);
    EXPECT_EQ(rain->GetPool()->mCount, 44);
    // A timer equal to the interval does not exceed it.
    rain->Update(0.5f, nullptr);
    EXPECT_EQ(rain->GetPool()->mCountLive, 1);
    EXPECT_EQ(rain->GetTimer(), 0.25f);
    rain->Update(0.125f, nullptr);
    EXPECT_EQ(rain->GetPool()->mCountLive, 2);
    // A long step emits every interval it covers.
    rain->Update(1.0f, nullptr);
    EXPECT_EQ(rain->GetPool()->mCountLive, 6);
}

TEST_F(Rain, ADropIsAnAlphaOnlyQuadAlongItsMotion)
{
    auto rain = Drops("Alpha=\"0.4\" Size=\"10\" VzMin=\"-1200\" VzMax=\"-1800\"");
    rain->SetAlpha(0.5f);
    rain->Update(0.11f, nullptr);
    ASSERT_EQ(rain->GetPool()->mCountLive, 1);
    const SPointParticle& drop = *rain->GetPool()->mPoints[0];
    EXPECT_EQ(drop.mColor, ChannelToByte(0.2f) << 24);
    EXPECT_EQ(drop.mWidth, 10.0f);
    EXPECT_EQ(drop.mHeight, 20.0f);
    EXPECT_EQ(drop.mVelocity.y, 0.0f);
    EXPECT_LE(drop.mVelocity.z, -1200.0f);
    EXPECT_GE(drop.mVelocity.z, -1800.0f);
    dvkmath::Vec3f along = drop.mVelocity;
    along = along * (1.0f / std::sqrt(along.x * along.x + along.z * along.z));
    EXPECT_NEAR(drop.mAxis.x, along.x, 1e-5f);
    EXPECT_NEAR(drop.mAxis.z, along.z, 1e-5f);
    EXPECT_EQ(drop.mAxis.y, 0.0f);
    // Born on the emission line at the top, moved for its first step.
    EXPECT_GE(drop.mPosition.x, -650.0f - 200.0f);
    EXPECT_LT(drop.mPosition.z, 512.0f);
    // A later alpha leaves falling drops alone.
    rain->SetAlpha(1.0f);
    rain->Update(0.01f, nullptr);
    EXPECT_EQ(rain->GetPool()->mPoints[0]->mColor, ChannelToByte(0.2f) << 24);
}

TEST_F(Rain, TheXmlLoadBuildsThePoolOnlyWithBitTwoAndEveryLoadRebuildsIt)
{
    auto later = Drops("", 0);
    EXPECT_EQ(later->GetPool(), nullptr);
    later->Update(0.5f, nullptr);
    EXPECT_EQ(later->Load(3), 1);
    ASSERT_NE(later->GetPool(), nullptr);
    later->Update(0.35f, nullptr);
    EXPECT_EQ(later->GetPool()->mCountLive, 3);
    later->Load(1);
    EXPECT_EQ(later->GetPool()->mCountLive, 0);
    EXPECT_EQ(later->UnLoad(1), 1);
    EXPECT_EQ(later->GetPool(), nullptr);

    // A texture that fails to load leaves no pool; the timers still run.
    auto lost = std::make_unique<CRORain>(&mCore);
    EXPECT_EQ(lost->Load(Props("<Properties Texture=\"NoRain.tga\"/>"), L"", 4), 0);
    EXPECT_EQ(lost->GetPool(), nullptr);
    lost->Update(0.5f, nullptr);
    EXPECT_FLOAT_EQ(lost->GetWindPhase(), 0.05f);
    lost->Render();
}

TEST_F(Rain, IntervalsOfZeroOrLessAreRefusedAndNoDropsMakeNoPool)
{
    for (const char* dt : {"0", "-0.5", "nan"})
    {
        dvkcore::ClearLogReports();
        auto rain = Drops(std::string("dt=\"") + dt + "\"");
        EXPECT_EQ(rain->GetInterval(), 0.1f) << dt;
        EXPECT_EQ(fxtest::LogCount(L"Bad dt"), 1) << dt;
        rain->Update(0.05f, nullptr);
    }
    for (const char* t : {"0", "0.05", "-1"})
    {
        auto rain = Drops(std::string("T=\"") + t + "\"");
        EXPECT_EQ(rain->GetPool(), nullptr) << t;
        rain->Load(1);
        EXPECT_EQ(rain->GetPool(), nullptr) << t;
        rain->Update(1.0f, nullptr);
    }
    // A pool too large for memory is capped.
    auto flood = Drops("T=\"1e30\"", 0);
    EXPECT_EQ(flood->GetDesc().mCount, CRORain::kMaxDrops);
}

TEST_F(Rain, TheMiniGamesLiteralElementFallsInAWindow)
{
    // The mini-game builds its rain from a text of its own, without a scene.
    TiXmlDocument doc;
    doc.Parse("<Properties Texture=\"Rain.tga\" T=\"0.5\" dt=\"0.005\" VzMin=\"-1200\" VzMax=\"-1800\" "
              "VxMin=\"50\" VxMax=\"200\" Size=\"28\" Alpha=\"0.15\"/>");
    CRORain rain(&mCore);
    ASSERT_EQ(rain.Load(doc.RootElement(), L"", 4), 0);
    ASSERT_NE(rain.GetPool(), nullptr);
    EXPECT_EQ(rain.GetDesc().mCount, 110);
    for (int i = 0; i < 30; ++i)
        rain.Update(1.0f / 30.0f, nullptr);
    EXPECT_GT(rain.GetPool()->mCountLive, 90);
    float lowest = 512.0f;
    for (int i = 0; i < rain.GetPool()->mCountLive; ++i)
        lowest = std::min(lowest, rain.GetPool()->mPoints[size_t(i)]->mPosition.z);
    EXPECT_LT(lowest, 0.0f);

    // Dark streaks over a white picture.
    dvkgame::CStaticObject3D white(&mCore);
    ASSERT_TRUE(white.LoadModel(kModels, L"White", 0));
    white.SetRender2D(0);
    BeginFrame();
    white.Render();
    rain.Render();
    mRender->End();
    int darker = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            darker += At(x, y).r < 250 ? 1 : 0;
    EXPECT_GT(darker, 20);
    EXPECT_LT(darker, kWidth * kHeight * 3 / 4);
}

} // namespace
