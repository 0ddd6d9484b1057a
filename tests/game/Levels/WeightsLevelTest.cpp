// The weights under water of level 29: the link orders 3, 1, 4, 5, 2 decide which weights a held weight
// carries, a linked weight at its track's end stops the whole group, "ME_Stop" sounds once per arrival,
// "a_win" comes once when all five rest at the disk level, the heights survive a re-entry, and the
// bubble pools start full.
#include "Levels/Level29PodVodoj.h"
#include "SceneRenderFixture.h"
#include "ScriptedSceneFixture.h"

#include <dvkcore/InputSystem.h>
#include <dvkgame/Camera.h>
#include <dvkgame/MouseCursor.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/wstr.h>

#include <GameCamera.h>
#include <InputFeed.h>

#include <memory>

namespace
{

using scripted::CRecorded;
using Level = CRecorded<CLevel29PodVodoj>;

constexpr float kColumnX[5] = {-300, -150, 0, 150, 300}; // world X of the five weights

class Weights : public scripted::ScriptedFilesFixture
{
  protected:
    void SetUp() override
    {
        ScriptedFilesFixture::SetUp();
        dvktest::AimGameCamera(mCamera);
        gCamera = &mCamera;
        ASSERT_GE(mInput.Init(nullptr), 0);
        ASSERT_GE(mInput.Acquire(), 0);
        gInputSystem = &mInput;
        // Pick squares of 60 about each weight's place; tracks from -200 to 200, weight 2's only up to 110.
        dvkfixture::CModelFileBuilder picks, tracks;
        for (int n = 1; n <= 5; ++n)
        {
            const float sx = kColumnX[n - 1] + 512.0f;
            picks.AddPickRect(plat::WideToUtf8(plat::WFormat(L"TS_girya_%.2d", n)),
                              {sx - 30, 354, sx + 30, 414});
            tracks.AddPoints(plat::WideToUtf8(plat::WFormat(L"P_girya_%.2d", n)),
                             {{kColumnX[n - 1], 0, -200}, {kColumnX[n - 1], 0, n == 2 ? 110.0f : 200.0f}});
        }
        Write(picks, "minigame_girki.DVKT");
        Write(tracks, "minigame_girki.DVKP");
        Make();
    }
    void TearDown() override
    {
        mLevel->Release(0);
        mLevel.reset();
        gInputSystem = nullptr;
        gCamera = nullptr;
        ScriptedFilesFixture::TearDown();
    }
    // A fresh level of the scene: a later visit.
    void Make()
    {
        if (mLevel)
            mLevel->Release(0);
        mLevel = std::make_unique<Level>(L"Back_029_PodVodoj.xml");
        for (int n = 1; n <= 5; ++n)
        {
            mLevel->AddObject(plat::WFormat(L"S_girya_0%i", n));
            mLevel->AddObject(plat::WFormat(L"A_SvechenieGiri0%i", n));
        }
        Journal(*mLevel);
        mLevel->InitBack(nullptr, nullptr);
        mLevel->Event(L"a_back_start");
        mLevel->mJournal.clear();
    }
    float Z(int i) const { return mLevel->GetWeight(i).mPosition.z; }
    void SetZ(int i, float z) { mLevel->Weight(i).mPosition.z = z; }
    // The pick meshes follow the weights where the level draws them.
    void Draw()
    {
        for (int n = 1; n <= 5; ++n)
            mLevel->DrawObject(mLevel->Object(plat::WFormat(L"S_girya_0%i", n)));
    }
    // One frame with the cursor at a world point.
    void Frame(float x, float z)
    {
        mCursor.SetPosition({x + 512.0f, 384.0f - z, 0.0f});
        mLevel->UpdateLevelEffects(0.02f, &mCursor);
        mInput.Update();
        Draw();
    }
    void Press(float x, float z)
    {
        mFeed.Button(true, int(x + 512.0f), int(384.0f - z));
        mInput.Update();
        Frame(x, z);
    }
    void Release(float x, float z)
    {
        mFeed.Button(false, int(x + 512.0f), int(384.0f - z));
        mInput.Update();
        Frame(x, z);
    }
    // Holds weight i by its middle and drags it up by dz.
    void Drag(int i, float dz)
    {
        Draw();
        Press(kColumnX[i], Z(i));
        const float from = Z(i);
        Frame(kColumnX[i], from + dz);
    }

    dvkgame::CCamera mCamera;
    dvkcore::CInputSystem mInput;
    dvktest::InputFeed mFeed{mInput};
    dvkgame::CMouseCursor mCursor{&mCore};
    std::unique_ptr<Level> mLevel;
};

TEST_F(Weights, AHeldWeightCarriesTheWeightsOfLowerLinkOrder)
{
    struct SCase
    {
        int held;
        const wchar_t* sound;
        bool moved[5];
    };
    const SCase cases[] = {
        {1, L"ME_Girka_1", {false, true, false, false, false}}, // weight 2, order 1: alone
        {4, L"ME_Girka_2", {false, true, false, false, true}},  // weight 5, order 2: with weight 2
        {3, L"ME_Girka_5", {true, true, true, true, true}},     // weight 4, order 5: all five
    };
    const float start[5] = {70, 100, -170, -30, -50};
    for (const SCase& c : cases)
    {
        gCurrentUser = SUserInfo{}; // no heights saved by the case before
        Make();
        for (int i = 0; i < 5; ++i)
            EXPECT_FLOAT_EQ(Z(i), start[i]);
        Drag(c.held, -20.0f);
        EXPECT_EQ(mLevel->mJournal.front(), std::wstring(L"sound ") + c.sound);
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(Z(i), c.moved[i] ? start[i] - 20.0f : start[i], 0.5f) << c.held << " " << i;
        Release(kColumnX[c.held], Z(c.held));
    }
}

TEST_F(Weights, ALinkedWeightAtItsTrackEndStopsTheGroupAndTheStopSoundsOncePerArrival)
{
    // Weight 5 carries weight 2, whose track ends at 110, 10 above it.
    Drag(4, 30.0f);
    EXPECT_NEAR(Z(1), 110.0f, 0.5f);
    EXPECT_NEAR(Z(4), -40.0f, 0.5f); // the group stopped 10 up, offsets kept
    EXPECT_EQ(mLevel->Count(L"sound ME_Stop"), 1);
    Frame(kColumnX[4], 0.0f); // pulling on at the end
    EXPECT_EQ(mLevel->Count(L"sound ME_Stop"), 1);
    Frame(kColumnX[4], Z(4) - 1.0f); // 1 away from the end: still arrived
    Frame(kColumnX[4], Z(4) + 5.0f);
    EXPECT_EQ(mLevel->Count(L"sound ME_Stop"), 1);
    Frame(kColumnX[4], Z(4) - 5.0f); // more than 2 away, then back
    Frame(kColumnX[4], Z(4));
    Frame(kColumnX[4], Z(4) + 10.0f);
    EXPECT_EQ(mLevel->Count(L"sound ME_Stop"), 2);
}

TEST_F(Weights, TheFifthWeightDraggedInPlaceWinsOnceAndLocksTheWeights)
{
    for (int i = 0; i < 5; ++i)
        SetZ(i, i == 1 ? 30.0f : (i % 2 ? -9.9f : 9.9f)); // 9.9 off the disk level counts as in place
    Frame(400, 300);
    EXPECT_EQ(mLevel->IsSolved(), 0);
    Drag(1, -20.0f); // weight 2 moves alone; at 10 it is not in place yet
    EXPECT_NEAR(Z(1), 10.0f, 0.01f);
    EXPECT_EQ(mLevel->Count(L"a_win"), 0);
    Frame(kColumnX[1], 9.9f);
    EXPECT_EQ(mLevel->Count(L"a_win"), 1);
    for (int k = 0; k < 5; ++k)
        Frame(kColumnX[1], -50.0f);
    EXPECT_EQ(mLevel->Count(L"a_win"), 1);
    EXPECT_EQ(mLevel->IsSolved(), 1);
    EXPECT_NEAR(Z(1), 9.9f, 0.01f); // released by the win
    EXPECT_NEAR(mLevel->GetSolvedTime(), 0.1f, 0.03f);
    // The weights no longer react.
    mLevel->mJournal.clear();
    Drag(3, 50.0f);
    EXPECT_EQ(mLevel->Count(L"sound ME_Girka_5"), 0);
    EXPECT_FLOAT_EQ(Z(3), -9.9f);
    // Heights that come back all in place were won before: no second "a_win".
    Make();
    Frame(400, 300);
    EXPECT_EQ(mLevel->IsSolved(), 1);
    EXPECT_EQ(mLevel->Count(L"a_win"), 0);
}

TEST_F(Weights, TheHeightsSurviveAReEntryAndAResetPutsTheStartBack)
{
    Drag(3, -40.0f);
    Release(kColumnX[3], Z(3));
    const float moved[5] = {Z(0), Z(1), Z(2), Z(3), Z(4)};
    Make();
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(Z(i), moved[i]) << i;
    mLevel->Event(L"a_reset");
    const float start[5] = {70, 100, -170, -30, -50};
    Make();
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(Z(i), start[i]) << i;
}

TEST_F(Weights, ASecondInitBackReplacesThePickMeshesAndTracks)
{
    const dvkgame::CTriangleObject3D* first = mLevel->GetWeight(0).mPickMesh.get();
    ASSERT_NE(first, nullptr);
    mLevel->InitBack(nullptr, nullptr); // an episode resume: the earlier set is freed (the sanitizer checks)
    ASSERT_NE(mLevel->GetWeight(0).mPickMesh, nullptr);
    EXPECT_FLOAT_EQ(mLevel->GetWeight(0).mPosition.x, kColumnX[0]);
}

class Bubbles : public scenetest::SceneRenderFixture
{
};

TEST_F(Bubbles, ThePoolsStartWithHalfAMinuteOfBubblesAndGrowAtTheirRates)
{
    ASSERT_TRUE(dvkfixture::WriteSolidPng(mDir.Path() / "bulb002.png", 4, 4, 0x80FFFFFF));
    CLevel29PodVodoj level;
    level.InitBack(nullptr, nullptr);
    const int expected[3] = {149, 74, 24};
    for (int s = 0; s < 3; ++s)
    {
        const PointsSystem* pool = level.GetBubbles(s);
        ASSERT_NE(pool, nullptr) << s;
        EXPECT_NEAR(pool->mCountLive, expected[s], 1) << s;
        for (int i = 0; i < pool->mCountLive; ++i)
        {
            const SPointParticle& p = *pool->mPoints[size_t(i)];
            EXPECT_EQ(p.mColor, 0x404DFFFFu);
            EXPECT_GE(p.mPosition.z, -520.0f);
            EXPECT_LE(p.mPosition.z, -520.0f + 30.0f * p.mVelocity.z + 0.01f);
        }
    }
    const int before = level.GetBubbles(0)->mCountLive;
    for (int k = 0; k < 10; ++k)
        level.UpdateLevelEffects(0.1f, nullptr); // 1 s: five small bubbles more
    EXPECT_NEAR(level.GetBubbles(0)->mCountLive, before + 5, 1);
    level.Release(0);
}

} // namespace
