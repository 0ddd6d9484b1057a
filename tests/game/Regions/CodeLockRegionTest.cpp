// The code lock region: the code 7-2-5-1 (by the wheels' digits) opens it once, the turns are saved per
// wheel object and come back as digits, the wheels roll one way, and the drawing leaves the texture
// transform of stage 0 as it found it.
#include "../Levels/SceneRenderFixture.h"
#include "../Levels/ScriptedSceneFixture.h"
#include "Regions/Level12Region2.h"

#include <dvkcore/RenderSystem.h>

#include <array>
#include <vector>

namespace
{

using scripted::CRecorded;

class CParent : public CBaseBack
{
  public:
    CParent() { SetName(L"Back_012.xml"); }
};

class CodeLock : public scripted::ScriptedSceneFixture
{
  protected:
    void SetUp() override
    {
        ScriptedSceneFixture::SetUp();
        Make();
    }
    // A fresh region of the same scene: a later visit after leaving.
    void Make()
    {
        mLock = std::make_unique<CRecorded<CLevel12Region2>>(L"Back_012_reg_02.xml");
        mLock->SetParent(&mLevel);
        for (const wchar_t* wheel : {L"S_Kod01", L"S_Kod02", L"S_Kod03", L"S_Kod04"})
            mLock->AddObject(wheel);
        EXPECT_EQ(mLock->Event(L"a_back_start"), 0);
    }
    void Turn(int wheel, int times)
    {
        for (int i = 0; i < times; ++i)
            EXPECT_EQ(mLock->Event(L"del_mouse_Kod0" + std::to_wstring(wheel + 1)), 0);
    }

    CParent mLevel;
    std::unique_ptr<CRecorded<CLevel12Region2>> mLock;
};

TEST_F(CodeLock, OpensOnTheDigitsSevenTwoFiveOne)
{
    struct SCase
    {
        std::array<int, 4> turns;
        bool opens;
    };
    const SCase cases[] = {
        {{7, 2, 5, 1}, true},    {{17, 2, 5, 1}, true}, // the digit counts, not the number of turns
        {{7, 12, 25, 11}, true}, {{7, 2, 5, 2}, false}, {{0, 0, 0, 0}, false},
    };
    for (const SCase& c : cases)
    {
        gCurrentUser = SUserInfo{};
        Make();
        for (int wheel = 0; wheel < 4; ++wheel)
            Turn(wheel, c.turns[size_t(wheel)]);
        // The button answers 0 whether or not the digits were right.
        EXPECT_EQ(mLock->Event(L"del_mouse_Knopka"), 0);
        EXPECT_EQ(mLock->IsOpened(), c.opens ? 1 : 0);
        EXPECT_EQ(mLock->Count(L"a_open_komod"), c.opens ? 1 : 0);
        EXPECT_EQ(mLock->mJournal.size(), c.opens ? 1u : 0u);
    }
}

TEST_F(CodeLock, AnOpenLockNeitherTurnsNorOpensAgain)
{
    Turn(0, 7), Turn(1, 2), Turn(2, 5), Turn(3, 1);
    mLock->Event(L"del_mouse_Knopka");
    EXPECT_EQ(mLock->Event(L"del_mouse_Kod01"), 1);
    EXPECT_EQ(mLock->GetWheelValue(0), 7);
    EXPECT_EQ(mLock->Event(L"del_mouse_Knopka"), 1);
    EXPECT_EQ(mLock->Count(L"a_open_komod"), 1);
    // Test-phase probes change nothing.
    EXPECT_EQ(mLock->OnLogicEvent(L"a_back_start", ELogicPhase::Test), 1);
    EXPECT_EQ(mLock->IsOpened(), 1);
}

TEST_F(CodeLock, ASavedThirteenShowsThreeAtOnceAndCountsOn)
{
    Turn(0, 13);
    Make(); // left and entered again
    EXPECT_EQ(mLock->GetWheelValue(0), 3);
    EXPECT_FLOAT_EQ(mLock->GetWheelOffset(0), -0.3f);
    EXPECT_FLOAT_EQ(mLock->GetWheelTarget(0), -0.3f);
    EXPECT_EQ(mLock->IsOpened(), 0);
    Turn(0, 1);
    EXPECT_EQ(mLock->GetWheelValue(0), 4);
    // The wheels are drawn by the class.
    EXPECT_EQ(mLock->Object(L"S_Kod03").mCustomDraw, 1);
}

TEST_F(CodeLock, OneTurnRollsInAFifthOfASecondAndQuickTurnsRollFaster)
{
    Turn(1, 1);
    mLock->Update(0.1f, nullptr);
    EXPECT_NEAR(mLock->GetWheelOffset(1), -0.05f, 1e-6f);
    mLock->Update(0.1f, nullptr);
    EXPECT_FLOAT_EQ(mLock->GetWheelOffset(1), -0.1f);
    mLock->Update(0.1f, nullptr); // at its target it stays
    EXPECT_FLOAT_EQ(mLock->GetWheelOffset(1), -0.1f);

    Turn(2, 4); // 0.4 to go: four times the speed
    mLock->Update(0.05f, nullptr);
    EXPECT_NEAR(mLock->GetWheelOffset(2), -0.1f, 1e-6f);
}

// A wheel picture that notes the texture matrix of stage 0 it is drawn with.
class CNotingModel : public dvkgame::CStaticObject3D
{
  public:
    void Render() override { mShift = gRenderSystem->GetTransform(16).m[2][1]; }
    float mShift = 99.0f;
};

class CodeLockDraw : public scenetest::SceneRenderFixture
{
};

TEST_F(CodeLockDraw, AWheelIsDrawnShiftedAndTheTextureMatrixIsIdentityAfterwards)
{
    gCurrentUser = SUserInfo{};
    CParent level;
    CRecorded<CLevel12Region2> lock(L"Back_012_reg_02.xml");
    lock.SetParent(&level);
    lock.AddObject(L"S_Kod01", {}, false);
    auto* wheel = new CNotingModel();
    lock.Object(L"S_Kod01").mVisual = wheel;
    lock.Event(L"a_back_start");
    lock.Event(L"del_mouse_Kod01");
    lock.Update(1.0f, nullptr);

    mRender->Begin();
    lock.DrawObject(lock.Object(L"S_Kod01"));
    mRender->End();
    EXPECT_FLOAT_EQ(wheel->mShift, -0.1f);
    const dvkmath::Mat4f after = mRender->GetTransform(16);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(after.m[r][c], r == c ? 1.0f : 0.0f);
}

// Drawn for real with the shipped render settings: the wheel is a window onto one band of a ten-band
// picture, and a turn rolls the next band in (the mesh's own setting keeps the caller's texture transform).
TEST_F(CodeLockDraw, AWheelShowsTheBandOfItsDigit)
{
    // Band k has red 20 k + 20, so the colour tells the band.
    std::vector<uint8_t> rgba;
    for (int band = 0; band < 10; ++band)
        for (int row = 0; row < 4; ++row)
            for (int x = 0; x < 4; ++x)
                rgba.insert(rgba.end(), {uint8_t(20 * band + 20), 0, 0, 255});
    ASSERT_TRUE(dvkfixture::WritePng(mDir.Path() / "Data/Models/wheel.png", 4, 40, rgba));
    dvkfixture::SQuadStyle style = Style("wheel.png");
    style.vSpan = 0.1f;
    dvkfixture::CModelFileBuilder models;
    models.AddQuad("S_Kod01", {0, 0, 1024, 768}, 0, style);
    ASSERT_TRUE(models.Write(mDir.Path() / "Data/Models/Scene.DVKM"));
    ASSERT_TRUE(dvkfixture::CModelFileBuilder()
                    .AddPickRect("T", {0, 0, 1, 1})
                    .Write(mDir.Path() / "Data/Models/Scene.DVKT"));

    gCurrentUser = SUserInfo{};
    CParent level;
    CRecorded<CLevel12Region2> lock(L"Back_012_reg_02.xml");
    lock.SetParent(&level);
    ASSERT_EQ(lock.LoadScene(WriteScene(scenetest::SceneXml({{"S_Kod01", ""}}), {}, "Back_012_reg_02")), 1);
    lock.StartBack(0);
    ASSERT_EQ(lock.Load(3), 1);
    const auto frame = [&]
    {
        mRender->Clear();
        mRender->Begin();
        mRender->SetZEnable(0);
        lock.DrawObjects(0);
        mRender->End();
        return At(32, 24).r;
    };
    lock.Event(L"a_back_start");
    lock.Update(1.0f, nullptr);
    EXPECT_NEAR(frame(), 20, 3); // digit 0: band 0
    lock.Event(L"del_mouse_Kod01");
    lock.Update(1.0f, nullptr);
    EXPECT_NEAR(frame(), 200, 3); // digit 1: the band above it, 9
    lock.UnLoad(3);
}

} // namespace
