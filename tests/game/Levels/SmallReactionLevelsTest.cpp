// The levels with a reaction or two of their own: the portal hint of level 0 (in the hint box when there
// is one, always as the scene's message), the depth-tested and lifted backpack of level 2, the bees of
// level 11, the rat of level 25, and level 13 that passes everything on.
#include "Interface/HintMenu.h"
#include "Levels/Level0.h"
#include "Levels/Level11.h"
#include "Levels/Level13.h"
#include "Levels/Level2.h"
#include "Levels/Level25.h"
#include "Objects/ROMoveSpline.h"
#include "SceneRenderFixture.h"
#include "ScriptedSceneFixture.h"

#include <dvkgame/StaticObject3D.h>
#include <plat/wstr.h>

#include <fstream>
#include <memory>
#include <vector>

namespace
{

using scripted::CRecorded;

// The scene object's model replaced by a stopped path mover (with no path) that the test can read.
template <class T> CROMoveSpline& MakeMover(CRecorded<T>& level, const std::wstring& name)
{
    level.AddObject(name, {}, false);
    auto* mover = new CROMoveSpline(nullptr);
    mover->Stop(1);                     // stopped, so that each run the level starts shows
    level.Object(name).mVisual = mover; // the scene base frees it
    return *mover;
}

// A model that records the stops it is given.
class CStopProbe : public dvkgame::CStaticObject3D
{
  public:
    void Stop(int mode) override { mStops.push_back(mode); }
    std::vector<int> mStops;
};

class CPortalLevel : public CLevel0
{
  public:
    using CBaseBack::FrontState;
    using CBaseBack::mHintBox;
    using CBaseBack::mMessageText;
};

class SmallLevels : public scripted::ScriptedSceneFixture
{
};

TEST_F(SmallLevels, ThePortalHintIsTheScenesMessageAlsoWithoutAHintBox)
{
    CRecorded<CPortalLevel> level(L"Back_000.xml");
    EXPECT_EQ(level.OnLogicEvent(L"a_hint_portal", ELogicPhase::Test), 1);
    EXPECT_NE(level.FrontState(), EBackState::Message); // nothing happens in the test phase
    EXPECT_EQ(level.Event(L"A_HINT_PORTAL"), 1);
    EXPECT_EQ(level.FrontState(), EBackState::Message);
    EXPECT_EQ(level.mMessageText, L"HintPortal");
    EXPECT_EQ(level.Event(L"a_other"), 1);
}

TEST_F(SmallLevels, LevelThirteenPassesEveryEventOn)
{
    CRecorded<CLevel13> level(L"Back_013.xml");
    for (const ELogicPhase phase : {ELogicPhase::Test, ELogicPhase::Run})
        for (const wchar_t* event : {L"a_back_start", L"mc_anything", L""})
            EXPECT_EQ(level.OnLogicEvent(event, phase), 1);
}

TEST_F(SmallLevels, TheBeesLoopFromTheStartAndHideOnlyUnderTheLeavesShadow)
{
    for (const bool shadow : {false, true})
    {
        CRecorded<CLevel11> level(L"Back_011.xml");
        std::vector<CROMoveSpline*> bees;
        for (int i = 1; i <= 10; ++i)
            bees.push_back(&MakeMover(level, plat::WFormat(L"A_Pchela_0%i", i)));
        level.AddObject(L"S_ListyaTen");
        level.Object(L"S_ListyaTen").mVisible = shadow ? 1 : 0;
        level.AddObject(L"A_Pchela_011"); // an eleventh is not one of the ten
        EXPECT_EQ(level.OnLogicEvent(L"a_back_start", ELogicPhase::Test), 1);
        EXPECT_EQ(bees[0]->GetRunState(), 0);
        EXPECT_EQ(level.Event(L"a_back_start"), 1);
        for (int i = 1; i <= 10; ++i)
        {
            const std::wstring name = plat::WFormat(L"A_Pchela_0%i", i);
            EXPECT_EQ(bees[size_t(i - 1)]->GetRunState(), 2) << i; // hidden, not stopped
            EXPECT_EQ(level.IsObjectVisible(name), !shadow) << i;
        }
        EXPECT_TRUE(level.IsObjectVisible(L"A_Pchela_011"));
        EXPECT_EQ(level.Event(L"a_stop_pcheli"), 1);
        for (CROMoveSpline* bee : bees)
            EXPECT_EQ(bee->GetRunState(), 1); // one more round, then it stops
    }
}

TEST_F(SmallLevels, TheSwarmOnTheBridgeRunsOnceFromTheStart)
{
    CRecorded<CLevel11> level(L"Back_011.xml");
    CROMoveSpline& first = MakeMover(level, L"A_PchelyNaMostu_01");
    CROMoveSpline& tenth = MakeMover(level, L"A_PchelyNaMostu_10");
    level.AddObject(L"A_PchelyNaMostu_02"); // a plain model is left alone
    CROMoveSpline& bee = MakeMover(level, L"A_Pchela_01");
    EXPECT_EQ(level.Event(L"a_start_mnogo_pchel"), 1);
    EXPECT_EQ(first.GetRunState(), 1);
    EXPECT_EQ(tenth.GetRunState(), 1);
    EXPECT_EQ(first.GetPointIndex(), 0);
    EXPECT_EQ(first.GetDirection(), 1);
    EXPECT_EQ(bee.GetRunState(), 0);
}

TEST_F(SmallLevels, TheRatLeavesAndComesBackAlongItsPaths)
{
    CRecorded<CLevel25> level(L"Back_025.xml");
    CROMoveSpline& leaving = MakeMover(level, L"O_Krisa_yhodit_01");
    level.AddObject(L"O_Krisa_razvorachivaetsya_01", {}, false);
    auto* turning = new CStopProbe();
    level.Object(L"O_Krisa_razvorachivaetsya_01").mVisual = turning;
    CROMoveSpline& coming = MakeMover(level, L"O_Krisa_prixodit_01");
    EXPECT_EQ(level.OnLogicEvent(L"a_krisa_uhodit", ELogicPhase::Test), 1);
    EXPECT_EQ(leaving.GetRunState(), 0);
    EXPECT_TRUE(turning->mStops.empty());
    EXPECT_EQ(level.Event(L"a_krisa_uhodit"), 1);
    EXPECT_EQ(leaving.GetRunState(), 1);
    EXPECT_EQ(turning->mStops, std::vector<int>{0});
    EXPECT_EQ(coming.GetRunState(), 0);
    EXPECT_EQ(level.Event(L"A_Krisa_Prihodit"), 1);
    EXPECT_EQ(coming.GetRunState(), 1);

    CRecorded<CLevel25> empty(L"Back_025.xml"); // objects missing: nothing to do
    EXPECT_EQ(empty.Event(L"a_krisa_uhodit"), 1);
    EXPECT_EQ(empty.Event(L"a_krisa_prihodit"), 1);
}

// With a renderer: the hint box and the render settings.
class SmallLevelsDrawn : public scenetest::SceneRenderFixture
{
};

TEST_F(SmallLevelsDrawn, ThePortalHintGoesIntoTheHintBoxBesideThePortal)
{
    dvkfixture::CModelFileBuilder models;
    models.AddQuad("Arrow", {0, 0, 10, 10});
    ASSERT_TRUE(models.Write(mDir.Path() / "Data/Models/hint.dvkm"));
    std::ofstream(mDir.Path() / "HintMenu.xml")
        << R"(<HintMenu><MessageBox Name="Box" FileModel="Data\Models\hint.dvkm" MinWidth="300"/>)"
        << R"(<Text Name="HintPortal" Value="a portal"/><Text Name="Other" Value="x"/>)"
        << R"(<Arrow Width="60"><Object3D NameModel="Arrow"/></Arrow></HintMenu>)";
    CHintMenu box(&mCore);
    ASSERT_EQ(box.Load(L"HintMenu.xml"), 1);
    CRecorded<CPortalLevel> level(L"Back_000.xml");
    level.mHintBox = &box;

    level.ShowMessage(L"Other"); // another id only queues the message
    EXPECT_TRUE(box.GetQueue().empty());
    level.ShowMessage(L"hintportal"); // the hint id is compared with case
    EXPECT_TRUE(box.GetQueue().empty());
    level.Event(L"a_hint_portal");
    ASSERT_EQ(box.GetQueue().size(), 1u);
    const SHintEntry& hint = box.GetQueue().front();
    EXPECT_EQ(hint.mName, L"HintPortal");
    EXPECT_FLOAT_EQ(hint.mTarget.x, 50.0f);
    EXPECT_FLOAT_EQ(hint.mTarget.z, -15.0f);
    EXPECT_EQ(hint.mWithArrow, 1);
    EXPECT_EQ(hint.mAutoPlace, 0);
    EXPECT_FLOAT_EQ(hint.mFadeSpeed, 2.0f);
    EXPECT_EQ(hint.mHAnchor, 2);
    EXPECT_EQ(hint.mVAnchor, 8);
    EXPECT_EQ(level.mMessageText, L"HintPortal");
    level.mHintBox = nullptr;
}

TEST_F(SmallLevelsDrawn, TheBackpackIsDepthTestedTruncatedAndLiftedAtEachStart)
{
    dvkfixture::CModelFileBuilder models;
    models.AddQuad("S_AlfaRyukzak", {100, 100, 200, 200});
    ASSERT_TRUE(models.Write(mDir.Path() / "Data/Models/Back_002.DVKM"));
    CRecorded<CLevel2> level(L"Back_002.xml");
    level.AddObject(L"S_Verevka1_01");
    level.AddObject(L"S_AlfaRyukzak", {}, false);
    auto* backpack = new dvkgame::CStaticObject3D(&mCore);
    ASSERT_NE(backpack->LoadModel(L"Data\\Models\\Back_002.DVKM", L"S_AlfaRyukzak", 8, 0), 0);
    level.Object(L"S_AlfaRyukzak").mVisual = backpack;
    const float fileY = backpack->GetPosition3D().y;

    EXPECT_EQ(level.OnLogicEvent(L"a_back_start", ELogicPhase::Test), 1);
    EXPECT_EQ(level.Object(L"S_AlfaRyukzak").mZTest, 0);
    for (int visit = 0; visit < 2; ++visit)
    {
        backpack->LoadTransformForMesh(); // the start steps put it back at its file place
        EXPECT_EQ(level.Event(L"a_back_start"), 1);
        EXPECT_FLOAT_EQ(backpack->GetPosition3D().y, fileY + 20.0f);
    }
    EXPECT_EQ(level.Object(L"S_Verevka1_01").mZTest, 1);
    EXPECT_EQ(level.Object(L"S_AlfaRyukzak").mZTest, 1);
    const int truncate = mRender->GetRenderSetingID(L"MT_TRUNCATE_ALPHA2");
    ASSERT_GE(truncate, 0);
    EXPECT_EQ(backpack->GetMesh().GetRenderSeting(0), truncate);

    CRecorded<CLevel2> bare(L"Back_002.xml"); // without the objects nothing happens
    EXPECT_EQ(bare.Event(L"a_back_start"), 1);
}

} // namespace
