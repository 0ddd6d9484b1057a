// Level 37: the nineteen plate fragments shake within three units for three seconds, then drift and
// fade, after which the scene draws them at their own place; the greenery is drawn only while its
// layers slide, on a clock that slows near its end; the two layers are loaded once per attach.
#include "CountingModel.h"
#include "Levels/Level37.h"

#include <plat/crt.h>

#include <cmath>
#include <memory>

namespace
{

using scripted::CCountingModel;
using scripted::CRecorded;

constexpr float kDt = 0.02f;

class TremblingPlate : public scripted::ScriptedFilesFixture
{
  protected:
    void SetUp() override
    {
        ScriptedFilesFixture::SetUp();
        crt::srand(37);
        mLevel = std::make_unique<CRecorded<CLevel37>>(L"Back_037.xml");
    }
    void Run(float seconds, bool withEffects = true)
    {
        for (int i = 0; i < int(seconds / kDt + 0.5f); ++i)
        {
            mLevel->UpdateObjects(kDt);
            if (withEffects)
                mLevel->UpdateLevelEffects(kDt, nullptr);
        }
    }
    void Draw(const wchar_t* name) { mLevel->DrawObject(mLevel->Object(name)); }

    std::unique_ptr<CRecorded<CLevel37>> mLevel;
};

TEST_F(TremblingPlate, TheSceneStartMarksTheGreeneryAndNineteenFragments)
{
    for (const wchar_t* name :
         {L"D_zelen_026_2", L"S_ChasticyPlity_01", L"S_ChasticyPlity_09", L"S_ChasticyPlity_010",
          L"S_ChasticyPlity_019", L"S_ChasticyPlity_020", L"S_ChasticyPlity_10"})
        mLevel->AddObject(name);
    EXPECT_EQ(mLevel->OnLogicEvent(L"a_back_start", ELogicPhase::Test), 1);
    EXPECT_EQ(mLevel->Object(L"D_zelen_026_2").mCustomDraw, 0);
    EXPECT_EQ(mLevel->Event(L"a_back_start"), 1);
    for (const wchar_t* name : {L"D_zelen_026_2", L"S_ChasticyPlity_01", L"S_ChasticyPlity_09",
                                L"S_ChasticyPlity_010", L"S_ChasticyPlity_019"})
        EXPECT_EQ(mLevel->Object(name).mCustomDraw, 1) << plat::WideToUtf8(name);
    EXPECT_EQ(mLevel->Object(L"S_ChasticyPlity_020").mCustomDraw, 0);
    EXPECT_EQ(mLevel->Object(L"S_ChasticyPlity_10").mCustomDraw, 0);
}

TEST_F(TremblingPlate, FragmentsShakeForThreeSecondsThenDriftAndFadeOut)
{
    const dvkmath::Vec3f home{100, 4, 50};
    CCountingModel& first = scripted::AddCountingObject(*mLevel, L"S_ChasticyPlity_01", home);
    mLevel->Event(L"a_back_start");
    Draw(L"S_ChasticyPlity_01");
    ASSERT_EQ(first.mRenders, 1);
    EXPECT_EQ(first.mAt, home); // still until the shaking starts

    mLevel->Event(L"a_start_droj");
    EXPECT_EQ(mLevel->GetShakeState(), 1);
    bool moved = false;
    for (int frame = 0; frame < 140; ++frame) // 2.8 s, drawn every frame
    {
        Run(kDt, false);
        Draw(L"S_ChasticyPlity_01");
        const dvkmath::Vec3f d = first.mAt - home;
        ASSERT_LE(std::fabs(d.x), 3.0f);
        ASSERT_LE(std::fabs(d.z), 3.0f);
        ASSERT_EQ(d.y, 0.0f);
        moved = moved || d.x != 0.0f || d.z != 0.0f;
        ASSERT_EQ(first.GetPosition3D(), home); // put back after each draw
        ASSERT_GE(mLevel->GetStepLength(0), 0.05f);
        ASSERT_LE(mLevel->GetStepLength(0), 0.2f);
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(mLevel->GetShakeState(), 1);

    Run(0.3f, false);
    ASSERT_EQ(mLevel->GetShakeState(), 2);
    const float drift = mLevel->GetDrift(0);
    Run(0.5f, false);
    EXPECT_NEAR(mLevel->GetDrift(0) - drift, 0.5f * mLevel->GetDriftSpeed(0), 1e-2f);
    for (int i = 0; i < CLevel37::kFragments; ++i)
    {
        EXPECT_GE(mLevel->GetDriftSpeed(i), 50.0f);
        EXPECT_LE(mLevel->GetDriftSpeed(i), 200.0f);
        EXPECT_LT(mLevel->GetFragmentAlpha(i), 1.0f);
    }
    const int before = first.mRenders;
    Draw(L"S_ChasticyPlity_01");
    EXPECT_EQ(first.mRenders, before + 1);
    EXPECT_GT(first.mAt.z, home.z + 20.0f); // drifting up the screen
    EXPECT_LT(first.mMeshAlpha, 1.0f);

    // Every fragment has faded within 1.25 s; the scene then draws the object at its own place.
    Run(1.0f, false);
    for (int i = 0; i < CLevel37::kFragments; ++i)
        EXPECT_EQ(mLevel->GetFragmentAlpha(i), -1.0f) << i;
    Draw(L"S_ChasticyPlity_01");
    EXPECT_EQ(first.mRenders, before + 2);
    EXPECT_EQ(first.mAt, home);
}

TEST_F(TremblingPlate, TheSlabClockSlowsToAFifthNearItsEndAndHidesTheGreeneryWhenDone)
{
    const std::pair<float, float> rates[] = {
        {0.0f, 1.0f}, {2.7f, 1.0f}, {2.9f, 0.2f}, {3.1f, 1.0f}, {3.5f, 1.0f}};
    for (const auto& [t, rate] : rates)
        EXPECT_NEAR(CLevel37::SlabRate(t), rate, 1e-5f) << t;
    EXPECT_EQ(CLevel37::SlabScroll(0.3f), 0.0f);
    EXPECT_NEAR(CLevel37::SlabScroll(1.3f), 1.8f, 1e-5f);

    CCountingModel& greenery = scripted::AddCountingObject(*mLevel, L"D_zelen_026_2", {});
    mLevel->Event(L"a_back_start");
    Draw(L"D_zelen_026_2");
    EXPECT_EQ(greenery.mRenders, 0); // invisible until the layers start

    mLevel->Event(L"a_PlitkaStart");
    Run(4.55f);
    EXPECT_EQ(mLevel->IsSlabOn(), 1); // more than four seconds of real time
    Draw(L"D_zelen_026_2");
    EXPECT_EQ(greenery.mRenders, 1);
    Run(0.2f);
    EXPECT_EQ(mLevel->IsSlabOn(), 0);
    Draw(L"D_zelen_026_2");
    EXPECT_EQ(greenery.mRenders, 1);

    mLevel->Event(L"a_PlitkaStart");
    Run(1.0f);
    mLevel->Event(L"a_back_beg");
    EXPECT_EQ(mLevel->IsSlabOn(), 0);
    EXPECT_EQ(mLevel->GetSlabTime(), 0.0f);
}

TEST_F(TremblingPlate, TheLayersAreLoadedOncePerAttachSkippedWhenMissingAndFreed)
{
    mLevel->InitBack(nullptr, nullptr);
    EXPECT_EQ(mLevel->GetLoft(0), nullptr);
    mLevel->AddObject(L"D_zelen_026_2");
    mLevel->Event(L"a_PlitkaStart");
    Run(1.0f);
    Draw(L"D_zelen_026_2"); // no layers: only the greenery

    dvkfixture::CModelFileBuilder layers;
    layers.AddQuad("Loft01", {0, 0, 512, 384}, 2.0f).AddQuad("Loft02", {0, 0, 512, 384}, 3.0f);
    Write(layers, "Set1_back_037_anim.DVKM");
    mLevel->InitBack(nullptr, nullptr);
    mLevel->InitBack(nullptr, nullptr); // a resume attaches again: the first pair is freed
    EXPECT_NE(mLevel->GetLoft(0), nullptr);
    EXPECT_NE(mLevel->GetLoft(1), nullptr);
    mLevel->Release();
    EXPECT_EQ(mLevel->GetLoft(0), nullptr);
    EXPECT_EQ(mLevel->GetLoft(1), nullptr);
}

} // namespace
