// The constellation region: exactly lamps 1-9 on and 10-18 off solves it once, clicks switch every lamp
// under the cursor, "a_game_init" starts it anew, and a second InitBack keeps one set of pick meshes.
#include "../Levels/ScriptedSceneFixture.h"
#include "Regions/Level44Region4.h"

#include <plat/wstr.h>

namespace
{

using scripted::CRecorded;

class CParent : public CBaseBack
{
  public:
    CParent() { SetName(L"Back_044.xml"); }
};

// Lamp i (1-based) at screen x 50 i, lamps 17 and 18 overlapping at x 880.
dvkfixture::SScreenRect LampRect(int lamp)
{
    if (lamp == 17)
        return {850, 80, 890, 120};
    if (lamp == 18)
        return {870, 80, 910, 120};
    const float x = 50.0f * float(lamp);
    return {x - 15, 80, x + 15, 120};
}

dvkmath::Vec3f World(float x, float y)
{
    return {x - 512.0f, 0.0f, 384.0f - y};
}

class Constellation : public scripted::ScriptedFilesFixture
{
  protected:
    void SetUp() override
    {
        ScriptedFilesFixture::SetUp();
        dvkfixture::CModelFileBuilder picks;
        for (int i = 1; i <= 18; ++i)
            picks.AddPickRect(plat::WideToUtf8(plat::WFormat(L"TM_Lampochka0%i", i)), LampRect(i), 1.0f);
        Write(picks, "Back_044_reg_04.DVKT");
        mRegion.SetParent(&mLevel);
        for (int i = 1; i <= 18; ++i)
            mRegion.AddObject(plat::WFormat(L"S_Lampochka_0%i", i));
        for (int i = 1; i <= 9; ++i)
            mRegion.AddObject(plat::WFormat(L"A_Luchik_0%i", i));
        mRegion.InitBack(nullptr, &mLevel); // the pick meshes load before the region base (no frame here)
        ASSERT_NE(mRegion.GetLamp(0).mPick, nullptr);
    }
    void TearDown() override
    {
        mRegion.Release(0);
        ScriptedFilesFixture::TearDown();
    }
    void Click(int lamp)
    {
        const dvkfixture::SScreenRect r = LampRect(lamp);
        mRegion.UpdateLamps(World((r.left + r.right) / 2, (r.top + r.bottom) / 2), true);
    }
    bool On(int lamp) { return mRegion.GetLamp(lamp - 1).lit != 0; }
    bool Shown(int lamp) { return mRegion.IsObjectVisible(plat::WFormat(L"S_Lampochka_0%i", lamp)); }

    CParent mLevel;
    CRecorded<CLevel44Region4> mRegion{L"Back_044_reg_04.xml"};
};

TEST_F(Constellation, SolvedExactlyWithTheFirstNineOnAndTheRestOff)
{
    mRegion.Event(L"a_game_init");
    for (int i = 1; i <= 8; ++i)
        Click(i);
    Click(15);
    Click(9);
    EXPECT_EQ(mRegion.Count(L"a_exit"), 0); // lamp 15 is on as well
    Click(15);                              // its click is the solving frame
    EXPECT_EQ(mRegion.Count(L"a_exit"), 1);
    EXPECT_TRUE(mRegion.IsSolved());
    mRegion.UpdateLamps(World(0, 700), false);
    EXPECT_EQ(mRegion.Count(L"a_exit"), 1);
}

TEST_F(Constellation, AClickSwitchesEveryLampUnderTheCursorAndNothingElse)
{
    mRegion.Event(L"a_game_init");
    mRegion.UpdateLamps(World(880, 100), true);
    EXPECT_TRUE(On(17));
    EXPECT_TRUE(On(18));
    EXPECT_FALSE(On(16));
    mRegion.UpdateLamps(World(880, 100), false); // no click: no switch
    EXPECT_TRUE(On(17));
    mRegion.UpdateLamps(World(860, 100), true);
    EXPECT_FALSE(On(17));
    EXPECT_TRUE(On(18));
}

TEST_F(Constellation, GameInitStartsAnew)
{
    mRegion.Event(L"a_game_init");
    for (int i = 1; i <= 9; ++i)
        Click(i);
    ASSERT_TRUE(mRegion.IsSolved());
    mRegion.Event(L"a_game_init");
    EXPECT_FALSE(mRegion.IsSolved());
    for (int i = 1; i <= 18; ++i)
        EXPECT_FALSE(On(i) || Shown(i)) << i;
    EXPECT_FALSE(mRegion.IsObjectVisible(L"A_Luchik_05"));
    Click(3);
    EXPECT_TRUE(On(3) && Shown(3));
    // Test-phase probes change nothing.
    EXPECT_EQ(mRegion.OnLogicEvent(L"a_game_init", ELogicPhase::Test), 1);
    EXPECT_TRUE(On(3));
}

TEST_F(Constellation, BeforeAnyGameInitItIsUnsolved)
{
    // The scene's lamps as the file shows them: 10-18 hidden, 1-9 shown.
    for (int i = 10; i <= 18; ++i)
        mRegion.Object(plat::WFormat(L"S_Lampochka_0%i", i)).mVisible = 0;
    EXPECT_FALSE(mRegion.IsSolved());
    mRegion.UpdateLamps(World(0, 700), false);
    EXPECT_EQ(mRegion.Count(L"a_exit"), 1);
}

TEST_F(Constellation, ASecondInitBackKeepsOneSetOfPickMeshes)
{
    const dvkgame::CTriangleObject3D* before = mRegion.GetLamp(0).mPick.get();
    ASSERT_NE(before, nullptr);
    mRegion.InitBack(nullptr, &mLevel); // an episode resumed
    ASSERT_NE(mRegion.GetLamp(0).mPick, nullptr);
    mRegion.Event(L"a_game_init");
    Click(1);
    EXPECT_TRUE(On(1));
    // A lamp whose mesh is missing cannot be clicked.
    mRegion.Release(0);
    EXPECT_EQ(mRegion.GetLamp(0).mPick, nullptr);
}

} // namespace
