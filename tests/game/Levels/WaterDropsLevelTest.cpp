// The water drops of level 19: 200 drops a second whatever the frame time, a drop caught only below the floor
// line by the first floor spot within 5 units that it has fallen past, a splash only where the jug is missing
// from its spot, the splashes ageing at double speed, and the pools drawn in place of "A_Kaplya".
#include "Levels/Level19.h"
#include "Objects/Points.h"
#include "SceneRenderFixture.h"
#include "ScriptedSceneFixture.h"

#include <dvkcore/MeshPoint.h>
#include <plat/crt.h>

#include <memory>

namespace
{

using scripted::CRecorded;
using Level = CRecorded<CLevel19>;

class WaterDrops : public scenetest::SceneRenderFixture
{
  protected:
    void SetUp() override
    {
        SceneRenderFixture::SetUp();
        gDripTime = 0.0f;
        crt::srand(7);
        ASSERT_TRUE(dvkfixture::WriteSolidPng(mDir.Path() / "psKaplya.png", 4, 4, 0xFFFFFFFF));
    }
    void TearDown() override
    {
        if (mLevel)
            mLevel->Release(0);
        mLevel.reset();
        SceneRenderFixture::TearDown();
    }
    // Streams with a start point each, given by number (1 .. 6); every stream has floor spots, stream 3 one
    // under its start and one above the floor line.
    void WritePoints(std::initializer_list<int> starts)
    {
        dvkfixture::CModelFileBuilder points;
        for (int i : starts)
            points.AddPoints("P_KapliStart" + std::to_string(i), {{100.0f * float(i), 0, 300}});
        for (int i = 1; i <= 6; ++i)
            if (i == 3)
                points.AddPoints("P_KapliEnd3", {{300, 0, -100}, {350, 0, 40}});
            else
                points.AddPoints("P_KapliEnd" + std::to_string(i), {{100.0f * float(i), 0, -100}});
        ASSERT_TRUE(points.Write(mDir.Path() / "Back_019.DVKP"));
    }
    void Make(bool withJug = true)
    {
        mLevel = std::make_unique<Level>(L"Back_019.xml");
        mLevel->AddObject(L"A_Kaplya");
        if (withJug)
            mLevel->AddObject(L"S_Kuvshin3");
        mLevel->InitBack(nullptr, nullptr);
        mLevel->Event(L"a_back_start");
    }
    // Updates of dt for the time, without drops falling far.
    void Run(float seconds, float dt)
    {
        for (int i = 0; i < int(seconds / dt + 0.5f); ++i)
            mLevel->UpdateLevelEffects(dt, nullptr);
    }

    std::unique_ptr<Level> mLevel;
};

TEST_F(WaterDrops, TheStreamsAndBothPoolsAreBuiltAndASecondInitBackReplacesThem)
{
    WritePoints({1, 2, 3, 4, 5, 6});
    Make();
    for (int i = 0; i < 6; ++i)
    {
        ASSERT_NE(mLevel->GetDripStart(i), nullptr) << i;
        ASSERT_NE(mLevel->GetDripEnd(i), nullptr) << i;
        EXPECT_EQ(mLevel->GetDripStart(i)->GetCountPoint(), 1) << i;
    }
    ASSERT_NE(mLevel->GetDrops(), nullptr);
    ASSERT_NE(mLevel->GetSplashes(), nullptr);
    EXPECT_EQ(mLevel->GetDrops()->mCount, 200);
    EXPECT_EQ(mLevel->GetSplashes()->mCount, 100);
    EXPECT_EQ(mLevel->Object(L"A_Kaplya").mCustomDraw, 1);
    mLevel->InitBack(nullptr, nullptr); // an episode resume: the earlier set is
                                        // freed (the sanitizer checks)
    EXPECT_EQ(mLevel->GetDripEnd(2)->GetCountPoint(), 2);
    mLevel->DrawObject(mLevel->Object(L"A_Kaplya"));
}

TEST_F(WaterDrops, MissingPointSetsAndTextureLeaveNothingToDripAndNoCrash)
{
    Make(); // no point file
    EXPECT_EQ(mLevel->GetDripStart(0), nullptr);
    Run(0.5f, 0.02f);
    EXPECT_EQ(mLevel->GetDrops()->mCountLive, 0);
    mLevel->Release(0);

    WritePoints({1});
    std::filesystem::remove(mDir.Path() / "psKaplya.png");
    Make();
    EXPECT_EQ(mLevel->GetDrops(), nullptr);
    EXPECT_EQ(mLevel->GetSplashes(), nullptr);
    Run(0.1f, 0.02f);
    mLevel->DrawObject(mLevel->Object(L"A_Kaplya"));
}

TEST_F(WaterDrops, TwoHundredDropsASecondWhateverTheFrameTime)
{
    WritePoints({1, 2, 3, 4, 5, 6});
    for (const float dt : {0.005f, 0.02f, 0.1f})
    {
        gDripTime = 0.0f;
        Make();
        Run(0.5f, dt);
        EXPECT_NEAR(mLevel->GetDrops()->mCountLive, 100, 2) << dt;
        mLevel->Release(0);
    }
    gDripTime = 0.0f;
    Make();
    mLevel->UpdateLevelEffects(0.1f, nullptr);
    EXPECT_NEAR(mLevel->GetDrops()->mCountLive, 20, 1);
    // Only streams with a start point drip, at their points.
    for (int i = 0; i < mLevel->GetDrops()->mCountLive; ++i)
        EXPECT_FLOAT_EQ(mLevel->GetDrops()->mPoints[size_t(i)]->mVelocity.y, 0.0f);
}

TEST_F(WaterDrops, ADropIsCaughtBelowTheFloorLineByTheFirstSpotItHasPassed)
{
    WritePoints({});
    struct SCase
    {
        dvkmath::Vec3f drop;
        bool jugThere, jugVisible;
        bool caught, splash;
    };
    const SCase cases[] = {
        {{300, 0, -150}, true, false, true, true},   {{304.9f, 0, -150}, true, false, true, true},
        {{305, 0, -150}, true, false, false, false}, // 5 units off: falls on
        {{300, 0, -50}, true, false, false, false},  // not yet down to the spot
        {{350, 0, 10}, true, false, false, false},   // above the floor line, though under a spot
        {{300, 0, -150}, true, true, true, false},   // the jug takes it
        {{300, 0, -150}, false, false, true, false}, // no jug object: no splash either
        {{200, 0, -150}, true, false, true, false},  // stream 2's spot; it has no jug object
    };
    for (const SCase& c : cases)
    {
        Make(c.jugThere);
        if (c.jugThere)
            mLevel->Object(L"S_Kuvshin3").mVisible = c.jugVisible ? 1 : 0;
        PointsSystem& drops = *mLevel->GetDrops();
        drops.AddPoint(c.drop, {}, 0.0f, 0.0f);
        mLevel->UpdateLevelEffects(0.001f, nullptr); // no new drop yet
        EXPECT_EQ(drops.mCountLive, c.caught ? 0 : 1) << c.drop.x << " " << c.drop.z;
        const PointsSystem& splashes = *mLevel->GetSplashes();
        ASSERT_EQ(splashes.mCountLive, c.splash ? 1 : 0) << c.drop.x << " " << c.drop.z;
        if (c.splash)
        {
            const SPointParticle& s = *splashes.mPoints[0];
            EXPECT_NEAR(s.mPosition.z, c.drop.z + 7.0f + s.mVelocity.z * 0.002f, 0.5f);
            EXPECT_GE(s.mVelocity.x, -30.0f);
            EXPECT_LE(s.mVelocity.x, 30.0f);
            EXPECT_GE(s.mVelocity.z, 108.0f);
            EXPECT_LE(s.mVelocity.z, 170.0f);
            EXPECT_GE(s.mSize, 1.0f);
            EXPECT_LE(s.mSize, 4.0f);
        }
        mLevel->Release(0);
    }
}

TEST_F(WaterDrops, TheDropsFallToTheFloorAndTheSplashesLastAFifthOfASecond)
{
    WritePoints({3});
    Make();
    mLevel->Object(L"S_Kuvshin3").mVisible = 0;
    Run(1.0f, 0.02f); // from Z 300 under -400 the first drops pass Z -100 after
                      // about 1.41 s
    EXPECT_EQ(mLevel->GetSplashes()->mCountLive, 0);
    Run(0.6f, 0.02f);
    EXPECT_GT(mLevel->GetSplashes()->mCountLive, 0);
    // Drops stop coming: the last splashes are gone within a fifth of a second.
    mLevel->GetDrops()->Clear();
    mLevel->Release(0);
    Make();
    mLevel->Object(L"S_Kuvshin3").mVisible = 0;
    mLevel->GetSplashes()->AddPoint({0, 0, -150}, {0, 0, 0}, 0.0f, 0.0f);
    Run(0.16f, 0.02f);
    EXPECT_EQ(mLevel->GetSplashes()->mCountLive, 1);
    Run(0.06f, 0.02f);
    EXPECT_EQ(mLevel->GetSplashes()->mCountLive, 0);
}

} // namespace
