// Loading a scene file: render objects and their name maps, logic groups, failures and what stays loaded.
#include "SceneFixture.h"

#include <dvkcore/FileSystem.h>
#include <plat/wstr.h>

using namespace scenetest;

namespace
{

// Writes small scene XML files and matching models, loads them through CRecordingBack and checks
// the objects, name lookups, logic groups and log reports that result. SetUp supplies the models
// and pick meshes; each fixture test then writes its own XML with WriteScene and hands the
// returned path to LoadScene, which answers 1 on success and 0 on failure. The log is shared
// state, so the looping tests clear it before every pass. The demo level test stands apart: it
// uses no fixture, binds its own game core and reads its data from the working folder.
class SceneLoad : public SceneFixture
{
  protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        // Fon gets a visual model but no pick mesh. The pick meshes carry a T_ prefix, so a lookup
        // in the wrong name map cannot succeed by accident.
        WriteModels({{"Fon", {0, 0, 1024, 768}, 0},
                     {"Vase", {100, 100, 200, 200}, 10},
                     {"Cup", {300, 300, 400, 400}, 10}},
                    {{"T_Vase", {100, 100, 200, 200}, 10}, {"T_Cup", {300, 300, 400, 400}, 10}});
    }
};

TEST_F(SceneLoad, ObjectsWithoutNamesTakeNoIndexAndTheFirstOfANameOwnsIt)
{
    const std::wstring path = WriteScene(SceneXml(
        {{"Fon", ""}, {"", ""}, {"Vase", "T_Vase"}, {"Vase", "T_Cup"}, {"", "T_Vase"}, {"Cup", ""}}));
    CRecordingBack back;
    // ASSERT and not EXPECT: the lines below index into the object list, which would be out of
    // bounds after a failed load.
    ASSERT_EQ(back.LoadScene(path), 1);
    EXPECT_TRUE(back.HasSoundManagers());

    // Six records give five objects, because the one with both names empty is skipped without
    // using up an index. The rest are Fon 0, Vase with T_Vase 1, Vase with T_Cup 2, T_Vase alone 3
    // and Cup 4.
    ASSERT_EQ(back.GetObjects().size(), 5u);
    EXPECT_EQ(back.GetObjectIndex(L"Fon"), 0);
    EXPECT_EQ(back.GetObjectIndex(L"Vase"), 1);
    // T_Vase is named by objects 1 and 3, and the lookup keeps the first. The pick map is filled
    // independently of the visual one: T_Cup is found at 2 although the visual name of that object
    // already belongs to 1.
    EXPECT_EQ(back.GetTriangleIndex(L"T_Vase"), 1);
    EXPECT_EQ(back.GetTriangleIndex(L"T_Cup"), 2);
    EXPECT_EQ(back.GetObjectIndex(L"Cup"), 4);
    EXPECT_EQ(back.GetObjectIndex(L"Nothing"), -1);
    // Visual and pick names live in separate maps, so a visual name is unknown to the pick lookup.
    EXPECT_EQ(back.GetTriangleIndex(L"Vase"), -1);

    // Both objects named Vase are created; the pick-only one has no visual.
    EXPECT_NE(back.GetObjects()[1].mVisual, nullptr);
    EXPECT_NE(back.GetObjects()[2].mVisual, nullptr);
    EXPECT_EQ(back.GetObjects()[3].mVisual, nullptr);
    EXPECT_NE(back.GetObjects()[3].mPick, nullptr);
    EXPECT_EQ(back.GetObjects()[0].mPick, nullptr);
    // The lookup by name resolves to the first owner, object 1, and not to the second Vase.
    EXPECT_EQ(back.GetObjectModel(L"Vase"), back.GetObjects()[1].mVisual);

    // Loading values: visible, not yet pickable, plain, render 2D once the static model loaded.
    const SBackObject& vase = back.GetObjects()[1];
    EXPECT_EQ(vase.mVisible, 1);
    EXPECT_EQ(vase.mPickable, 0);
    EXPECT_EQ(vase.mKind, 0);
    EXPECT_EQ(vase.mRender2D, 1);
    EXPECT_EQ(vase.mDrawMode, 0);
    // The pick-only object has no static model to load, so its flag stays 0.
    EXPECT_EQ(back.GetObjects()[3].mRender2D, 0);
}

// An object whose saved-state name (its model, else its pick mesh) a saved game would cut to 49 units
// loads all the same, with a warning naming it.
TEST_F(SceneLoad, ObjectNamesASavedGameWouldCutAreWarnedAbout)
{
    // The lengths sit on both sides of the limit: 49 fits and 50 does not. Cut to 49 units,
    // longModel would become equal to fits, so the two objects would share one name in a saved
    // game.
    const std::string fits(49, 'm'), longModel = fits + "X", longPick(50, 'p');
    const std::wstring path = WriteScene(SceneXml({{fits, ""}, {longModel, "T_Vase"}, {"", longPick}}));
    CRecordingBack back;
    ASSERT_EQ(back.LoadScene(path), 1);
    // No models exist under these long names, yet all three records are kept.
    EXPECT_EQ(back.GetObjects().size(), 3u);
    std::vector<std::wstring> warnings;
    // Models that cannot be found put reports of their own in the log, so only warnings that speak
    // of a saved game are collected.
    for (const auto& report : dvkcore::GetLogReports())
        if (report.level == dvkcore::ELogLevel::Warning &&
            report.message.find(L"saved game") != std::wstring::npos)
            warnings.push_back(report.message);
    const std::wstring prefix = L"Object name longer than 49 characters, cut in a saved game: ";
    // The warnings come in record order. The second object is named by its model alone, although
    // it has a pick mesh too; the third has no model, so its pick name is used. Comparing the
    // whole list also shows that the 49-unit name raised nothing.
    const std::vector<std::wstring> expected = {prefix + plat::Utf8ToWide(longModel) + L" (" + path + L")",
                                                prefix + plat::Utf8ToWide(longPick) + L" (" + path + L")"};
    EXPECT_EQ(warnings, expected);
}

TEST_F(SceneLoad, ASceneWithoutRenderObjectReadsNeitherGroupsNorCompanions)
{
    // With FIRE registered, a companion read from the second file would raise
    // CEffectDouble::sAlive, so the zero below shows that none was created.
    RegisterDouble(L"FIRE");
    const std::wstring path =
        WriteScene("<Level FileRender=\"Data\\Models\\Scene.DVKM\" FileTriangle=\"Data\\Models\\Scene.DVKT\">"
                   "<Info><find><Object Name=\"Vase\" ind=\"0\"/></find></Info></Level>",
                   "<Objects><Object Type=\"FIRE\" NameObj=\"Vase\"><Properties/></Object></Objects>");
    CRecordingBack back;
    ASSERT_EQ(back.LoadScene(path), 1);
    EXPECT_TRUE(back.GetObjects().empty());
    EXPECT_TRUE(back.GetSimpleGroups().empty());
    EXPECT_EQ(CEffectDouble::sAlive, 0);
    // Index 0 is out of range for an empty object list and would have been reported, so an empty
    // log means the find group was not parsed at all.
    EXPECT_TRUE(dvkcore::GetLogReports().empty());
}

TEST_F(SceneLoad, GroupTagsAreKindsAsWrittenWithSimpleAndComplexObjects)
{
    const std::wstring path =
        WriteScene(SceneXml({{"Fon", ""}, {"Vase", "T_Vase"}, {"Cup", "T_Cup"}},
                            "<find><Object Name=\"Vase\" ind=\"1\" ind_sel=\"2\"/>"
                            "<Object Name=\"Cup\" ind=\"2\"/></find>"
                            "<Find><Object Name=\"Vase\" ind=\"1\"/></Find>"
                            "<push><Object Name=\"Set\">"
                            "<Kusok num=\"1\" ind=\"1\"/><Kusok num=\"2\" ind=\"2\" ind_sel=\"0\"/>"
                            "</Object></push>"));
    CRecordingBack back;
    ASSERT_EQ(back.LoadScene(path), 1);
    const SimpleGroupMap& simple = back.GetSimpleGroups();
    // Only find and Find count here: the keys are case-sensitive, and push holds nothing but an
    // object made of pieces, which goes to the complex map.
    ASSERT_EQ(simple.size(), 2u);
    ASSERT_EQ(simple.count(L"find"), 1u);
    ASSERT_EQ(simple.count(L"Find"), 1u);
    const auto& find = simple.at(L"find");
    ASSERT_EQ(find.size(), 2u);
    EXPECT_EQ(find[0].mName, L"Vase");
    EXPECT_EQ(find[0].mIndex, 1);
    EXPECT_EQ(find[0].mSelIndex, 2);
    // An absent ind_sel reads as -1, which keeps it apart from an explicit 0 such as the one on
    // the second piece of Set.
    EXPECT_EQ(find[1].mSelIndex, -1);

    // Kusok children make an object complex; it then needs no ind of its own, since each piece
    // brings one.
    const auto& push = back.GetComplexGroups().at(L"push");
    ASSERT_EQ(push.size(), 1u);
    ASSERT_EQ(push[0].mPieces.size(), 2u);
    EXPECT_EQ(push[0].mPieces[0].mNum, 1);
    EXPECT_EQ(push[0].mPieces[0].mSelIndex, -1);
    EXPECT_EQ(push[0].mPieces[1].mIndex, 2);
    EXPECT_EQ(push[0].mPieces[1].mSelIndex, 0);
    // Loading lists the pieces but marks none as open.
    EXPECT_TRUE(push[0].mOpenPieces.empty());
}

TEST_F(SceneLoad, BadLogicRecordsAreReportedAndDropped)
{
    const std::wstring path = WriteScene(
        SceneXml({{"Fon", ""}, {"Vase", "T_Vase"}},
                 "<find><Object ind=\"1\"/><Object Name=\"\" ind=\"1\"/>"
                 "<Object Name=\"Far\" ind=\"7\"/><Object Name=\"Neg\" ind=\"-2\"/>"
                 "<Object Name=\"BadSel\" ind=\"1\" ind_sel=\"9\"/>"
                 "<Object Name=\"Vase\" ind=\"1\"/></find>"
                 "<push><Object Name=\"NoPieces\"><Kusok num=\"1\"/><Kusok ind=\"1\"/></Object>"
                 "<Object Name=\"Half\"><Kusok num=\"1\" ind=\"1\"/><Kusok num=\"2\" ind=\"5\"/></Object>"
                 "<Object Name=\"Gone\"><Kusok num=\"1\" ind=\"3\"/></Object></push>"));
    CRecordingBack back;
    // Bad records cost only themselves: each is logged and left out, and the load still succeeds.
    ASSERT_EQ(back.LoadScene(path), 1);
    const auto& find = back.GetSimpleGroups().at(L"find");
    ASSERT_EQ(find.size(), 1u);
    EXPECT_EQ(find[0].mName, L"Vase");
    // Two records lack a usable name, one without the attribute and one with it empty. LogContains
    // asks for at least one match, so this line does not count them.
    EXPECT_TRUE(LogContains(L"Empty name object. teg = find"));
    // With two objects the valid indices are 0 and 1. The five reports are Far (7), Neg (-2), the
    // ind_sel of BadSel (9), the second piece of Half (5) and the only piece of Gone (3).
    EXPECT_EQ(LogCount(L"Render object index out of range."), 5);
    EXPECT_TRUE(LogContains(L"No find attr <ind> prefix = push object = NoPieces"));
    EXPECT_TRUE(LogContains(L"No find attr <num> prefix = push object = NoPieces"));

    const auto& push = back.GetComplexGroups().at(L"push");
    // A complex object survives while at least one piece is good. Half keeps its first piece;
    // NoPieces and Gone end up with none and are dropped whole.
    ASSERT_EQ(push.size(), 1u);
    EXPECT_EQ(push[0].mName, L"Half");
    EXPECT_EQ(push[0].mPieces.size(), 1u);
}

TEST_F(SceneLoad, EveryFailureOfTheFileIsReported)
{
    struct SCase
    {
        const char* xml; // null: no file
        const wchar_t* message;
    };
    // The last case is XML that breaks off in the middle: a parse error gives the same message as
    // an absent file. The two Level cases with one attribute each show that both model file names
    // are required.
    const SCase cases[] = {
        {nullptr, L"No find xml file Data\\Level\\Back_001.xml."},
        {"<Scene/>", L"No find teg <Level> file xml Data\\Level\\Back_001.xml"},
        {"<Level FileTriangle=\"a\"/>", L"No find attribute FileRender"},
        {"<Level FileRender=\"a\"/>", L"No find attribute FileTriangle"},
        {"<Level FileRender=\"a\" FileTriangle=\"b\"><RenderObject>",
         L"No find xml file Data\\Level\\Back_001.xml."},
    };
    for (const SCase& c : cases)
    {
        // Without this, a message left by an earlier case could satisfy the checks of the current
        // one.
        dvkcore::ClearLogReports();
        // Removes the scene file of the previous pass, so the case with null xml really finds
        // nothing on disk.
        std::filesystem::remove_all(mDir.Path() / "Data/Level");
        const std::wstring path = c.xml ? WriteScene(c.xml) : L"Data\\Level\\Back_001.xml";
        CRecordingBack back;
        EXPECT_EQ(back.LoadScene(path), 0) << c.xml;
        EXPECT_TRUE(LogContains(c.message)) << c.xml;
        // Each failure leaves two traces, the specific reason and this general line from the end
        // of the load.
        EXPECT_TRUE(LogContains(L"Load object for back")) << c.xml;
        // The sound managers appear only once a load has succeeded.
        EXPECT_FALSE(back.HasSoundManagers());
    }
}

TEST_F(SceneLoad, ModelFileNamesLongerThan519CharactersAreRefused)
{
    // One more than the longest accepted name; the last part of the test loads with exactly 519.
    const std::string longName(520, 'm');
    // One attribute is too long at a time while the other stays valid, so each limit is shown to
    // be checked separately.
    for (const bool render : {true, false})
    {
        dvkcore::ClearLogReports();
        const std::wstring path =
            WriteScene(render ? SceneXml({{"Fon", ""}}, {}, longName)
                              : SceneXml({{"Fon", ""}}, {}, "Data\\Models\\Scene.DVKM", longName));
        CRecordingBack back;
        EXPECT_EQ(back.LoadScene(path), 0);
        EXPECT_TRUE(LogContains(render ? L"FileRender longer than 519" : L"FileTriangle longer than 519"));
        EXPECT_TRUE(back.GetObjects().empty());
    }
    const std::wstring path = WriteScene(SceneXml({{"Fon", ""}}, {}, std::string(519, 'm')));
    CRecordingBack back;
    // No model file of this name was written, and the load still answers 1: the length is a hard
    // limit, while a model that cannot be found is not an error of the load.
    EXPECT_EQ(back.LoadScene(path), 1);
}

TEST_F(SceneLoad, MissingModelsLeaveTheRecordsWithoutVisualOrPick)
{
    const std::wstring path = WriteScene(SceneXml({{"Fon", ""}, {"Ghost", "T_Ghost"}, {"Vase", "T_Vase"}}));
    CRecordingBack back;
    ASSERT_EQ(back.LoadScene(path), 1);
    ASSERT_EQ(back.GetObjects().size(), 3u);
    EXPECT_EQ(back.GetObjects()[1].mVisual, nullptr);
    EXPECT_EQ(back.GetObjects()[1].mPick, nullptr);
    // The flag is raised only when a static model loads, so Ghost keeps 0.
    EXPECT_EQ(back.GetObjects()[1].mRender2D, 0);
    // Ghost does not end the pass over the list: the object after it still gets its pick mesh.
    EXPECT_NE(back.GetObjects()[2].mPick, nullptr);
    // Only Ghost is reported, once for each kind of model. Fon has an empty pick name, which
    // counts as having no mesh and is not logged.
    EXPECT_EQ(LogCount(L"Invalid name model."), 1);
    EXPECT_EQ(LogCount(L"Invalid triangle model name."), 1);
}

// A scene whose loaders fail one at a time.
class CFailingBack : public CRecordingBack
{
  public:
    int LoadLogicInfo(TiXmlElement* level) override
    {
        // Returning 0 without calling the base imitates a loader that fails before it reads
        // anything, so nothing of that stage can appear in the scene. The other overrides work the
        // same way.
        return mFail == 1 ? 0 : CBaseBack::LoadLogicInfo(level);
    }
    int LoadAnimObjects(const std::wstring& a, const std::wstring& m) override
    {
        return mFail == 2 ? 0 : CBaseBack::LoadAnimObjects(a, m);
    }
    int LoadStaticObjects(const std::wstring& m) override
    {
        return mFail == 3 ? 0 : CBaseBack::LoadStaticObjects(m);
    }
    int LoadTriangleObjects(const std::wstring& p) override
    {
        return mFail == 4 ? 0 : CBaseBack::LoadTriangleObjects(p);
    }
    int LoadPathObjects(const std::wstring& p) override
    {
        return mFail == 5 ? 0 : CBaseBack::LoadPathObjects(p);
    }
    // Number of the loader to fail, from 1 to 5 in the order of the overrides above; 0 lets all of
    // them run. Set it before LoadScene.
    int mFail = 0;
};

TEST_F(SceneLoad, AFailingLoaderStopsTheChainAndKeepsWhatWasRead)
{
    const std::wstring path =
        WriteScene(SceneXml({{"Vase", "T_Vase"}}, "<find><Object Name=\"Vase\" ind=\"0\"/></find>"));
    const struct
    {
        int fail;
        const wchar_t* message;
        // True from case 4 on, because visuals come from the static loader, which is the one
        // failing in case 3.
        bool visual;
        // False only in case 1: the logic groups are read before the model loaders run, and a
        // later failure does not take them back.
        bool groups;
    } cases[] = {
        {1, L"Load logic info from xml = Data\\Level\\Back_001.xml.", false, false},
        {2, L"Load animations objects from xml = Data\\Level\\Back_001_anim.xml.", false, true},
        {3, L"Load static objects from xml = Data\\Level\\Back_001.xml.", false, true},
        {4, L"Load triangle objects from xml = Data\\Level\\Back_001.xml.", true, true},
        {5, L"Load path objects from xml = Data\\Level\\Back_001_path.xml.", true, true},
    };
    for (const auto& c : cases)
    {
        dvkcore::ClearLogReports();
        CFailingBack back;
        back.mFail = c.fail;
        EXPECT_EQ(back.LoadScene(path), 0);
        EXPECT_TRUE(LogContains(c.message)) << c.fail;
        EXPECT_TRUE(LogContains(L"Load object for back"));
        // The object record is there even when the logic loader fails, so the records are read
        // ahead of all five stages.
        ASSERT_EQ(back.GetObjects().size(), 1u);
        EXPECT_EQ(back.GetObjects()[0].mVisual != nullptr, c.visual) << c.fail;
        EXPECT_EQ(back.GetSimpleGroups().size() == 1, c.groups) << c.fail;
        EXPECT_FALSE(back.HasSoundManagers());
    }
}

TEST_F(SceneLoad, ReleaseFreesEverythingAndASecondReleaseDoesNothing)
{
    const std::wstring path =
        WriteScene(SceneXml({{"Vase", "T_Vase"}}, "<find><Object Name=\"Vase\" ind=\"0\"/></find>"));
    CRecordingBack back;
    ASSERT_EQ(back.LoadScene(path), 1);
    EXPECT_EQ(back.Release(0), 0);
    EXPECT_TRUE(back.GetObjects().empty());
    EXPECT_TRUE(back.GetSimpleGroups().empty());
    // The name map has to be emptied with the list; a stale entry would give an index into an
    // empty vector.
    EXPECT_EQ(back.GetObjectIndex(L"Vase"), -1);
    EXPECT_FALSE(back.HasSoundManagers());
    EXPECT_EQ(back.Release(0), 0);
    // Loading again starts from an empty scene.
    ASSERT_EQ(back.LoadScene(path), 1);
    EXPECT_EQ(back.GetObjects().size(), 1u);
}

} // namespace

namespace
{

// The demo level written by scenegen, read from the data set of the working folder.
TEST(DemoLevel, LoadsInFullWithItsGroupsAndItsTurningWheel)
{
    dvkgame::CGameCore core;
    // There is no fixture here to bind the global, so the test does it and must reset it before
    // core goes out of scope.
    gGameCore = &core;
    core.GetFileSystem()->InsertPath(L"Data\\Textures", 2);
    core.GetFileSystem()->InsertPath(L"Data\\Models", 4);
    dvkcore::ClearLogReports();
    {
        // The inner block destroys the scene while gGameCore still points to a live core.
        CRecordingBack back;
        ASSERT_EQ(back.LoadScene(L"Data\\Level\\Back_001.xml"), 1);
        // Stricter than the return value, since models that cannot be found are only logged and do
        // not fail the load.
        EXPECT_TRUE(dvkcore::GetLogReports().empty());
        EXPECT_EQ(back.GetObjects().size(), 20u);
        for (const SBackObject& object : back.GetObjects())
        {
            EXPECT_NE(object.mVisual, nullptr);
            // A pick mesh is present exactly where the record names one.
            EXPECT_EQ(object.mPick != nullptr, !object.mTriangleModel.empty());
        }
        EXPECT_EQ(back.GetSimpleGroups().at(L"find").size(), 1u);
        // The tag find occurs in both maps: one kind of group can hold simple and complex objects
        // side by side.
        EXPECT_EQ(back.GetComplexGroups().at(L"find")[0].mName, L"Cups");
        EXPECT_EQ(back.GetComplexGroups().at(L"find")[0].mPieces.size(), 2u);
        EXPECT_EQ(back.GetSimpleGroups().at(L"push")[0].mName, L"Wheel");
        EXPECT_EQ(back.GetSimpleGroups().at(L"region")[0].mName, L"Shelf");
        EXPECT_EQ(back.GetSimpleGroups().at(L"portal")[0].mName, L"Arch");
        // The speed is there straight after loading; no start or update has run yet.
        EXPECT_FLOAT_EQ(back.Object(L"Wheel").mRotateSpeed, 0.8f);
    }
    gGameCore = nullptr;
}

} // namespace
