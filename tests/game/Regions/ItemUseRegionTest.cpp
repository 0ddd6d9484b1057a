// The item-use regions: the aerosol's use time per visit and its sound, the sponge's rubbing samples, the
// blowtorch's melting kept across visits and finishing by itself, the item drawn by the region instead of
// the panel, and the spray pool made once however often the region is attached.
#include "../Levels/SceneFixture.h"
#include "Logic/Factories.h"
#include "Objects/Points.h"
#include "Regions/Level16Region3.h"
#include "Regions/Level24Region5.h"
#include "Regions/Level3Region2.h"
#include "Regions/Level7Region4.h"
#include "Regions/Level8Region3.h"

#include <dvkgame/MouseCursor.h>

#include <algorithm>

namespace
{

using namespace scenetest;

// The region with the button, the sounds and the raised events in the test's hands.
template <class Region> class CUseDouble : public Region
{
  public:
    int RunLogicEvent(const std::wstring& event, ELogicPhase) override
    {
        mEvents.push_back(event);
        return 1;
    }
    bool IsUseButtonDown() override { return mButton; }
    void PlayUseSound(const std::wstring& name, bool loop) override
    {
        mSounds.push_back((loop ? L"loop " : L"play ") + name);
        mPlaying = true;
    }
    void StopUseSound(const std::wstring& name, float fade) override
    {
        mSounds.push_back(L"stop " + name + L" " + std::to_wstring(fade).substr(0, 3));
        mPlaying = false;
    }
    bool IsUseSoundPlaying(const std::wstring&) override { return mPlaying; }
    int Count(const std::wstring& event) const
    {
        return int(std::count(mEvents.begin(), mEvents.end(), event));
    }
    void BeginVisit() { Region::OnLogicEvent(L"a_back_start", ELogicPhase::Run); }

    bool mButton = false;
    bool mPlaying = false;
    std::vector<std::wstring> mEvents;
    std::vector<std::wstring> mSounds;
};

class ItemUse : public SceneFixture
{
  protected:
    // A scene of the region: the item's model, a stain, the mask and a table whose pick mesh is the target.
    template <class Region>
    void LoadRegion(Region& region, const std::string& item, const std::string& target)
    {
        WriteModels({{item, {400, 300, 460, 360}, 5},
                     {"S_Pyatno_01", {300, 300, 700, 500}, 1},
                     {"S_Led", {300, 300, 700, 500}, 1},
                     {"Table", {100, 100, 900, 600}}},
                    {{target, {100, 100, 900, 600}}});
        const std::wstring path = WriteScene(
            SceneXml({{item, ""}, {"S_Pyatno_01", ""}, {"S_Led", ""}, {"Table", target}}), {}, "Back_use");
        ASSERT_EQ(region.LoadScene(path), 1);
        region.BeginVisit();
    }
    // One frame as the game runs it: the region's effects, its drawing (which forgets the held item),
    // then the panel's held-item drawing, which asks the region first.
    template <class Region> bool Frame(Region& region, const std::wstring& item, float dt = 0.02f)
    {
        region.UpdateRegionEffects(dt, &cursor);
        region.DrawObjects(0);
        return !item.empty() && region.OnItemDrag(item, cursor.GetPosition3D());
    }
    void MoveTo(float x, float y) { cursor.SetPosition({x, y, 0.0f}); }

    dvkgame::CMouseCursor cursor{dvkgame::SGuiSystems{}};
};

TEST_F(ItemUse, TheAerosolNeedsFourSecondsInOneVisitAndItsSoundFadesWhenTheSprayStops)
{
    CUseDouble<CLevel16Region3> region;
    LoadRegion(region, "S_Aerozol", "TFP_Aerozol");
    MoveTo(500, 400);
    // Another item, or the button up: nothing happens, the panel draws the item.
    region.mButton = true;
    EXPECT_FALSE(Frame(region, L"Gorelka"));
    region.mButton = false;
    EXPECT_FALSE(Frame(region, L"Aerozol"));
    region.mButton = true;
    EXPECT_TRUE(Frame(region, L"Aerozol")); // in use: the region draws the can itself
    EXPECT_EQ(region.mSounds, std::vector<std::wstring>{L"play Muhi_death"});
    for (int i = 0; i < 100; ++i)
        Frame(region, L"Aerozol");
    EXPECT_NEAR(region.GetUseTime(), 2.0f, 1e-3f);
    // Leaving the target with the button down stops the spray and its sound.
    MoveTo(1000, 700);
    Frame(region, L"Aerozol");
    EXPECT_FALSE(region.IsUsing());
    EXPECT_EQ(region.mSounds.back(), L"stop Muhi_death 0.5");

    // A new visit counts from 0: 4 s of spraying are needed again.
    region.BeginVisit();
    EXPECT_FLOAT_EQ(region.GetUseTime(), 0.0f);
    MoveTo(500, 400);
    for (int i = 0; i < 220 && region.mEvents.empty(); ++i)
        Frame(region, L"Aerozol");
    EXPECT_GT(region.GetUseTime(), 4.0f);
    EXPECT_LT(region.GetUseTime(), 4.03f);
    Frame(region, L"Aerozol");
    EXPECT_EQ(region.Count(L"del_Moshki"), 2); // raised in every frame while the use goes on
}

TEST_F(ItemUse, TheSpongeCleansOnlyWhileItMovesMoreThanFiveUnitsATenthOfASecond)
{
    CUseDouble<CLevel8Region3> region;
    LoadRegion(region, "S_Mochalka", "TFP_Mochalka");
    region.SetName(L"Back_008_reg_03.xml");
    region.BeginVisit();
    MoveTo(500, 400);
    region.mButton = true;
    // Held still: once the first sample has taken the sponge's place, no sample cleans.
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(Frame(region, L"Mochalka")); // in use: the region draws the sponge
    const float still = region.GetStainAlpha();
    for (int i = 0; i < 20; ++i)
        Frame(region, L"Mochalka");
    EXPECT_FLOAT_EQ(region.GetStainAlpha(), still);
    EXPECT_FALSE(region.mPlaying);
    // Rubbing: 2 units a frame, more than 5 between samples; each sample takes 0.03.
    region.mSounds.clear();
    for (int i = 0; i < 400 && region.mEvents.empty(); ++i)
    {
        MoveTo(300.0f + 2.0f * float(i), 400);
        Frame(region, L"Mochalka");
    }
    EXPECT_LT(region.GetStainAlpha(), 0.2f);
    EXPECT_GE(region.GetStainAlpha(), 0.17f);
    EXPECT_EQ(region.mSounds.front(), L"loop Protiraet_stol");
    EXPECT_EQ(region.mSounds.back(), L"stop Protiraet_stol 0.5");
    EXPECT_EQ(region.Count(L"del_pyatno"), 1);
    // The progress is in the saved state, and past the goal the stains fade out by themselves.
    region.mButton = false;
    Frame(region, L"");
    float saved = 0.0f;
    ASSERT_TRUE(region.GetSavedFloat(L"S_Pyatno_01", saved));
    EXPECT_LT(saved, 0.2f);
    for (int i = 0; i < 20; ++i)
        Frame(region, L"");
    EXPECT_FLOAT_EQ(region.GetStainAlpha(), 0.0f);
}

TEST_F(ItemUse, TheBlowtorchKeepsItsMeltingAcrossVisitsAndFinishesTheLastHalfSecondByItself)
{
    CUseDouble<CLevel24Region5> region;
    LoadRegion(region, "S_Gorelka", "TFP_Gorelka");
    region.SetName(L"Back_024_reg_05.xml");
    region.BeginVisit();
    MoveTo(500, 400);
    Frame(region, L"Gorelka"); // the torch comes over the ice on the cursor
    region.mButton = true;
    Frame(region, L"Gorelka");
    EXPECT_EQ(region.mSounds, std::vector<std::wstring>{L"loop Payalnaya_lampa"});
    for (int i = 0; i < 200; ++i)
        Frame(region, L"Gorelka");
    EXPECT_NEAR(region.GetMeltTime(), 4.0f, 1e-3f);

    // Leave and come back: the four seconds are taken back from the ice's saved alpha.
    region.BeginVisit();
    EXPECT_NEAR(region.GetMeltTime(), 4.0f, 1e-3f);
    Frame(region, L"Gorelka");
    for (int i = 0; i < 26; ++i)
        Frame(region, L"Gorelka");
    EXPECT_NEAR(region.GetMeltTime(), 4.52f, 1e-3f);
    EXPECT_TRUE(region.mEvents.empty());
    // Released past 4.5 s: the ice melts on to the end, then "del_led".
    region.mButton = false;
    for (int i = 0; i < 30 && region.mEvents.empty(); ++i)
        Frame(region, L"");
    EXPECT_EQ(region.Count(L"del_led"), 1);
    EXPECT_GT(region.GetMeltTime(), 5.0f);
    EXPECT_LT(region.GetMeltTime(), 5.03f);
    Frame(region, L"");
    EXPECT_EQ(region.Count(L"del_led"), 1); // not melting any more
}

TEST_F(ItemUse, TheSprayPoolIsMadeOnceAndItsSettingsFollowTheCurves)
{
    // The texture of the pool is the demo's smoke picture; without it the region has no spray but works.
    CUseDouble<CLevel7Region4> region;
    region.InitBack(nullptr, nullptr);
    region.InitBack(nullptr, nullptr);
    region.Release();
    region.Release();

    struct SCase
    {
        float f;
        float size16, size7;
        uint32_t color16, color7;
    };
    for (const SCase& c : {SCase{0.0f, 50.0f, 70.0f, 0x00009900u, 0x14FFFFFFu},
                           SCase{0.1f, 62.0f, 96.0f, 0xB3008F00u, 0x12FFFFFFu},
                           SCase{1.0f, 170.0f, 330.0f, 0x00003300u, 0x00FFFFFFu}})
    {
        SCOPED_TRACE(c.f);
        EXPECT_FLOAT_EQ(CLevel16Region3::ParticleSize(c.f), c.size16);
        EXPECT_FLOAT_EQ(CLevel7Region4::ParticleSize(c.f), c.size7);
        EXPECT_EQ(CLevel16Region3::ParticleColor(c.f), c.color16);
        EXPECT_EQ(CLevel7Region4::ParticleColor(c.f), c.color7);
    }
}

} // namespace

namespace
{

TEST(RegionFactory, ARegisteredSceneNameYieldsItsClassAndAnyOtherTheBase)
{
    struct SCase
    {
        const wchar_t* file;
        bool (*isClass)(CBaseRegion*);
    };
    const SCase cases[] = {
        {L"Back_016_reg_03.xml", [](CBaseRegion* r) { return dynamic_cast<CLevel16Region3*>(r) != nullptr; }},
        {L"back_007_REG_04.xml", [](CBaseRegion* r) { return dynamic_cast<CLevel7Region4*>(r) != nullptr; }},
        {L"Back_024_reg_05.xml", [](CBaseRegion* r) { return dynamic_cast<CLevel24Region5*>(r) != nullptr; }},
        {L"Back_008_reg_03.xml", [](CBaseRegion* r) { return dynamic_cast<CLevel8Region3*>(r) != nullptr; }},
        {L"Back_003_reg_02.xml", [](CBaseRegion* r) { return dynamic_cast<CLevel3Region2*>(r) != nullptr; }},
        {L"Back_001_reg_01.xml", [](CBaseRegion* r) { return dynamic_cast<CItemUseRegion*>(r) == nullptr; }},
    };
    for (const SCase& c : cases)
    {
        std::unique_ptr<CBaseRegion> region(CreateRegion(c.file));
        ASSERT_NE(region, nullptr);
        EXPECT_TRUE(c.isClass(region.get())) << std::wstring(c.file);
    }
}

} // namespace
