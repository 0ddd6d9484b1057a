// The shine along a path and the water jet.
#include "EffectFixture.h"
#include "Objects/ShineZ.h"
#include "Objects/Struya.h"
#include "Utilities.h"

#include <dvkcore/FileSystem.h>
#include <dvkgame/StaticObject3D.h>
#include <plat/crt.h>

#include <cmath>

namespace
{

using fxtest::EffectFixture;

class ShineJet : public EffectFixture
{
  protected:
    void SetUp() override
    {
        EffectFixture::SetUp();
        Texture("spark.png");
        mCore.GetFileSystem()->InsertPath(L"Data\\Textures", dvkcore::CFileSystem::kPathTextures);
        dvkfixture::SQuadStyle hanging;
        hanging.pivot = dvkfixture::EPivot::TopEdge;
        mBuilder.AddQuad("Jet", {500, 200, 520, 400}, 1.0f, hanging);
        mBuilder.AddQuad("WideJet", {300, 100, 700, 400}, 1.0f, hanging);
        mBuilder.AddQuad("Spark", {0, 0, 8, 8}, 1.0f);
        mBuilder.AddPoints("Path", {{-100, 10, 0}, {0, 20, 0}, {100, 40, 0}, {200, 0, 0}});
        mBuilder.AddPoints("Single", {{50, 30, 0}});
        WriteModelFile();
    }

    std::unique_ptr<CShineZ> Shine(const std::string& attributes)
    {
        auto shine = std::make_unique<CShineZ>(&mCore);
        EXPECT_EQ(shine->Load(Props("<Properties Texture=\"spark.tga\" " + attributes + "/>"), L"", 0), 0);
        shine->Load(1);
        return shine;
    }

    std::unique_ptr<CStruya> Jet(const std::string& attributes, const std::string& layers = "")
    {
        auto jet = std::make_unique<CStruya>(&mCore);
        EXPECT_EQ(
            jet->Load(Props("<Properties NameModel=\"Jet\" " + attributes + ">" + layers + "</Properties>"),
                      kModels, 0),
            0);
        return jet;
    }

    // Updates in steps of dt for `seconds`.
    static void Run(CStruya& jet, float seconds, float dt = 0.05f)
    {
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt)
            jet.Update(dt, nullptr);
    }
};

TEST_F(ShineJet, SparklesSitOnKeyPointsSizedByTheirHeight)
{
    auto shine = Shine("T=\"2\" dtMin=\"0.1\" dtRand=\"0.5\" Size=\"50\" Alpha=\"0.5\" rotation=\"2\" "
                       "SplineFile=\"Data\\Models\\Fx.DVKM\" Spline=\"Path\"");
    // Count = trunc(T / (0.4 dtRand + dtMin) x 1.1).
    EXPECT_EQ(shine->GetDesc().mCount, int(2.0f / (0.4f * 0.5f + 0.1f) * 1.1f));
    EXPECT_EQ(shine->GetPointCount(), 4);
    ASSERT_NE(shine->GetPool(), nullptr);
    crt::srand(99);
    // The draws of the first sparkle: its wait, then its point.
    const float wait = 0.5f * RandomFloat() + 0.1f;
    const float r = RandomFloat();
    crt::srand(99);
    shine->Update(0.01f, nullptr);
    ASSERT_EQ(shine->GetPool()->mCountLive, 1);
    EXPECT_FLOAT_EQ(shine->GetTimer(), wait - 0.01f);
    const SPointParticle& sparkle = *shine->GetPool()->mPoints[0];
    const float heights[] = {10, 20, 40, 0};
    const int key = std::min(3, int(4.0f * r));
    EXPECT_FLOAT_EQ(sparkle.mPosition.x, -100.0f + 100.0f * float(key));
    EXPECT_FLOAT_EQ(sparkle.mSize, heights[key] * 50.0f * 0.01f);
    EXPECT_EQ(sparkle.mColor, ChannelToByte(0.5f) << 24 | 0xFFFFFFu);
    EXPECT_FLOAT_EQ(sparkle.mSpin, (0.5f - r) * 2.0f);
    // A later alpha leaves shown sparkles alone.
    shine->SetAlpha(1.0f);
    shine->Update(0.001f, nullptr);
    EXPECT_EQ(shine->GetPool()->mPoints[0]->mColor >> 24, ChannelToByte(0.5f));
    // A long frame emits one sparkle per wait it covers (up to the pool's room).
    shine->Update(1.0f, nullptr);
    EXPECT_GT(shine->GetPool()->mCountLive, 2);
    EXPECT_LE(shine->GetPool()->mCountLive, shine->GetDesc().mCount);
    EXPECT_GE(shine->GetTimer(), 0.0f);
}

TEST_F(ShineJet, WithoutAPathSparklesSitAtTheOriginWithSizeZero)
{
    for (const char* path : {"", "SplineFile=\"Data\\Models\\Fx.DVKM\"",
                             "SplineFile=\"Data\\Models\\Fx.DVKM\" Spline=\"Nothing\"",
                             "SplineFile=\"Data\\Models\\Fx.DVKM\" Spline=\"Single\""})
    {
        auto shine = Shine(path);
        shine->Update(0.2f, nullptr);
        ASSERT_GT(shine->GetPool()->mCountLive, 0) << path;
        EXPECT_EQ(shine->GetPool()->mPoints[0]->mPosition, dvkmath::Vec3f{}) << path;
        EXPECT_EQ(shine->GetPool()->mPoints[0]->mSize, 0.0f) << path;
    }
    // Defaults: dtMin 0 and dtRand 0.1, a sparkle about every 0.05 s.
    auto shine = Shine("T=\"100\"");
    for (int i = 0; i < 100; ++i)
        shine->Update(0.1f, nullptr);
    EXPECT_GT(shine->GetPool()->mCountLive, 150);
    EXPECT_LT(shine->GetPool()->mCountLive, 250);

    // A sparkle model instead of quads: missing, it fails the load.
    CShineZ lost(&mCore);
    EXPECT_EQ(lost.Load(Props("<Properties Model=\"Spark\"/>"), L"", 0), int(0x80004005));
    EXPECT_TRUE(fxtest::LogContains(L"CShineZ fail load model"));
    CShineZ model(&mCore);
    EXPECT_EQ(model.Load(Props("<Properties Model=\"Spark\" ModelFile=\"Data\\Models\\Fx.DVKM\"/>"), L"", 0),
              0);
    EXPECT_EQ(model.GetDesc().mExternalRender, 1);
}

TEST_F(ShineJet, WaitsThatWouldNeverEndAreRefused)
{
    for (const char* bad : {"dtMin=\"-0.1\"", "dtMin=\"0\" dtRand=\"0\"", "dtRand=\"-1\"", "dtMin=\"nan\""})
    {
        dvkcore::ClearLogReports();
        auto shine = Shine(bad);
        EXPECT_EQ(shine->GetDtMin(), 0.0f) << bad;
        EXPECT_EQ(shine->GetDtRand(), 0.1f) << bad;
        EXPECT_TRUE(fxtest::LogContains(L"Bad dtMin")) << bad;
        shine->Update(0.05f, nullptr);
    }
    // A tiny wait fills the pool and stops there.
    auto flood = Shine("dtMin=\"1e-9\" dtRand=\"0\" T=\"1\"");
    EXPECT_EQ(flood->GetDesc().mCount, CShineZ::kMaxSparkles);
    flood->Update(0.05f, nullptr);
    EXPECT_EQ(flood->GetPool()->mCountLive, CShineZ::kMaxSparkles);
}

TEST_F(ShineJet, TheJetsStateRequests)
{
    struct SCase
    {
        int from; // the state before the request (via a forced request)
        int requested, force;
        int state;
        float length, width, alpha;
    };
    const SCase cases[] = {
        {-1, 0, 0, 0, 0.2f, 0.5f, 0.0f},  {-1, 1, 0, 1, 1.0f, 0.5f, 1.0f}, {-1, 2, 0, 2, 1.0f, 1.0f, 1.0f},
        {-1, 3, 0, -1, 1.0f, 1.0f, 0.0f}, {-1, 3, 1, 3, 1.0f, 1.0f, 1.0f}, {3, 0, 0, 0, 1.0f, 1.0f, 1.0f},
        {3, 2, 0, 0, 1.0f, 1.0f, 1.0f},   {2, 0, 0, 2, 1.0f, 1.0f, 1.0f},  {2, 3, 0, 3, 1.0f, 1.0f, 1.0f},
        {1, 0, 1, 0, 0.2f, 0.5f, 0.0f},
    };
    for (const SCase& c : cases)
    {
        auto jet = Jet("Time=\"3\"");
        ASSERT_TRUE(jet->IsOff());
        if (c.from != -1)
            jet->SetState(0, c.from, 1);
        jet->SetState(1, c.requested, c.force);
        EXPECT_EQ(jet->GetState(), c.state) << c.from << " -> " << c.requested;
        EXPECT_EQ(jet->GetLength(), c.length) << c.from << " -> " << c.requested;
        EXPECT_EQ(jet->GetWidth(), c.width) << c.from << " -> " << c.requested;
        EXPECT_EQ(jet->GetAlphaFactor(), c.alpha) << c.from << " -> " << c.requested;
    }
    // The factors shape the drawn mesh: x by the width, z by the length.
    auto jet = Jet("");
    jet->SetState(0, 0, 1);
    EXPECT_FLOAT_EQ(jet->GetRenderMatrix().m[0][0], 0.5f);
    EXPECT_FLOAT_EQ(jet->GetRenderMatrix().m[2][2], 0.2f);
    EXPECT_EQ(jet->GetMaterial().Diffuse.a, 0.0f);
}

TEST_F(ShineJet, TheJetGrowsRunsRepeatsAndEnds)
{
    // State 2 in the file: the run repeats for ever, its timer going back to 0 every Time.
    auto jet = Jet("State=\"2\" Time=\"3\" TimeEnd=\"1\"", "<Struya dv=\"0.5\" Speed=\"1\"/>");
    EXPECT_EQ(jet->GetState(), CStruya::kRunning);
    EXPECT_EQ(jet->GetRepeat(), 1);
    Run(*jet, 10.0f, 0.125f);
    EXPECT_EQ(jet->GetState(), CStruya::kRunning);
    EXPECT_LT(jet->GetRunTimer(), 3.0f);
    EXPECT_GT(jet->GetLayers()[0].offset, -1.0f);
    EXPECT_EQ(jet->GetLayers()[0].matrix.m[2][1], jet->GetLayers()[0].offset);
    // Stop (1): the current run finishes, then the jet narrows over TimeEnd and switches off.
    jet->Stop(1);
    EXPECT_EQ(jet->GetState(), CStruya::kRunning);
    Run(*jet, 2.0f, 0.125f);
    EXPECT_EQ(jet->GetState(), CStruya::kEnding);
    Run(*jet, 1.0f, 0.125f);
    EXPECT_TRUE(jet->IsOff());
    EXPECT_EQ(jet->GetWidth(), 0.1f);

    // Growing then widening then running, with the alpha up early.
    auto grow = Jet("TimeBegin=\"1\" TimeScale=\"0.5\" Time=\"2\"");
    grow->SetState(0, CStruya::kGrowing, 1);
    Run(*grow, 0.5f);
    EXPECT_EQ(grow->GetState(), CStruya::kGrowing);
    EXPECT_NEAR(grow->GetLength(), 0.7f, 1e-4f);
    EXPECT_EQ(grow->GetWidth(), 0.5f);
    EXPECT_EQ(grow->GetAlphaFactor(), 1.0f);
    Run(*grow, 0.5f);
    EXPECT_EQ(grow->GetState(), CStruya::kWidening);
    Run(*grow, 0.5f);
    EXPECT_EQ(grow->GetState(), CStruya::kRunning);
    // Stop (0) switches it off at once.
    grow->Stop(0);
    EXPECT_TRUE(grow->IsOff());
    grow->Update(0.1f, nullptr);
    EXPECT_TRUE(grow->IsOff());

    // TimeEnd 0: the run's end switches it off without narrowing.
    auto quick = Jet("Time=\"1\"");
    quick->SetState(0, CStruya::kRunning, 1);
    Run(*quick, 1.0f, 0.125f);
    EXPECT_EQ(quick->GetState(), CStruya::kEnding);
    quick->Update(0.05f, nullptr);
    EXPECT_TRUE(quick->IsOff());

    // State 5 in the file is off.
    EXPECT_TRUE(Jet("State=\"5\"")->IsOff());
}

TEST_F(ShineJet, TheJetFadesOnlyInTheLastPartOfItsNarrowing)
{
    auto jet = Jet("TimeEnd=\"1\"");
    jet->SetState(0, CStruya::kEnding, 1);
    float widthAtFade = -1.0f;
    for (int i = 0; i < 40 && !jet->IsOff(); ++i)
    {
        const float width = jet->GetWidth();
        jet->Update(0.025f, nullptr);
        if (jet->GetAlphaFactor() < 1.0f && widthAtFade < 0.0f)
            widthAtFade = width;
    }
    EXPECT_GT(widthAtFade, 0.0f);
    EXPECT_LE(widthAtFade, 0.2f);
    EXPECT_TRUE(jet->IsOff());
    EXPECT_EQ(jet->GetAlphaFactor(), 0.0f);

    // The object alpha scales the material at once.
    auto lit = Jet("Time=\"5\" TimeEnd=\"1\"");
    lit->SetState(0, CStruya::kRunning, 1);
    lit->SetAlpha(0.5f);
    EXPECT_EQ(lit->GetMaterial().Diffuse.a, 0.5f);
    lit->SetAlpha(3.0f);
    EXPECT_EQ(lit->GetMaterial().Ambient.a, 1.0f);
    // Drawn while on: the layers' texture transform is off again afterwards.
    BeginFrame();
    lit->Render();
    mRender->End();
    EXPECT_EQ(mRender->GetTransform(D3DTS_TEXTURE0).m[2][1], 0.0f);

    // No model name fails the load; a model that does not load leaves a jet that stays off.
    CStruya bad(&mCore);
    EXPECT_EQ(bad.Load(Props("<Properties/>"), kModels, 0), int(0x80004005));
    CStruya lost(&mCore);
    EXPECT_EQ(lost.Load(Props("<Properties NameModel=\"Nothing\" State=\"2\"/>"), kModels, 0), 0);
    EXPECT_TRUE(lost.IsOff());
}

TEST_F(ShineJet, TheJetsAlphaFadesItsPicture)
{
    // A white jet running over black: the drawn pixel is its alpha (object alpha x the run's factor).
    auto jet = std::make_unique<CStruya>(&mCore);
    ASSERT_EQ(
        jet->Load(Props("<Properties NameModel=\"WideJet\" Time=\"5\"><Struya Speed=\"0\"/></Properties>"),
                  kModels, 0),
        0);
    jet->SetState(0, CStruya::kRunning, 1);
    for (const float alpha : {1.0f, 0.5f, 0.0f})
    {
        SCOPED_TRACE(alpha);
        jet->SetAlpha(alpha);
        BeginFrame();
        jet->Render();
        mRender->End();
        const scenetest::SPixel p = At(32, 20); // screen (512, 320), inside the jet
        EXPECT_NEAR(p.r, 255.0f * alpha, 4) << p;
        EXPECT_NEAR(p.b, 255.0f * alpha, 4) << p;
    }
}

} // namespace
