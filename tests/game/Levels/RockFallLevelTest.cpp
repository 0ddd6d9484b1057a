// The explosion and rock fall of level 15: the stones' key poses loaded per pose, the slide's pace, the blend
// between two poses (a stone missing from either is left out), the stones' own light, the heap kept across a
// leave and re-entry, the view's shake, and the sparrow's event.
#include "EngineGlobals.h"
#include "Levels/Level15.h"
#include "ScriptedSceneFixture.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/RenderSystem.h>
#include <dvkcore/d3dtypes.h>
#include <dvkgame/GameLight.h>
#include <dvkgame/StaticObject3D.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{

using scripted::CRecorded;

// Replaces the drawing of a single stone with a record of its position and the renderer's state,
// so the level's own blending and state changes can be checked without real drawing. The fixture
// writes ten small pose files with evenly spaced placements, which makes each blended position
// easy to work out. Levels come from two helpers: one keeps the saved user data, the other resets
// it and plants a slide position. Updates move the slide, draws fill the record, and each test
// releases its level before the fixture clears the global light and renderer.
class CDrawnLevel15 : public CLevel15
{
  public:
    // State as it was at the moment of the stone's draw. It has to be captured there, because the
    // level puts the scene's state back before DrawObject returns.
    struct SStone
    {
        dvkmath::Vec3f position;
        bool sceneLight, ownLight;
        uint32_t ambient, depthTest, culling;
    };
    // The Z translation of the scene matrix, which is where the shake shows.
    float Shake() const { return mSceneMatrix.m[3][2]; }
    std::vector<SStone> mDrawn;

  protected:
    void RenderStone(dvkgame::CStaticObject3D& stone) override
    {
        // The fall light is tested for null first, since it exists only between InitBack and
        // Release.
        mDrawn.push_back(
            {stone.GetPosition3D(), gLight && gLight->IsEnabled(),
             GetFallLight() && GetFallLight()->IsEnabled(), gRenderSystem->GetRenderState(D3DRS_AMBIENT),
             gRenderSystem->GetRenderState(D3DRS_ZENABLE), gRenderSystem->GetRenderState(D3DRS_CULLMODE)});
    }
};

using Level = CRecorded<CDrawnLevel15>;

class RockFall : public scripted::ScriptedFilesFixture
{
  protected:
    void SetUp() override
    {
        ScriptedFilesFixture::SetUp();
        // Stone 1 moves 10 in X and 100 in Z per pose at a height of 8; stone 2 has no pose 5.
        for (int k = 0; k < 10; ++k)
        {
            dvkfixture::CModelFileBuilder pose;
            // Pose k puts stone 1 at (10k, 8, 100k), so the slide position can be read off its x:
            // 45 means 4.5.
            pose.AddQuad("kamen_01", {0, 0, 10, 10}).Rebase(10.0f * float(k), 8.0f, 100.0f * float(k));
            // Leaves stone 2 out of one pose, which gives the tests a stone that cannot be blended
            // on either side of pose 5.
            if (k != 5)
                pose.AddQuad("kamen_02", {0, 0, 10, 10}).Rebase(0.0f, 0.0f, -10.0f * float(k));
            char name[40];
            std::snprintf(name, sizeof name, "Back_015_kamen_trans_%02d.dvkm", k);
            Write(pose, name);
        }
        // The globals point at objects of the fixture, so TearDown has to clear them before these
        // go away.
        gLight = &mSceneLight;
        mSceneLight.Enable(true);
        gRenderSystem = mCore.GetRender();
    }
    void TearDown() override
    {
        gRenderSystem = nullptr;
        gLight = nullptr;
        ScriptedFilesFixture::TearDown();
    }
    std::unique_ptr<Level> Make()
    {
        // Leaves the saved user data alone, so a level made later in the same test can pick up
        // what an earlier one saved.
        auto level = std::make_unique<Level>(L"Back_015.xml");
        level->AddObject(L"S_Vzriv");
        level->InitBack(nullptr, nullptr);
        level->Event(L"a_back_start");
        return level;
    }
    // A level started with the slide saved at that position.
    std::unique_ptr<Level> MakeAt(float fallPos)
    {
        // Starts from empty user data, so a position saved by the previous case cannot reach this
        // one.
        gCurrentUser = SUserInfo{};
        auto level = std::make_unique<Level>(L"Back_015.xml");
        level->AddObject(L"S_Vzriv");
        // The flag and the position are saved under the same object name, and both must be in
        // place before InitBack and the start event for the level to find them.
        level->SetSavedInt(L"S_Vzriv", 1);
        level->SetSavedFloat(L"S_Vzriv", fallPos);
        level->InitBack(nullptr, nullptr);
        level->Event(L"a_back_start");
        return level;
    }
    static void Draw(Level& level) { level.DrawObject(level.Object(L"S_Vzriv")); }

    dvkgame::CGameLight mSceneLight;
};

TEST_F(RockFall, TheKeyPosesLoadPerStoneAndASecondInitBackReplacesThem)
{
    auto level = Make();
    for (int k = 0; k < 10; ++k)
    {
        // The stone index counts from 0: index 0 is kamen_01, and index 2 has no model in the
        // files written above.
        EXPECT_NE(level->GetStone(k, 0), nullptr) << k;
        EXPECT_EQ(level->GetStone(k, 1) != nullptr, k != 5) << k;
        EXPECT_EQ(level->GetStone(k, 2), nullptr) << k;
    }
    ASSERT_NE(level->GetFallLight(), nullptr);
    EXPECT_FALSE(level->GetFallLight()->IsEnabled());
    level->InitBack(nullptr, nullptr); // an episode resume: the earlier set is
                                       // freed (the sanitizer checks)
    EXPECT_FLOAT_EQ(level->GetStone(9, 0)->GetPosition3D().x, 90.0f);
    level->Release(0);
    EXPECT_EQ(level->GetStone(0, 0), nullptr);
    EXPECT_EQ(level->GetFallLight(), nullptr);
}

TEST_F(RockFall, TheStonesAreDrawnBlendedBetweenTwoPosesWithHalvedHeight)
{
    struct SCase
    {
        float fallPos;
        float x, z;       // of stone 1
        bool secondDrawn; // stone 2 has no pose 5
    };
    // Position 4.5 blends poses 4 and 5 by half: 40 x 0.5 + 50 x 0.5 = 45. Position 9 has no pose
    // after it, so the last pair is used with its full weight on pose 9.
    const SCase cases[] = {
        {0.0f, 0.0f, 0.0f, true},                                   // k 0, f 0: pose 0
        {0.5f, 5.0f, 50.0f, true},    {1.0f, 10.0f, 100.0f, true},  // k 0, f 1: pose 1 through the blend
        {4.5f, 45.0f, 450.0f, false},                               // poses 4 and 5
        {5.0f, 50.0f, 500.0f, false}, {5.5f, 55.0f, 550.0f, false}, // poses 5 and 6
        {6.5f, 65.0f, 650.0f, true},  {9.0f, 90.0f, 900.0f, true},  // k 8, f 1: the final pose
    };
    for (const SCase& c : cases)
    {
        auto level = MakeAt(c.fallPos);
        Draw(*level);
        // The first record is stone 1 in both cases; stone 2 adds a second one when both poses of
        // the pair contain it.
        ASSERT_EQ(level->mDrawn.size(), c.secondDrawn ? 2u : 1u) << c.fallPos;
        EXPECT_NEAR(level->mDrawn[0].position.x, c.x, 1e-3f) << c.fallPos;
        // The poses hold a height of 8, drawn at half of that.
        EXPECT_NEAR(level->mDrawn[0].position.y, 4.0f, 1e-4f) << c.fallPos;
        EXPECT_NEAR(level->mDrawn[0].position.z, c.z, 1e-2f) << c.fallPos;
        EXPECT_TRUE(level->mDrawn[0].ownLight && !level->mDrawn[0].sceneLight) << c.fallPos;
        // Ambient, depth test and culling as the stone saw them, all different from the scene's
        // values checked after the draw.
        EXPECT_EQ(level->mDrawn[0].ambient, 0xFFC8C8C8u);
        EXPECT_NE(level->mDrawn[0].depthTest, 0u);
        EXPECT_NE(level->mDrawn[0].culling, uint32_t(D3DCULL_NONE));
        // Each pose model keeps its own placement.
        for (int k = 0; k < 10; ++k)
            EXPECT_FLOAT_EQ(level->GetStone(k, 0)->GetPosition3D().x, 10.0f * float(k)) << c.fallPos;
        // The scene's lighting back after the draw.
        EXPECT_TRUE(mSceneLight.IsEnabled());
        EXPECT_FALSE(level->GetFallLight()->IsEnabled());
        EXPECT_EQ(gRenderSystem->GetRenderState(D3DRS_AMBIENT), 0xFFFFFFFFu);
        EXPECT_EQ(gRenderSystem->GetRenderState(D3DRS_ZENABLE), 0u);
        EXPECT_EQ(gRenderSystem->GetRenderState(D3DRS_CULLMODE), uint32_t(D3DCULL_NONE));
        level->Release(0);
    }
}

TEST_F(RockFall, ABadSavedFallPositionIsClampedToTheStonesWithAWarning)
{
    struct SCase
    {
        float saved, used, x; // x of stone 1 as drawn
    };
    const SCase cases[] = {
        {std::nanf(""), 0.0f, 0.0f},  {-1e6f, 0.0f, 0.0f},     {-0.5f, 0.0f, 0.0f},
        {INFINITY, 9.0f, 90.0f},      {-INFINITY, 0.0f, 0.0f}, {3e9f, 9.0f, 90.0f},
        {2147483648.0f, 9.0f, 90.0f}, {9.5f, 9.0f, 90.0f},
    };
    for (const SCase& c : cases)
    {
        // Empties the log for each case, so the count below covers this level alone.
        dvkcore::ClearLogReports();
        auto level = MakeAt(c.saved);
        EXPECT_EQ(level->GetFallPos(), c.used) << c.saved;
        int warnings = 0;
        // A match at position 0 means the message starts with this text; the value printed after
        // it is not compared.
        for (const dvkcore::SLogReport& r : dvkcore::GetLogReports())
            warnings +=
                r.level == dvkcore::ELogLevel::Warning && r.message.rfind(L"Bad saved S_Vzriv = ", 0) == 0;
        EXPECT_EQ(warnings, 1) << c.saved;
        Draw(*level); // the sanitizer checks the poses read
        ASSERT_FALSE(level->mDrawn.empty()) << c.saved;
        EXPECT_NEAR(level->mDrawn[0].position.x, c.x, 1e-3f) << c.saved;
        level->Release(0);
    }
}

TEST_F(RockFall, TheSlideStartsOnTheExplosionRunsTwoThirdsOfASecondAndIsKeptAcrossAReEntry)
{
    auto level = Make();
    level->UpdateLevelEffects(0.1f, nullptr);
    Draw(*level);
    EXPECT_TRUE(level->mDrawn.empty()); // invisible before the explosion
    // Asking in the Test phase accepts the event without starting the slide.
    EXPECT_EQ(level->OnLogicEvent(L"a_vzriv", ELogicPhase::Test), 1);
    EXPECT_FALSE(level->IsFalling());
    EXPECT_EQ(level->Event(L"A_Vzriv"), 1);
    ASSERT_TRUE(level->IsFalling());
    EXPECT_FLOAT_EQ(level->GetFallPos(), 0.0f);
    level->UpdateLevelEffects(0.5f, nullptr);
    // Half a second moves the slide by 6.7, a pace of 13.4 poses per second. Another 0.2 seconds
    // would reach 9.38, which is held at 9.
    EXPECT_FLOAT_EQ(level->GetFallPos(), 6.7f);
    level->UpdateLevelEffects(0.2f, nullptr);
    EXPECT_FLOAT_EQ(level->GetFallPos(), 9.0f);
    // The reset comes before the release, as on leaving the scene; the second level then has to
    // recover the position from saved data.
    level->OnReset(0); // leaving the scene
    level->Release(0);

    auto again = Make();
    // Still counts as falling although the slide has reached its end, which is what keeps the heap
    // drawn.
    EXPECT_TRUE(again->IsFalling());
    EXPECT_FLOAT_EQ(again->GetFallPos(), 9.0f);
    Draw(*again);
    ASSERT_EQ(again->mDrawn.size(), 2u);
    EXPECT_NEAR(again->mDrawn[0].position.x, 90.0f, 1e-3f);
    again->Release(0);
}

TEST_F(RockFall, TheViewShakesOnceForAQuarterOfASecond)
{
    auto level = Make();
    EXPECT_EQ(level->Event(L"a_move_ekran"), 1);
    // Four steps of 0.0625 seconds cover the whole shake. The values follow -196 x s x (1 - s) for
    // s at 0.25, 0.5, 0.75 and 1: the first is -196 x 0.1875 = -36.75.
    const float expected[] = {-36.75f, -49.0f, -36.75f, 0.0f};
    for (float z : expected)
    {
        level->UpdateLevelEffects(0.0625f, nullptr);
        EXPECT_NEAR(level->Shake(), z, 1e-3f);
    }
    level->UpdateLevelEffects(0.0625f,
                              nullptr); // past the end: held at 1 and over
    EXPECT_FALSE(level->IsShaking());
    EXPECT_FLOAT_EQ(level->GetShakeTime(), 1.0f);
    EXPECT_FLOAT_EQ(level->Shake(), 0.0f);
    level->Release(0);
}

TEST_F(RockFall, TheSparrowsEventIsHandledInEveryPhase)
{
    auto level = Make();
    // Here 0 marks the sparrow's event as taken by the level, whatever its case, while an
    // unrelated event gives 1.
    EXPECT_EQ(level->OnLogicEvent(L"a_Vorobec", ELogicPhase::Test), 0);
    EXPECT_EQ(level->OnLogicEvent(L"a_vorobec", ELogicPhase::Run),
              0); // no sparrow here: nothing plays
    EXPECT_EQ(level->OnLogicEvent(L"a_other", ELogicPhase::Test), 1);
    level->Release(0);
}

} // namespace
