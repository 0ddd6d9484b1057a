// Level 47: the clouds invisible until "a_garum_start", grown in and whirling, two of them circling the
// origin, then gathering from their last places towards one point while they fade; the stars and
// glows driven by a clock that no scene start resets.
#include "CountingModel.h"
#include "Levels/Level47.h"

#include <cmath>
#include <memory>

namespace
{

using scripted::CCountingModel;
using scripted::CRecorded;

constexpr float kDt = 0.01f;

void ExpectNear(const dvkmath::Vec3f& got, const dvkmath::Vec3f& want, float tolerance = 1e-2f)
{
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

class StarEyesLevel : public scripted::ScriptedSceneFixture
{
  protected:
    void SetUp() override
    {
        ScriptedSceneFixture::SetUp();
        mLevel = std::make_unique<CRecorded<CLevel47>>(L"Back_047.xml");
    }
    CCountingModel& Add(const wchar_t* name, dvkmath::Vec3f at = {})
    {
        return scripted::AddCountingObject(*mLevel, name, at);
    }
    void Run(float seconds)
    {
        for (int i = 0; i < int(seconds / kDt + 0.5f); ++i)
            mLevel->UpdateLevelEffects(kDt, nullptr);
    }
    void Draw(const wchar_t* name) { mLevel->DrawObject(mLevel->Object(name)); }

    std::unique_ptr<CRecorded<CLevel47>> mLevel;
};

TEST_F(StarEyesLevel, CloudsAreInvisibleBeforeTheShowAndHalfGrownAtHalfASecond)
{
    CCountingModel& big = Add(L"oblako_01", {-200, 0, 100});
    CCountingModel& pulsing = Add(L"oblako_mini_1_04");
    CCountingModel& third = Add(L"oblako_02");
    mLevel->Event(L"a_back_start");
    EXPECT_EQ(mLevel->Object(L"oblako_01").mCustomDraw, 1);
    Run(1.0f);
    Draw(L"oblako_01");
    EXPECT_EQ(big.mScale.x, 0.0f);
    EXPECT_EQ(big.mAlpha, 0.0f);

    EXPECT_EQ(mLevel->OnLogicEvent(L"a_garum_start", ELogicPhase::Test), 1);
    EXPECT_EQ(mLevel->AreCloudsOn(), 0);
    mLevel->Event(L"a_garum_start");
    Run(0.5f);
    const float t = mLevel->GetCloudTime();
    ASSERT_NEAR(t, 0.5f, 1e-3f);
    for (const wchar_t* name : {L"oblako_01", L"oblako_mini_1_04", L"oblako_02"})
        Draw(name);
    EXPECT_NEAR(big.mScale.x, 0.5f, 1e-3f);
    EXPECT_NEAR(big.mScale.z, 0.5f, 1e-3f);
    EXPECT_NEAR(big.mAlpha, 0.45f, 1e-3f);
    EXPECT_NEAR(pulsing.mAlpha, std::fabs(std::sin(0.8f * t)) * 0.6f * t, 1e-3f);
    EXPECT_NEAR(third.mAlpha, 0.7f * t, 1e-3f);
    ExpectNear(big.mAt, {-200, 0, 100}); // only two clouds circle
    // oblako_01 turns by the slow angle, oblako_02 by 0.3 of it: forward = (-sin a, 0, cos a).
    EXPECT_NEAR(big.mDirection.x, -std::sin(-0.1f * t), 1e-3f);
    EXPECT_NEAR(third.mDirection.x, -std::sin(-0.03f * t), 1e-3f);
}

TEST_F(StarEyesLevel, CirclingCloudsStartTheirGatheringFromTheirLastPlaceOnTheCircle)
{
    CCountingModel& circling = Add(L"oblako_mini_1_01", {300, 0, 300});
    mLevel->Event(L"a_back_start");
    mLevel->Event(L"a_garum_start");
    dvkmath::Vec3f home = circling.mAt;       // the place a draw starts from becomes the cloud's home
    for (int frame = 0; frame < 900; ++frame) // up to t = 9, drawn every frame
    {
        mLevel->UpdateLevelEffects(kDt, nullptr);
        if (mLevel->IsGathering())
            break;
        home = circling.GetPosition3D();
        Draw(L"oblako_mini_1_01");
        const float turn = 5.0f * mLevel->GetSpinFast();
        ASSERT_NEAR(mLevel->GetSpinFast(), -0.2f * mLevel->GetCloudTime(), 1e-4f);
        ExpectNear(circling.mAt, {100.0f * std::cos(turn), 0.0f, 100.0f * std::sin(turn)});
    }
    Run(0.1f);
    ASSERT_EQ(mLevel->IsGathering(), 1);
    const float spin = mLevel->GetSpinFast();
    Draw(L"oblako_mini_1_01");
    const float g = mLevel->GetGather();
    EXPECT_GT(g, 0.0f);
    ExpectNear(circling.mAt, home * (1.0f - g) + dvkmath::Vec3f{25, 0, 77} * g);
    Run(0.5f);
    EXPECT_EQ(mLevel->GetSpinFast(), spin); // the angles stay after t = 9
    Run(0.7f);
    EXPECT_EQ(mLevel->AreCloudsOn(), 0); // the gathering lasts 1.25 s
    EXPECT_EQ(mLevel->IsGathering(), 0);
    EXPECT_LE(mLevel->GetCloudFade(), 0.0f);
}

TEST_F(StarEyesLevel, StarsAndGlowsFollowAClockNoSceneStartResets)
{
    CCountingModel& star = Add(L"A_ZvezdaIzGlaz_03");
    CCountingModel& glow = Add(L"A_Zarevo_01");
    CCountingModel& glow2 = Add(L"A_Zarevo_02");
    mLevel->Event(L"a_back_start");
    Run(0.7f);
    const float clock = gGlowClock;
    Draw(L"A_ZvezdaIzGlaz_03");
    Draw(L"A_Zarevo_01");
    Draw(L"A_Zarevo_02");
    const float size = 0.3f + 0.1f * std::sin(4.0f * clock);
    ExpectNear(star.mScale, {size, 1.0f, size}, 1e-4f);
    ExpectNear(star.mDirection, {std::sin(clock), 0.0f, std::cos(clock)}, 1e-4f);
    const float s = 0.5f + 0.1f * std::sin(20.0f * clock);
    EXPECT_NEAR(glow.mMeshAlpha, s, 1e-4f);
    EXPECT_NEAR(glow.mScale.x, s, 1e-4f);
    EXPECT_NEAR(glow2.mMeshAlpha, s, 1e-4f);
    EXPECT_EQ(glow2.mScale.x, 1.0f); // drawn at its own scale

    // A new visit of the scene keeps the phase.
    mLevel = std::make_unique<CRecorded<CLevel47>>(L"Back_047.xml");
    mLevel->Event(L"a_back_start");
    EXPECT_EQ(gGlowClock, clock);
    Run(0.1f);
    EXPECT_NEAR(gGlowClock, clock + 0.1f, 1e-4f);
}

} // namespace
