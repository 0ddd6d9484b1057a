// The creature shows of levels 27, 35 and 45: the fading values over the show's seven seconds, the
// anchor drawn only while the show runs (level 45 takes it over only at the first show), where and how
// the creature is drawn, and the level's own models loaded, skipped when missing and freed.
#include "CountingModel.h"
#include "Levels/Level27.h"
#include "Levels/Level35.h"
#include "Levels/Level45.h"

#include <cmath>
#include <memory>

namespace
{

using scripted::CCountingModel;
using scripted::CRecorded;

// The returned model keeps what the last draw did to it (mRenders, mAlpha, mScale, mAt), so a test
// can check a draw without a renderer.
template <class T> CCountingModel& CountAnchor(CRecorded<T>& level, const wchar_t* anchor, dvkmath::Vec3f at)
{
    return scripted::AddCountingObject(level, anchor, at);
}

// Plays time in fixed steps, since the level adds dt up itself. The tests therefore compare show
// times with a tolerance.
template <class T> void Advance(T& level, float seconds, float dt = 0.02f)
{
    // Adding 0.5 before the cut to int rounds to the nearest step: 6.9 / 0.02 may come out just
    // under 345 and would otherwise lose a step.
    for (int i = 0; i < int(seconds / dt + 0.5f); ++i)
        level.UpdateLevelEffects(dt, nullptr);
}

void ExpectNear(const dvkmath::Vec3f& got, const dvkmath::Vec3f& want)
{
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.z, want.z, 1e-3f);
}

// The model files are written by the test that needs them. The other tests run without them, so
// only the scene's own anchor can be drawn there.
class GarumShow : public scripted::ScriptedFilesFixture
{
  protected:
    void WriteShowModels()
    {
        dvkfixture::CModelFileBuilder show;
        // Model names count from 01 while GetRay counts from 0. The fixed "0" in the name gives
        // two digits as long as kRays stays below 10. Each quad is 40 wide and starts 100 further
        // right than the one before.
        for (int i = 1; i <= CLevel27::kRays; ++i)
            show.AddQuad("Back_027_anim_Luchi_0" + std::to_string(i),
                         {100.0f * float(i), 0, 100.0f * float(i) + 40, 500}, 5.0f);
        show.AddQuad("Back_027_anim_Piatno", {400, 600, 600, 700}, 1.0f);
        Write(show, "Set1_back_027_anim_02.DVKM");
    }
    // Level 35 reads its tile and its creature from two separate files, on top of the rays and the
    // spot from WriteShowModels.
    void Write35Models()
    {
        dvkfixture::CModelFileBuilder tile, creature;
        tile.AddQuad("Plitka_01", {400, 300, 500, 360}, 7.0f);
        Write(tile, "Set1_back_035_anim_01.DVKM");
        creature.AddQuad("Back_035_anim_Garum", {300, 200, 700, 500}, 6.0f);
        Write(creature, "Set1_back_035_anim_ver_00.DVKM");
    }
};

TEST(GarumShowValues, FadingValuesAtSampleTimes)
{
    struct SCase
    {
        float t;
        float alpha, scale;        // levels 27 and 45
        float fade, pulse, scroll; // level 35
    };
    // The alpha falls by 2.5 per second at the end: 0.5 at 6.8 s, 0 at 7 s and -0.5 at 7.2 s, so
    // it is not clamped, while level 35's fade stops at 0. The late scales fit 1 + 10 * (t - 6)^2,
    // for example 1 + 10 * 0.64 = 7.4 at 6.8 s. The late scroll values equal t - 5.
    const SCase cases[] = {
        {0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f},  {0.5f, 0.5f, 1.0f, 1.0f, 0.6f, 0.0f},
        {1.1f, 1.0f, 1.0f, 1.0f, 1.1f, 0.0f},  {3.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f},
        {6.5f, 1.0f, 3.5f, 1.0f, 1.0f, 1.5f},  {6.8f, 0.5f, 7.4f, 0.5f, 1.0f, 1.8f},
        {7.0f, 0.0f, 11.0f, 0.0f, 1.0f, 2.0f}, {7.2f, -0.5f, 15.4f, 0.0f, 1.0f, 2.2f},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(CLevel27::ShowAlpha(c.t), c.alpha, 1e-5f);
        EXPECT_NEAR(CLevel27::CreatureScale(c.t), c.scale, 1e-4f);
        EXPECT_NEAR(CLevel35::ShowFade(c.t), c.fade, 1e-5f);
        EXPECT_NEAR(CLevel35::ShowPulse(c.t), c.pulse, 1e-5f);
        EXPECT_NEAR(CLevel35::ShowScroll(c.t), c.scroll, 1e-5f);
    }
    // The tile slides along its parabola from (-75, 35) to (33, -73) over two seconds, then stays.
    ExpectNear(CLevel35::TilePosition(0.0f, 0.0f, 4.0f), {-75.0f, 4.0f, 32.0f});
    // Halfway in time x is halfway too, -75 + 54 = -21, but z has dropped by only 27 of its 108,
    // from 32 to 5. The z values lie 3 below the path named above, which equals the sway -3 *
    // cos(3.4 * r) of the draw tests at r = 0.
    ExpectNear(CLevel35::TilePosition(1.0f, 0.0f, 4.0f), {-21.0f, 4.0f, 5.0f});
    ExpectNear(CLevel35::TilePosition(2.0f, 0.0f, 4.0f), {33.0f, 4.0f, -76.0f});
    ExpectNear(CLevel35::TilePosition(5.0f, 0.0f, 4.0f), {33.0f, 4.0f, -76.0f});
}

TEST(GarumShowValues, EachRayScrollsAtItsOwnSpeed)
{
    // The sine term has an amplitude of 0.2 around 0.8, which gives the limits 0.6 and 1.0 checked
    // below.
    EXPECT_FLOAT_EQ(CLevel27::RayScrollSpeed(0), 0.8f + 0.2f * std::sin(0.12f));
    for (int i = 0; i < CLevel27::kRays; ++i)
    {
        EXPECT_GE(CLevel27::RayScrollSpeed(i), 0.6f);
        EXPECT_LE(CLevel27::RayScrollSpeed(i), 1.0f);
        for (int j = 0; j < i; ++j)
            EXPECT_NE(CLevel27::RayScrollSpeed(i), CLevel27::RayScrollSpeed(j)) << i << " " << j;
    }
}

// With mCustomDraw set the level decides in DrawObject whether the model is rendered, so the
// render count tells a running show from an idle one.
TEST_F(GarumShow, TheAnchorIsDrawnOnlyDuringTheSevenSecondsOfTheShow)
{
    CRecorded<CLevel27> level(L"Back_027.xml");
    CCountingModel& garum = CountAnchor(level, L"A_Garum", {10, 2, 20});
    level.Event(L"a_back_start");
    EXPECT_EQ(level.Object(L"A_Garum").mCustomDraw, 1);
    level.DrawObject(level.Object(L"A_Garum"));
    EXPECT_EQ(garum.mRenders, 0);

    // The test phase starts nothing.
    EXPECT_EQ(level.OnLogicEvent(L"a_GarumStart", ELogicPhase::Test), 1);
    EXPECT_EQ(level.IsShowOn(), 0);

    EXPECT_EQ(level.Event(L"a_GarumStart"), 1);
    Advance(level, 6.9f);
    EXPECT_EQ(level.IsShowOn(), 1);
    level.DrawObject(level.Object(L"A_Garum"));
    EXPECT_EQ(garum.mRenders, 1);
    // 6.9 + 0.2 = 7.1 s, just past the end. The next draw must leave the count at 1.
    Advance(level, 0.2f);
    EXPECT_EQ(level.IsShowOn(), 0);
    level.DrawObject(level.Object(L"A_Garum"));
    EXPECT_EQ(garum.mRenders, 1);

    // A new scene start ends a running show.
    level.Event(L"a_GarumStart");
    Advance(level, 1.0f);
    // This is a different event from the a_back_start used above, and it must stop the show as
    // well and set its time back to exactly zero.
    level.Event(L"a_back_beg");
    EXPECT_EQ(level.IsShowOn(), 0);
    EXPECT_EQ(level.GetShowTime(), 0.0f);
}

TEST_F(GarumShow, AtSixPointEightSecondsTheCreatureIsHalfFadedAndSwollenAndPutBackAfterwards)
{
    CRecorded<CLevel27> level(L"Back_027.xml");
    const dvkmath::Vec3f home{10, 2, 20};
    CCountingModel& garum = CountAnchor(level, L"A_Garum", home);
    level.Event(L"a_back_start");
    level.Event(L"a_GarumStart");
    Advance(level, 6.8f);
    // The scale grows by about 16 per second at this point, so a wrong show time would spoil every
    // check below. That is why the test stops here if the time is off.
    ASSERT_NEAR(level.GetShowTime(), 6.8f, 1e-3f);
    level.DrawObject(level.Object(L"A_Garum"));
    ASSERT_EQ(garum.mRenders, 1);
    EXPECT_NEAR(garum.mAlpha, 0.5f, 1e-3f);
    EXPECT_NEAR(garum.mScale.x, 7.4f, 1e-2f);
    // The creature swells in the x and z plane of the scene; its y scale stays 1.
    EXPECT_EQ(garum.mScale.y, 1.0f);
    EXPECT_NEAR(garum.mScale.z, 7.4f, 1e-2f);
    // The sway depends on the level's own clock, so the expected place is worked out from the
    // clock's reading and not from the show time.
    const float r = level.GetRayClock();
    ExpectNear(garum.mAt, home + dvkmath::Vec3f{3.0f * std::sin(2.0f * r), 0.0f, -3.0f * std::cos(3.4f * r)});
    // mAt is the place at the moment of rendering and GetPosition3D the place after it. The draw
    // moves the model for one render and must restore it, or the sway would add up from frame to
    // frame.
    ExpectNear(garum.GetPosition3D(), home);
}

TEST_F(GarumShow, Level45DrawsItsAnchorLikeAnyObjectUntilTheFirstShow)
{
    CRecorded<CLevel45> level(L"Back_045.xml");
    CountAnchor(level, L"A_Garum", {});
    level.Event(L"a_back_start");
    EXPECT_EQ(level.Object(L"A_Garum").mCustomDraw, 0);
    level.Event(L"a_GarumStart");
    EXPECT_EQ(level.Object(L"A_Garum").mCustomDraw, 1);
    EXPECT_EQ(level.IsShowOn(), 1);
    // 7.2 s is past the seven seconds, so the show ends by itself before the scene starts again.
    Advance(level, 7.2f);
    EXPECT_EQ(level.IsShowOn(), 0);
    level.Event(L"a_back_start");
    EXPECT_EQ(level.Object(L"A_Garum").mCustomDraw, 1); // hidden from the first show on
}

TEST_F(GarumShow, Level35DrawsTheBushAtNinetyPercentAtHalfASecond)
{
    CRecorded<CLevel35> level(L"Back_035.xml");
    CCountingModel& bush = CountAnchor(level, L"D_Kust1_06_3", {200, 3, 100});
    level.Event(L"a_back_start");
    EXPECT_EQ(level.Object(L"D_Kust1_06_3").mCustomDraw, 1);
    level.Event(L"a_GarumStart");
    Advance(level, 0.5f);
    level.DrawObject(level.Object(L"D_Kust1_06_3"));
    ASSERT_EQ(bush.mRenders, 1);
    // ShowFade is still 1 at half a second, so this half alpha does not come from the fade at the
    // end of the show.
    EXPECT_NEAR(bush.mAlpha, 0.5f, 1e-3f);
    EXPECT_NEAR(bush.mScale.x, 0.9f, 1e-3f);
    EXPECT_NEAR(bush.mScale.z, 0.9f, 1e-3f);
    const float r = level.GetRayClock();
    // The bush is drawn around (0, 0, 75) with the same sway as in level 27, not at the (200, 3,
    // 100) where the scene has it.
    ExpectNear(bush.mAt, {3.0f * std::sin(2.0f * r), 0.0f, 75.0f - 3.0f * std::cos(3.4f * r)});
}

TEST_F(GarumShow, OwnModelsAreLoadedOncePerAttachAndFreedOnRelease)
{
    WriteShowModels();
    Write35Models();
    CRecorded<CLevel35> level(L"Back_035.xml");
    level.InitBack(nullptr, nullptr);
    level.InitBack(nullptr, nullptr); // an episode resume attaches again: the first set is freed
    for (int i = 0; i < CLevel27::kRays; ++i)
        EXPECT_NE(level.GetRay(i), nullptr) << i;
    EXPECT_NE(level.GetSpot(), nullptr);
    EXPECT_NE(level.GetTile(), nullptr);
    EXPECT_NE(level.GetCreature(), nullptr);
    // Release must also clear the pointers, so that the getters return null and a later attach
    // starts from nothing.
    level.Release();
    EXPECT_EQ(level.GetRay(0), nullptr);
    EXPECT_EQ(level.GetSpot(), nullptr);
    EXPECT_EQ(level.GetTile(), nullptr);
    EXPECT_EQ(level.GetCreature(), nullptr);
}

// No model files are written here, so the level's own models stay null through attaching, Load,
// the draw and UnLoad. The bush is a scene object and is still rendered once.
TEST_F(GarumShow, MissingModelsAreSkippedAndTheShowStillRuns)
{
    CRecorded<CLevel35> level(L"Back_035.xml");
    CCountingModel& bush = CountAnchor(level, L"D_Kust1_06_3", {});
    level.InitBack(nullptr, nullptr);
    EXPECT_EQ(level.GetRay(3), nullptr);
    EXPECT_EQ(level.GetTile(), nullptr);
    level.Event(L"a_back_start");
    level.Event(L"a_GarumStart");
    Advance(level, 2.0f);
    level.Load(3);
    level.DrawObject(level.Object(L"D_Kust1_06_3"));
    EXPECT_EQ(bush.mRenders, 1);
    level.UnLoad(3);
}

} // namespace
