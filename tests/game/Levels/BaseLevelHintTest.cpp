// The level's hint search: the stages in their order, region hot spots probed for the region they open,
// items to use hinted by a tip alone, the general tip's fall-backs, and the open region that is searched
// first and closed when it has nothing left.
#include "../Logic/ModelFileText.h"
#include "BaseLevelDoubles.h"
#include "Interface/BookMenu.h"

#include <dvkcore/RenderSystem.h>
#include <plat/crt.h>

#include <TempDir.h>

using namespace leveltest;

namespace
{

constexpr const wchar_t* kSection = L"k_gp_tips_predmets";

// A region whose hint answer, hint targets and closing the test sets.
class CHintRegion : public CRegionDouble
{
  public:
    using CRegionDouble::CRegionDouble;
    bool SearchHint() override
    {
        Log(GetName() + L".SearchHint");
        return mHint;
    }
    bool HasHintTarget(const std::wstring& kind) override { return mTargets.count(kind) != 0; }
    int Close(float) override
    {
        Log(GetName() + L".Close");
        return mAcceptClose ? 1 : 0;
    }
    bool mHint = false;
    bool mAcceptClose = true;
    std::set<std::wstring> mTargets;
};

// A level that shows its hints into the log, answers the hint test from a set and probes region hot
// spots from a table of events.
class CHintLevel : public CLevelRecorder
{
  public:
    void ShowHintObject(int index) override { Log(L"zoom " + mObjects.at(size_t(index)).mNameModel); }
    void ShowTextTip(const std::wstring& key, const std::wstring& section) override
    {
        Log(L"tip " + key + L" " + section);
    }
    void ShowTipString(const std::wstring& text) override { Log(L"say " + text); }
    bool IsHintTarget(int index, const std::wstring&, const std::wstring&, const std::wstring&) override
    {
        return mNotTargets.count(index) == 0;
    }
    int RunLogicEvent(const std::wstring& event, ELogicPhase phase) override
    {
        Log(L"event " + event + L" " + PhaseName(phase));
        const auto it = mProbes.find(event);
        if (phase == ELogicPhase::Probe && it != mProbes.end())
            mProbedRegionName = it->second;
        return 1;
    }
    int RunLogic(const std::wstring& event, ELogicPhase phase) override
    {
        Log(L"logic " + event + L" " + PhaseName(phase));
        return 1;
    }
    int HintObject() const { return mHintObject; }
    std::vector<EBackState>& Queue() { return mActivityQueue; }
    void SetHintObject(int index) { mHintObject = index; }
    std::set<int> mNotTargets;
    std::map<std::wstring, std::wstring> mProbes;
};

class CTipsDiary : public CBookMenu
{
  public:
    std::wstring GetTaskTipsText(const std::wstring& task) override { return L"diary tip of " + task; }
};

class LevelHint : public LevelFixture
{
  protected:
    void SetUp() override
    {
        LevelFixture::SetUp();
        gEpisodState = SEpisodState();
        crt::srand(7);
    }
    void TearDown() override
    {
        gBookMenu = nullptr;
        gEpisodState = SEpisodState();
        LevelFixture::TearDown();
    }
    // An object of a simple group with a task of its kind (open unless said otherwise).
    int AddTask(const std::wstring& kind, const std::wstring& name, const std::wstring& text = L"",
                int state = 1)
    {
        const int index = level.AddObject(L"T_" + name);
        level.AddToGroup(kind, name, index);
        gEpisodState.PutSimple(kind.c_str(), {name, state, text});
        return index;
    }
    void Close(const std::wstring& kind, const std::wstring& name)
    {
        SSimpleTaskState* task = nullptr;
        ASSERT_TRUE(gEpisodState.FindSimple(kind.c_str(), name.c_str(), task));
        task->mState = 3;
    }
    // A region hot spot whose "mc_region_" event opens `region`.
    CHintRegion& AddHotSpot(const std::wstring& name, const std::wstring& text = L"")
    {
        AddTask(L"region", name, text);
        auto region = std::make_unique<CHintRegion>(L"R_" + name);
        level.AddRegion(region->GetName(), region.get());
        level.mProbes[L"mc_region_" + name] = region->GetName();
        mRegionsOwned.push_back(std::move(region));
        return *mRegionsOwned.back();
    }
    // The push items of the logic: "key" with the tip "t_key", "rope" without one.
    void LoadPushItems()
    {
        dvktest::ScopedCwd cwd(mDir.Path());
        mDir.Write("key.gltf", logictest::ModelFile({"key"}));
        mDir.Write("Data/Logic/predmets.xml", "<Panel><Predmets>"
                                              "<push Name='key' Model='key.gltf' KeyTextTips='t_key'/>"
                                              "<push Name='rope' Model='key.gltf'/>"
                                              "</Predmets></Panel>");
        gRenderSystem = &mRender;
        mLogic->LoadPredmets(L"Data\\Logic\\predmets.xml");
        gRenderSystem = nullptr;
    }
    // What the press showed: zooms, tips and said texts.
    std::vector<std::wstring> Shown() const
    {
        std::vector<std::wstring> shown;
        for (const std::wstring& call : gLog)
            if (call.rfind(L"zoom ", 0) == 0 || call.rfind(L"tip ", 0) == 0 || call.rfind(L"say ", 0) == 0)
                shown.push_back(call);
        return shown;
    }
    bool Press()
    {
        gLog.clear();
        return level.SearchHint();
    }

    dvktest::TempDir mDir;
    dvkcore::CRenderSystem mRender;
    CHintLevel level;
    std::vector<std::unique_ptr<CHintRegion>> mRegionsOwned;
};

using Shows = std::vector<std::wstring>;
std::wstring Tip(const std::wstring& key)
{
    return L"tip " + key + L" " + kSection;
}

TEST_F(LevelHint, TheStagesComeInTheirOrderAndEachPressPicksAmongTheFirstStagesCandidates)
{
    LoadPushItems();
    gCurrentUser.mItems.push_back({L"key", 1});
    AddTask(L"mouse", L"lever");
    AddTask(L"mouse", L"bell", L"t_bell");
    CHintRegion& well = AddHotSpot(L"well", L"t_well");
    CHintRegion& shed = AddHotSpot(L"shed");
    shed.mTargets.insert(L"push");
    AddTask(L"push", L"key", L"t_door");
    AddTask(L"free", L"coin");
    AddTask(L"find", L"cup");
    well.mCount = 1; // something to find in the well
    const int hidden = AddTask(L"find", L"ring");
    level.mNotTargets.insert(hidden);

    std::set<std::wstring> picked;
    for (int press = 0; press < 20; ++press)
    {
        EXPECT_TRUE(Press());
        ASSERT_EQ(Shown().size(), 1u);
        picked.insert(Shown()[0]);
    }
    EXPECT_EQ(picked, (std::set<std::wstring>{L"zoom T_cup", L"zoom T_coin"}));
    EXPECT_EQ(level.HintObject(), -1); // reset at each press; the zoom double does not set it

    struct SStep
    {
        std::wstring kind, name; // the task closed before the press
        Shows shown;
    };
    const SStep steps[] = {
        {L"find", L"cup", {L"zoom T_coin"}},
        {L"free", L"coin", {L"zoom T_well", Tip(L"t_well")}},   // a region with something to find
        {L"region", L"well", {Tip(L"t_door")}},                 // an item to use: a tip, no zoom
        {L"push", L"key", {L"zoom T_shed"}},                    // a region to use an item in
        {L"region", L"shed", {L"zoom T_bell", Tip(L"t_bell")}}, // a mouse task with a text
        {L"mouse", L"bell", {L"zoom T_lever"}},                 // a mouse object the hint test takes
        {L"mouse", L"lever", {Tip(L"t_d_tips")}},               // nothing: the general tip
    };
    for (const SStep& step : steps)
    {
        SCOPED_TRACE(step.name);
        Close(step.kind, step.name);
        EXPECT_EQ(Press(), step.shown != Shows{Tip(L"t_d_tips")});
        EXPECT_EQ(Shown(), step.shown);
    }
}

TEST_F(LevelHint, ARegionHotSpotIsProbedForItsRegionFirstByClickThenByItsDelEvent)
{
    CHintRegion& well = AddHotSpot(L"well", L"t_well");
    well.mCount = 1;
    level.mProbes.clear();
    level.mProbes[L"del_region_well"] = L"R_well";
    EXPECT_TRUE(Press());
    EXPECT_TRUE(Logged(L"event mc_region_well Probe"));
    EXPECT_TRUE(Logged(L"event del_region_well Probe"));
    EXPECT_EQ(Shown(), (Shows{L"zoom T_well", Tip(L"t_well")}));
    EXPECT_EQ(level.GetProbedRegionName(), L"R_well");

    // A region with nothing of the asked kind, an unknown region name, a kind the level does not know.
    std::vector<int> ids;
    well.mCount = 0;
    EXPECT_FALSE(level.AddHintTarget(L"region", L"well", ids, 5, L"find"));
    well.mTargets.insert(L"mouse");
    EXPECT_TRUE(level.AddHintTarget(L"region", L"well", ids, 5, L"mouse"));
    EXPECT_FALSE(level.AddHintTarget(L"region", L"well", ids, 6, L"other"));
    EXPECT_FALSE(level.AddHintTarget(L"region", L"well", ids, 7, L""));
    well.mCount = 1;
    EXPECT_TRUE(level.AddHintTarget(L"region", L"well", ids, 8, L""));
    level.mProbes[L"del_region_well"] = L"R_gone";
    EXPECT_FALSE(level.AddHintTarget(L"region", L"well", ids, 9, L""));
    EXPECT_EQ(ids, (std::vector<int>{5, 8}));
    // Any other type is the scene base's: the index is taken as it is.
    EXPECT_TRUE(level.AddHintTarget(L"simple", L"well", ids, 10, L"find"));
    EXPECT_EQ(ids.back(), 10);

    // A region task with a text is hinted even when its region has nothing left.
    well.mCount = 0;
    well.mTargets.clear();
    EXPECT_TRUE(Press());
    EXPECT_EQ(Shown(), (Shows{L"zoom T_well", Tip(L"t_well")}));
}

TEST_F(LevelHint, AnItemToUseIsHintedByItsTaskTextElseItsTipAndNeverWithoutATip)
{
    LoadPushItems();
    AddTask(L"push", L"key", L"t_door");
    AddTask(L"push", L"rope", L"t_tie");
    EXPECT_FALSE(Press()); // neither is in the inventory
    gCurrentUser.mItems.push_back({L"rope", 1});
    EXPECT_FALSE(Press()); // the rope has no KeyTextTips
    EXPECT_EQ(Shown(), Shows{Tip(L"t_d_tips")});
    gCurrentUser.mItems.push_back({L"key", 1});
    EXPECT_TRUE(Press());
    EXPECT_EQ(Shown(), Shows{Tip(L"t_door")});
    gEpisodState.SetSimpleText(L"push", L"key", L"");
    EXPECT_TRUE(Press());
    EXPECT_EQ(Shown(), Shows{Tip(L"t_key")});
}

TEST_F(LevelHint, TheGeneralTipFallsBackFromTipsToTheDiaryToTheDefault)
{
    CTipsDiary diary;
    struct SCase
    {
        bool tips, text, diary;
        Shows shown;
    };
    const SCase cases[] = {
        {true, true, true, {Tip(L"t_later")}},
        {false, true, true, {L"say diary tip of task2"}},
        {false, true, false, {Tip(L"t_d_tips")}},
        {false, false, true, {Tip(L"t_d_tips")}},
    };
    for (const SCase& c : cases)
    {
        gEpisodState = SEpisodState();
        if (c.tips)
        {
            gEpisodState.PutSimple(L"tips", {L"a", 1, L"t_first"});
            gEpisodState.PutSimple(L"tips", {L"b", 1, L"t_later"});
            gEpisodState.PutSimple(L"tips", {L"c", 3, L"t_done"});
        }
        if (c.text)
        {
            gEpisodState.PutSimple(L"text", {L"task1", 1, L""});
            gEpisodState.PutSimple(L"text", {L"task2", 1, L""});
        }
        gBookMenu = c.diary ? &diary : nullptr;
        EXPECT_FALSE(Press());
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(LevelHint, AnOpenRegionIsAskedFirstAndClosedWhenItHasNothingLeft)
{
    AddTask(L"find", L"cup");
    auto region = std::make_unique<CHintRegion>(L"R_box");
    level.AddRegion(L"R_box", region.get());
    level.OpenRegionForTest(region.get());
    level.PushState(EBackState::Region);

    region->mHint = true;
    EXPECT_TRUE(Press());
    EXPECT_EQ(gLog, (std::vector<std::wstring>{L"R_box.SearchHint"}));

    // Refusing to close (still zooming in): the general tip, the level is not searched.
    region->mHint = false;
    region->mAcceptClose = false;
    EXPECT_FALSE(Press());
    EXPECT_EQ(Shown(), Shows{Tip(L"t_d_tips")});

    // Exhausted with other states waiting: closed at once, nothing else in this press.
    region->mAcceptClose = true;
    level.PushState(EBackState::Timer);
    EXPECT_FALSE(Press());
    EXPECT_TRUE(Logged(L"logic close_region_R_box Run"));
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(level.Queue().front(), EBackState::RegionClosing);

    // The closing alone in the queue: the level's own hint in the same press.
    level.Queue() = {EBackState::Region};
    EXPECT_TRUE(Press());
    const std::vector<std::wstring> expected = {L"R_box.SearchHint", L"R_box.Close",
                                                L"logic close_region_R_box Run"};
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), gLog.begin()));
    EXPECT_EQ(Shown(), Shows{L"zoom T_cup"});
}

} // namespace
