// Mouse dispatch of a scene: the hover and click chains, clicks on nothing, taking simple objects and
// pieces with the episode's consent and their effects, push objects with the right and wrong item, the
// hint tests and the event test of the level hooks.
#include "Profiles/EpisodState.h"
#include "Profiles/TaskState.h"
#include "SceneDoubles2.h"

using namespace scene2test;

namespace
{

// Shared scene: a simple find object (cup, index 0), a simple push object that needs the key
// (door, 1), a lamp in no group (2) and a find vase of two pieces (3 and 4). Several tests expect
// these indices in the recorded calls, so the order of the AddObject calls in SetUp matters.
class MouseDispatch : public Scene2Fixture
{
  protected:
    void SetUp() override
    {
        Scene2Fixture::SetUp();
        mBack.Attach(&mEpisode);
        mCup = mBack.AddObject(L"T_cup", 1, 1, 1);
        mBack.AddSimple(L"find", L"cup", mCup);
        mDoor = mBack.AddObject(L"T_door", 1, 0, 1);
        mBack.AddSimple(L"push", L"key", mDoor);
        mLamp = mBack.AddObject(L"T_lamp");
        mPiece1 = mBack.AddObject(L"T_v1", 1, 1, 1);
        mPiece2 = mBack.AddObject(L"T_v2", 1, 1, 1);
        SLogicComplex& vase = mBack.AddComplex(L"find", L"vase");
        // Each piece pairs its number in the task with its object index, so number 1 is object 3.
        // The open pieces and the task must list the same numbers, since taking a piece uses both:
        // the open list shrinks, and the task tells whether the piece is the last.
        vase.mPieces = {{1, mPiece1, -1}, {2, mPiece2, -1}};
        vase.mOpenPieces = vase.mPieces;
        STaskState task;
        task.mName = L"vase";
        task.mState = 1;
        task.mPieces = {1, 2};
        gEpisodState.PutComplex(L"find", task);
    }
    // The second argument tells a click, 1, from a hover, 0. A click runs the hover chain first
    // and then its own.
    void Click(int index) { mBack.OnObjectMouse(index, 1, nullptr); }
    // A complex object whose pieces (numbered from 1) are all open, with an open task of those pieces.
    SLogicComplex& AddOpenComplex(const wchar_t* kind, const wchar_t* name, const std::vector<int>& indices)
    {
        SLogicComplex& complex = mBack.AddComplex(kind, name);
        STaskState task;
        task.mName = name;
        task.mState = 1;
        for (int index : indices)
        {
            const int num = int(complex.mPieces.size()) + 1;
            complex.mPieces.push_back({num, index, -1});
            task.mPieces.push_back(num);
        }
        complex.mOpenPieces = complex.mPieces;
        gEpisodState.PutComplex(kind, task);
        return complex;
    }
    int SavedKind(int index)
    {
        // GetSavedKind leaves the variable alone when nothing is saved, so -1 means no record.
        int kind = -1;
        mBack.GetSavedKind(index, kind);
        return kind;
    }

    int mCup = 0, mDoor = 0, mLamp = 0, mPiece1 = 0, mPiece2 = 0;
};

// The chain goes from the object's own event to kind and name, then kind, then group. A result of
// 1 passes the event on and 0 stops it: with mm_find_cup at Ret 0 two of the four events remain,
// with mm_T_cup at Ret 0 one.
TEST_F(MouseDispatch, HoverChainStopsAtTheFirstHandledEvent)
{
    mBack.OnObjectMouse(mCup, 0, nullptr);
    EXPECT_EQ(mBack.mEvents, (Calls{L"mm_T_cup Run", L"mm_find_cup Run", L"mm_find Run", L"mm_simple Run"}));
    EXPECT_EQ(mBack.mCalls.back(), L"hook mm_simple Run");

    mBack.mEvents.clear();
    mBack.mTable = LoadActions(R"(<Actions><Action Name="mm_find_cup" Ret="0"/></Actions>)");
    mBack.OnObjectMouse(mCup, 0, nullptr);
    EXPECT_EQ(mBack.mEvents, (Calls{L"mm_T_cup Run", L"mm_find_cup Run"}));

    mBack.mEvents.clear();
    mBack.mTable = LoadActions(R"(<Actions><Action Name="mm_T_cup" Ret="0"/></Actions>)");
    mBack.OnObjectMouse(mCup, 0, nullptr);
    EXPECT_EQ(mBack.mEvents, (Calls{L"mm_T_cup Run"}));

    mBack.mEvents.clear();
    mBack.OnObjectMouse(mLamp, 0, nullptr); // an object in no group: its own event only
    EXPECT_EQ(mBack.mEvents, (Calls{L"mm_T_lamp Run"}));
}

TEST_F(MouseDispatch, ResultMarksObjectsOfLogicGroups)
{
    // For grouped objects just the lowest bit is checked, so other bits may be set; for the lamp
    // and for no object the whole result must be 0.
    EXPECT_EQ(mBack.OnObjectMouse(mCup, 0, nullptr) & 1, 1);
    EXPECT_EQ(mBack.OnObjectMouse(mPiece1, 0, nullptr) & 1, 1);
    EXPECT_EQ(mBack.OnObjectMouse(mLamp, 1, nullptr), 0);
    EXPECT_EQ(mBack.OnObjectMouse(-1, 1, nullptr), 0);
}

TEST_F(MouseDispatch, CursorShapeFollowsTheKind)
{
    UsePanel();
    mBack.OnObjectMouse(mCup, 0, nullptr);
    mBack.OnObjectMouse(mDoor, 0, nullptr);
    EXPECT_EQ(mPanel.mCalls, (Calls{L"cursor 2", L"cursor 1"}));
    EXPECT_TRUE(mBack.Called(L"starthighlight 1"));
    mPanel.mCalls.clear();
    mPanel.mHeld = L"stone";
    mBack.OnObjectMouse(mCup, 0, nullptr); // take cursor only with nothing held
    EXPECT_TRUE(mPanel.mCalls.empty());
}

// Both chains pass unhandled before the episode is asked through del_find_cup. After its consent
// the object is reported as taken, and the item is given last.
TEST_F(MouseDispatch, FindTakeEffectsInOrder)
{
    UsePanel();
    Click(mCup);
    EXPECT_EQ(mBack.mEvents, (Calls{L"mm_T_cup Run", L"mm_find_cup Run", L"mm_find Run", L"mm_simple Run",
                                    L"mc_T_cup Run", L"mc_find_cup Run", L"mc_find Run", L"mc_simple Run"}));
    EXPECT_EQ(mEpisode.mCalls, (Calls{L"run del_find_cup Run", L"taken find cup", L"give cup"}));
    EXPECT_EQ(mBack.mGiveItems, (Calls{L"cup"}));
    EXPECT_EQ(mPanel.mCalls.back(), L"menu cup");
    const SBackObject& cup = mBack.Obj(mCup);
    EXPECT_EQ(cup.mVisible, 0);
    EXPECT_EQ(cup.mPickable, 0);
    EXPECT_EQ(cup.mKind, 3);
    EXPECT_EQ(SavedKind(mCup), 3);
    int visible = -1;
    mBack.GetSavedVisible(mCup, visible); // the record stays for the kind, without a visible value
    EXPECT_EQ(visible, -1);
    // glint removed, burst, then the click sound; the item-found sound came with the window
    Calls effects;
    // Hook calls are filtered out, as the unhandled events of both chains go into the same list;
    // what remains is the order of the effects.
    for (const auto& c : mBack.mCalls)
        if (c.rfind(L"hook", 0) != 0)
            effects.push_back(c);
    EXPECT_EQ(effects, (Calls{L"sound I_Predmet", L"removeglint 0", L"burst 0", L"sound I_Click"}));
}

TEST_F(MouseDispatch, AZeroAnywhereInTheClickChainConsumesTheClick)
{
    UsePanel();
    // Each round stops the click chain one step later. The cup has to stay untaken, kind 1, or the
    // next round would start from a taken object.
    for (const char* consumed : {"mc_T_cup", "mc_find_cup", "mc_find", "mc_simple"})
    {
        mEpisode.mCalls.clear();
        mBack.mTable =
            LoadActions(std::string("<Actions><Action Name=\"") + consumed + "\" Ret=\"0\"/></Actions>");
        Click(mCup);
        EXPECT_TRUE(mEpisode.mCalls.empty()) << consumed;
        EXPECT_EQ(mBack.Obj(mCup).mKind, 1) << consumed;
    }
}

TEST_F(MouseDispatch, TakeRefusedByItsDelEventChangesNothing)
{
    UsePanel();
    // A 0 from the del event is a refusal, and it comes before any change: no taken call, no item,
    // no saved kind, and the cup stays visible.
    mEpisode.mResults[L"del_find_cup"] = 0;
    Click(mCup);
    EXPECT_EQ(mEpisode.mCalls, (Calls{L"run del_find_cup Run"}));
    EXPECT_EQ(mBack.Obj(mCup).mKind, 1);
    EXPECT_EQ(mBack.Obj(mCup).mVisible, 1);
    EXPECT_EQ(SavedKind(mCup), -1);
    EXPECT_TRUE(mBack.mGiveItems.empty());
}

TEST_F(MouseDispatch, FindObjectIsNotTakenWhileAnItemIsHeldOrWithoutPanel)
{
    // This click must come before UsePanel to cover the case without a panel; the checks at the
    // end apply to both refused clicks.
    Click(mCup); // no panel
    mPanel.mHeld = L"stone";
    UsePanel();
    Click(mCup);
    EXPECT_TRUE(mEpisode.mCalls.empty());
    EXPECT_EQ(mBack.Obj(mCup).mKind, 1);
}

TEST_F(MouseDispatch, PushWithTheRightItem)
{
    UsePanel();
    mPanel.mHeld = L"key";
    Click(mDoor);
    EXPECT_EQ(mEpisode.mCalls, (Calls{L"run del_push_key Run", L"taken push key"}));
    EXPECT_EQ(mPanel.mCalls.back(), L"release 2");
    // A pushed object stays visible and is saved as visible 1, unlike the found cup, which is
    // hidden. Both end with kind 3 and not pickable.
    const SBackObject& door = mBack.Obj(mDoor);
    EXPECT_EQ(door.mVisible, 1);
    EXPECT_EQ(door.mPickable, 0);
    EXPECT_EQ(door.mKind, 3);
    int visible = -1;
    EXPECT_TRUE(mBack.GetSavedVisible(mDoor, visible));
    EXPECT_EQ(visible, 1);
    EXPECT_EQ(SavedKind(mDoor), 3);
    EXPECT_TRUE(mBack.Called(L"removehighlight 1"));
    EXPECT_TRUE(mBack.Called(L"removeglint 1"));
    for (const auto& c : mBack.mCalls)
        EXPECT_NE(c.rfind(L"sound", 0), 0u) << "no sound: " << plat::WideToUtf8(c);
}

// The name of a push object is the item it needs. A wrong item brings the error sound and stays in
// hand; with nothing held the tip names the key and there is no error sound. Neither case reaches
// the del event.
TEST_F(MouseDispatch, PushWithTheWrongItemOrNothingHeld)
{
    UsePanel();
    mPanel.mHeld = L"stone";
    Click(mDoor);
    EXPECT_TRUE(mBack.Called(L"wrong 1"));
    EXPECT_TRUE(mBack.Called(L"chartip "));
    EXPECT_TRUE(mBack.Called(L"sound I_Error"));
    EXPECT_EQ(mPanel.mHeld, L"stone");
    EXPECT_TRUE(mEpisode.mCalls.empty());

    mPanel.mHeld.clear();
    // Without this the error sound of the first click would still be in the list and fail the
    // check below.
    mBack.mCalls.clear();
    Click(mDoor);
    EXPECT_TRUE(mBack.Called(L"itemtip key"));
    EXPECT_FALSE(mBack.Called(L"sound I_Error"));
    EXPECT_EQ(mBack.Obj(mDoor).mKind, 1);
}

// Index -1 means no object. The scene raises mc_empty with or without a panel; the panel, when
// there is one, is also told of the click.
TEST_F(MouseDispatch, ClicksOnNothing)
{
    Click(-1);
    EXPECT_EQ(mBack.mEvents, (Calls{L"mc_empty Run"}));
    UsePanel();
    mBack.mEvents.clear();
    Click(-1);
    EXPECT_EQ(mBack.mEvents, (Calls{L"mc_empty Run"}));
    EXPECT_EQ(mPanel.mCalls, (Calls{L"emptyclick"}));

    const int floor = mBack.AddObject(L"xS_floor");
    mBack.mEvents.clear();
    Click(floor);
    EXPECT_EQ(mBack.mEvents.back(), L"mc_empty Run");
}

// With the cursor over the panel the click is dropped ahead of the hover chain, so not even
// mm_T_cup is raised.
TEST_F(MouseDispatch, BlockedInputRaisesNoEvents)
{
    UsePanel();
    mPanel.mOverPanel = true;
    Click(mCup);
    EXPECT_TRUE(mBack.mEvents.empty());
}

TEST_F(MouseDispatch, ComplexFindPieceTakenOneByOne)
{
    UsePanel();
    Click(mPiece1);
    // The 1 here is the piece number, while burst 3 below is the object index of the same piece.
    // The task still lists two pieces, so the episode is asked for the kus event but not for
    // del_find_vase.
    EXPECT_EQ(mEpisode.mCalls, (Calls{L"run del_find_vase_kus Run", L"kusok find vase 1"}));
    EXPECT_EQ(mBack.mEvents.back(), L"del_T_v1 Run");
    EXPECT_EQ(mBack.Complex()[L"find"][0].mOpenPieces.size(), 1u);
    EXPECT_EQ(mBack.Obj(mPiece1).mKind, 3);
    EXPECT_TRUE(mBack.Called(L"burst 3"));
    EXPECT_TRUE(mBack.Called(L"sound I_Click"));

    // the episode double leaves the task state alone: make piece 2 the last one
    STaskState* task = nullptr;
    ASSERT_TRUE(gEpisodState.FindComplex(L"find", L"vase", task));
    // The last piece is judged by the task's list, so with {2} left the click on piece 2 also asks
    // del_find_vase, between the kus event and the kusok call.
    task->mPieces = {2};
    mEpisode.mCalls.clear();
    Click(mPiece2);
    EXPECT_EQ(mEpisode.mCalls,
              (Calls{L"run del_find_vase_kus Run", L"run del_find_vase Run", L"kusok find vase 2"}));
    EXPECT_TRUE(mBack.Complex()[L"find"][0].mOpenPieces.empty());
}

// Both pieces need the gear, so it stays on the cursor after piece 1 and is released with piece 2,
// when the task has no other piece left.
TEST_F(MouseDispatch, PushPiecesUseTheItemUpOnlyWithTheLastPiece)
{
    const int gear1 = mBack.AddObject(L"T_g1", 1, 0, 1);
    const int gear2 = mBack.AddObject(L"T_g2", 1, 0, 1);
    SLogicComplex& lock = AddOpenComplex(L"push", L"gear", {gear1, gear2});
    UsePanel();
    mPanel.mHeld = L"gear";

    Click(gear1);
    EXPECT_EQ(mEpisode.mCalls, (Calls{L"run del_push_gear_kus Run", L"kusok push gear 1"}));
    EXPECT_EQ(mBack.mEvents.back(), L"del_T_g1 Run");
    EXPECT_EQ(mPanel.mHeld, L"gear"); // not the last piece: the item stays on the cursor
    EXPECT_EQ(mBack.Obj(gear1).mKind, 3);
    EXPECT_EQ(SavedKind(gear1), 3);
    EXPECT_TRUE(mBack.Called(L"removehighlight " + std::to_wstring(gear1)));
    EXPECT_FALSE(mBack.Called(L"sound I_Click"));

    STaskState* stored = nullptr;
    ASSERT_TRUE(gEpisodState.FindComplex(L"push", L"gear", stored));
    stored->mPieces = {2}; // the episode double leaves the task state alone
    mEpisode.mCalls.clear();
    Click(gear2);
    EXPECT_EQ(mEpisode.mCalls,
              (Calls{L"run del_push_gear_kus Run", L"run del_push_gear Run", L"kusok push gear 2"}));
    EXPECT_EQ(mPanel.mCalls.back(), L"release 2");
    EXPECT_TRUE(mPanel.mHeld.empty());
    EXPECT_TRUE(lock.mOpenPieces.empty());
}

// The held item is checked ahead of the del events, so with the stone the episode hears nothing
// and the piece stays open.
TEST_F(MouseDispatch, PushPieceWithTheWrongItemTakesNothing)
{
    const int gear = mBack.AddObject(L"T_g1", 1, 0, 1);
    SLogicComplex& lock = AddOpenComplex(L"push", L"gear", {gear});
    UsePanel();
    mPanel.mHeld = L"stone";
    Click(gear);
    EXPECT_TRUE(mBack.Called(L"wrong " + std::to_wstring(gear)));
    EXPECT_TRUE(mBack.Called(L"sound I_Error"));
    EXPECT_TRUE(mEpisode.mCalls.empty());
    EXPECT_EQ(mBack.Obj(gear).mKind, 1);
    EXPECT_EQ(lock.mOpenPieces.size(), 1u);
}

TEST_F(MouseDispatch, TakingInARegionLowersItsEndCounterByKind)
{
    CTestBack level;
    level.SetName(L"Level_P");
    mBack.Attach(&mEpisode, &level);
    // The counter for Back_T starts at 1. Taking the bell gives it kind 3 but leaves the counter
    // alone; taking the cup brings it to 0, and the region is done.
    gEpisodState.mBacks[L"Level_P"].mRegionEnd[L"Back_T"] = 1;
    UsePanel();

    const int bell = mBack.AddObject(L"T_bell", 1, 1, 1);
    mBack.AddSimple(L"click", L"bell", bell);
    Click(bell);
    EXPECT_EQ(mBack.Obj(bell).mKind, 3);
    EXPECT_FALSE(gEpisodState.IsRegionDone(L"Level_P", L"Back_T")); // click objects do not count

    Click(mCup);
    EXPECT_EQ(mBack.Obj(mCup).mKind, 3);
    EXPECT_TRUE(gEpisodState.IsRegionDone(L"Level_P", L"Back_T"));
}

// The method is called directly, as the lamp is in no group and a click on it would not get this
// far. A missing find piece returns 0 with one report; the push call returns 0 too, and the count
// stays 1.
TEST_F(MouseDispatch, MissingFindPieceIsLogged)
{
    UsePanel();
    EXPECT_EQ(mBack.PickComplexPiece(mLamp, L"find", L"vase"), 0);
    EXPECT_EQ(dvkcore::GetLogReports().size(), 1u);
    EXPECT_NE(
        dvkcore::GetLogReports()[0].message.find(L"No find comlex kusok pref = find name = vase ind_obj = 2"),
        std::wstring::npos);
    EXPECT_TRUE(mEpisode.mCalls.empty());
    EXPECT_EQ(mBack.PickComplexPiece(mLamp, L"push", L"vase"), 0); // push: silently
    EXPECT_EQ(dvkcore::GetLogReports().size(), 1u);
}

// Both refusals come before the episode is asked for anything. The second one shows the order: the
// piece's own del_T_v1 runs in the scene first, and its 0 keeps del_find_vase_kus from being
// raised.
TEST_F(MouseDispatch, PieceRefusedByThePanelOrTheScene)
{
    UsePanel();
    mEpisode.mCanTakeKusok = false;
    Click(mPiece1);
    EXPECT_TRUE(mEpisode.mCalls.empty());
    mEpisode.mCanTakeKusok = true;
    mBack.mTable = LoadActions(R"(<Actions><Action Name="del_T_v1" Ret="0"/></Actions>)");
    Click(mPiece1);
    EXPECT_TRUE(mEpisode.mCalls.empty());
    EXPECT_EQ(mBack.Obj(mPiece1).mKind, 1);
}

// A hint asks the same del events as a take, but in the Test phase, which runs no commands and
// lowers no counter. No panel is in use here, so the door counts as takeable without the key in
// hand.
TEST_F(MouseDispatch, HintTestsRunInTestPhaseOnly)
{
    EXPECT_TRUE(mBack.IsHintTarget(mCup, L"simple", L"find", L"cup"));
    EXPECT_EQ(mEpisode.mCalls, (Calls{L"run del_find_cup Test"}));
    mEpisode.mResults[L"del_find_cup"] = 0;
    EXPECT_FALSE(mBack.IsHintTarget(mCup, L"simple", L"find", L"cup"));
    EXPECT_TRUE(mBack.CanTakeObject(mDoor, L"push", L"key"));

    EXPECT_TRUE(mBack.CanTakePiece(mPiece1, L"find", L"vase"));
    mEpisode.mResults[L"del_find_vase_kus"] = 0;
    EXPECT_FALSE(mBack.CanTakePiece(mPiece1, L"find", L"vase"));
    mEpisode.mCanTakeKusok = false; // a busy panel does not hide the piece from the hint
    EXPECT_TRUE(mBack.CanTakePiece(mPiece1, L"find", L"vase"));

    mBack.mTable = LoadActions(R"(<Actions><Action Name="mc_T_cup" Ret="0" Ref="1"/></Actions>)");
    EXPECT_FALSE(mBack.IsHintTarget(mCup, L"simple", L"find", L"cup"));
    EXPECT_FALSE(mBack.IsHintTarget(mLamp, L"", L"", L""));
    // An event in another phase would let a mere hint run commands or lower a Ref counter.
    for (const auto& e : mBack.mEvents)
        EXPECT_NE(e.find(L" Test"), std::wstring::npos) << plat::WideToUtf8(e);
    EXPECT_EQ(mBack.Obj(mCup).mKind, 1);
}

// Names match without regard to case: by object name, by kind and name, or by group, and the kus
// form counts for a piece. With an empty kind, mc_find_vase no longer matches.
TEST_F(MouseDispatch, ObjectEventsOfALevelHook)
{
    EXPECT_TRUE(mBack.IsObjectEvent(L"DEL_FIND_VASE_KUS", L"complex", L"find", L"vase", L"T_v1"));
    EXPECT_TRUE(mBack.IsObjectEvent(L"MC_t_v1", L"complex", L"find", L"vase", L"T_v1"));
    EXPECT_TRUE(mBack.IsObjectEvent(L"del_T_v1", L"complex", L"find", L"vase", L"T_v1"));
    EXPECT_TRUE(mBack.IsObjectEvent(L"Mm_Complex", L"complex", L"find", L"vase", L"T_v1"));
    EXPECT_TRUE(mBack.IsObjectEvent(L"mc_find_vase", L"complex", L"find", L"vase", L"T_v1"));
    EXPECT_FALSE(mBack.IsObjectEvent(L"mc_find_vase", L"complex", L"", L"vase", L"T_v1"));
    EXPECT_FALSE(mBack.IsObjectEvent(L"mc_other", L"complex", L"find", L"vase", L"T_v1"));
}

} // namespace
