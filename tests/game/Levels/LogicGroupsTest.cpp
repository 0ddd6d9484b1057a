// Logic groups as tasks: the start reconciliation with the episode's task state, opening, deleting and
// showing tasks by kind, complex pieces by the remaining numbers, the region counter and the hint counts.
#include "Profiles/BackState.h"
#include "Profiles/EpisodState.h"
#include "Profiles/SimpleTaskState.h"
#include "Profiles/TaskState.h"
#include "SceneDoubles2.h"

using namespace scene2test;

namespace
{

// The open tasks live in the global gEpisodState and the scene's objects in mBack. The tests fill
// both and then check how the scene brings them into line.
class LogicGroups : public Scene2Fixture
{
  protected:
    void SetUp() override
    {
        Scene2Fixture::SetUp();
        mBack.Attach(&mEpisode);
    }
    // Writes the open task to the episode state and leaves the scene alone. The scene takes it up
    // in a later call such as ShowLogicObjects.
    void OpenSimple(const wchar_t* kind, const wchar_t* name)
    {
        SSimpleTaskState task;
        task.mName = name;
        task.mState = 1;
        gEpisodState.PutSimple(kind, task);
    }
    // As above, with the numbers of the pieces that are still to be found or used.
    void OpenComplex(const wchar_t* kind, const wchar_t* name, std::vector<int32_t> pieces)
    {
        STaskState task;
        task.mName = name;
        task.mState = 1;
        task.mPieces = std::move(pieces);
        gEpisodState.PutComplex(kind, task);
    }
    // A complex object with pieces 1..count, each its own render object.
    SLogicComplex& AddPieces(const wchar_t* kind, const wchar_t* name, int count)
    {
        std::vector<SLogicPiece> pieces;
        // Piece numbers start at 1 while object indices start at 0. In a scene with no other
        // objects piece 3 is therefore object 2, which the saved-state checks rely on.
        for (int num = 1; num <= count; ++num)
            pieces.push_back({num, mBack.AddObject(std::wstring(name) + std::to_wstring(num)), -1});
        SLogicComplex& complex = mBack.AddComplex(kind, name);
        complex.mPieces = pieces;
        return complex;
    }
    // Returns -1 when the getter leaves the value alone, which the tests read as nothing saved for
    // this object.
    int Saved(int index, bool (CBaseBack::*getter)(int, int&))
    {
        int value = -1;
        (mBack.*getter)(index, value);
        return value;
    }
    // Keeps the order of the open pieces, so a comparison also checks that order.
    std::vector<int> OpenNums(const SLogicComplex& complex)
    {
        std::vector<int> nums;
        for (const SLogicPiece& piece : complex.mOpenPieces)
            nums.push_back(piece.mNum);
        return nums;
    }
};

TEST_F(LogicGroups, StartResetsClickableObjectsWithoutAnOpenTask)
{
    // The cup gets index 0 and the pen index 1; both look clickable, but only the pen has an open
    // task.
    const int cup = mBack.AddObject(L"T_cup", 1, 1, 1); // restored as clickable from an earlier visit
    const int pen = mBack.AddObject(L"T_pen", 1, 1, 1);
    mBack.AddSimple(L"find", L"cup", cup);
    mBack.AddSimple(L"find", L"pen", pen);
    OpenSimple(L"find", L"pen");

    mBack.HideLogicObjects();
    EXPECT_EQ(mBack.Obj(pen).mVisible, 0);
    // Hiding took both objects away. Setting the pen's flags by hand plays the part of the saved
    // state between the two calls.
    mBack.Obj(pen).mVisible = 1; // the saved state brings it back
    mBack.Obj(pen).mPickable = 1;
    mBack.ShowLogicObjects();

    EXPECT_EQ(mBack.Obj(cup).mKind, 0);
    EXPECT_EQ(mBack.Obj(cup).mVisible, 0);
    EXPECT_EQ(mBack.Obj(cup).mPickable, 0);
    // The reset must be saved too, or the next visit would restore the cup as clickable without a
    // task.
    EXPECT_EQ(Saved(cup, &CBaseBack::GetSavedKind), 0);
    EXPECT_EQ(Saved(cup, &CBaseBack::GetSavedVisible), 0);
    EXPECT_EQ(Saved(cup, &CBaseBack::GetSavedPickable), 0);

    EXPECT_EQ(mBack.Obj(pen).mKind, 1);
    EXPECT_TRUE(mBack.Called(L"glint 1 1"));
    // The pen was already right, so the start writes no kind for it.
    EXPECT_EQ(Saved(pen, &CBaseBack::GetSavedKind), -1);
}

TEST_F(LogicGroups, HideClearsHighlightMeshes)
{
    const int door = mBack.AddObject(L"T_door", 1, 1, 1);
    const int sel = mBack.AddObject(L"T_door_sel", 0, 1, 0);
    // The mesh is left as a highlight of an earlier visit would leave it: visible and drawn by the
    // level. Hiding must undo all three flags.
    mBack.Obj(sel).mDrawMode = 1;
    mBack.Obj(sel).mCustomDraw = 1;
    mBack.AddSimple(L"push", L"key", door, sel);
    mBack.HideLogicObjects();
    EXPECT_EQ(mBack.Obj(sel).mVisible, 0);
    EXPECT_EQ(mBack.Obj(sel).mDrawMode, 0);
    EXPECT_EQ(mBack.Obj(sel).mCustomDraw, 0);
    EXPECT_EQ(mBack.Obj(door).mPickable, 0);
}

// What opening a task of one kind must do: whether the object is shown, and the exact list of
// glint and highlight calls.
struct SOpenCase
{
    const wchar_t* kind;
    int visible;
    Calls effects;
};

TEST_F(LogicGroups, OpeningBySimpleKind)
{
    // A push object stays invisible but can be picked, because it is a hot spot marked by its
    // highlight. The -1 is the highlight mesh it does not have here.
    const SOpenCase cases[] = {
        {L"push", 0, {L"highlight 0 -1", L"glint 0 1"}},
        {L"find", 1, {L"glint 0 1"}},
        {L"free", 1, {}},
        {L"mouse", 1, {L"glint 0 1"}},
        {L"lupa", 1, {}},
    };
    for (const SOpenCase& c : cases)
    {
        // A fresh scene for each kind keeps the object at index 0 and the call list free of
        // earlier cases.
        CTestBack back;
        back.Attach(&mEpisode);
        const int index = back.AddObject(L"T_x", 0, 0, 0);
        back.AddSimple(c.kind, L"x", index);
        back.OpenSimpleTask(c.kind, L"x", L"");
        EXPECT_EQ(back.Obj(index).mVisible, c.visible) << plat::WideToUtf8(c.kind);
        EXPECT_EQ(back.Obj(index).mPickable, 1);
        EXPECT_EQ(back.Obj(index).mKind, 1);
        EXPECT_EQ(back.mCalls, c.effects) << plat::WideToUtf8(c.kind);
        int saved = -1;
        back.GetSavedPickable(index, saved);
        // Passes for a saved 1 and also when nothing was saved; what must not be there is a saved
        // 0.
        EXPECT_NE(saved, 0);
        back.GetSavedKind(index, saved);
        EXPECT_EQ(saved, 1);
    }
    // The episode is shared by all five scenes, so this makes one counter request for each opened
    // task.
    EXPECT_EQ(mEpisode.mCounterRequests, 5);
}

TEST_F(LogicGroups, OpenModesFadeOrReveal)
{
    const int index = mBack.AddObject(L"T_x");
    mBack.AddSimple(L"find", L"x", index);
    mBack.OpenSimpleTask(L"find", L"x", L"alpha1+");
    EXPECT_TRUE(mBack.Called(L"fade alpha1+ 0"));
    // The mode is matched without regard to case: a later test gets the same kind of reveal from
    // "camera".
    mBack.OpenSimpleTask(L"find", L"x", L"CAMERA");
    EXPECT_TRUE(mBack.Called(L"reveal simple find x"));
    // The calls of the two openings are cleared so that the empty list below speaks for the
    // unknown name alone.
    mBack.mCalls.clear();
    mBack.OpenSimpleTask(L"find", L"nothing", L"");
    EXPECT_TRUE(mBack.mCalls.empty());
}

TEST_F(LogicGroups, DeletingAPushTaskRemovesHighlightAndGlint)
{
    const int door = mBack.AddObject(L"T_door");
    mBack.AddSimple(L"push", L"key", door);
    mBack.OpenSimpleTask(L"push", L"key", L"");
    mBack.DeleteSimpleTask(L"push", L"key");
    EXPECT_TRUE(mBack.Called(L"removeglint 0"));
    EXPECT_TRUE(mBack.Called(L"removehighlight 0"));
    // Deleting sets the kind to 3, not back to 0, and saves it, so a used hot spot can be told
    // from one whose task has not been opened.
    EXPECT_EQ(mBack.Obj(door).mKind, 3);
    EXPECT_EQ(mBack.Obj(door).mPickable, 0);
    EXPECT_EQ(Saved(door, &CBaseBack::GetSavedKind), 3);
}

TEST_F(LogicGroups, RegionEndCounterOnDeleteByKind)
{
    CTestBack level;
    level.SetName(L"Level_P");
    mBack.Attach(&mEpisode, &level);
    // One object is left to find in this region, so the first deletion that counts finishes it.
    gEpisodState.mBacks[L"Level_P"].mRegionEnd[L"Back_T"] = 1;

    const int bell = mBack.AddObject(L"T_bell", 1);
    mBack.AddSimple(L"click", L"bell", bell);
    // The bell is clickable, but the click kind does not count towards the region.
    mBack.DeleteSimpleTask(L"click", L"bell");
    EXPECT_FALSE(gEpisodState.IsRegionDone(L"Level_P", L"Back_T"));

    const int done = mBack.AddObject(L"T_done", 3);
    mBack.AddSimple(L"find", L"done", done);
    mBack.DeleteSimpleTask(L"find", L"done"); // not clickable: no count
    EXPECT_FALSE(gEpisodState.IsRegionDone(L"Level_P", L"Back_T"));

    const int cup = mBack.AddObject(L"T_cup", 1);
    mBack.AddSimple(L"find", L"cup", cup);
    // A clickable find object counts: the counter goes from 1 to 0 and the region is done.
    mBack.DeleteSimpleTask(L"find", L"cup");
    EXPECT_TRUE(gEpisodState.IsRegionDone(L"Level_P", L"Back_T"));
}

TEST_F(LogicGroups, ComplexPiecesFollowTheRemainingNumbers)
{
    // The panel must be there before the start, which sends it the strip of the open find task.
    UsePanel();
    SLogicComplex& vase = AddPieces(L"find", L"vase", 4);
    for (const SLogicPiece& piece : vase.mPieces)
        mBack.Obj(piece.mIndex).mKind = 1;
    // Pieces 1 and 4 are no longer wanted. The open list follows the order stored here, 3 before
    // 2, not the order of the scene.
    OpenComplex(L"find", L"vase", {3, 2});
    mBack.ShowLogicObjects();
    EXPECT_EQ(OpenNums(vase), (std::vector<int>{3, 2}));
    EXPECT_EQ(mPanel.mCalls, (Calls{L"findstrip vase 1"}));
    // This count takes the two open pieces one by one, while the next one takes the whole vase as
    // one.
    EXPECT_EQ(mBack.CountHintFindObjects(), 2);
    EXPECT_EQ(mBack.CountHintObjects(), 1);
    EXPECT_FALSE(mBack.IsLastPieceLeft(L"find", L"vase", vase.mPieces[0].mIndex)); // piece 1 is not open
    EXPECT_FALSE(mBack.IsLastPieceLeft(L"find", L"vase", vase.mPieces[1].mIndex)); // 2 of 2 left
    EXPECT_TRUE(mBack.HasClickablePieces(L"find", L"vase"));
}

TEST_F(LogicGroups, HintCountsTakeOpenClickableObjectsByKind)
{
    struct SObject
    {
        const wchar_t* kind;
        const wchar_t* name;
        int kindValue;
        bool open;
    };
    // The two entries that must drop out differ in their reason: "taken" has an open task but kind
    // 3, and "closed" is clickable but has no open task. The click and lupa objects enter none of
    // the four counts.
    const SObject objects[] = {
        {L"find", L"cup", 1, true},   {L"find", L"taken", 3, true}, {L"find", L"closed", 1, false},
        {L"free", L"coin", 1, true},  {L"push", L"key", 1, true},   {L"mouse", L"bell", 1, true},
        {L"click", L"door", 1, true}, {L"lupa", L"map", 1, true},
    };
    for (const SObject& o : objects)
    {
        mBack.AddSimple(o.kind, o.name, mBack.AddObject(std::wstring(L"T_") + o.name, o.kindValue));
        if (o.open)
            OpenSimple(o.kind, o.name);
    }
    AddPieces(L"push", L"gear", 3);
    // Neither the start nor an opening call runs in this test, so the piece counts rest on the
    // numbers stored in the episode state.
    OpenComplex(L"push", L"gear", {1, 3});
    AddPieces(L"find", L"vase", 4);
    OpenComplex(L"find", L"vase", {2, 3});

    EXPECT_EQ(mBack.CountHintFindObjects(), 4); // cup, coin and two pieces of the vase
    EXPECT_EQ(mBack.CountHintObjects(), 3);     // cup, coin and the vase
    EXPECT_EQ(mBack.CountHintPushObjects(), 3); // key and two pieces of the gear
    EXPECT_EQ(mBack.CountHintMouseObjects(), 1);
}

TEST_F(LogicGroups, ComplexTaskNotOpenAtStartResetsClickablePieces)
{
    SLogicComplex& vase = AddPieces(L"find", L"vase", 2);
    // Only the first piece is clickable without a task. It is reset and saved, while the second
    // needs no change and gets no saved kind.
    mBack.Obj(vase.mPieces[0].mIndex).mKind = 1;
    mBack.ShowLogicObjects();
    EXPECT_TRUE(vase.mOpenPieces.empty());
    EXPECT_EQ(mBack.Obj(vase.mPieces[0].mIndex).mKind, 0);
    EXPECT_EQ(Saved(vase.mPieces[0].mIndex, &CBaseBack::GetSavedKind), 0);
    EXPECT_EQ(Saved(vase.mPieces[1].mIndex, &CBaseBack::GetSavedKind), -1);
}

TEST_F(LogicGroups, OpeningAComplexPushTaskAndDeletingIt)
{
    SLogicComplex& lock = AddPieces(L"push", L"gear", 3);
    // The numbers must be in the episode state before the opening, which takes the open pieces
    // from there.
    OpenComplex(L"push", L"gear", {1, 3});
    mBack.OpenComplexTask(L"push", L"gear", L"");
    EXPECT_EQ(OpenNums(lock), (std::vector<int>{1, 3}));
    const SBackObject& first = mBack.Obj(lock.mPieces[0].mIndex);
    EXPECT_EQ(first.mVisible, 0);
    EXPECT_EQ(first.mPickable, 1);
    EXPECT_EQ(first.mKind, 1);
    // Piece 2 is not among the remaining numbers, so the opening leaves its kind at 0.
    EXPECT_EQ(mBack.Obj(lock.mPieces[1].mIndex).mKind, 0);
    EXPECT_EQ(mBack.CountHintPushObjects(), 2);

    mBack.DeleteComplexTask(L"push", L"gear");
    EXPECT_TRUE(lock.mOpenPieces.empty());
    EXPECT_EQ(first.mKind, 3);
    // The 0 is the object index of piece 1, so the highlights are removed piece by piece and not
    // by the task's name.
    EXPECT_TRUE(mBack.Called(L"removehighlight 0"));
    EXPECT_EQ(Saved(lock.mPieces[2].mIndex, &CBaseBack::GetSavedKind), 3);
}

TEST_F(LogicGroups, CollectingPiecesAndShowingATask)
{
    AddPieces(L"push", L"gear", 3);
    STaskState task;
    task.mName = L"gear";
    // Fills a new task with the numbers of all the object's pieces, which is the full list before
    // any is found.
    mBack.CollectComplexPieces(L"push", task);
    EXPECT_EQ(task.mPieces, (std::vector<int32_t>{1, 2, 3}));

    mBack.SetComplexTaskVisible(L"push", L"gear", 1, L"camera", 0);
    // Object 0 is the first piece and object 2 the last: the call shows the whole object and saves
    // it.
    EXPECT_EQ(mBack.Obj(0).mVisible, 1);
    EXPECT_EQ(Saved(2, &CBaseBack::GetSavedVisible), 1);
    EXPECT_TRUE(mBack.Called(L"reveal complex push gear"));
}

TEST_F(LogicGroups, LookUpsByNameAndIndex)
{
    const int cup = mBack.AddObject(L"T_cup");
    mBack.AddSimple(L"find", L"cup", cup);
    SLogicComplex& vase = AddPieces(L"find", L"vase", 1);
    EXPECT_TRUE(mBack.FindSimpleObject(L"find", L"cup"));
    // Names are compared with case, and the kind is part of the key, as the next check shows.
    EXPECT_FALSE(mBack.FindSimpleObject(L"find", L"Cup"));
    EXPECT_FALSE(mBack.FindSimpleObject(L"push", L"cup"));
    EXPECT_TRUE(mBack.FindSimpleByIndex(cup));
    EXPECT_TRUE(mBack.FindComplexObject(L"find", L"vase"));
    // The search goes through the open pieces and not through all of them, so the same index is
    // found once the open list is filled.
    EXPECT_FALSE(mBack.FindPieceByIndex(vase.mPieces[0].mIndex)); // closed task: not open
    vase.mOpenPieces = vase.mPieces;
    EXPECT_TRUE(mBack.FindPieceByIndex(vase.mPieces[0].mIndex));
}

} // namespace
