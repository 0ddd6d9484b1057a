// Scripted motion of level scenes: the bell chain of level 24 (springs, the knock, the rest event, the
// placement of the parts), the pan of level 9 and the wall burst of level 17.
#include "Levels/Level17.h"
#include "Levels/Level24.h"
#include "Levels/Level9.h"
#include "ScriptedSceneFixture.h"

#include <dvkgame/ParticleSystem.h>

#include <cmath>

namespace
{

using scripted::CRecorded;

// Drives scripted levels with events and explicit time steps, so their motion can be checked
// without a clock. Each level is wrapped in CRecorded, whose journal keeps the events it raises;
// the rest event a_KolokolOpen is counted there. Tests place the objects, send a_back_start to
// bring the level to its starting state, then act. The bell moves in UpdateLevelObjects and the
// pan in UpdateLevelEffects, while the wall burst happens inside its event and adds an emitter to
// the particle system set beforehand.
class Bell : public scripted::ScriptedSceneFixture
{
  protected:
    void SetUp() override
    {
        ScriptedSceneFixture::SetUp();
        // Heights of 100, 60 and 30 give the distances 40 and 30 at which the parts are later
        // expected to hang.
        mLevel.AddObject(L"S_Kolokol", {0, 0, 100});
        mLevel.AddObject(L"S_ZvonKolokola", {0, 0, 60});
        mLevel.AddObject(L"S_VerevkaKolokol", {0, 0, 30});
        mLevel.Event(L"a_back_start");
    }
    void Frame(float dt) { mLevel.UpdateLevelObjects(dt, nullptr); }

    CRecorded<CLevel24> mLevel{L"Back_024.xml"};
};

TEST_F(Bell, AtRestItIsOpenEveryFrameAndAClickSwingsTheClapper)
{
    Frame(0.02f);
    Frame(0.02f);
    EXPECT_EQ(mLevel.Count(L"a_KolokolOpen"), 2);
    // Drops the two rest events, so that the journal can be compared as a whole after the click.
    mLevel.mJournal.clear();
    EXPECT_EQ(mLevel.Event(L"del_click_Kolokol"), 1);
    // The clapper may start to either side, so only the size of the speed is fixed.
    EXPECT_EQ(std::fabs(mLevel.GetTongueSpeed()), 4.0f);
    EXPECT_EQ(mLevel.mJournal, scripted::Names{L"a_sound_kolokol"});
    Frame(0.02f);
    EXPECT_EQ(mLevel.Count(L"a_KolokolOpen"), 0);
    // The springs bring the chain back to rest within a few seconds.
    for (int i = 0; i < 500; ++i)
        Frame(0.02f);
    EXPECT_GT(mLevel.Count(L"a_KolokolOpen"), 0);
    // The Test phase asks whether the event is handled.
    EXPECT_EQ(mLevel.OnLogicEvent(L"del_click_Kolokol", ELogicPhase::Test), 1);
}

TEST_F(Bell, TheKnockAtPointFourPassesOnAFifthOfTheSpeed)
{
    struct SCase
    {
        float angle, speed;
    };
    // The same knock from both sides, since the limit of 0.4 is symmetric.
    for (const SCase c : {SCase{0.39f, 4.0f}, SCase{-0.39f, -4.0f}})
    {
        mLevel.Event(L"a_back_start");
        mLevel.SetTongue(c.angle, c.speed);
        Frame(0.01f);
        // The knock uses the speed after the spring and damping step. For 0.39 and 4: 4 + (-1.95 -
        // 4) * 0.01 = 3.9405. That would carry the angle to about 0.429, past 0.4, so it is held
        // at 0.4 and the bell receives 0.2 * 3.9405 = 0.7881.
        const float speedBefore = c.speed + (-5.0f * c.angle - c.speed) * 0.01f;
        EXPECT_FLOAT_EQ(mLevel.GetTongueAngle(), c.angle > 0 ? 0.4f : -0.4f);
        EXPECT_FLOAT_EQ(mLevel.GetBellSpeed(), 0.2f * speedBefore);
        // The clapper stops dead, although only a fifth of its speed went to the bell.
        EXPECT_EQ(mLevel.GetTongueSpeed(), 0.0f);
    }
}

TEST_F(Bell, OpenOnlyWhileSpeedAndAngleAreUnderAQuarter)
{
    struct SCase
    {
        float angle, speed;
        int open;
    };
    // The two magnitudes count together: 0.1 and 0.1 stay below 0.25, while 0.2 and 0.1 make 0.3
    // and keep it closed although each alone is below. The third case shows that signs do not
    // matter.
    for (const SCase c : {SCase{0.1f, 0.1f, 1}, SCase{0.2f, 0.1f, 0}, SCase{-0.05f, -0.3f, 0}})
    {
        mLevel.Event(L"a_back_start");
        mLevel.mJournal.clear();
        mLevel.SetTongue(c.angle, c.speed);
        // A step this short hardly changes the angle and speed just set, so the values in the
        // table are the ones judged.
        Frame(0.001f);
        EXPECT_EQ(mLevel.Count(L"a_KolokolOpen"), c.open) << c.angle << " " << c.speed;
    }
}

TEST_F(Bell, ThePartsHangBelowEachOtherAtTheirMeasuredDistances)
{
    mLevel.SetTongue(0.3f, 0.0f);
    // A zero step places the parts for the angle set above without moving the chain on.
    Frame(0.0f);
    const dvkmath::Vec3f tongue = mLevel.Model(L"S_ZvonKolokola").GetPosition3D();
    const dvkmath::Vec3f down = mLevel.Model(L"S_Kolokol").GetDirection3D();
    // A part hangs against the direction vector of the part above it. The clapper is 100 - 60 = 40
    // from the bell along the direction of the bell.
    EXPECT_NEAR(tongue.x, -down.x * 40.0f, 1e-3f);
    EXPECT_NEAR(tongue.z, 100.0f - down.z * 40.0f, 1e-3f);
    const dvkmath::Vec3f rope = mLevel.Model(L"S_VerevkaKolokol").GetPosition3D();
    const dvkmath::Vec3f tongueDir = mLevel.Model(L"S_ZvonKolokola").GetDirection3D();
    // Measured from the swung clapper and along its direction, so a change in how the clapper is
    // placed moves the rope too.
    EXPECT_NEAR(rope.x, tongue.x - tongueDir.x * 30.0f, 1e-3f);
    EXPECT_NEAR(rope.z, tongue.z - tongueDir.z * 30.0f, 1e-3f);
}

TEST_F(Bell, AMissingClapperOnlySkipsItsPlacement)
{
    // A level of its own is needed because mLevel already has a clapper from SetUp. The rope
    // object is absent here as well.
    CRecorded<CLevel24> level(L"Back_024.xml");
    level.AddObject(L"S_Kolokol", {0, 0, 100});
    level.Event(L"a_back_start");
    level.Event(L"del_click_Kolokol");
    for (int i = 0; i < 10; ++i)
        level.UpdateLevelObjects(0.02f, nullptr);
    EXPECT_NE(level.GetBellSpeed(), 0.0f); // the knock happened
    // Angles and speeds belong to the level and not to its models, so the chain goes on swinging
    // when a part has nothing to place.
    EXPECT_NE(level.GetRopeAngle(), 0.0f);
}

class Pan : public scripted::ScriptedSceneFixture
{
  protected:
    CRecorded<CLevel9> mLevel{L"Back_009.xml"};
};

TEST_F(Pan, TheSceneSlidesLeftHoldsAndComesBackExactly)
{
    // The scene goes out at 256 units a second during the first second, holds, and returns at the
    // same speed to end at 6.5. At 6.3 that leaves (6.5 - 6.3) * 256 = 51.2 to the left, the value
    // expected further down.
    const std::pair<float, float> samples[] = {{0.0f, 0.0f},    {0.5f, -128.0f}, {1.0f, -256.0f},
                                               {5.0f, -256.0f}, {6.0f, -128.0f}, {6.5f, 0.0f},
                                               {100.0f, 0.0f}};
    for (const auto& [t, x] : samples)
        EXPECT_FLOAT_EQ(CLevel9::PanOffset(t), x) << t;

    mLevel.AddObject(L"S_Back_008");
    mLevel.Event(L"a_back_start");
    EXPECT_EQ(mLevel.Object(L"S_Back_008").mCustomDraw, 1);
    mLevel.Event(L"a_move");
    mLevel.UpdateLevelEffects(0.5f, nullptr);
    EXPECT_FLOAT_EQ(mLevel.GetSceneShift(), -128.0f);
    mLevel.UpdateLevelEffects(5.8f, nullptr); // t = 6.3
    EXPECT_NEAR(mLevel.GetSceneShift(), -51.2f, 1e-3f);
    mLevel.UpdateLevelEffects(3.0f, nullptr); // a long frame past the end
    // Compared exactly: a frame that overshoots the end must leave no remainder in the shift.
    EXPECT_EQ(mLevel.GetSceneShift(), 0.0f);
    EXPECT_EQ(mLevel.IsPanning(), 0);
    // A scene start stops a pan.
    mLevel.Event(L"a_move");
    mLevel.UpdateLevelEffects(0.5f, nullptr);
    mLevel.Event(L"a_back_start");
    EXPECT_EQ(mLevel.IsPanning(), 0);
}

TEST(FragmentBurst, TheRecordCarriesTheWholeListAndAllFlags)
{
    dvkgame::CStaticObject3D a, b;
    const FragmentList list = {&a, nullptr, &b};
    const dvkgame::CParamInitEmiterStaticObj3D record = FragmentBurstRecord(list, L"Back17_stena");
    EXPECT_EQ(record.mStaticObjects, list);
    // The null entry counts too, so the counts match the length of the list and not the number of
    // real objects.
    EXPECT_EQ(record.mPieceCount, 3);
    EXPECT_EQ(record.mEmitCount, 3);
    EXPECT_EQ(record.mStaticFlag1, 1);
    EXPECT_EQ(record.mStaticFlag2, 1);
    EXPECT_EQ(record.mPieceFlag, 1);
    EXPECT_EQ(record.mEmiterName, L"Back17_stena");
    EXPECT_EQ(record.mTypeName, L"TEmiterStaticObj3D");
}

class WallBurst : public scripted::ScriptedSceneFixture
{
};

TEST_F(WallBurst, TheSixFragmentsAreRebuiltWithNullsKeptAndThrownOnce)
{
    CRecorded<CLevel17> level(L"Back_017.xml");
    // Fragment 02 is left out on purpose, to give the list a gap.
    level.AddObject(L"S_ChasticySteny_01");
    level.AddObject(L"S_ChasticySteny_03");
    dvkgame::CParticleSystem particles;
    level.SetEffectParticles(&particles);
    level.Event(L"a_back_start");
    dvkgame::CBaseGeometryObject* one = &level.Model(L"S_ChasticySteny_01");
    dvkgame::CBaseGeometryObject* three = &level.Model(L"S_ChasticySteny_03");
    // Three fragments listed twice make six slots. An absent one keeps its slot as null, so the
    // positions of the others do not shift.
    const std::vector<dvkgame::CBaseGeometryObject*> expected = {one, nullptr, three, one, nullptr, three};
    ASSERT_EQ(level.GetFragments().size(), 6u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(level.GetFragments()[i], expected[i]) << i;
    EXPECT_EQ(particles.GetEmiterCount(), 0);

    // The name is matched without regard to case. The Test phase answers 1 but throws nothing, as
    // the unchanged emitter count shows.
    EXPECT_EQ(level.OnLogicEvent(L"A_STENA", ELogicPhase::Test), 1);
    EXPECT_EQ(particles.GetEmiterCount(), 0);
    EXPECT_EQ(level.Event(L"a_stena"), 1);
    EXPECT_EQ(particles.GetEmiterCount(), 1);
    // Without a particle system the burst has nowhere to go, and nothing breaks.
    level.SetEffectParticles(nullptr);
    // The event still counts as handled, so the answer does not depend on a particle system being
    // set.
    EXPECT_EQ(level.Event(L"a_stena"), 1);
}

} // namespace
