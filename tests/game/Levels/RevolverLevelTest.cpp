// The revolver shot of level 14: the timeline's pace and length, its events in order (the one-off ones once),
// the two bullets on their paths only during their own flights, the swing of the revolver and straps, and the
// lamp and shade falling and fading.
#include "Levels/Level14.h"
#include "ProbeModel.h"
#include "ScriptedSceneFixture.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace
{

using scripted::CProbeModel;
using scripted::CRecorded;
using scripted::Names;

// Steps the level's shot in small frames and reads the result from its getters, its event journal
// and probe models that record how they were drawn. Two clocks matter: the fixture adds up real
// seconds, while the level's shot clock runs faster or slower by section, so tests state lengths
// in the first and positions in the second. Probes keep their draws until cleared, so a test
// clears them before counting a new draw. The probes must be added before the start event, which
// switches the objects to custom drawing.
class RevolverLevel : public scripted::ScriptedSceneFixture
{
  protected:
    void SetUp() override
    {
        ScriptedSceneFixture::SetUp();
        mLevel = std::make_unique<CRecorded<CLevel14>>(L"Back_014.xml");
        mRevolver = &scripted::AddProbe(*mLevel, L"S_Revolver", {10.0f, 0.0f, 20.0f});
        mRevolver->SetDirection3D({0.0f, 0.0f, 1.0f});
        mStrap = &scripted::AddProbe(*mLevel, L"S_Remeshok_02");
        mBullet1 = &scripted::AddProbe(*mLevel, L"S_Pulya_01", {1.0f, 2.0f, 3.0f});
        mBullet2 = &scripted::AddProbe(*mLevel, L"S_Pulya_02");
        mLamp = &scripted::AddProbe(*mLevel, L"S_Lampa14", {-24.0f, 0.0f, 360.0f});
        mLevel->Event(L"a_back_start");
        // Drops what the start event recorded, so the journal holds just the events raised from
        // here on.
        mLevel->mJournal.clear();
    }
    void Draw()
    {
        for (const wchar_t* name :
             {L"S_Revolver", L"S_Remeshok_02", L"S_Pulya_01", L"S_Pulya_02", L"S_Lampa14"})
            mLevel->DrawObject(mLevel->Object(name));
    }
    // The same dt goes to the level and to mElapsed, which stays in real seconds and is not scaled
    // by the timeline's pace.
    void Frame(float dt)
    {
        mLevel->UpdateLevelEffects(dt, nullptr);
        mElapsed += dt;
    }
    // The first time each event was raised, in order.
    Names FirstTimes() const
    {
        // Keeps the first occurrence of each name, so an event raised on many frames still takes
        // one place in the order.
        Names first;
        for (const std::wstring& e : mLevel->mJournal)
            if (std::find(first.begin(), first.end(), e) == first.end())
                first.push_back(e);
        return first;
    }

    std::unique_ptr<CRecorded<CLevel14>> mLevel;
    // Raw pointers to the probes added in SetUp, kept so tests can read their recorded draws and
    // resting placement.
    CProbeModel* mRevolver = nullptr;
    CProbeModel* mStrap = nullptr;
    CProbeModel* mBullet1 = nullptr;
    CProbeModel* mBullet2 = nullptr;
    CProbeModel* mLamp = nullptr;
    float mElapsed = 0.0f;
};

TEST_F(RevolverLevel, TheStartMakesTheObjectsCustomDrawnAndTheShotWaits)
{
    for (const wchar_t* name : {L"S_Revolver", L"S_Remeshok_02", L"S_Pulya_01", L"S_Pulya_02", L"S_Lampa14"})
        EXPECT_EQ(mLevel->Object(name).mCustomDraw, 1) << name;
    // The Test phase reports that the event would be accepted but starts nothing: a full second
    // later the shot is still inactive and its clock is at 0.
    EXPECT_EQ(mLevel->OnLogicEvent(L"a_vistrel2", ELogicPhase::Test), 1);
    Frame(1.0f);
    EXPECT_FALSE(mLevel->IsShotActive());
    EXPECT_FLOAT_EQ(mLevel->GetShotTime(), 0.0f);
    EXPECT_TRUE(mLevel->mJournal.empty());
}

TEST_F(RevolverLevel, TheTimelineRunsItsEventsInOrderAndLastsAboutSevenPointSevenSeconds)
{
    // The upper case spelling also checks that event names match without regard to case.
    EXPECT_EQ(mLevel->Event(L"A_VISTREL2"), 1);
    while (mLevel->mJournal.empty())
        Frame(0.02f);
    EXPECT_NEAR(mElapsed, 0.5f, 0.03f); // double pace until the first shot
    // Up to the first event the swing clock has run at the same double pace, so 0.5 real seconds
    // bring it to about 1.
    EXPECT_NEAR(mLevel->GetSwingTime(), 1.0f, 0.05f);
    while (mLevel->IsShotActive())
        Frame(0.02f);
    EXPECT_NEAR(mElapsed, 7.7f, 0.05f);
    EXPECT_FLOAT_EQ(mLevel->GetShotTime(), 0.0f);
    const Names order = {L"Vspishka_01_on", L"Vspishka_01_off", L"Vspishka_02_on", L"Vspishka_02_off",
                         L"Vspishka_03_on", L"Vspishka_03_off", L"a_vistrel3"};
    // Compared through FirstTimes because the raw journal repeats Vspishka_01_on.
    EXPECT_EQ(FirstTimes(), order);
    for (const wchar_t* once : {L"Vspishka_02_on", L"Vspishka_03_on", L"a_vistrel3"})
        EXPECT_EQ(mLevel->Count(once), 1) << once;
    EXPECT_GT(mLevel->Count(L"Vspishka_01_on"),
              1); // raised every frame of its range
    // Ended: the timeline stays quiet.
    mLevel->mJournal.clear();
    Frame(1.0f);
    EXPECT_TRUE(mLevel->mJournal.empty());
}

TEST_F(RevolverLevel, TheFirstBulletFliesInTheFrameTheClockPassesOne)
{
    mLevel->Event(L"a_vistrel2");
    Frame(0.3f); // t 0.6
    EXPECT_EQ(mLevel->GetBulletShown(), 0);
    Frame(0.3f); // t 1.2 at double pace, then 1.5 in the first bullet's range
    // One frame can move the clock twice: 0.6 plus 2 x 0.3 gives 1.2, which lies in the bullet's
    // range, and that range adds another 0.3.
    EXPECT_FLOAT_EQ(mLevel->GetShotTime(), 1.5f);
    // The swing clock takes the double-pace step but not the bullet's extra one, so the two clocks
    // part here.
    EXPECT_FLOAT_EQ(mLevel->GetSwingTime(), 1.2f);
    EXPECT_EQ(mLevel->mJournal, Names{L"Vspishka_01_on"}); // t was not above 1.2 before the step
    ASSERT_EQ(mLevel->GetBulletShown(), 1);
    // At t 1.5 the bullet is halfway along its path: x is -35.5, between 92 and -163, and z is
    // 192, between 117 and 267.
    EXPECT_FLOAT_EQ(mLevel->GetBulletPos().x, (92.0f - 163.0f) / 2.0f);
    EXPECT_FLOAT_EQ(mLevel->GetBulletPos().z, (117.0f + 267.0f) / 2.0f);
    Draw();
    ASSERT_EQ(mBullet1->mDraws.size(), 1u);
    EXPECT_FLOAT_EQ(mBullet1->mDraws[0].position.x, (92.0f - 163.0f) / 2.0f);
    EXPECT_FLOAT_EQ(mBullet1->GetPosition3D().x, 1.0f); // placed back
    EXPECT_TRUE(mBullet2->mDraws.empty());
}

TEST_F(RevolverLevel, EachBulletIsDrawnOnlyDuringItsOwnFlight)
{
    mLevel->Event(L"a_vistrel2");
    Draw();
    while (mLevel->IsShotActive())
    {
        Frame(0.02f);
        const float t = mLevel->GetShotTime();
        // Cleared every frame, so the draw counts below belong to this frame alone.
        mBullet1->Clear();
        mBullet2->Clear();
        Draw();
        const int shown = mLevel->GetBulletShown();
        EXPECT_EQ(mBullet1->mDraws.size(), shown == 1 ? 1u : 0u) << t;
        EXPECT_EQ(mBullet2->mDraws.size(), shown == 2 ? 1u : 0u) << t;
        if (shown == 2)
        {
            // The second path starts where the first ends and leads to the lamp's x and z. At t
            // 2.5, f is 0.5, giving x -93.5 and z 313.5.
            const float f = t - 2.0f;
            EXPECT_NEAR(mBullet2->mDraws[0].position.x, -163.0f * (1.0f - f) - 24.0f * f, 1e-3f);
            EXPECT_NEAR(mBullet2->mDraws[0].position.z, 267.0f * (1.0f - f) + 360.0f * f, 1e-3f);
        }
        // The first flies for t 1 .. 2, the second for t 2 .. 3 (by the clock before its step).
        if (shown == 1)
            EXPECT_TRUE(t > 1.0f && t <= 2.0f + 0.02f) << t;
        else if (shown == 2)
            EXPECT_TRUE(t > 2.0f && t < 3.0f + 1.94f * 0.02f) << t;
        else
            EXPECT_TRUE(t <= 1.0f || t >= 3.0f) << t;
    }
}

TEST_F(RevolverLevel, TheRevolverAndStrapsSwingFromTheRecoilAndSettle)
{
    mLevel->Event(L"a_vistrel2");
    // Stops near the first peak of the swing, where the angle is large enough to tell a swing from
    // rest.
    while (mLevel->GetSwingTime() < 1.7f)
        Frame(0.01f);
    const float s = mLevel->GetSwingTime();
    Draw();
    // A sine that starts at swing time 1.2, scaled by 0.4 and by a square that fades to zero at
    // 8.2. At 1.7 the sine is 1 and the fade is (6.5 / 7) squared, so the angle is about 0.345.
    const float angle =
        std::sin(std::numbers::pi_v<float> * (s - 1.2f)) * 0.4f * std::pow((8.2f - s) / 7.0f, 2.0f);
    ASSERT_EQ(mRevolver->mDraws.size(), 1u);
    // The resting direction is (0, 0, 1), so turning it by the angle gives -sin in x and cos in z.
    EXPECT_NEAR(mRevolver->mDraws[0].direction.x, -std::sin(angle), 1e-4f);
    EXPECT_NEAR(mRevolver->mDraws[0].direction.z, std::cos(angle), 1e-4f);
    EXPECT_GT(angle, 0.3f);
    EXPECT_FLOAT_EQ(mRevolver->GetDirection3D().z,
                    1.0f); // put back after the draw
    EXPECT_EQ(mStrap->mDraws.size(), 1u);

    while (mLevel->IsShotActive())
        Frame(0.02f);
    mRevolver->Clear();
    Draw();
    ASSERT_EQ(mRevolver->mDraws.size(),
              1u); // settled: drawn as the scene draws it
    EXPECT_FLOAT_EQ(mRevolver->mDraws[0].direction.z, 1.0f);
}

TEST_F(RevolverLevel, TheLampFallsAndFadesAndIsBackInPlaceOnceTheTimelineEnds)
{
    mLevel->Event(L"a_vistrel2");
    while (mLevel->GetShotTime() < 3.5f)
        Frame(0.01f);
    // Time since the fall began at t 3. At c 0.5 the lamp has dropped 600 x 0.25 = 150, to z 210,
    // with alpha 0.5.
    const float c = mLevel->GetShotTime() - 3.0f;
    Draw();
    ASSERT_EQ(mLamp->mDraws.size(), 1u);
    EXPECT_NEAR(mLamp->mDraws[0].position.z, 360.0f - 600.0f * c * c, 1e-2f);
    EXPECT_NEAR(mLamp->mDraws[0].alpha, 1.0f - c, 1e-5f);
    // The fall is applied for the draw alone. The model's own height and alpha are back
    // afterwards, so the next frame again starts from the resting place.
    EXPECT_FLOAT_EQ(mLamp->GetPosition3D().z, 360.0f);
    EXPECT_FLOAT_EQ(mLamp->GetAlpha(), 1.0f);

    while (mLevel->IsShotActive())
        Frame(0.02f);
    mLamp->Clear();
    Draw();
    ASSERT_EQ(mLamp->mDraws.size(), 1u);
    EXPECT_FLOAT_EQ(mLamp->mDraws[0].position.z, 360.0f);
}

TEST_F(RevolverLevel, ASecondShotRestartsTheTimelineAndAVisitStartStopsIt)
{
    mLevel->Event(L"a_vistrel2");
    while (mLevel->GetShotTime() < 2.5f)
        Frame(0.02f);
    // Raised while the second bullet is in flight, so both clocks have to go back to 0 from the
    // middle of a run.
    mLevel->Event(L"a_vistrel2");
    EXPECT_FLOAT_EQ(mLevel->GetShotTime(), 0.0f);
    EXPECT_FLOAT_EQ(mLevel->GetSwingTime(), 0.0f);
    EXPECT_TRUE(mLevel->IsShotActive());
    // At double pace 0.6 seconds carry the clock past 1, so the visit start below interrupts a
    // bullet that is already flying.
    Frame(0.6f);
    mLevel->Event(L"a_back_start");
    EXPECT_FALSE(mLevel->IsShotActive());
    EXPECT_EQ(mLevel->GetBulletShown(), 0);
}

} // namespace
