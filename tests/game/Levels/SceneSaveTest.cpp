// The per-object saved state of a scene in the current profile, the visit counters, and the object
// operations of the commands, whose every change lands in the profile.
#include "SceneFixture.h"

using namespace scenetest;

namespace
{

// Loads the same scene content twice, as level Back_001 and as its region Reg_01, and checks what
// each writes to gCurrentUser. A level keeps its state under its own name, a region under the name
// of its level and its own, so InitBack must give the region its parent first. The setters find an
// object by index or name and write one record for it; StartBack reads the records back, which is
// why tests call it again to see a change restored. Visit counters live apart from this, in
// gEpisodState.
class SceneSave : public SceneFixture
{
  protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        WriteModels(
            {{"Vase", {100, 100, 200, 200}, 10},
             {"Cup", {0, 0, 9, 9}},
             {"Leaf1", {0, 0, 9, 9}},
             {"Leaf3", {0, 0, 9, 9}},
             {"Leaf0", {0, 0, 9, 9}}},
            {{"T_Vase", {100, 100, 200, 200}, 10}, {"T_Leaf1", {0, 0, 9, 9}}, {"Leaf2", {0, 0, 9, 9}}});
        // The objects are Vase 0, Leaf1 1, Leaf2 2 with a pick mesh only, Leaf3 3 and Leaf0 4. Cup
        // has a model but no place in this scene; a later test uses it in its own.
        const std::string xml =
            SceneXml({{"Vase", "T_Vase"}, {"Leaf1", "T_Leaf1"}, {"", "Leaf2"}, {"Leaf3", ""}, {"Leaf0", ""}});
        ASSERT_EQ(mLevel.LoadScene(WriteScene(xml, {}, "Back_001")), 1);
        ASSERT_EQ(mRegion.LoadScene(WriteScene(xml, {}, "Back_001_reg_01")), 1);
        // Names and parents come before StartBack, which looks up the saved state under them.
        mLevel.SetName(L"Back_001");
        mRegion.SetName(L"Reg_01");
        mLevel.InitBack(nullptr, nullptr);
        mRegion.InitBack(nullptr, &mLevel);
        mLevel.StartBack(0);
        mRegion.StartBack(0);
    }

    CRecordingBack mLevel;
    CRecordingBack mRegion;
};

TEST_F(SceneSave, ALevelStoresUnderItsNameAndARegionUnderItsLevelAndItsOwn)
{
    mLevel.SetSavedVisible(0, 0);
    EXPECT_TRUE(gCurrentUser.HasBackSave(L"Back_001"));
    // Starts at a value no flag has, so a getter that answers true without writing would be
    // noticed.
    int32_t value = -1;
    EXPECT_TRUE(gCurrentUser.GetObjectVisible(L"Back_001", L"Vase", L"T_Vase", &value));
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(gCurrentUser.HasRegionObjectSave(L"Back_001", L"Reg_01", L"Vase", L"T_Vase"));

    // The opposite value of the level for the same object, so a mix-up of the two stores would
    // show in the reads below.
    mRegion.SetSavedVisible(0, 1);
    EXPECT_TRUE(mRegion.IsBackSaved());
    EXPECT_TRUE(gCurrentUser.HasRegionSave(L"Back_001", L"Reg_01"));
    EXPECT_FALSE(gCurrentUser.HasBackSave(L"Reg_01"));
    EXPECT_TRUE(gCurrentUser.GetRegionObjectVisible(L"Back_001", L"Reg_01", L"Vase", L"T_Vase", &value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(gCurrentUser.GetObjectVisible(L"Back_001", L"Vase", L"T_Vase", &value));
    EXPECT_EQ(value, 0);
    // Compares addresses: GetSaveInfo hands out the entry in the profile itself and not a copy of
    // it.
    EXPECT_EQ(mRegion.GetSaveInfo(), &gCurrentUser.GetRegionSaveInfo(L"Back_001", L"Reg_01"));

    // Clearing the state of a region removes nothing: no level entry carries its name.
    mRegion.ClearSavedState(0);
    EXPECT_TRUE(mRegion.IsBackSaved());
    mRegion.ClearSavedBack();
    EXPECT_FALSE(mRegion.IsBackSaved());
    mLevel.ClearSavedState(0);
    EXPECT_FALSE(mLevel.IsBackSaved());
}

TEST_F(SceneSave, RegionsOfOneNameInTwoLevelsKeepSeparateStates)
{
    CRecordingBack otherLevel, otherRegion;
    otherLevel.SetName(L"Back_002");
    otherRegion.SetName(L"Reg_01");
    // Both regions load the same file and carry the same name, so only the parent tells their
    // stores apart. otherLevel needs no scene, as it lends only its name.
    ASSERT_EQ(otherRegion.LoadScene(L"Data\\Level\\Back_001_reg_01.xml"), 1);
    otherRegion.InitBack(nullptr, &otherLevel);
    otherRegion.StartBack(0);

    mRegion.SetObjectVisible(L"Vase", 0, L"", 0);
    // Both regions are restarted, so each takes its visibility from its own store and not from
    // what was left in memory.
    mRegion.StartBack(0);
    otherRegion.StartBack(0);
    EXPECT_EQ(mRegion.Object(L"Vase").mVisible, 0);
    EXPECT_EQ(otherRegion.Object(L"Vase").mVisible, 1);
    EXPECT_EQ(mLevel.Object(L"Vase").mVisible, 1);
}

TEST_F(SceneSave, EveryFieldStoresReadsAndClearsByIndexAndByEitherName)
{
    int out = -1;
    float f = 0.0f;
    dvkmath::Vec3f p;
    // Nothing is stored yet, and false tells that apart from a stored value.
    EXPECT_FALSE(mRegion.GetSavedKind(L"Vase", out));
    mRegion.SetSavedKind(L"Vase", 3);
    EXPECT_TRUE(mRegion.GetSavedKind(0, out));
    EXPECT_EQ(out, 3);
    mRegion.SetSavedInt(L"T_Vase", 42); // the pick name reaches the same record
    EXPECT_TRUE(mRegion.GetSavedInt(L"Vase", out));
    EXPECT_EQ(out, 42);
    mRegion.SetSavedFloat(0, 2.5f);
    EXPECT_TRUE(mRegion.GetSavedFloat(L"T_Vase", f));
    EXPECT_FLOAT_EQ(f, 2.5f);
    mRegion.SetSavedPosition(0, {1, 2, 3});
    EXPECT_TRUE(mRegion.GetSavedPosition(0, p));
    EXPECT_EQ(p, dvkmath::Vec3f(1, 2, 3));
    using Setter = void (CBaseBack::*)(int, int);
    using Getter = bool (CBaseBack::*)(int, int&);
    for (auto [set, get] :
         {std::pair<Setter, Getter>{&CBaseBack::SetSavedPickable, &CBaseBack::GetSavedPickable},
          {&CBaseBack::SetSavedUpdate, &CBaseBack::GetSavedUpdate},
          {&CBaseBack::SetSavedRender2D, &CBaseBack::GetSavedRender2D},
          {&CBaseBack::SetSavedTopRender, &CBaseBack::GetSavedTopRender},
          {&CBaseBack::SetSavedVisible, &CBaseBack::GetSavedVisible}})
    {
        (mRegion.*set)(1, 1);
        // Reset before each read, so the nonzero check cannot pass on the value of the previous
        // round. The member pointer types above also pick the index overload of each function, as
        // the names have string versions too.
        out = 0;
        EXPECT_TRUE((mRegion.*get)(1, out));
        EXPECT_NE(out, 0);
    }
    EXPECT_TRUE(mRegion.IsObjectSaved(L"T_Leaf1"));
    mRegion.ClearSavedKind(L"T_Vase");
    SObjectState state;
    state.mName = L"Vase";
    ASSERT_TRUE(mRegion.GetSavedObject(state));
    // Clearing one field leaves the record in place: the object is still found, but without a
    // kind. RemoveSavedObject below drops the record itself.
    EXPECT_FALSE(state.GetKind(&out));
    mRegion.RemoveSavedObject(L"Vase");
    EXPECT_FALSE(mRegion.IsObjectSaved(0));
    // A name in neither map does nothing and answers false.
    mRegion.SetSavedVisible(L"Nobody", 1);
    EXPECT_FALSE(mRegion.GetSavedVisible(L"Nobody", out));
    EXPECT_FALSE(mRegion.IsObjectSaved(L"Nobody"));
    // The level shares the object names but was never written to, so the region's work must not
    // show here.
    EXPECT_FALSE(mLevel.IsObjectSaved(L"Vase"));
}

TEST_F(SceneSave, TheCurrentPositionIsStoredFromTheVisualElseThePickMesh)
{
    mLevel.Objects()[0].mVisual->SetPosition3D({4, 5, 6});
    mLevel.SetSavedPosition(L"Vase");
    // Stores the starting position first. The save by name after the move replaces it, so the
    // value read back is the moved one.
    mLevel.SetSavedPosition(2); // pick only
    mLevel.Objects()[2].mPick->SetPosition3D({-1, 0, 1});
    mLevel.SetSavedPosition(L"Leaf2");
    dvkmath::Vec3f p;
    ASSERT_TRUE(mLevel.GetSavedPosition(0, p));
    EXPECT_EQ(p, dvkmath::Vec3f(4, 5, 6));
    ASSERT_TRUE(mLevel.GetSavedPosition(2, p));
    EXPECT_EQ(p, dvkmath::Vec3f(-1, 0, 1));
    SObjectState whole;
    whole.mName = L"Leaf3";
    whole.SetVisible(0);
    // Stores a record filled in by the caller and finds the object by the name inside it.
    mLevel.SaveObjectState(whole);
    int visible = 1;
    EXPECT_TRUE(mLevel.GetSavedVisible(L"Leaf3", visible));
    EXPECT_EQ(visible, 0);
}

TEST_F(SceneSave, VisitCountersOfLevelsAndRegions)
{
    SBackState& level = gEpisodState.mBacks[L"Back_001"];
    // The counters run downwards: each mark takes one off, so 5 leaves room for all the marks
    // below.
    level.mBeg = 5;
    level.mEnd = 5;
    level.mRegionBeg[L"Reg_01"] = 5;
    level.mRegionEnd[L"Reg_01"] = 5;
    auto counters = [&] { return std::pair{level.mRegionBeg[L"Reg_01"], level.mRegionEnd[L"Reg_01"]}; };
    const auto start = counters();
    mLevel.MarkVisited();
    EXPECT_EQ(level.mBeg, 4);
    // An empty name stands for the scene itself, here the level.
    mLevel.MarkEndStep(L"");
    EXPECT_EQ(level.mEnd, 4);
    // Three ways to reach the same region counter: the region with an empty name, the level naming
    // the region, and the region naming itself. Together they take off 3.
    mRegion.MarkVisited(L"");
    mLevel.MarkVisited(L"Reg_01");
    mRegion.MarkVisited(L"Reg_01");
    mRegion.MarkEndStep();
    EXPECT_EQ(counters().first, start.first - 3);
    EXPECT_EQ(counters().second, start.second - 1);
    // Marks made for a region leave the counter of its level alone, also when the level makes
    // them.
    EXPECT_EQ(level.mBeg, 4);
}

TEST_F(SceneSave, ObjectOperationsChangeTheObjectAndTheProfile)
{
    int out = -1;
    mLevel.SetObjectVisible(L"Vase", 0, L"", 0);
    EXPECT_EQ(mLevel.Object(L"Vase").mVisible, 0);
    EXPECT_TRUE(mLevel.GetSavedVisible(L"Vase", out));
    EXPECT_EQ(out, 0);
    // The queries accept either name, while each setter accepts only one kind.
    EXPECT_FALSE(mLevel.IsObjectVisible(L"T_Vase"));

    mLevel.SetObjectUpdate(L"Vase", 0);
    EXPECT_FALSE(mLevel.IsObjectUpdated(L"Vase"));
    mLevel.SetObjectRender2D(L"Vase", 0);
    EXPECT_EQ(mLevel.Object(L"Vase").mVisual->GetRender2D(), 0);
    EXPECT_TRUE(mLevel.GetSavedRender2D(L"Vase", out));
    EXPECT_EQ(out, 0);
    mLevel.SetObjectTopRender(L"Vase", 0);
    // Flag 0 turns draw mode 0 into 2. The profile keeps the flag and not the mode, so StartBack
    // has to derive 2 from the stored 0 again.
    EXPECT_EQ(mLevel.Object(L"Vase").mDrawMode, 2);
    EXPECT_TRUE(mLevel.GetSavedTopRender(L"Vase", out));
    EXPECT_EQ(out, 0);
    mLevel.SetObjectPickable(L"T_Vase", 0);
    EXPECT_FALSE(mLevel.IsObjectPickable(L"T_Vase"));
    EXPECT_FALSE(mLevel.IsObjectPickable(L"Vase"));
    EXPECT_TRUE(mLevel.GetSavedPickable(0, out));
    // SetObjectPickable takes a pick name only; the others a visual name only.
    mLevel.SetObjectPickable(L"Leaf1", 0);
    mLevel.SetObjectVisible(L"Leaf2", 0, L"", 0);
    EXPECT_TRUE(mLevel.IsObjectPickable(L"T_Leaf1"));
    EXPECT_TRUE(mLevel.IsObjectVisible(L"Leaf2"));
    // A setter that does not find its name also writes nothing to the profile.
    EXPECT_FALSE(mLevel.IsObjectSaved(1));
    EXPECT_FALSE(mLevel.IsObjectSaved(2));

    // A restart restores what the operations saved.
    mLevel.StartBack(0);
    EXPECT_EQ(mLevel.Object(L"Vase").mVisible, 0);
    EXPECT_EQ(mLevel.Object(L"Vase").mDrawMode, 2);
    EXPECT_FALSE(mLevel.IsObjectUpdated(L"Vase"));
    EXPECT_FALSE(mLevel.IsObjectPickable(L"T_Vase"));
    // Turning the update back on must store a 1; otherwise the restart would bring back the 0
    // saved earlier.
    mLevel.SetObjectUpdate(L"Vase", 1);
    mLevel.StartBack(0);
    EXPECT_TRUE(mLevel.IsObjectUpdated(L"Vase"));
}

TEST_F(SceneSave, AVisibilityModeListsACameraRevealOrStartsAFade)
{
    class CModeBack : public CRecordingBack
    {
      public:
        void AddCameraReveal(const std::wstring& type, const std::wstring& kind,
                             const std::wstring& name) override
        {
            mCalls.push_back(L"reveal " + type + L" [" + kind + L"] " + name);
        }
        void StartAlphaFade(int index, const std::wstring& mode) override
        {
            mCalls.push_back(L"fade " + std::to_wstring(index) + L" " + mode);
        }
        // Records both kinds of call in order, so one comparison shows what was called and what
        // was not.
        std::vector<std::wstring> mCalls;
    } back;
    ASSERT_EQ(back.LoadScene(WriteScene(SceneXml({{"Vase", "T_Vase"}, {"Cup", ""}}), {}, "Back_002")), 1);
    back.SetName(L"Back_002");
    back.StartBack(0);
    // A position the file does not have, so that the reload can be told from leaving the object
    // alone.
    back.Object(L"Cup").mVisual->SetPosition3D({9, 9, 9});
    // The mode is matched without regard to case.
    back.SetObjectVisible(L"Vase", 1, L"CaMeRa", 0);
    // The final 1 asks for the reload; the mode starts a fade on object 1. The call after it has
    // an empty mode and must start neither a fade nor a reveal.
    back.SetObjectVisible(L"Cup", 0, L"alpha1+", 1);
    back.SetObjectVisible(L"Cup", 1, L"", 0);
    EXPECT_EQ(back.mCalls, (std::vector<std::wstring>{L"reveal object [] Vase", L"fade 1 alpha1+"}));
    // The reload put the object back to its file transform.
    EXPECT_NE(back.Object(L"Cup").mVisual->GetPosition3D(), dvkmath::Vec3f(9, 9, 9));
}

TEST_F(SceneSave, NumberedRanges)
{
    struct SCase
    {
        // Results follow the numbers in the names, not the object indices: 0 to 5 starts with
        // object 4, which is Leaf0, and the numbers without an object are passed over. Equal
        // bounds run on to the last existing number, so 2 and 2 give Leaf2 and Leaf3. The pair -1
        // and 0 gives Leaf1 to Leaf3, without Leaf0.
        int first, last;
        std::vector<int> indices;
    };
    // Leaf0 .. Leaf3 are objects 4, 1 (visual), 2 (pick only), 3.
    const SCase cases[] = {
        {1, 3, {1, 2, 3}}, {3, 3, {3}}, {-1, 0, {1, 2, 3}}, {0, 5, {4, 1, 2, 3}}, {2, 2, {2, 3}}, {5, 9, {}},
    };
    for (const SCase& c : cases)
    {
        // The leftover 99 shows that the list is emptied before it is filled, also when nothing
        // matches.
        std::vector<int> out{99};
        mLevel.CollectNumberedObjects(L"Leaf", c.first, c.last, out);
        EXPECT_EQ(out, c.indices) << c.first << ".." << c.last;
    }
    mLevel.SetVisibleByMask(L"Leaf", 0, L"", 0, 1, 3);
    EXPECT_FALSE(mLevel.IsObjectVisible(L"Leaf1"));
    EXPECT_TRUE(mLevel.IsObjectVisible(L"Leaf2")); // pick only: no visual name to set
    EXPECT_FALSE(mLevel.IsObjectVisible(L"Leaf3"));
    // The mask form stores each change as well, like the setter for a single object.
    EXPECT_TRUE(mLevel.IsObjectSaved(L"Leaf3"));
    mLevel.SetPickableByMask(L"Leaf", 0, 1, 3);
    EXPECT_FALSE(mLevel.IsObjectPickable(L"T_Leaf1"));
    // The mask for picking goes by pick names, so it reaches Leaf2, which the visibility mask
    // passed over, and leaves Leaf3 alone.
    EXPECT_FALSE(mLevel.IsObjectPickable(L"Leaf2"));
    EXPECT_TRUE(mLevel.IsObjectPickable(L"Leaf3")); // no pick mesh name
}

TEST_F(SceneSave, RoutedOperationsGoToTheParentAndWithoutOneDoNothing)
{
    // The first argument names a scene. mLevel was given no parent to pass the call to, so the
    // object stays visible, and the routed query below answers false although Vase is shown.
    mLevel.SetObjectVisible(L"", L"Vase", 0, L"", 0);
    EXPECT_TRUE(mLevel.IsObjectVisible(L"Vase"));
    EXPECT_FALSE(mLevel.IsObjectVisible(L"", L"Vase"));

    // A level class turns the routed form into its direct one; the region forwards to it.
    class CRoutingLevel : public CRecordingBack
    {
      public:
        using CBaseBack::IsObjectVisible;
        using CBaseBack::SetObjectVisible;
        // Overriding one overload hides the others of that name in C++, so without the using lines
        // above the call with four arguments in the body would not compile.
        void SetObjectVisible(const std::wstring& scene, const std::wstring& name, int flag,
                              const std::wstring& mode, int reload) override
        {
            mScenes.push_back(scene);
            SetObjectVisible(name, flag, mode, reload);
        }
        std::vector<std::wstring> mScenes;
    } level;
    CRecordingBack region;
    region.InitBack(nullptr, &level);
    // Neither scene is loaded, so no object is changed; what counts is that the call reaches the
    // parent with the scene name as given.
    region.SetObjectVisible(L"", L"Anything", 1, L"", 0);
    EXPECT_EQ(level.mScenes, std::vector<std::wstring>{L""});
}

} // namespace
