// The tutorial's crowbar region: the hint chain driven by the episode's events, the events let through
// while a hint waits for its object, and the tips switch that turns it all off.
#include "Regions/Level3Region2.h"

#include "Interface/HintMenu.h"
#include "Profiles/UserInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Puts the test in the place of the episode: the region gets a hint box of its own, and what it
// raises lands in mRaised without running anything.
class CTutorialRegion : public CLevel3Region2
{
  public:
    CTutorialRegion() { mHintBox = &mBox; }
    // mBox is destroyed before the base class destructor runs, so the pointer is cleared here to
    // keep the base from seeing a dead box.
    ~CTutorialRegion() override { mHintBox = nullptr; }
    int RunLogicEvent(const std::wstring& event, ELogicPhase) override
    {
        mRaised.push_back(event);
        return 1;
    }
    bool MessageShown() { return FrontState() == EBackState::Message; }

    CHintMenu mBox;
    std::vector<std::wstring> mRaised;
};

class Tutorial : public ::testing::Test
{
  protected:
    // gCurrentUser is global. Resetting it on both sides keeps the mTips = 0 of one test from
    // turning hints off in the next.
    void SetUp() override { gCurrentUser = SUserInfo{}; }
    void TearDown() override { gCurrentUser = SUserInfo{}; }
    int Event(const std::wstring& event) { return region.OnLogicEvent(event, ELogicPhase::Run); }

    CTutorialRegion region;
};

TEST_F(Tutorial, TheChainMovesOnOnlyFromTheHintBeforeIt)
{
    EXPECT_EQ(Event(L"a_hint_LomPanel"), 1); // no hint shown: nothing happens
    EXPECT_FALSE(region.MessageShown());
    Event(L"a_hint_Vkladki");
    EXPECT_EQ(region.GetMessageText(), L"HintVkladki");
    Event(L"A_HINT_LOMPANEL"); // events are compared without case
    EXPECT_EQ(region.GetMessageText(), L"HintLomPanel");
    EXPECT_TRUE(region.MessageShown());
    Event(L"a_hint_LomZamok");
    EXPECT_EQ(region.GetMessageText(), L"HintLomZamok");
    // The chain can also step back, here from the lock hint to the panel hint.
    Event(L"a_rehint_panel");
    EXPECT_EQ(region.GetMessageText(), L"HintLomPanel");
    Event(L"a_hint_Vkladki_0");
    // The comparison covers the whole list, so it also shows that none of the earlier hint events
    // raised anything.
    EXPECT_EQ(region.mRaised, std::vector<std::wstring>{L"a_hint_Vkladki_1"});
}

TEST_F(Tutorial, APendingHintLetsOnlyItsObjectsEventsThroughAndItsCompletingEventEndsIt)
{
    // A result of 0 means the event is held back, 1 that it goes on to the episode. Under
    // HintLomZamok, mc_T_Box gives 0 and the hint stays, while del_push_Lom gives 1 and takes the
    // hint down.
    struct SCase
    {
        const wchar_t* hint; // the hint shown ("" none)
        const wchar_t* event;
        int result;
        bool hintEnds;
    };
    const SCase cases[] = {
        {L"HintLomZamok", L"mc_T_Box", 0, false},
        {L"HintLomZamok", L"a_gp_click_use", 0, false},
        {L"HintLomZamok", L"mm_TFP_Lom", 1, false},
        {L"HintLomZamok", L"del_push_Lom", 1, true},
        {L"HintLomMouse", L"mc_TFP_Lom", 0, false},
        {L"HintLomMouse", L"mc_TM_Lom01", 1, false},
        {L"HintLomMouse", L"del_mouse_Lom01", 1, true},
        {L"HintLomPanel", L"a_gp_click_use", 0, false}, // the use tab waits for the panel hint's end
        {L"HintLomPanel", L"mc_T_Box", 1, false},
        {L"HintVkladki", L"a_gp_click_use", 1, false},
        {L"", L"a_gp_click_use", 1, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::wstring(c.hint) + L" " + c.event);
        // A new region for each case, so a hint still up from one row cannot hold back the event
        // of the next.
        CTutorialRegion scene;
        if (*c.hint)
            scene.ShowMessage(c.hint);
        EXPECT_EQ(scene.OnLogicEvent(c.event, ELogicPhase::Run), c.result);
        EXPECT_EQ(scene.OnLogicEvent(c.event, ELogicPhase::Test), 1); // a hint test is never held back
        // Read after both calls, so a hint that the run left up must survive the test phase too.
        EXPECT_EQ(scene.MessageShown(), *c.hint && !c.hintEnds);
    }
}

TEST_F(Tutorial, LettingGoOfTheCrowbarAtTheLockHintAsksForItBack)
{
    region.OnItemDragEnd(L"Lom");
    EXPECT_TRUE(region.mRaised.empty());
    region.ShowMessage(L"HintLomZamok");
    region.OnItemDragEnd(L"Rope");
    region.OnItemDragEnd(L"lom"); // the item name is exact
    EXPECT_TRUE(region.mRaised.empty());
    region.OnItemDragEnd(L"Lom");
    EXPECT_EQ(region.mRaised, std::vector<std::wstring>{L"a_del_lom"});
}

TEST_F(Tutorial, WithTipsOffNothingIsShownOrHeldBack)
{
    gCurrentUser.mTips = 0;
    EXPECT_EQ(region.ShowMessage(L"HintLomZamok"), 0);
    Event(L"a_hint_Vkladki");
    Event(L"a_hint_LomZamok");
    EXPECT_FALSE(region.MessageShown());
    // The same event gives 0 under HintLomZamok when tips are on; here no hint is pending, so it
    // passes.
    EXPECT_EQ(Event(L"mc_T_Box"), 1);
    Event(L"a_hint_Vkladki_0");
    EXPECT_TRUE(region.mRaised.empty());
}

} // namespace
