// The main-menu scene's loading: render objects and their name maps, the _anim effect objects, static
// models, pick meshes, the _path companion, and the failures that stop or only skip the loading.
#include "InterfaceFixture.h"

#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>

using namespace menuscenetest;
using scenetest::SceneXml;

namespace
{

// Writes small XML scenes and model files, runs LoadScene on them and reads back the objects,
// their flags, the name maps and the log. SetUp prepares the models and a default scene in mScene;
// Load puts effect entries beside that scene, and a test that needs other objects replaces mScene
// or writes its own scene. Loading starts from the render objects, lets the _anim entries put
// effects in place of static models, and reads the _path companion. Effect types have a recording
// double here once a test registers them, and its static switches make it fail or report used
// models, so they must be set before the load they should influence.
class MenuSceneLoad : public MenuSceneFixture
{
  protected:
    // Each of the five objects in mScene has a render model on disk, so a null mModel after Load
    // comes from the effect entries and not from a missing model. T_Sky and T_Door are the pick
    // meshes that exist; names such as T_Other or T_Missing resolve to nothing.
    void SetUp() override
    {
        MenuSceneFixture::SetUp();
        WriteModels({{"Sky", {0, 0, 1024, 768}},
                     {"Fire", {0, 0, 10, 10}},
                     {"Tree", {0, 0, 10, 10}},
                     {"Leaf", {0, 0, 10, 10}},
                     {"Wheel", {0, 0, 10, 10}}},
                    {{"T_Sky", {0, 0, 1024, 768}}, {"T_Door", {0, 0, 50, 50}}});
        mScene = SceneXml({{"Sky", "T_Sky"}, {"Fire", ""}, {"Tree", ""}, {"Leaf", ""}, {"Wheel", ""}});
    }

    // An empty `anim` gives a scene without effect entries; otherwise the entries are wrapped in
    // the <Objects> root here, so callers pass bare <Object> elements.
    int Load(const std::string& anim)
    {
        return mBack.LoadScene(WriteScene(mScene, anim.empty() ? "" : "<Objects>" + anim + "</Objects>"));
    }

    // The strings are pasted in without escaping, so they must not contain quotes or markup
    // characters. The default is an empty Properties element, which matters to effects that need
    // settings.
    static std::string Entry(const std::string& type, const std::string& name,
                             const std::string& properties = "<Properties/>")
    {
        return "<Object Type=\"" + type + "\" NameObj=\"" + name + "\">" + properties + "</Object>";
    }

    // The cast of a null model is null as well, so false means either an effect or no visual,
    // while true proves that a static model is really there.
    bool IsStatic(const std::wstring& name)
    {
        return dynamic_cast<dvkgame::CStaticObject3D*>(mBack.Object(name).mModel) != nullptr;
    }

    // The order gives the indices: Sky 0, Fire 1, Tree 2, Leaf 3, Wheel 4. Replace it before
    // calling Load, which writes it out.
    std::string mScene;
};

// The five entries become four objects: Sky 0, the one with just T_Door 1, the second Sky 2, Leaf
// 3. The second Sky keeps its own slot and is found as T_Other, while the name Sky still leads to
// 0. Render names and pick-mesh names live in separate maps, which is why T_Door is unknown to
// GetObjectIndex.
TEST_F(MenuSceneLoad, ObjectsTakeTheirIndicesInFileOrderAndTheFirstNameWins)
{
    const std::string xml =
        SceneXml({{"Sky", "T_Sky"}, {"", ""}, {"", "T_Door"}, {"Sky", "T_Other"}, {"Leaf", ""}});
    ASSERT_EQ(mBack.LoadScene(WriteScene(xml)), 1);
    const auto& objects = mBack.GetObjects();
    ASSERT_EQ(objects.size(), 4u); // the object without names is dropped and takes no index
    EXPECT_EQ(mBack.GetObjectIndex(L"Sky"), 0);
    EXPECT_EQ(mBack.GetTriangleIndex(L"T_Door"), 1);
    EXPECT_EQ(mBack.GetTriangleIndex(L"T_Other"), 2);
    EXPECT_EQ(mBack.GetObjectIndex(L"Leaf"), 3);
    EXPECT_EQ(mBack.GetObjectIndex(L"T_Door"), -1);
    EXPECT_EQ(mBack.GetObjectIndex(L"sky"), -1); // names compare exactly

    // Values after loading: a loaded static model draws in 2D; no pick mesh without a name.
    const SInterfaceObject& sky = objects[0];
    EXPECT_NE(dynamic_cast<dvkgame::CStaticObject3D*>(sky.mModel), nullptr);
    EXPECT_NE(sky.mPick, nullptr);
    EXPECT_EQ(sky.mVisible, 1);
    // Loading leaves the object unpickable; it becomes pickable after StartBack.
    EXPECT_EQ(sky.mPickable, 0);
    EXPECT_EQ(sky.mStaticModel, 1);
    EXPECT_EQ(sky.mUseSceneMatrix, 1);
    EXPECT_EQ(sky.mRender2D, 1);
    EXPECT_EQ(sky.mUpdate, 1);
    EXPECT_EQ(sky.mZTest + sky.mCustomDraw, 0);
    // Without a render name there is no static model, and so the 2D flag that comes with a loaded
    // one stays 0.
    EXPECT_EQ(objects[1].mModel, nullptr); // a pick mesh alone
    EXPECT_EQ(objects[1].mRender2D, 0);
    EXPECT_EQ(objects[3].mPick, nullptr);
    EXPECT_EQ(mBack.GetSceneMatrix().m[0][0], 0.0f); // zero until StartBack
}

// The object with the missing files keeps its place in the list, so the indices of later objects
// do not depend on which models could be read.
TEST_F(MenuSceneLoad, ModelsThatDoNotLoadAreLoggedAndSkipped)
{
    const std::string xml = SceneXml({{"Sky", "T_Sky"}, {"Missing", "T_Missing"}});
    ASSERT_EQ(mBack.LoadScene(WriteScene(xml)), 1);
    EXPECT_EQ(mBack.GetObjects()[1].mModel, nullptr);
    EXPECT_EQ(mBack.GetObjects()[1].mPick, nullptr);
    EXPECT_EQ(mBack.GetObjects()[1].mRender2D, 0);
    EXPECT_TRUE(LogContains(L"Invalid name model."));
    EXPECT_TRUE(LogContains(L"Invalid triangle model name."));
}

TEST_F(MenuSceneLoad, TopLevelFailuresStopTheLoading)
{
    struct SCase
    {
        const char* xml;
        const wchar_t* message;
    };
    // The last document never closes RenderObject, so it does not parse and is reported with the
    // same message as a file that is absent.
    const SCase cases[] = {
        {nullptr, L"No find xml file Data\\Level\\Back_001.xml."},
        {"<Other/>", L"No find teg <Level> file xml Data\\Level\\Back_001.xml"},
        {"<Level FileTriangle=\"a\"/>", L"No find attribute FileRender"},
        {"<Level FileRender=\"a\"/>", L"No find attribute FileTriangle"},
        {"<Level FileRender=\"a\" FileTriangle=\"b\"><RenderObject></Level>", L"No find xml file"},
    };
    for (const SCase& c : cases)
    {
        // The log must be emptied for each case: the message of the first one contains the text
        // expected of the last, which would otherwise pass on the old entry.
        dvkcore::ClearLogReports();
        // Without the removal, the null case would depend on its place in the table, since it
        // needs the scene file to be absent.
        std::filesystem::remove(mDir.Path() / "Data/Level/Back_001.xml");
        const std::wstring path = c.xml ? WriteScene(c.xml) : L"Data\\Level\\Back_001.xml";
        EXPECT_EQ(mBack.LoadScene(path), 0) << c.xml;
        EXPECT_TRUE(LogContains(c.message)) << c.xml;
        EXPECT_TRUE(LogContains(L"Load object for back")) << c.xml;
        EXPECT_TRUE(mBack.GetObjects().empty());
    }
}

// Both companions hold something that would leave a trace if read: an effect for an unknown object
// and a path object with an unknown group. The missing log messages therefore show that loading
// ended before them, though still with success.
TEST_F(MenuSceneLoad, ALevelWithoutRenderObjectLoadsEmptyAndReadsNoCompanion)
{
    mDir.Write("Data/Level/Back_001_path.xml", "<Level><PathObject Name=\"P\" PathGroup=\"None\"/></Level>");
    const std::wstring path = WriteScene("<Level FileRender=\"a\" FileTriangle=\"b\"/>",
                                         "<Objects>" + Entry("FIRE", "Nobody") + "</Objects>");
    EXPECT_EQ(mBack.LoadScene(path), 1);
    EXPECT_TRUE(mBack.GetObjects().empty());
    EXPECT_FALSE(LogContains(L"No find object"));
    EXPECT_FALSE(LogContains(L"LoadPathObjects"));
}

TEST_F(MenuSceneLoad, EffectObjectsTakeOverTheirObjects)
{
    RegisterEffect(L"FIRE");
    RegisterEffect(L"ANIMTEXTURE3D");
    // The lower-case keyword finds the class registered as FIRE, so types compare without regard
    // to case, unlike object names. The entry for Nobody is logged and does not stop the others.
    ASSERT_EQ(Load(Entry("fire", "Fire") + Entry("ANIMTEXTURE3D", "Wheel") + Entry("FIRE", "Nobody")), 1);
    EXPECT_NE(mBack.Effect(L"Fire"), nullptr);
    EXPECT_EQ(mBack.Object(L"Fire").mStaticModel, 0);
    EXPECT_EQ(mBack.Object(L"Fire").mRender2D, 0);
    EXPECT_NE(mBack.Effect(L"Wheel"), nullptr);
    EXPECT_EQ(mBack.Object(L"Wheel").mRender2D, 1);
    EXPECT_TRUE(LogContains(L"No find object Nobody."));
    EXPECT_TRUE(IsStatic(L"Tree"));
}

TEST_F(MenuSceneLoad, UnknownKeywordsAndFallingLeavesLeaveTheStaticModel)
{
    RegisterEffect(L"LISTOPAD"); // even with a class for it, the menu scene does not make it
    // The last two entries lack a name or a type. They are passed over, so Fire keeps its static
    // model like the objects with unknown keywords.
    ASSERT_EQ(Load(Entry("LISTOPAD", "Leaf") + Entry("SMOKE", "Tree") + "<Object Type=\"FIRE\"/>" +
                   "<Object NameObj=\"Fire\"/>"),
              1);
    EXPECT_TRUE(IsStatic(L"Leaf"));
    EXPECT_TRUE(IsStatic(L"Tree"));
    EXPECT_TRUE(IsStatic(L"Fire"));
    EXPECT_EQ(mBack.Object(L"Leaf").mStaticModel, 1);
}

TEST_F(MenuSceneLoad, EffectsThatCannotBeMadeOrLoadedLeaveNoVisual)
{
    // FIRE has no class here; PARTICLE is the engine's own and fails on an empty Properties element;
    // the double fails on demand.
    RegisterEffect(L"OBLAKA");
    CRecordingEffect::sFail = true;
    // The static-model flag is cleared even though the effect fails, so no static model steps in
    // and the object ends with a null mModel. The scene as a whole still loads with 1.
    ASSERT_EQ(Load(Entry("FIRE", "Fire") + Entry("OBLAKA", "Tree") + Entry("LAMPA", "Wheel")), 1);
    for (const wchar_t* name : {L"Fire", L"Tree", L"Wheel"})
    {
        EXPECT_EQ(mBack.Object(name).mModel, nullptr) << name;
        EXPECT_EQ(mBack.Object(name).mStaticModel, 0) << name;
    }
    EXPECT_TRUE(LogContains(L"Load object fire name = Fire"));
    EXPECT_TRUE(LogContains(L"Load object oblako name = Tree"));
    EXPECT_TRUE(LogContains(L"Load object lampa name = Wheel"));
    // The 2D flag is set although there is no visual, so it must not be read as a sign that mModel
    // exists.
    EXPECT_EQ(mBack.Object(L"Wheel").mRender2D, 1);
}

TEST_F(MenuSceneLoad, UsedModelsLoseTheirStaticModelsOnlyWhenTheEffectLoaded)
{
    RegisterEffect(L"DEREVO");
    RegisterEffect(L"MOLNIA");
    // These are the names the double reports as models it uses. Leaf is in the scene and loses its
    // static model; Nobody is not and has no effect on the result.
    CRecordingEffect::sUsed = {L"Leaf", L"Nobody"};
    ASSERT_EQ(Load(Entry("DEREVO", "Tree") + Entry("MOLNIA", "Wheel")), 1);
    // The tree keeps its own flag (its list does not name it): the effect stays its visual.
    EXPECT_EQ(mBack.Object(L"Tree").mStaticModel, 1);
    EXPECT_NE(mBack.Effect(L"Tree"), nullptr);
    EXPECT_EQ(mBack.Object(L"Wheel").mStaticModel, 0);
    EXPECT_EQ(mBack.Object(L"Leaf").mStaticModel, 0);
    EXPECT_EQ(mBack.Object(L"Leaf").mModel, nullptr);

    // The same list is still set, but now the effect fails, so Leaf is not given up. The second
    // load also starts from fresh flags, or Leaf would still carry the 0 from the first.
    CRecordingEffect::sFail = true;
    ASSERT_EQ(Load(Entry("DEREVO", "Tree")), 1);
    EXPECT_TRUE(IsStatic(L"Leaf"));
    EXPECT_TRUE(IsStatic(L"Tree")); // DEREVO keeps the flag, so the failed tree gets its static model
    EXPECT_TRUE(LogContains(L"Load object derevo name = Tree"));
}

TEST_F(MenuSceneLoad, RotateReadsItsSpeedAndKeepsTheStaticModel)
{
    // ROTATE needs no registered class, since it just sets a speed on the object. The second entry
    // has no Speed attribute and gives 0.
    ASSERT_EQ(Load(Entry("ROTATE", "Wheel", "<Properties Speed=\"2.5\"/>") + Entry("rotate", "Leaf")), 1);
    EXPECT_FLOAT_EQ(mBack.Object(L"Wheel").mRotateSpeed, 2.5f);
    EXPECT_TRUE(IsStatic(L"Wheel"));
    EXPECT_FLOAT_EQ(mBack.Object(L"Leaf").mRotateSpeed, 0.0f);

    // A later entry for an object that an effect took over drops the effect: the object stays without
    // a visual, since the effect cleared its static-model flag.
    RegisterEffect(L"FIRE");
    ASSERT_EQ(Load(Entry("FIRE", "Fire") + Entry("ROTATE", "Fire", "<Properties Speed=\"1\"/>")), 1);
    EXPECT_EQ(mBack.Object(L"Fire").mModel, nullptr);
    EXPECT_FLOAT_EQ(mBack.Object(L"Fire").mRotateSpeed, 1.0f);
}

// The flags value is handed on to the effect unchanged, which the recorded 3 shows. Release must
// clear both name maps together with the objects, or a look-up would return an index into an empty
// list.
TEST_F(MenuSceneLoad, DeviceResourcesReachEveryEffectAndReleaseEmptiesTheScene)
{
    RegisterEffect(L"FIRE");
    ASSERT_EQ(Load(Entry("FIRE", "Fire")), 1);
    EXPECT_EQ(mBack.Load(3), 1);
    EXPECT_EQ(mBack.Effect(L"Fire")->mLoadFlags, 3);
    EXPECT_EQ(mBack.UnLoad(3), 1);
    EXPECT_EQ(mBack.Release(0), 0);
    EXPECT_TRUE(mBack.GetObjects().empty());
    EXPECT_EQ(mBack.GetObjectIndex(L"Fire"), -1);
    EXPECT_EQ(mBack.GetTriangleIndex(L"T_Sky"), -1);
    EXPECT_EQ(mBack.GetObjectModel(L"Fire"), nullptr);
}

class MenuScenePaths : public MenuSceneLoad
{
  protected:
    // One group with a single slot that moves from x 0 at T 0 to x 100 at T 1. `slot` becomes an
    // element name, so it must be valid as one; the children of a PathObject use the same name.
    static std::string Group(const std::string& name, const std::string& slot)
    {
        return "<GroupPath Name=\"" + name + "\"><" + slot +
               "><Key T=\"0\" Pos=\"0 0 0\"/><Key T=\"1\" Pos=\"100 0 0\"/></" + slot + "></GroupPath>";
    }
};

// Of the four Bird children of the first A one entry is left, as the repeated Leaf, the unknown
// Nobody and the child without Obj fall away. The second A is a duplicate, NoVisual has an object
// without a model, and Lost and NoGroup have no usable group. Of the two nameless path objects one
// remains, which makes two in total.
TEST_F(MenuScenePaths, TheLoaderKeepsUsablePathObjectsOnce)
{
    WritePath(
        "<Level><Pathes>" + Group("Fly", "Bird") + Group("Fly", "Other") +
        "<GroupPath Name=\"Broken\"><Bird><Key Pos=\"1 2\"/></Bird></GroupPath><GroupPath><Bird/></GroupPath>"
        "</Pathes>"
        R"(<PathObject Name="A" PathGroup="Fly"><Bird Obj="Leaf" StartVisible="0" EndSmooth="1"/><Bird Obj="Leaf"/><Bird Obj="Nobody"/><Bird/></PathObject>
<PathObject Name="A" PathGroup="Fly"><Bird Obj="Tree"/></PathObject>
<PathObject PathGroup="Fly"><Bird Obj="Tree"/></PathObject>
<PathObject Name="" PathGroup="Fly"><Bird Obj="Tree"/></PathObject>
<PathObject Name="NoVisual" PathGroup="Fly"><Bird Obj="Missing"/></PathObject>
<PathObject Name="Lost" PathGroup="Nowhere"><Bird Obj="Tree"/></PathObject>
<PathObject Name="NoGroup"><Bird Obj="Tree"/></PathObject>
</Level>)");
    mScene = SceneXml({{"Leaf", ""}, {"Tree", ""}, {"Missing", ""}});
    ASSERT_EQ(Load(""), 1);
    const auto& paths = mBack.GetPathObjects();
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0].mName, L"A");
    ASSERT_EQ(paths[0].mEntries.size(), 1u);
    const SPathObjectEntry& entry = paths[0].mEntries[0];
    // Leaf comes first in the scene written for this test, so its index is 0 and not the 3 it has
    // in the default scene.
    EXPECT_EQ(entry.mIndex, 0);
    EXPECT_EQ(entry.mStartVisible, 0);
    EXPECT_EQ(entry.mEndSmooth, 1);
    // An attribute that is not given reads as -1, which keeps it apart from an explicit 0 such as
    // StartVisible has here.
    EXPECT_EQ(entry.mEndVisible, -1);
    EXPECT_EQ(entry.mLoadTransf, -1);
    EXPECT_EQ(paths[1].mName, L""); // the nameless path object stays, under the empty name
    EXPECT_TRUE(LogContains(L"LoadPathObjects: Load path Broken"));
    EXPECT_TRUE(LogContains(L"LoadPathObjects: No find group path Nowhere for pathobject Lost"));
}

TEST_F(MenuScenePaths, MissingOrBrokenCompanionsAreNotErrors)
{
    ASSERT_EQ(Load(""), 1); // neither _anim nor _path
    WritePath("<Level><Pathes>");
    mDir.Write("Data/Level/Back_001_anim.xml", "<Objects><Object");
    // LoadScene reads the scene file left by the first Load again, now with a truncated file on
    // either side of it. In the last load the _path file parses but has the wrong root element.
    ASSERT_EQ(mBack.LoadScene(L"Data\\Level\\Back_001.xml"), 1);
    WritePath("<Other/>");
    ASSERT_EQ(mBack.LoadScene(L"Data\\Level\\Back_001.xml"), 1);
    EXPECT_TRUE(mBack.GetPathObjects().empty());
    EXPECT_EQ(mBack.GetObjects().size(), 5u);
}

} // namespace
