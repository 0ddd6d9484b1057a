// A scene driven by an actions table read by the named-action loader: scripted hovers and clicks take an
// object with the episode's consent, queued activities run one after another and delayed commands fall
// due, and the take is kept in the profile.
#include "Profiles/EpisodState.h"
#include "Profiles/SimpleTaskState.h"
#include "SceneDoubles2.h"

using namespace scene2test;

namespace
{

const char* const kScript = R"(<Actions>
  <Action Name="mm_T_chest"><Play Type="Sound" par1="creak"/></Action>
  <Action Name="mc_T_chest" Ret="1">
    <Visible Type="Obj" par1="Mcoin" par_i1="1" time="1.0"/>
    <Run Type="Pause" par1="after_pause" par_i1="500"/>
    <Visible Type="Dialog" par1="talk" par_i1="0"/>
  </Action>
  <Action Name="after_pause" Ret="0"><Add Type="Predmet" par1="coin" par2="predmet_menu"/></Action>
  <Action Name="end_talk" Ret="0"><Visible Type="ObjTri" par1="T_coin" par_i1="1"/></Action>
</Actions>)";

class SceneScript : public Scene2Fixture
{
  protected:
    void SetUp() override
    {
        Scene2Fixture::SetUp();
        UsePanel();
        gDialogPersonag = &mDialog;
        mBack.Attach(&mEpisode);
        mBack.mTable = LoadActions(kScript);
        mChest = mBack.AddObject(L"T_chest", 1, 1, 1);
        mBack.AddSimple(L"mouse", L"chest", mChest);
    }
    CDialogDouble mDialog;
    int mChest = 0;
};

TEST_F(SceneScript, ClickTakesThenActivitiesAndDelayedCommandsRunInOrder)
{
    mBack.OnObjectMouse(mChest, 0, nullptr);
    EXPECT_TRUE(mBack.Called(L"sound creak"));

    mBack.OnObjectMouse(mChest, 1, nullptr);
    EXPECT_EQ(mEpisode.mCalls, (Calls{L"run del_mouse_chest Run", L"taken mouse chest"}));
    EXPECT_EQ(mBack.Obj(mChest).mKind, 3);
    int kind = -1;
    EXPECT_TRUE(mBack.GetSavedKind(mChest, kind));
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(mBack.mActivityQueue, (std::vector<EBackState>{EBackState::Timer, EBackState::Dialog}));
    EXPECT_EQ(mBack.mDelayedActions.size(), 1u);
    EXPECT_FALSE(mBack.IsIdle());

    // The pause, then the item-found window its event queues behind the dialog.
    mBack.RunDueCommands(0.5f);
    mBack.UpdateTimerState(0.5f);
    EXPECT_EQ(mEpisode.mCalls.back(), L"give coin");
    EXPECT_EQ(mDialog.mPlayed, (Calls{L"talk"}));
    EXPECT_EQ(mBack.mActivityQueue, (std::vector<EBackState>{EBackState::Dialog, EBackState::GiveItem}));

    mBack.RunDueCommands(0.5f);
    EXPECT_TRUE(mBack.Called(L"visible Mcoin 1 "));
    EXPECT_TRUE(mBack.mDelayedActions.empty());

    mDialog.mEnded = 1;
    mBack.UpdateDialogState(0.1f, nullptr);
    EXPECT_TRUE(mBack.Called(L"pickable T_coin 1"));
    EXPECT_EQ(mPanel.mCalls.back(), L"menu coin");
    mPanel.mMenuResult = -2;
    mBack.UpdateGiveItemState(0.1f, nullptr);
    EXPECT_TRUE(mBack.IsIdle());
    EXPECT_EQ(mBack.mBusyCount, 0);
}

TEST_F(SceneScript, RefusedTakeKeepsTheObjectButItsActionsRan)
{
    mEpisode.mResults[L"del_mouse_chest"] = 0;
    mBack.OnObjectMouse(mChest, 1, nullptr);
    EXPECT_EQ(mBack.Obj(mChest).mKind, 1);
    int kind = -1;
    mBack.GetSavedKind(mChest, kind);
    EXPECT_EQ(kind, -1);
    EXPECT_EQ(mBack.mActivityQueue.size(), 2u); // the click's own actions ran
}

// Tasks through an episode that keeps their state and passes them to its scene, as the controller does.
class CTaskEpisod : public CEpisodDouble
{
  public:
    explicit CTaskEpisod(CBaseBack& scene) : mScene(scene) {}
    void OpenSimpleTask(const std::wstring& kind, const std::wstring& name, const std::wstring&,
                        const std::wstring& mode) override
    {
        SSimpleTaskState task;
        task.mName = name;
        task.mState = 1;
        gEpisodState.PutSimple(kind.c_str(), task);
        mScene.OpenSimpleTask(kind, name, mode);
    }
    void DeleteSimpleTask(const std::wstring& kind, const std::wstring& name) override
    {
        gEpisodState.SetSimpleState(kind.c_str(), name.c_str(), 3);
        mScene.DeleteSimpleTask(kind, name);
    }
    bool SetObjectTaken(const std::wstring& kind, const std::wstring& name) override
    {
        gEpisodState.SetSimpleState(kind.c_str(), name.c_str(), 3);
        return CEpisodDouble::SetObjectTaken(kind, name);
    }
    CBaseBack& mScene;
};

const char* const kTaskScript = R"(<Actions>
  <Action Name="mc_T_chest" Ret="1">
    <Open Type="Sadanie_simple" par1="find" par2="coin"/>
    <Delete Type="Sadanie_simple" par1="find" par2="rag" time="1.0"/>
  </Action>
</Actions>)";

TEST_F(SceneScript, TasksOpenAndCloseAndTheProfileKeepsTheirObjects)
{
    CTaskEpisod episode(mBack);
    mBack.Attach(&episode);
    mBack.mTable = LoadActions(kTaskScript);
    const int coin = mBack.AddObject(L"T_coin", 0, 0, 0);
    mBack.AddSimple(L"find", L"coin", coin);
    const int rag = mBack.AddObject(L"T_rag", 0, 0, 0);
    mBack.AddSimple(L"find", L"rag", rag);
    episode.OpenSimpleTask(L"find", L"rag", L"", L"");
    // The saved visible and pickable flags (as 0 or 1, -1 when not saved) and kind of an object.
    auto saved = [this](int index)
    {
        int visible = 0, pickable = 0, kind = -1;
        const bool hasVisible = mBack.GetSavedVisible(index, visible);
        const bool hasPickable = mBack.GetSavedPickable(index, pickable);
        mBack.GetSavedKind(index, kind);
        return std::vector<int>{hasVisible ? visible != 0 : -1, hasPickable ? pickable != 0 : -1, kind};
    };

    mBack.OnObjectMouse(coin, 1, nullptr); // not open yet: nothing happens
    EXPECT_EQ(mBack.Obj(coin).mKind, 0);
    EXPECT_EQ(gEpisodState.GetSimpleState(L"find", L"coin"), 0);

    mBack.OnObjectMouse(mChest, 1, nullptr); // its click opens the coin and closes the rag a second later
    EXPECT_EQ(gEpisodState.GetSimpleState(L"find", L"coin"), 1);
    EXPECT_EQ(saved(coin), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(mBack.Obj(mChest).mKind, 3);

    mBack.OnObjectMouse(coin, 1, nullptr); // now taken
    EXPECT_EQ(gEpisodState.GetSimpleState(L"find", L"coin"), 3);
    EXPECT_EQ(mBack.Obj(coin).mKind, 3);
    EXPECT_EQ(saved(coin)[2], 3);
    EXPECT_EQ(mBack.mGiveItems, (Calls{L"coin"}));
    EXPECT_EQ(mBack.Obj(rag).mKind, 1);
    mBack.RunDueCommands(1.0f);
    EXPECT_EQ(gEpisodState.GetSimpleState(L"find", L"rag"), 3);
    EXPECT_EQ(saved(rag), (std::vector<int>{0, 0, 3}));
}

} // namespace
