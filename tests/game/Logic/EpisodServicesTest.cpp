// The episode's services: simple and complex tasks, taking pieces, items, the panel's requests, the diary
// and the sound groups.
#include "EngineGlobals.h"
#include "EpisodDoubles.h"
#include "ModelFileText.h"

#include <dvkcore/RenderSystem.h>

namespace
{

using namespace episodtest;
using logictest::ModelFile;

// SetUp does not initialise the episode here, because many services answer differently before and
// during a level. A test calls Init to have levels but none playing, or StartInA to be inside
// Back_A.
class EpisodServicesTest : public EpisodTest
{
  protected:
    // Gives the names in their stored order, which matters because the last task of a group
    // supplies its text. Asking for a kind that has no group yet creates an empty one.
    std::vector<std::wstring> SimpleNames(const std::wstring& kind)
    {
        std::vector<std::wstring> names;
        for (const SSimpleTaskState& task : gEpisodState.mSimpleTasks[kind])
            names.push_back(task.mName);
        return names;
    }

    // predmets.xml with the given entries and their models, loaded by the logic.
    void LoadPredmets(const std::string& entries)
    {
        // The global points to the fixture's render system just for the loading and is cleared
        // right after it, so no pointer to the member outlives the test.
        gRenderSystem = &mRender;
        Write("coins.gltf", ModelFile({"F_coins"}));
        // The four K_vase nodes are the pieces of the vase. Their number is what a task falls back
        // on when the entry gives no count.
        Write("vase.gltf", ModelFile({"F_vase", "K_vase_01", "K_vase_02", "K_vase_03", "K_vase_04"}));
        Write("key.gltf", ModelFile({"key"}));
        Write("Data/Logic/predmets.xml", "<Panel><Predmets>" + entries + "</Predmets></Panel>");
        mLogic->LoadPredmets(L"Data\\Logic\\predmets.xml");
        gRenderSystem = nullptr;
        // Drops whatever the loading reported, so that tests which compare the logged errors see
        // only their own.
        dvkcore::ClearLogReports();
    }

    dvkcore::CRenderSystem mRender;
};

TEST_F(EpisodServicesTest, OpeningASimpleTaskMovesItToTheEndOfItsGroup)
{
    ASSERT_TRUE(mEpisod->Init());
    mEpisod->OpenSimpleTask(L"find", L"cup", L"tip_cup", L"");
    mEpisod->OpenSimpleTask(L"find", L"pen", L"tip_pen", L"");
    // Opening cup a second time moves it behind pen and replaces its text; it does not appear
    // twice.
    mEpisod->OpenSimpleTask(L"find", L"cup", L"tip_cup2", L"");
    EXPECT_EQ(SimpleNames(L"find"), (std::vector<std::wstring>{L"pen", L"cup"}));
    std::wstring text;
    ASSERT_TRUE(gEpisodState.GetLastSimpleText(L"find", text));
    EXPECT_EQ(text, L"tip_cup2");
    EXPECT_TRUE(mEpisod->IsSimpleTaskOpen(L"find", L"cup"));

    // Deleting marks the task and tells both levels. The panel shows no closing tip, because find
    // is not the text kind.
    mEpisod->DeleteSimpleTask(L"find", L"cup");
    EXPECT_TRUE(mEpisod->IsSimpleTaskDeleted(L"find", L"cup"));
    EXPECT_TRUE(Called("Back_A.DeleteSimpleTask find cup"));
    EXPECT_TRUE(Called("Back_B.DeleteSimpleTask find cup"));
    EXPECT_FALSE(Called("panel.SetTaskTip close_sad cup"));
}

// Both words are compared exactly: "Text" is not the text kind and so gets no tip, and "NO_PANEL"
// does not suppress one.
TEST_F(EpisodServicesTest, TextTaskShowsATipUnlessTheModeIsNoPanel)
{
    ASSERT_TRUE(mEpisod->Init());
    struct Case
    {
        const wchar_t* kind;
        const wchar_t* mode;
        bool tip;
    };
    for (const Case& c : {Case{L"text", L"", true}, Case{L"Text", L"", false},
                          Case{L"text", L"no_panel", false}, Case{L"text", L"NO_PANEL", true}})
    {
        gCalls.clear();
        mEpisod->OpenSimpleTask(c.kind, L"letter", L"", c.mode);
        EXPECT_EQ(Called("panel.SetTaskTip open_sad letter"), c.tip)
            << Narrow(c.kind) << " " << Narrow(c.mode);
    }
    gCalls.clear();
    // DeleteSimpleTask takes no mode, so closing a text task shows its tip even after it was
    // opened with no_panel.
    mEpisod->DeleteSimpleTask(L"text", L"letter");
    EXPECT_TRUE(Called("panel.SetTaskTip close_sad letter"));
}

TEST_F(EpisodServicesTest, CameraModeGoesOnlyToTheCurrentBackInAScene)
{
    ASSERT_TRUE(mEpisod->Init());
    mEpisod->OpenSimpleTask(L"push", L"key", L"", L"Camera");
    EXPECT_TRUE(Called("Back_A.OpenSimpleTask push key Camera")); // not in a scene: every back
    EXPECT_TRUE(Called("Back_B.OpenSimpleTask push key Camera"));

    StartInA();
    // The level that is not on screen still has to open the task, but it gets an empty mode in
    // place of camera. Other modes, such as fade, reach both levels unchanged.
    mEpisod->OpenSimpleTask(L"push", L"key", L"", L"camera");
    mEpisod->OpenSimpleTask(L"push", L"box", L"", L"fade");
    EXPECT_EQ(gCalls, (std::vector<std::string>{
                          "Back_A.OpenSimpleTask push key camera", "Back_B.OpenSimpleTask push key ",
                          "Back_A.OpenSimpleTask push box fade", "Back_B.OpenSimpleTask push box fade"}));
}

TEST_F(EpisodServicesTest, ComplexFindObjectGetsNumberedPieces)
{
    // coins states its count, so it gets pieces 1 to 3 although its model has no piece nodes. vase
    // states none and gets one piece for each of its four K_vase nodes.
    LoadPredmets("<find Name='coins' Model='coins.gltf' count='3'/><find Name='vase' Model='vase.gltf'/>");
    StartInA();
    mEpisod->AddComplexObject(L"find", L"coins", L"tip", L"");
    mEpisod->AddComplexObject(L"find", L"vase", L"", L"");
    STaskState* task = nullptr;
    ASSERT_TRUE(gEpisodState.FindComplex(L"find", L"coins", task));
    EXPECT_EQ(task->mPieces, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(task->mState, 1);
    EXPECT_EQ(task->mOpen, 1);
    EXPECT_EQ(task->mText, L"tip");
    ASSERT_TRUE(gEpisodState.FindComplex(L"find", L"vase", task));
    EXPECT_EQ(task->mPieces, (std::vector<int32_t>{1, 2, 3, 4})); // one per piece model
    EXPECT_TRUE(Called("Back_B.OpenComplexTask find coins "));
    EXPECT_TRUE(Called("panel.AddFindObject coins")); // the current level shows a piece

    // An object the loaded list does not know is refused before anything is stored: an error, no
    // task, and no call to level or panel.
    gCalls.clear();
    mEpisod->AddComplexObject(L"find", L"ghost", L"", L"");
    EXPECT_EQ(EpisodErrors(), std::vector<std::wstring>{L"No find complex predmet ghost"});
    EXPECT_FALSE(gEpisodState.FindComplex(L"find", L"ghost", task));
    EXPECT_TRUE(gCalls.empty()); // no back is told
}

TEST_F(EpisodServicesTest, ItemsGoToTheInventoryWithTheirCount)
{
    // The push entry's Count becomes the number put into the inventory. The replace entry names
    // key as one of its parts.
    LoadPredmets("<push Name='key' Model='key.gltf' Count='2'/>"
                 "<replace Name='swap'><push Name='key'/></replace>");
    ASSERT_TRUE(mEpisod->Init());
    mEpisod->GivePredmet(L"key");
    // An unknown name is ignored, so the inventory still holds a single item.
    mEpisod->GivePredmet(L"unknown");
    ASSERT_EQ(gCurrentUser.mItems.size(), 1u);
    EXPECT_EQ(gCurrentUser.mItems[0].mName, L"key");
    EXPECT_EQ(gCurrentUser.mItems[0].mCount, 2);
    // The question is whether an item occurs inside a replace entry, with exact case. The name of
    // the replace entry itself, swap, therefore gives false.
    EXPECT_TRUE(mEpisod->IsReplacePredmet(L"key"));
    EXPECT_FALSE(mEpisod->IsReplacePredmet(L"Key"));
    EXPECT_FALSE(mEpisod->IsReplacePredmet(L"swap"));
}

TEST_F(EpisodServicesTest, ComplexPushObjectCollectsThePiecesTheBacksHold)
{
    ASSERT_TRUE(mEpisod->Init());
    // The numbers are joined in level order, Back_A before Back_B, and are not sorted: 4, then 2
    // and 7.
    mA->mPieces = {4};
    mB->mPieces = {2, 7};
    mEpisod->AddComplexObject(L"push", L"wheel", L"", L"");
    STaskState* task = nullptr;
    ASSERT_TRUE(gEpisodState.FindComplex(L"push", L"wheel", task));
    EXPECT_EQ(task->mPieces, (std::vector<int32_t>{4, 2, 7}));
    // The find list of the panel is not touched by a push object.
    EXPECT_FALSE(Called("panel.AddFindObject wheel"));

    // With no piece in any level the task could never be finished, so it is not stored and an
    // error is logged.
    mA->mPieces.clear();
    mB->mPieces.clear();
    mEpisod->AddComplexObject(L"push", L"axle", L"", L"");
    EXPECT_EQ(EpisodErrors(),
              std::vector<std::wstring>{L"AddComplexObject. No find kuski sadanie push axle"});
    EXPECT_FALSE(gEpisodState.FindComplex(L"push", L"axle", task));
}

TEST_F(EpisodServicesTest, TakingTheLastPieceSetsTheTaskDone)
{
    ASSERT_TRUE(mEpisod->Init());
    // vase needs two pieces to be done and jar just one, so the state can be checked both after a
    // middle piece and after the last.
    gEpisodState.PutComplex(L"find", {L"vase", 1, 1, {1, 2}, L""});
    gEpisodState.PutComplex(L"push", {L"jar", 1, 1, {5}, L""});

    // The panel's answer comes before any change: after a refusal both pieces are still there, so
    // the same piece can be taken later.
    mPanel.mAcceptPieces = false; // the panel refuses: nothing changes
    EXPECT_FALSE(mEpisod->TakeKusok(L"find", L"vase", 1, nullptr));
    EXPECT_FALSE(mEpisod->CanTakeKusok(L"find", L"vase", 1));
    EXPECT_EQ(gEpisodState.GetComplexPieceCount(L"find", L"vase"), 2);

    mPanel.mAcceptPieces = true;
    EXPECT_TRUE(mEpisod->TakeKusok(L"find", L"vase", 1, nullptr));
    EXPECT_TRUE(mEpisod->CountRestKus(L"find", L"vase", 1));
    EXPECT_EQ(gEpisodState.GetComplexState(L"find", L"vase"), 1);
    // The second piece empties the list, and the state goes from 1 to 3, which is also what
    // IsComplexTaskDeleted reports.
    EXPECT_TRUE(mEpisod->TakeKusok(L"find", L"vase", 2, nullptr));
    EXPECT_EQ(gEpisodState.GetComplexState(L"find", L"vase"), 3);
    EXPECT_TRUE(mEpisod->IsComplexTaskDeleted(L"find", L"vase"));

    EXPECT_TRUE(mEpisod->TakeKusok(L"push", L"jar", 5, nullptr));
    // Taking a push piece also reduces the item on the panel.
    EXPECT_TRUE(Called("panel.SubPushObject jar"));
    EXPECT_EQ(gEpisodState.GetComplexState(L"push", L"jar"), 3);

    // The task is already in state 3. Deleting it clears the open flag but keeps the entry, so it
    // can still be looked up.
    mEpisod->DeleteComplexTask(L"push", L"jar");
    STaskState* task = nullptr;
    ASSERT_TRUE(gEpisodState.FindComplex(L"push", L"jar", task));
    EXPECT_EQ(task->mState, 3);
    EXPECT_EQ(task->mOpen, 0);
}

TEST_F(EpisodServicesTest, ItemWindowOnlyWhenEnteringOrInAScene)
{
    AddRolik(L"intro");
    StartInA();
    // Predmet_Menu sends the item through the current scene, which queues the giving. Any other
    // place, like the shelf below, goes straight to the panel.
    mEpisod->AddPredmet(L"key", L"Predmet_Menu");
    mEpisod->AddPredmet(L"rope", L"Back_A_shelf");
    EXPECT_EQ(gCalls, (std::vector<std::string>{"Back_A.QueueGiveItem key",
                                                "panel.AddSimpleObject rope Back_A_shelf"}));

    Entry(L"mc_tv", {Cmd(EActionName::Run, EActionType::Rolik, L"intro")});
    mEpisod->RunLogic(L"mc_tv", ELogicPhase::Run);
    // The level is gone during the cut-scene, so an item for the menu has no scene to be queued in
    // and nothing is called.
    RunUntil(EEpisodState::Rolik);
    gCalls.clear();
    mEpisod->AddPredmet(L"key", L"predmet_menu");
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(EpisodServicesTest, HintOnlyInALevelWithAnIdleScene)
{
    ASSERT_TRUE(mEpisod->Init());
    gCalls.clear();
    // The level is checked before the event is raised, so asking too early runs no logic.
    EXPECT_FALSE(mEpisod->CanUseHint()); // no level yet: "a_gp_click_hint" does not run
    EXPECT_TRUE(gCalls.empty());
    EXPECT_FALSE(mEpisod->CanLeave());
    EXPECT_EQ(mEpisod->SearchHint(), 0);

    StartInA();
    EXPECT_TRUE(mEpisod->CanUseHint());
    EXPECT_TRUE(Called("Back_A.RunLogicEvent a_gp_click_hint"));
    mA->mHandled.insert(L"a_gp_click_hint"); // an entry that answers 0 keeps the hint from being used
    EXPECT_FALSE(mEpisod->CanUseHint());
    mA->mHandled.clear();
    // A busy scene also stops the request before the event: the empty call list shows that the
    // level was not asked.
    mA->mIdle = false;
    gCalls.clear();
    EXPECT_FALSE(mEpisod->CanUseHint());
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(EpisodServicesTest, DiaryOpensOnlyInALevel)
{
    ASSERT_TRUE(mEpisod->Init());
    EXPECT_FALSE(mEpisod->CanOpenDiary());
    EXPECT_FALSE(mEpisod->OpenDiary());
    // The refused request leaves no pending state behind.
    EXPECT_EQ(mEpisod->GetRequestedState(), EEpisodState::Idle);

    // A tab is kept once, however often it is added, so repeated events do not fill the diary.
    mEpisod->AddBookTab(L"Tab_1");
    mEpisod->AddBookTab(L"Tab_1");
    EXPECT_EQ(Tabs(), std::vector<std::wstring>{L"Tab_1"});
}

TEST_F(EpisodServicesTest, ItemDragEndTellsTheSceneAndRaisesTheClearEvent)
{
    ASSERT_TRUE(mEpisod->Init());
    gCalls.clear();
    mEpisod->OnItemDragEnd(L"key"); // nothing plays yet
    EXPECT_TRUE(gCalls.empty());
    StartInA();
    mEpisod->OnItemDragEnd(L"key");
    // The event name is built from the prefix gpanel_clear_p_ and the item. There is no entry for
    // it, so it reaches the level.
    EXPECT_TRUE(Called("Back_A.RunLogicEvent gpanel_clear_p_key"));
}

TEST_F(EpisodServicesTest, PanelPairsAndActionsComeFromTheEpisodeTables)
{
    ASSERT_TRUE(mEpisod->Init());
    // The pair is read from the entry's name: key and box stand after gpanel_mc_. The entry needs
    // no commands, since its existence is enough to make the two a pair.
    Entry(L"gpanel_mc_key_box");
    std::wstring other;
    EXPECT_TRUE(mEpisod->FindPanelPair(L"box", other));
    EXPECT_EQ(other, L"key");
    EXPECT_TRUE(mEpisod->HasPanelAction(L"key"));
    EXPECT_FALSE(mEpisod->HasPanelAction(L""));
    EXPECT_FALSE(mEpisod->HasPanelAction(L"rope"));
}

TEST_F(EpisodServicesTest, FadingAllSoundsWithoutABackLeavesThePanelAlone)
{
    ASSERT_TRUE(mEpisod->Init());
    gCalls.clear();
    // With no current level, fading does nothing, not even on the panel. Pausing still stops the
    // episode's own effect sounds.
    mEpisod->FadeOutAllSounds();
    mEpisod->PauseEpisodeSounds();
    EXPECT_TRUE(gCalls.empty());
    EXPECT_TRUE(mEpisod->GetSounds()->IsPaused());

    StartInA();
    mEpisod->FadeOutAllSounds();
    // Ambient and music are faded first, and then the effect sounds of level and panel are stopped
    // outright.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"Back_A.FadeOutAmbientSounds", "Back_A.FadeOutMusic",
                                                "Back_A.StopAllSounds", "panel.StopAllSounds"}));
}

} // namespace
