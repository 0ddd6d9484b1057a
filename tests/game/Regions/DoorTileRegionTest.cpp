// The door with the animal figures: the swap after the statuette (figures out in a second, tiles in the
// next), a taken tile putting the scales back, and the drawing of figures, tiles and tile lights.
#include "../Levels/ScriptedSceneFixture.h"
#include "Regions/Level47Region1.h"
#include "SpyModel.h"

#include <cmath>

namespace
{

using regiontest::CSpyModel;
using scripted::CRecorded;

const wchar_t* const kDrawn[] = {
    L"A_SvetPlitki_01", L"A_SvetPlitki_02", L"F_DveryPlitka01", L"F_DveryPlitka02", L"F_DveryPlitka03",
    L"F_DveryPlitka04", L"S_Ptica_01",      L"S_Ptica_02",      L"S_Mishka_01",     L"S_Mishka_02",
    L"S_Slonik_01",     L"S_Slonik_02",     L"S_Kenguru_01",    L"S_Kenguru_02"};

class CParent : public CBaseBack
{
  public:
    CParent() { SetName(L"Back_047.xml"); }
};

class DoorTiles : public scripted::ScriptedSceneFixture
{
  protected:
    void SetUp() override
    {
        ScriptedSceneFixture::SetUp();
        mDoor.SetParent(&mLevel);
        for (const wchar_t* name : kDrawn)
        {
            mDoor.AddObject(name, {}, false);
            auto* spy = new CSpyModel();
            spy->SetPosition3D({-50.0f, 0.0f, 30.0f});
            mDoor.Object(name).mVisual = spy;
        }
        mDoor.AddObject(L"S_Dver");
    }
    CSpyModel& Spy(const wchar_t* name) { return static_cast<CSpyModel&>(mDoor.Model(name)); }
    // Frames of 0.25 s (exact in binary) until the swap ends; the scales after each.
    std::vector<std::pair<float, float>> RunSwap()
    {
        std::vector<std::pair<float, float>> scales;
        for (int frame = 0; frame < 20 && (frame == 0 || mDoor.IsSwapping()); ++frame)
        {
            mDoor.Update(0.25f, nullptr);
            scales.emplace_back(mDoor.GetFigureScale(), mDoor.GetTileScale());
        }
        return scales;
    }

    CParent mLevel;
    CRecorded<CLevel47Region1> mDoor{L"Back_047_reg_01.xml"};
};

TEST_F(DoorTiles, ModelInitMarksTheFourteenObjectsAndOnlyItDoes)
{
    EXPECT_EQ(mDoor.Event(L"a_back_start"), 1);
    EXPECT_EQ(mDoor.OnLogicEvent(L"a_model_init", ELogicPhase::Test), 1);
    EXPECT_EQ(mDoor.Object(L"S_Ptica_01").mCustomDraw, 0);
    EXPECT_EQ(mDoor.Event(L"a_model_init"), 1);
    for (const wchar_t* name : kDrawn)
        EXPECT_EQ(mDoor.Object(name).mCustomDraw, 1) << plat::WideToUtf8(name);
    EXPECT_EQ(mDoor.Object(L"S_Dver").mCustomDraw, 0);
    EXPECT_EQ(mDoor.IsSwapping(), 0);
    EXPECT_EQ(mDoor.GetFigureScale(), 1.0f);
    EXPECT_EQ(mDoor.GetTileScale(), 0.0f);
}

TEST_F(DoorTiles, TheFiguresShrinkInASecondThenTheTilesGrowInTheNext)
{
    mDoor.Event(L"a_model_init");
    mDoor.Update(0.25f, nullptr); // nothing swaps before the statuette
    EXPECT_EQ(mDoor.GetFigureScale(), 1.0f);
    mDoor.Event(L"a_statuetka");
    const std::vector<std::pair<float, float>> expected = {
        {0.75f, 0.0f}, {0.5f, 0.0f}, {0.25f, 0.0f}, {0.0f, 0.0f},
        {0.0f, 0.25f}, {0.0f, 0.5f}, {0.0f, 0.75f}, {0.0f, 1.0f},
    };
    EXPECT_EQ(RunSwap(), expected);
    EXPECT_EQ(mDoor.IsSwapping(), 0);

    // A taken tile puts the scales back without a swap; the statuette then swaps again from the start.
    EXPECT_EQ(mDoor.Event(L"del_find_DveryPlitka03"), 1);
    EXPECT_EQ(mDoor.GetFigureScale(), 1.0f);
    EXPECT_EQ(mDoor.GetTileScale(), 0.0f);
    EXPECT_EQ(mDoor.IsSwapping(), 0);
    mDoor.Event(L"a_statuetka");
    EXPECT_EQ(RunSwap(), expected);
}

TEST_F(DoorTiles, TheLightsTurnLikeTheRays)
{
    mDoor.Event(L"a_model_init");
    for (int frame = 0; frame < 40; ++frame)
        mDoor.Update(0.25f, nullptr);
    EXPECT_NEAR(Spy(L"A_SvetPlitki_01").mTurned, 3.0f, 1e-4f);
    EXPECT_NEAR(Spy(L"A_SvetPlitki_02").mTurned, -3.6f, 1e-4f);
}

TEST_F(DoorTiles, FiguresTilesAndLightsAreDrawnAtTheirScales)
{
    mDoor.Event(L"a_model_init");
    mDoor.Event(L"a_statuetka");
    for (int frame = 0; frame < 5; ++frame) // figures gone, tiles at a quarter
        mDoor.Update(0.25f, nullptr);
    const float t = mDoor.GetTime();
    mDoor.DrawObjects(0);

    const CSpyModel::SDrawn& figure = Spy(L"S_Mishka_02").mDrawn.at(0);
    EXPECT_EQ(figure.scale.x, 0.0f);
    EXPECT_EQ(figure.scale.z, 0.0f);

    const CSpyModel& tile = Spy(L"F_DveryPlitka04");
    ASSERT_EQ(tile.mDrawn.size(), 1u);
    EXPECT_EQ(tile.mDrawn[0].scale.x, 0.25f);
    EXPECT_NEAR(tile.mDrawn[0].position.x, -50.0f + 3.0f * std::sin(1.5f * t), 1e-4f);
    EXPECT_NEAR(tile.mDrawn[0].position.z, 30.0f + 3.0f * std::sin(2.5f * t + 4.0f), 1e-4f);
    EXPECT_NEAR(tile.mDrawn[0].direction.x, std::sin(0.03f * std::sin(2.0f * t)), 1e-6f);
    EXPECT_FLOAT_EQ(tile.GetPosition3D().x, -50.0f);

    // The second light breathes in size while drawn; both end at scale 1.
    const float q = 0.2f * std::sin(3.0f * t) + 0.5f;
    const CSpyModel& light2 = Spy(L"A_SvetPlitki_02");
    EXPECT_NEAR(light2.mDrawn.at(0).scale.x, q, 1e-6f);
    EXPECT_NEAR(light2.mDrawn.at(0).alpha, 0.1f * q, 1e-6f);
    EXPECT_EQ(light2.GetScale().x, 1.0f);
    EXPECT_EQ(Spy(L"A_SvetPlitki_01").mDrawn.at(0).scale.x, 1.0f);
    EXPECT_EQ(Spy(L"A_SvetPlitki_01").GetAlpha(), 1.0f);
}

} // namespace
