// The creature's appearance in level 1: the body's frames over the show's clock, the jolt as the disc starts,
// the rings and the flash of the disc phase, and nothing drawn before or after the show.
#include "Levels/GarumShow.h"
#include "Levels/Level1.h"
#include "Levels/LevelEffects.h"
#include "ProbeModel.h"
#include "ScriptedSceneFixture.h"

#include <plat/wstr.h>

#include <cmath>
#include <memory>

namespace
{

using scripted::CProbeModel;
using scripted::CRecorded;

class CJoltedLevel1 : public CLevel1
{
  public:
    float Jolt() const { return mSceneMatrix.m[3][2]; }
};

TEST(CreatureShow, TheBodyHoldsOpensHoldsAndClosesAtItsTimes)
{
    struct SCase
    {
        float t;
        int frame;
        bool closed;
    };
    const SCase cases[] = {
        {0.0f, 0, false},  {4.0f, 0, false},  {4.1f, 1, false}, {4.24f, 3, false},
        {4.47f, 7, false}, {4.48f, 7, false}, {5.0f, 7, false}, {5.1f, 3, false},
        {5.19f, 0, false}, {5.21f, 0, true},  {9.0f, 0, true},
    };
    for (const SCase& c : cases)
    {
        bool closed = !c.closed;
        EXPECT_EQ(CGarumShow::BodyFrame(c.t, closed), c.frame) << c.t;
        EXPECT_EQ(closed, c.closed) << c.t;
    }
}

TEST(CreatureShow, TheJoltReachesItsDepthAtATenthOfASecondAndIsOverAtAFifth)
{
    const std::pair<float, float> cases[] = {
        {0.0f, 0.0f}, {0.05f, -36.75f}, {0.1f, -49.0f}, {0.15f, -36.75f}, {0.2f, 0.0f}, {1.0f, 0.0f},
    };
    for (const auto& [d, z] : cases)
        EXPECT_NEAR(SceneJolt(d / 0.2f), z, 1e-3f) << d;
}

class CreatureLevel : public scripted::ScriptedSceneFixture
{
  protected:
    void SetUp() override
    {
        ScriptedSceneFixture::SetUp();
        mLevel = std::make_unique<CRecorded<CJoltedLevel1>>(L"Back_001.xml");
        for (int i = 1; i <= 8; ++i)
            mFrames[i - 1] = &scripted::AddProbe(*mLevel, plat::WFormat(L"S_Garum_0%i", i));
        mDisc = &scripted::AddProbe(*mLevel, L"S_DiskSveta");
        mFlash = &scripted::AddProbe(*mLevel, L"S_Vspishka", {100.0f, 0.0f, 200.0f});
        mLevel->Event(L"a_back_start");
    }
    void Draw()
    {
        mLevel->DrawObject(mLevel->Object(L"S_Garum_01"));
        mLevel->DrawObject(mLevel->Object(L"S_DiskSveta"));
    }
    // Frames of 0.02 s until the show time reaches t, drawn as the scene draws them.
    void RunTo(float t)
    {
        while (mLevel->GetShow().GetTime() < t - 1e-4f)
        {
            mLevel->UpdateLevelEffects(0.02f, nullptr);
            Draw();
        }
    }
    void ClearProbes()
    {
        for (CProbeModel* frame : mFrames)
            frame->Clear();
        mDisc->Clear();
        mFlash->Clear();
    }
    // The body frame drawn last (1 .. 8), 0 when none was.
    int DrawnFrame()
    {
        int drawn = 0;
        for (int i = 0; i < 8; ++i)
            if (!mFrames[i]->mDraws.empty())
                drawn = i + 1;
        return drawn;
    }
    size_t Draws()
    {
        size_t n = mDisc->mScales.size() + mFlash->mDraws.size();
        for (CProbeModel* frame : mFrames)
            n += frame->mDraws.size();
        return n;
    }

    std::unique_ptr<CRecorded<CJoltedLevel1>> mLevel;
    CProbeModel* mFrames[8] = {};
    CProbeModel* mDisc = nullptr;
    CProbeModel* mFlash = nullptr;
};

TEST_F(CreatureLevel, TheStartMakesBothObjectsCustomDrawnAndNothingIsDrawnBeforeTheShow)
{
    EXPECT_EQ(mLevel->Object(L"S_Garum_01").mCustomDraw, 1);
    EXPECT_EQ(mLevel->Object(L"S_DiskSveta").mCustomDraw, 1);
    EXPECT_EQ(mLevel->OnLogicEvent(L"a_start_garum", ELogicPhase::Test), 1);
    for (int i = 0; i < 10; ++i)
    {
        mLevel->UpdateLevelEffects(0.1f, nullptr);
        Draw();
    }
    EXPECT_FALSE(mLevel->GetShow().IsActive());
    EXPECT_EQ(Draws(), 0u);
}

TEST_F(CreatureLevel, TheBodyFadesInAndShowsTheFrameOfTheClock)
{
    EXPECT_EQ(mLevel->Event(L"A_START_GARUM"), 1);
    RunTo(1.0f);
    ClearProbes();
    Draw();
    ASSERT_EQ(DrawnFrame(), 1);
    EXPECT_NEAR(mFrames[0]->mDraws.back().alpha, 0.125f,
                0.01f); // a = t / 2, drawn with a cubed
    RunTo(4.24f);
    ClearProbes();
    Draw();
    EXPECT_EQ(DrawnFrame(), 4);
    EXPECT_FLOAT_EQ(mFrames[3]->mDraws.back().alpha, 1.0f);
    EXPECT_TRUE(mDisc->mScales.empty()); // the disc waits for the body to close
}

TEST_F(CreatureLevel, TheDiscJoltsTheViewRingsOutAndTheShowEnds)
{
    mLevel->Event(L"a_start_garum");
    RunTo(5.2f);
    EXPECT_FALSE(mLevel->GetShow().IsDiscActive());
    RunTo(5.24f); // the body has closed: the disc phase has begun
    ASSERT_TRUE(mLevel->GetShow().IsDiscActive());
    float deepest = 0.0f;
    while (mLevel->GetShow().GetDiscTime() < 0.3f)
    {
        mLevel->UpdateLevelEffects(0.01f, nullptr);
        deepest = std::min(deepest, mLevel->Jolt());
    }
    EXPECT_NEAR(deepest, -49.0f, 0.5f);
    EXPECT_FLOAT_EQ(mLevel->Jolt(), 0.0f);

    // The rings under way at each disc time: ring k grows from 0.2 k for half a second.
    struct SCase
    {
        float d;
        size_t rings;
    };
    for (const SCase c : {SCase{0.45f, 3}, SCase{0.75f, 2}, SCase{1.05f, 1}, SCase{1.5f, 0}})
    {
        while (mLevel->GetShow().GetDiscTime() < c.d)
            mLevel->UpdateLevelEffects(0.01f, nullptr);
        ClearProbes();
        Draw();
        EXPECT_EQ(mDisc->mScales.size(), c.rings) << c.d;
        ASSERT_EQ(mFlash->mDraws.size(), 1u) << c.d;
        EXPECT_FLOAT_EQ(mFlash->GetPosition3D().x, 100.0f) << c.d; // put back after the draw
    }
    // Half-way through the flight the flash is at half its place, a quarter strong.
    while (mLevel->GetShow().GetDiscTime() < 1.0f)
        mLevel->UpdateLevelEffects(0.01f, nullptr);
    ClearProbes();
    Draw();
    const float r = mLevel->GetShow().GetDiscTime() / 2.0f;
    EXPECT_NEAR(mFlash->mDraws.back().position.x, 100.0f * (1.0f - r), 1e-3f);
    EXPECT_NEAR(mFlash->mDraws.back().alpha, r * r, 1e-4f);
    EXPECT_NEAR(mFlash->mDraws.back().scale.x, 30.0f * r, 1e-3f);
    EXPECT_EQ(DrawnFrame(), 1); // the body stays until the disc's second second

    while (mLevel->GetShow().GetDiscTime() <= 2.0f)
        mLevel->UpdateLevelEffects(0.01f, nullptr);
    ClearProbes();
    Draw();
    EXPECT_EQ(DrawnFrame(), 0);
    EXPECT_EQ(mFlash->mDraws.size(), 1u);

    while (mLevel->GetShow().IsActive())
        mLevel->UpdateLevelEffects(0.01f, nullptr);
    EXPECT_GT(mLevel->GetShow().GetDiscTime(), 4.0f);
    ClearProbes();
    Draw();
    EXPECT_EQ(Draws(), 0u);
}

TEST_F(CreatureLevel, ANewStartRestartsTheShowAndAVisitStartStopsIt)
{
    mLevel->Event(L"a_start_garum");
    RunTo(5.3f);
    ASSERT_TRUE(mLevel->GetShow().IsDiscActive());
    mLevel->Event(L"a_start_garum");
    EXPECT_FLOAT_EQ(mLevel->GetShow().GetTime(), 0.0f);
    EXPECT_FALSE(mLevel->GetShow().IsDiscActive());
    RunTo(1.0f);
    mLevel->Event(L"a_back_start");
    EXPECT_FALSE(mLevel->GetShow().IsActive());
    ClearProbes();
    Draw();
    EXPECT_EQ(Draws(), 0u);
}

} // namespace
