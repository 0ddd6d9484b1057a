// The level's portals and hot spots: the portal records and their highlight's rise and fall, the portal
// sound on a click, the eye cursor over hot spots and the hot spot that a region opened by a click knows.
#include "BaseLevelDoubles.h"
#include "Logic/BaseEpisod.h"

#include <dvkgame/GManagerSound.h>
#include <dvkgame/StaticObject3D.h>

#include <tinyxml.h>

#include <cmath>

using namespace leveltest;

namespace
{

// A level whose interface sounds are recorded; the mouse, cursor and portal handling are the real ones.
class CPortalLevel : public CLevelRecorder
{
  public:
    CPortalLevel()
    {
        mSounds = std::make_unique<dvkgame::CGManagerSound>(static_cast<dvkgame::CGameCore*>(nullptr));
    }
    void PlaySound(const std::wstring& name, float, float, int) override { Log(L"sound " + name); }
    void SetEpisode(CBaseEpisod* episode) { mEpisode = episode; }
    void UpdatePortals(float dt) override { CBaseLevel::UpdatePortals(dt); }
    void RenderPortals() override { CBaseLevel::RenderPortals(); }
    int ExecuteCommand(const SAction& action, ELogicPhase phase) override
    {
        return CBaseLevel::ExecuteCommand(action, phase);
    }
    // A portal object with a pick mesh and its "POO_" highlight with a visual.
    int AddPortalObject(const std::wstring& name)
    {
        const int index = AddPickObject(name, L"T_" + name);
        AddToGroup(L"portal", name, index);
        const int glow = AddObject(L"POO_" + name);
        Obj(glow).mVisual = new dvkgame::CStaticObject3D();
        AddPortalHighlight(index, glow);
        return index;
    }
    float HighlightAlpha(int portal)
    {
        return Obj(GetPortals().at(size_t(portal)).mHighlight).mVisual->GetAlpha();
    }
};

class LevelPortals : public LevelFixture
{
  protected:
    void SetUp() override
    {
        LevelFixture::SetUp();
        gGamePanel = &mPanel;
        mPortalLevel.SetName(L"Back_010.xml");
        mPortalLevel.SetEpisode(&mEpisode);
        mGate = mPortalLevel.AddPortalObject(L"Gate");
    }

    CBaseEpisod mEpisode;
    CPortalLevel mPortalLevel;
    int mGate = -1;
};

TEST_F(LevelPortals, AHoveredPortalRisesAtFourRadiansPerSecondAndFallsWhenLeft)
{
    mPortalLevel.AddPortal(mGate);
    ASSERT_EQ(mPortalLevel.GetPortals().size(), 1u);

    // Hovered every frame: sin(phase) up to 1, held there.
    for (int frame = 1; frame <= 3; ++frame)
    {
        mPortalLevel.HighlightPortal(mGate);
        mPortalLevel.UpdatePortals(0.1f);
        EXPECT_NEAR(mPortalLevel.HighlightAlpha(0), std::sin(0.4f * float(frame)), 1e-5f);
        mPortalLevel.RenderPortals();
        EXPECT_LT(mPortalLevel.GetPortals()[0].mState, 0); // drawn once: falls unless hovered again
    }
    mPortalLevel.HighlightPortal(mGate);
    mPortalLevel.UpdatePortals(1.0f);
    EXPECT_FLOAT_EQ(mPortalLevel.GetPortals()[0].mPhase, 1.5707964f);
    EXPECT_FLOAT_EQ(mPortalLevel.HighlightAlpha(0), 1.0f);
    mPortalLevel.RenderPortals();

    // Left: pi/8 seconds to fall back to 0, and the record is off again.
    mPortalLevel.UpdatePortals(0.2f);
    EXPECT_NEAR(mPortalLevel.HighlightAlpha(0), std::sin(1.5707964f - 0.8f), 1e-5f);
    mPortalLevel.UpdatePortals(0.2f);
    EXPECT_EQ(mPortalLevel.GetPortals()[0].mState, 0);
    EXPECT_FLOAT_EQ(mPortalLevel.HighlightAlpha(0), 0.0f);
}

TEST_F(LevelPortals, ARecordNeedsAPickMeshAndIsMadeOnceForAPortalOpenedTwice)
{
    const int painted = mPortalLevel.AddObject(L"Painted"); // no pick mesh
    mPortalLevel.AddToGroup(L"portal", L"Painted", painted);
    mPortalLevel.OpenSimpleTask(L"portal", L"Painted", L"");
    EXPECT_TRUE(mPortalLevel.GetPortals().empty());

    mPortalLevel.OpenSimpleTask(L"portal", L"Gate", L"");
    mPortalLevel.OpenSimpleTask(L"portal", L"Gate", L"");
    ASSERT_EQ(mPortalLevel.GetPortals().size(), 1u);
    // An opened portal is pickable and clickable but stays invisible: only its highlight is drawn.
    EXPECT_EQ(mPortalLevel.Obj(mGate).mVisible, 0);
    EXPECT_EQ(mPortalLevel.Obj(mGate).mPickable, 1);
    EXPECT_EQ(mPortalLevel.Obj(mGate).mKind, 1);
    // The regions hear nothing of the level's own portals.
    EXPECT_FALSE(Logged(L"Back_010_reg_01.xml.OpenSimpleTask portal Gate"));

    // Without a highlight object the record still exists, with nothing to draw.
    const int hatch = mPortalLevel.AddPickObject(L"Hatch", L"T_Hatch");
    mPortalLevel.AddPortal(hatch);
    ASSERT_EQ(mPortalLevel.GetPortals().size(), 2u);
    EXPECT_EQ(mPortalLevel.GetPortals()[1].mHighlight, -1);
    mPortalLevel.HighlightPortal(hatch);
    mPortalLevel.UpdatePortals(0.1f);
    mPortalLevel.RenderPortals();
}

TEST_F(LevelPortals, AClickOnAClickablePortalPlaysThePortalSoundOnce)
{
    mPortalLevel.OpenSimpleTask(L"portal", L"Gate", L"");
    gLog.clear();
    mPortalLevel.OnMouseClickObject(mGate, L"simple", L"portal", L"Gate");
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), L"sound I_Portal"), 1);

    gLog.clear();
    mPortalLevel.Obj(mGate).mKind = 3; // done: not clickable
    mPortalLevel.OnMouseClickObject(mGate, L"simple", L"portal", L"Gate");
    EXPECT_FALSE(Logged(L"sound I_Portal"));

    mPortalLevel.Obj(mGate).mKind = 1;
    mPortalLevel.SetEpisode(nullptr); // a level without an episode ignores clicks
    EXPECT_EQ(mPortalLevel.OnMouseClickObject(mGate, L"simple", L"portal", L"Gate"), 0);
    EXPECT_FALSE(Logged(L"sound I_Portal"));
}

TEST_F(LevelPortals, TheEyeShowsOnlyOverHotSpotsAndTheHoveredHotSpotNamesTheOpenedRegion)
{
    const int spot = mPortalLevel.AddPickObject(L"Shelf", L"T_Shelf");
    mPortalLevel.AddToGroup(L"region", L"Shelf", spot);
    CRegionDouble shelf(L"Back_010_reg_01.xml");
    mPortalLevel.AddRegion(L"Back_010_reg_01.xml", &shelf);

    mPortalLevel.SetCursorForKind(L"region");
    mPortalLevel.SetCursorForKind(L"portal");
    EXPECT_EQ(gLog, (std::vector<std::wstring>{L"panel.SetCursorModeId 4", L"panel.SetCursorModeId 6"}));

    // The hover of the click's frame names the hot spot; a hover of anything else forgets it.
    mPortalLevel.OnMouseMoveObject(spot, L"simple", L"region", L"Shelf");
    EXPECT_EQ(mPortalLevel.HoveredRegionObject(), L"Shelf");
    SAction run;
    run.verb = EActionName::Run;
    run.type = EActionType::Region;
    run.par1 = L"Back_010_reg_01.xml";
    mPortalLevel.ExecuteCommand(run, ELogicPhase::Run);
    EXPECT_EQ(mPortalLevel.GetActiveRegion(), &shelf);
    EXPECT_EQ(shelf.GetRegionObjectName(), L"Shelf");

    mPortalLevel.OnMouseMoveObject(mGate, L"simple", L"portal", L"Gate");
    EXPECT_EQ(mPortalLevel.HoveredRegionObject(), L"");
}

TEST_F(LevelPortals, AnOpenedHotSpotIsShownPickableAndSavedAndLoadingPairsPortalsWithTheirHighlights)
{
    const int spot = mPortalLevel.AddPickObject(L"Shelf", L"T_Shelf");
    mPortalLevel.AddToGroup(L"region", L"Shelf", spot);
    mPortalLevel.Obj(spot).mVisible = 0;
    mPortalLevel.OpenSimpleTask(L"region", L"Shelf", L"");
    EXPECT_EQ(mPortalLevel.Obj(spot).mVisible, 1);
    EXPECT_EQ(mPortalLevel.Obj(spot).mPickable, 1);
    EXPECT_EQ(mPortalLevel.Obj(spot).mKind, 1);
    int saved = 0;
    EXPECT_TRUE(mPortalLevel.GetSavedKind(spot, saved));
    EXPECT_EQ(saved, 1);

    // Reading the logic groups again rebuilds the pairs from the "POO_" names.
    TiXmlDocument doc;
    doc.Parse("<Level><Info><portal><Object Name=\"Gate\" ind=\"0\"/></portal></Info></Level>");
    CPortalLevel fresh;
    fresh.AddPickObject(L"Gate", L"T_Gate");
    const int glow = fresh.AddObject(L"POO_Gate");
    ASSERT_EQ(fresh.LoadLogicInfo(doc.RootElement()), 1);
    fresh.AddPortal(0);
    ASSERT_EQ(fresh.GetPortals().size(), 1u);
    EXPECT_EQ(fresh.GetPortals()[0].mHighlight, glow);
}

} // namespace
