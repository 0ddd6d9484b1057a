// The small scripted regions: the falling painting, the smoke and steam behind masks, the book's page
// order, the sheet, the brush, the flying tag and the flying pebble with its own light; each draws its
// objects where and when it should, puts back what it must and leaves the render state as it found it.
#include "../Levels/SceneRenderFixture.h"
#include "../Levels/ScriptedSceneFixture.h"
#include "Objects/AnimObject3D.h"
#include "Objects/ROMoveSpline.h"
#include "Regions/Level12Region1.h"
#include "Regions/Level17Region2.h"
#include "Regions/Level17Region5.h"
#include "Regions/Level1Region2.h"
#include "Regions/Level22Region2.h"
#include "Regions/Level2Region1.h"
#include "Regions/Level3Region3.h"
#include "Regions/Level5Region2.h"
#include "Regions/Level8Region2.h"
#include "SpyModel.h"

#include <dvkcore/d3dtypes.h>
#include <dvkgame/GameLight.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace
{

using regiontest::CSpyModel;
using scripted::CRecorded;

// Steers regions with named events and clock steps, has them draw, and compares what the recording
// models noted with values worked out by hand. CRegion builds a region and hangs those models on
// its named objects; the spies keep snapshots per model, while the page and sheet doubles share
// one journal, so order across objects can be checked. A typical test sends the start event, then
// the action event, steps the clock and draws, since a drawing shows the state those calls left.
// Records pile up through a test, so counts and indexes are running totals unless cleared. The
// second fixture repeats the drawings on a renderer.
class CParent : public CBaseBack
{
  public:
    CParent() { SetName(L"Back_012.xml"); }
};

// A page or sheet that records its animation calls and its drawing in a shared journal.
class CAnimDouble : public CAnimObject3D
{
  public:
    // The journal is borrowed, not owned, and has to be alive at each recorded call; the tests
    // declare it before the region that holds the double.
    CAnimDouble(std::wstring name, std::vector<std::wstring>* journal)
        : CAnimObject3D(nullptr), mName(std::move(name)), mJournal(journal)
    {
    }
    // The base is not called here, in Stop or in Render, so the double needs no loaded animation
    // and the journal holds the bare calls.
    void PlayBlend() override { mJournal->push_back(L"blend " + mName); }
    void Stop(int mode) override { mJournal->push_back(L"stop " + mName + L" " + std::to_wstring(mode)); }
    void Render() override
    {
        // The " z" mark appears only with a render system whose depth test is on at this moment;
        // without a render system the entry is the plain "draw p1".
        const bool z = gRenderSystem && gRenderSystem->GetRenderState(D3DRS_ZENABLE) != 0;
        mJournal->push_back(L"draw " + mName + (z ? L" z" : L""));
    }

    std::wstring mName;
    std::vector<std::wstring>* mJournal;
};

// The region T with spy models for the named objects, each at (10, 0, 20).
template <class T> class CRegion : public CRecorded<T>
{
  public:
    CRegion(const wchar_t* file, CBaseBack* parent, std::initializer_list<const wchar_t*> names)
        : CRecorded<T>(file)
    {
        // The base depends on T, so its inherited members are reached through "this"; without it
        // the compiler would not look them up there.
        this->SetParent(parent);
        for (const wchar_t* name : names)
            Add(name, new CSpyModel());
    }
    // The position set here is itself noted by a spy, so a spy's mPlaced starts with one entry.
    // Tests that count placements either expect that one or clear the list first.
    void Add(const wchar_t* name, dvkgame::CBaseGeometryObject* model)
    {
        this->AddObject(name, {}, false);
        model->SetPosition3D({10.0f, 0.0f, 20.0f});
        this->Object(name).mVisual = model;
    }
    // The cast is unchecked: use it only for names given to the constructor, not for models put in
    // through Add, such as the page doubles or the spline brush.
    CSpyModel& Spy(const wchar_t* name) { return static_cast<CSpyModel&>(this->Model(name)); }
};

class ScriptedRegions : public scripted::ScriptedSceneFixture
{
  protected:
    CParent mLevel;
};

TEST_F(ScriptedRegions, ThePaintingFallsBehindItsMaskForFourFifthsOfASecond)
{
    CRegion<CLevel12Region1> room(L"Back_012_reg_01.xml", &mLevel, {L"S_AlfaKartina", L"S_Kartina"});
    room.Event(L"a_back_start");
    EXPECT_EQ(room.Object(L"S_Kartina").mCustomDraw, 1);
    // If the clock ran already, this step and the next one would add up to 1.0 s, and the painting
    // would be gone at the second drawing.
    room.Update(0.5f, nullptr); // no clock before the fall
    room.DrawObjects(0);
    EXPECT_EQ(room.Spy(L"S_Kartina").mDrawn.size(), 1u);
    EXPECT_EQ(room.Spy(L"S_AlfaKartina").mPlaced.size(), 1u); // the mask is not touched: only made

    room.Event(L"a_fall");
    room.Update(0.5f, nullptr);
    room.DrawObjects(0);
    const CSpyModel& painting = room.Spy(L"S_Kartina");
    ASSERT_EQ(painting.mDrawn.size(), 2u); // once more, in the mask's turn
    EXPECT_FLOAT_EQ(painting.mDrawn[1].position.y, 1.0f);
    // The drop is 600 times the time squared: after 0.5 s it is 600 * 0.25 = 150, which takes z
    // from 20 to -130.
    EXPECT_FLOAT_EQ(painting.mDrawn[1].position.z, 20.0f - 600.0f * 0.25f);
    // The fall is applied for the drawing alone. The snapshot taken inside Render has the fallen
    // place, while the model itself is back at 20 afterwards.
    EXPECT_FLOAT_EQ(painting.GetPosition3D().z, 20.0f);
    EXPECT_FLOAT_EQ(room.Model(L"S_AlfaKartina").GetPosition3D().y, 2.0f); // the mask keeps its height

    // The total is now 0.5 + 0.31 = 0.81 s, so the count of drawings has to stay at two.
    room.Update(0.31f, nullptr); // past 0.8 s: gone
    room.DrawObjects(0);
    EXPECT_EQ(painting.mDrawn.size(), 2u);
    // A new visit shows it hanging again.
    room.Event(L"a_back_start");
    room.DrawObjects(0);
    EXPECT_EQ(painting.mDrawn.size(), 3u);
}

TEST_F(ScriptedRegions, SmokeIsDrawnFarBelowItsMaskInItsOwnTurn)
{
    CRegion<CLevel17Region2> room(L"Back_017_reg_02.xml", &mLevel, {L"S_Alfa", L"A_Dim_01"});
    room.Event(L"a_back_start");
    room.DrawObjects(0);
    // The mask takes its height but does not go through its own Render, so its spy has no
    // snapshot.
    EXPECT_TRUE(room.Spy(L"S_Alfa").mDrawn.empty());
    EXPECT_FLOAT_EQ(room.Model(L"S_Alfa").GetPosition3D().y, 2.0f);
    ASSERT_EQ(room.Spy(L"A_Dim_01").mDrawn.size(), 1u);
    EXPECT_FLOAT_EQ(room.Spy(L"A_Dim_01").mDrawn[0].position.y, -250.0f);
    // Unlike the painting, the smoke is not put back: it keeps the height it was drawn at.
    EXPECT_FLOAT_EQ(room.Model(L"A_Dim_01").GetPosition3D().y, -250.0f);

    // Without its mask the smoke is still drawn.
    CRegion<CLevel17Region2> bare(L"Back_017_reg_02.xml", &mLevel, {L"A_Dim_01"});
    bare.Event(L"a_back_start");
    bare.DrawObjects(0);
    EXPECT_EQ(bare.Spy(L"A_Dim_01").mDrawn.size(), 1u);
}

TEST_F(ScriptedRegions, TheSharpenerAndTheSteamMaskTakeTheirHeights)
{
    CRegion<CLevel1Region2> room(L"Back_001_reg_02.xml", &mLevel,
                                 {L"S_Regkamera", L"S_Zatochka", L"S_AlfaPar"});
    room.Event(L"a_back_start");
    room.DrawObjects(0);
    EXPECT_EQ(room.Spy(L"S_Regkamera").mDrawn.size(), 1u);
    // Add placed all three objects at height 0, so the 10 here and the 2 below come from the
    // region.
    EXPECT_FLOAT_EQ(room.Model(L"S_AlfaPar").GetPosition3D().y, 10.0f);
    ASSERT_EQ(room.Spy(L"S_Zatochka").mDrawn.size(), 1u);
    EXPECT_FLOAT_EQ(room.Spy(L"S_Zatochka").mDrawn[0].position.y, 2.0f);
}

TEST_F(ScriptedRegions, ThreeSmokesBehindOneMaskInTheFirstSmokesTurn)
{
    CRegion<CLevel22Region2> room(L"Back_022_reg_02.xml", &mLevel, {L"A_Dym_01", L"A_Dym_02", L"S_Alfa"});
    room.Event(L"a_back_start");
    for (const wchar_t* name : {L"S_Alfa", L"A_Dym_01", L"A_Dym_02"})
    {
        EXPECT_EQ(room.Object(name).mCustomDraw, 1);
        EXPECT_EQ(room.Object(name).mZTest, 1);
    }
    room.DrawObjects(0);
    EXPECT_FLOAT_EQ(room.Model(L"S_Alfa").GetPosition3D().y, 100.0f);
    EXPECT_EQ(room.Spy(L"A_Dym_01").mDrawn.size(), 1u);
    // The second smoke in the first one's turn, then in its own; the missing third is skipped.
    const CSpyModel& second = room.Spy(L"A_Dym_02");
    ASSERT_EQ(second.mDrawn.size(), 2u);
    EXPECT_FLOAT_EQ(second.mDrawn[0].position.y, -250.0f);
    // This mask does go through its own Render, once, unlike the one in front of the single smoke.
    EXPECT_EQ(room.Spy(L"S_Alfa").mDrawn.size(), 1u);
}

TEST_F(ScriptedRegions, TheBookDrawsTurnedPagesThenPagesToTurnThenTheTurningPage)
{
    std::vector<std::wstring> journal;
    CRegion<CLevel17Region5> book(L"Back_017_reg_05.xml", &mLevel, {});
    for (int n = 1; n <= 4; ++n)
    {
        const std::wstring name = L"A_Stranica" + std::to_wstring(n);
        book.Add(name.c_str(), new CAnimDouble(L"p" + std::to_wstring(n), &journal));
    }
    book.Event(L"a_back_beg");
    const std::vector<std::wstring> reset = {L"blend p1", L"stop p1 1", L"blend p2", L"stop p2 1",
                                             L"blend p3", L"stop p3 1", L"blend p4", L"stop p4 1"};
    // The whole journal is compared, so each page must be blended and then stopped before the next
    // page is touched, with nothing drawn in between.
    EXPECT_EQ(journal, reset);
    EXPECT_EQ(book.GetPage(), 1);

    struct SCase
    {
        int list;
        std::vector<std::wstring> order;
    };
    // The cases run one after another on the same book. For page 3 the turned pages 1 and 2 come
    // first, rising, then page 4, still to turn, and page 3 last. For page 1 nothing is turned
    // yet, so 4, 3 and 2 come falling before it.
    const SCase cases[] = {
        {1, {L"blend p1", L"draw p4", L"draw p3", L"draw p2", L"draw p1"}},
        {3, {L"blend p3", L"draw p1", L"draw p2", L"draw p4", L"draw p3"}},
        {4, {L"blend p4", L"draw p1", L"draw p2", L"draw p3", L"draw p4"}},
    };
    for (const SCase& c : cases)
    {
        // Clearing leaves just this case's entries: the blend from the event, then the four
        // drawings.
        journal.clear();
        book.Event(L"a_list" + std::to_wstring(c.list));
        EXPECT_EQ(book.GetPage(), c.list);
        book.DrawObjects(0);
        EXPECT_EQ(journal, c.order) << c.list;
    }
}

TEST_F(ScriptedRegions, TheSheetUnfoldsAtTheStartAndAtItsEvent)
{
    std::vector<std::wstring> journal;
    CRegion<CLevel3Region3> room(L"Back_006_reg_04.xml", &mLevel, {});
    room.Add(L"A_List", new CAnimDouble(L"list", &journal));
    // In the Test phase the region answers 1 for an event it handles but must not act on it, so
    // the journal stays empty.
    EXPECT_EQ(room.OnLogicEvent(L"a_back_start", ELogicPhase::Test), 1);
    EXPECT_TRUE(journal.empty());
    room.Event(L"a_back_start");
    room.Event(L"a_list");
    room.DrawObjects(0);
    // One blend comes from the start event and one from the sheet's own event; the Test call
    // before them added none.
    EXPECT_EQ(journal, (std::vector<std::wstring>{L"blend list", L"blend list", L"draw list"}));
}

TEST_F(ScriptedRegions, TheBrushRunsItsPathOnceFromTheStartBelowItsMask)
{
    CRegion<CLevel5Region2> room(L"Back_005_reg_02.xml", &mLevel, {L"S_AlfaKist"});
    // A real spline object stands here instead of a spy, because the test reads its run state and
    // point index.
    auto* brush = new CROMoveSpline(nullptr);
    room.Add(L"S_Kist", brush);
    room.Event(L"a_back_start");
    room.Event(L"a_kist");
    EXPECT_EQ(brush->GetRunState(), 1);
    EXPECT_EQ(brush->GetPointIndex(), 0);
    room.DrawObjects(0);
    EXPECT_TRUE(room.Spy(L"S_AlfaKist").mDrawn.empty()); // a mask, not a picture
}

TEST_F(ScriptedRegions, TheTagFliesInAnArcAndTurnsSixtyDegreesHalfway)
{
    CRegion<CLevel8Region2> room(L"Back_008_reg_02.xml", &mLevel, {L"S_Birkaletit", L"K_Birki_01"});
    // This moves the target away from the place Add gave it, which is also the tag's; otherwise
    // the flight would have no distance to cover.
    room.Model(L"K_Birki_01").SetPosition3D({210.0f, 0.0f, -180.0f});
    room.Event(L"a_back_start");
    room.Event(L"a_fall");
    room.Update(0.5f, nullptr);
    CSpyModel& tag = room.Spy(L"S_Birkaletit");
    // Drops the placement noted when the model was made, so that entry 0 below is the point on the
    // arc.
    tag.mPlaced.clear();
    room.DrawObjects(0);
    EXPECT_TRUE(tag.mDrawn.empty()); // drawn as a mask-cut picture, not by Render
    // The two placements are the point of the flight and the return to the resting place, which
    // the check of x = 10 further down confirms.
    ASSERT_EQ(tag.mPlaced.size(), 2u);
    // Halfway between (10, 20) and (210, -180), 50 left and 100 up.
    EXPECT_FLOAT_EQ(tag.mPlaced[0].x, 110.0f - 50.0f);
    // The midpoint (20 - 180) / 2 = -80 plus 100 gives 20, the same z the tag started from; x, at
    // 110 - 50 = 60, is what shows the movement here.
    EXPECT_FLOAT_EQ(tag.mPlaced[0].z, -80.0f + 100.0f);
    const float a = 60.0f * std::numbers::pi_v<float> / 180.0f;
    ASSERT_GE(tag.mTurnedTo.size(), 2u);
    // Facing (0, 0, 1) and turned by -60 degrees, the tag points to about (-0.866, 0.5) in x and
    // z. The list was not cleared, but Add sets no direction, so entry 0 belongs to the flight.
    EXPECT_NEAR(tag.mTurnedTo[0].x, std::sin(-a), 1e-5f);
    EXPECT_NEAR(tag.mTurnedTo[0].z, std::cos(-a), 1e-5f);
    EXPECT_EQ(tag.GetPosition3D().x, 10.0f);
    EXPECT_EQ(tag.GetDirection3D().z, 1.0f);

    room.Update(0.6f, nullptr); // landed: drawn in its place again
    EXPECT_EQ(room.IsFlying(), 0);
    // The tag's time goes back to 0 on landing, whereas the pebble's stays at 1.
    EXPECT_EQ(room.GetFlyTime(), 0.0f);
    room.DrawObjects(0);
    ASSERT_EQ(tag.mDrawn.size(), 1u);
    EXPECT_EQ(tag.mDrawn[0].position.x, 10.0f);

    // Without its target the flying tag is not drawn.
    CRegion<CLevel8Region2> lost(L"Back_008_reg_02.xml", &mLevel, {L"S_Birkaletit"});
    lost.Event(L"a_back_start");
    lost.Event(L"a_fall");
    lost.Update(0.2f, nullptr);
    lost.DrawObjects(0);
    EXPECT_TRUE(lost.Spy(L"S_Birkaletit").mDrawn.empty());
    EXPECT_TRUE(lost.Spy(L"S_Birkaletit").mPlaced.size() == 1u); // only where it was made
}

TEST_F(ScriptedRegions, ThePebbleShrinksAlongItsCurveAndFlyingAgainRestartsIt)
{
    CRegion<CLevel2Region1> room(L"Back_002_reg_01.xml", &mLevel, {L"A_Kamushek"});
    room.Event(L"a_back_start");
    CSpyModel& pebble = room.Spy(L"A_Kamushek");
    room.DrawObjects(0); // before the flight: in place, full size
    ASSERT_EQ(pebble.mDrawn.size(), 1u);
    EXPECT_EQ(pebble.mDrawn[0].position.x, 10.0f);
    EXPECT_EQ(pebble.mDrawn[0].scale.x, 1.0f);

    room.Event(L"a_fly");
    // Flight time advances by 0.6 per second, so 0.5 / 0.6 s gives exactly half the flight.
    room.UpdateRegionEffects(0.5f / 0.6f, nullptr); // t = 0.5
    EXPECT_NEAR(room.GetFlyTime(), 0.5f, 1e-6f);
    room.DrawObjects(0);
    const float half = std::numbers::pi_v<float> / 2.0f;
    // The inner sine gives 0.707 and the outer one about 0.896, so the pebble is already some 111
    // of the 124 units along x, at about -101.
    const float e = std::sin(half * std::sin(half * 0.5f));
    EXPECT_NEAR(pebble.mDrawn[1].position.x, 10.0f - 124.0f * e, 1e-3f);
    EXPECT_NEAR(pebble.mDrawn[1].position.z, 20.0f + 27.0f * e, 1e-3f);
    // 0.75 to the fourth power is about 0.316, which leaves a scale of about 0.684 at half the
    // flight.
    EXPECT_NEAR(pebble.mDrawn[1].scale.y, 1.0f - std::pow(0.75f, 4.0f), 1e-5f);
    EXPECT_EQ(pebble.GetPosition3D().x, 10.0f); // back in place, still small

    room.UpdateRegionEffects(1.0f, nullptr);
    // Unlimited, the time would be 0.5 + 0.6 = 1.1; it is held at 1, which also ends the flight.
    EXPECT_EQ(room.GetFlyTime(), 1.0f);
    EXPECT_EQ(room.IsFlying(), 0);
    room.DrawObjects(0);
    // The landed pebble is still drawn, just at scale 0, so this drawing adds a snapshot too.
    EXPECT_NEAR(pebble.mDrawn[2].scale.x, 0.0f, 1e-6f);

    room.Event(L"a_fly"); // again: from its place at full size
    room.DrawObjects(0);
    EXPECT_EQ(pebble.mDrawn[3].position.x, 10.0f);
    EXPECT_EQ(pebble.mDrawn[3].scale.x, 1.0f);
}

class ScriptedRegionsDraw : public scenetest::SceneRenderFixture
{
  protected:
    void SetUp() override
    {
        // The base goes first, because the light is built on the renderer it provides.
        SceneRenderFixture::SetUp();
        mSceneLight = std::make_unique<dvkgame::CGameLight>(mRender);
        mSceneLight->Init(L"Scene");
        mSceneLight->Enable(true);
        gLight = mSceneLight.get();
    }
    void TearDown() override
    {
        // Undone in reverse: the global pointer is cleared before its light is destroyed, and the
        // light goes before the base tears down.
        gLight = nullptr;
        mSceneLight.reset();
        SceneRenderFixture::TearDown();
    }
    // One frame of the region's objects; the states it leaves.
    void Draw(CBaseBack& region)
    {
        // The scene base draws with the depth test and culling off.
        mRender->SetZEnable(0);
        // Together with the depth test above, these are the values ExpectCleanStates looks for, so
        // a region that changes either has to restore it.
        mRender->SetCullModeEnable(0);
        mRender->Begin();
        region.DrawObjects(0);
        mRender->End();
    }
    void ExpectCleanStates(const char* what)
    {
        // Adds the region's name to the failures below, as one test runs many regions through
        // here.
        SCOPED_TRACE(what);
        EXPECT_EQ(mRender->GetRenderState(D3DRS_ZENABLE), 0u);
        EXPECT_EQ(mRender->GetRenderState(D3DRS_CULLMODE), uint32_t(D3DCULL_NONE));
        EXPECT_EQ(mRender->GetRenderState(D3DRS_AMBIENT), 0xFFFFFFFFu);
        EXPECT_TRUE(mSceneLight->IsEnabled());
        // Index 16 is the texture matrix of stage 0. It must be exactly the identity, or the next
        // object's texture coordinates would be shifted.
        const dvkmath::Mat4f texture = mRender->GetTransform(16);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(texture.m[r][c], r == c ? 1.0f : 0.0f);
    }

    CParent mLevel;
    std::unique_ptr<dvkgame::CGameLight> mSceneLight;
};

TEST_F(ScriptedRegionsDraw, EveryRegionLeavesTheRenderStatesAsItFoundThem)
{
    // Draw does not set the ambient colour again, so this one value has to survive each region in
    // turn.
    mRender->SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFFu);
    {
        CRegion<CLevel12Region1> room(L"Back_012_reg_01.xml", &mLevel, {L"S_AlfaKartina", L"S_Kartina"});
        room.Event(L"a_back_start"), room.Event(L"a_fall"), room.Update(0.2f, nullptr);
        Draw(room);
        // The spy reads the state inside Render: 1 here and 0 after the frame show that the depth
        // test is on just for the drawing.
        EXPECT_EQ(room.Spy(L"S_Kartina").mDrawn.at(0).zEnable, 1);
        ExpectCleanStates("painting");
    }
    {
        CRegion<CLevel17Region2> room(L"Back_017_reg_02.xml", &mLevel, {L"S_Alfa", L"A_Dim_01"});
        room.Event(L"a_back_start");
        Draw(room);
        EXPECT_EQ(room.Spy(L"A_Dim_01").mDrawn.at(0).zEnable, 1);
        ExpectCleanStates("smoke");
    }
    {
        CRegion<CLevel1Region2> room(L"Back_001_reg_02.xml", &mLevel, {L"S_Regkamera", L"S_Zatochka"});
        room.Event(L"a_back_start");
        Draw(room);
        ExpectCleanStates("sharpener");
    }
    {
        CRegion<CLevel22Region2> room(L"Back_022_reg_02.xml", &mLevel, {L"S_Alfa", L"A_Dym_01", L"A_Dym_02"});
        room.Event(L"a_back_start");
        Draw(room);
        // Entry 0 is the second smoke's drawing in the first one's turn, behind the mask.
        EXPECT_EQ(room.Spy(L"A_Dym_02").mDrawn.at(0).zEnable, 1);
        ExpectCleanStates("smoke behind a mask");
    }
    {
        std::vector<std::wstring> journal;
        CRegion<CLevel17Region5> book(L"Back_017_reg_05.xml", &mLevel, {});
        for (int n = 1; n <= 4; ++n)
            book.Add((L"A_Stranica" + std::to_wstring(n)).c_str(),
                     new CAnimDouble(std::to_wstring(n), &journal));
        book.Event(L"a_back_start");
        book.Event(L"a_list3");
        // Removes the blends and stops of the two events, so only the frame's drawings are
        // compared.
        journal.clear();
        Draw(book);
        // Only the turning page has the depth test.
        EXPECT_EQ(journal, (std::vector<std::wstring>{L"draw 1", L"draw 2", L"draw 4", L"draw 3 z"}));
        ExpectCleanStates("book");
    }
    {
        std::vector<std::wstring> journal;
        CRegion<CLevel3Region3> room(L"Back_003_reg_03.xml", &mLevel, {});
        room.Add(L"A_List", new CAnimDouble(L"list", &journal));
        room.Event(L"a_back_start");
        Draw(room);
        // The start event's blend is still in the journal, so only the last entry is looked at.
        EXPECT_EQ(journal.back(), L"draw list z");
        ExpectCleanStates("sheet");
    }
    {
        // The brush is a plain spy this time and its event is not sent, so it is drawn at rest.
        CRegion<CLevel5Region2> room(L"Back_005_reg_02.xml", &mLevel, {L"S_AlfaKist", L"S_Kist"});
        room.Event(L"a_back_start");
        Draw(room);
        EXPECT_EQ(room.Spy(L"S_Kist").mDrawn.at(0).zEnable, 1);
        ExpectCleanStates("brush");
    }
    {
        CRegion<CLevel8Region2> room(L"Back_008_reg_02.xml", &mLevel, {L"S_Birkaletit", L"K_Birki_01"});
        room.Event(L"a_back_start"), room.Event(L"a_fall"), room.Update(0.3f, nullptr);
        Draw(room);
        ExpectCleanStates("tag");
    }
    {
        CRegion<CLevel2Region1> room(L"Back_002_reg_01.xml", &mLevel, {L"A_Kamushek"});
        // The pebble's light is made here, so this has to come before the drawing and the GetLight
        // checks.
        room.InitBack(nullptr, &mLevel);
        room.Event(L"a_back_start"), room.Event(L"a_fly"), room.UpdateRegionEffects(0.5f, nullptr);
        Draw(room);
        ExpectCleanStates("pebble");
        ASSERT_NE(room.GetLight(), nullptr);
        // The flight is still under way, yet the pebble's own light must be off once the frame is
        // drawn, while the scene's is on.
        EXPECT_FALSE(room.GetLight()->IsEnabled());
        EXPECT_NEAR(room.GetLight()->GetLight().Range, 7000.0f, 0.5f); // faded with t = 0.3
        room.Release();
    }
}

// The pebble's InitBack runs at every episode start and resume; each run gives the earlier light's
// renderer slot back before it takes a new one.
TEST_F(ScriptedRegionsDraw, ThePebbleKeepsOneLightOverManyStarts)
{
    // The starts follow each other with no Release between them; a light kept from each would hold
    // forty renderer slots.
    CRegion<CLevel2Region1> room(L"Back_002_reg_01.xml", &mLevel, {L"A_Kamushek"});
    for (int start = 0; start < 40; ++start)
        room.InitBack(nullptr, &mLevel);
    EXPECT_EQ(scenetest::LogCount(L"No free light slot"), 0);
    // Taking a slot directly shows that one is still free after the starts; it is handed back at
    // once.
    const int free = mRender->AllocateLight();
    EXPECT_GE(free, 0);
    mRender->FreeLight(free);
    room.Release();
    EXPECT_EQ(room.GetLight(), nullptr);
}

} // namespace
