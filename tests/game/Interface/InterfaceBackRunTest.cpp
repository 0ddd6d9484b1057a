// The main-menu scene's alpha fades and path objects, and the operations the main menu calls by name.
#include "InterfaceFixture.h"

#include <dvkgame/GroupPathObject.h>

using namespace menuscenetest;
using scenetest::SceneXml;

namespace
{

// Drives the time-dependent parts of a loaded scene, alpha fades and path objects, by calling the
// update methods with chosen steps and reading alpha, visibility and position in between. SetUp
// loads a scene and calls StartBack, so a test begins with visible, opaque objects and with no
// fade or path running. Fades and running paths are kept in lists apart from the objects. A fade
// refers to its object by index, so it can outlast a reload and is checked against the objects at
// the next update, while a path object is started and stopped by name.
class MenuSceneRun : public MenuSceneFixture
{
  protected:
    // The indices are Glow 0, Bird 1, Boat 2 and the object with just T_Only 3, which has neither
    // a model nor a pick mesh on disk. BirdPath gives five settings and covers 100 units in one
    // second; BoatPath gives only EndVisible and covers 50 in two.
    void SetUp() override
    {
        MenuSceneFixture::SetUp();
        WriteModels(
            {{"Glow", {0, 0, 10, 10}}, {"Bird", {100, 100, 200, 200}}, {"Boat", {300, 300, 400, 400}}},
            {{"T_Glow", {0, 0, 10, 10}}, {"T_Bird", {100, 100, 200, 200}}});
        WritePath(R"(<Level><Pathes>
<GroupPath Name="Fly"><Bird><Key T="0" Pos="0 0 0"/><Key T="1" Pos="100 0 0"/></Bird></GroupPath>
<GroupPath Name="Sail"><Boat><Key T="0" Pos="0 0 0"/><Key T="2" Pos="50 0 0"/></Boat></GroupPath>
</Pathes>
<PathObject Name="BirdPath" PathGroup="Fly"><Bird Obj="Bird" StartVisible="1" EndVisible="0" StartSmooth="0" EndSmooth="1" LoadTransf="1"/></PathObject>
<PathObject Name="BoatPath" PathGroup="Sail"><Boat Obj="Boat" EndVisible="1"/></PathObject>
</Level>)");
        ASSERT_EQ(mBack.LoadScene(WriteScene(
                      SceneXml({{"Glow", "T_Glow"}, {"Bird", "T_Bird"}, {"Boat", ""}, {"", "T_Only"}}))),
                  1);
        // This has to come after the loading, which leaves the scene matrix zero and the objects
        // unpickable.
        ASSERT_EQ(mBack.StartBack(), 1);
        mGlow = mBack.GetObjectModel(L"Glow");
        ASSERT_NE(mGlow, nullptr);
    }

    float Alpha() const { return mGlow->GetAlpha(); }
    int Visible() { return mBack.Object(L"Glow").mVisible; }

    // Points to the model of the scene loaded in SetUp and is not refreshed by a later LoadScene,
    // so a test that reloads must not rely on it or on Alpha().
    dvkgame::CBaseGeometryObject* mGlow = nullptr;
};

TEST_F(MenuSceneRun, EachModeRunsItsCourse)
{
    struct SCase
    {
        const wchar_t* mode;
        float startAlpha; // the visual's alpha before the start
        int startVisible; // mVisible before the start
        float atStart;    // the visual's alpha right after the start
        float step;       // one frame
        float midAlpha;   // after one frame
        float total;      // time to the end
        float endAlpha;   // the visual's alpha at the end
        int endVisible;
    };
    // The alpha1 modes start from a fixed alpha and the alpha2 modes from the current one. alpha1+
    // gains 0.1 per second, so one second gives 0.1. alpha1- runs for 0.7 s, so 0.35 s leaves 0.5.
    // The alpha2 modes change by 2 per second: from 0.5, a step of 0.1 s gives 0.7 or 0.3, and the
    // end comes after 0.25 s.
    const SCase cases[] = {
        {L"alpha1+", 0.7f, 0, 0.0f, 1.0f, 0.1f, 10.0f, 1.0f, 0}, // 10 s, visibility unchanged
        {L"alpha1-", 0.3f, 0, 1.0f, 0.35f, 0.5f, 0.7f, 1.0f, 0}, // shown at once, hidden at full alpha
        {L"alpha2+", 0.5f, 0, 0.5f, 0.1f, 0.7f, 0.25f, 1.0f, 1}, // from the current alpha
        {L"alpha2-", 0.5f, 0, 0.5f, 0.1f, 0.3f, 0.25f, 0.0f, 0},
    };
    for (const SCase& c : cases)
    {
        mGlow->SetAlpha(c.startAlpha);
        mBack.SetVisibleFlag(L"Glow", c.startVisible);
        mBack.StartAlphaFadeByName(L"Glow", c.mode);
        EXPECT_FLOAT_EQ(Alpha(), c.atStart) << c.mode;
        // alpha1+ leaves the visibility as it was, while the other three show the object as soon
        // as they start, even the ones that hide it at the end.
        EXPECT_EQ(Visible(), std::wstring(c.mode) == L"alpha1+" ? c.startVisible : 1) << c.mode;
        mBack.UpdateAlphaFades(c.step);
        EXPECT_NEAR(Alpha(), c.midAlpha, 1e-5f) << c.mode;
        EXPECT_NEAR(mBack.GetFades().at(0).mAlpha, c.midAlpha, 1e-5f) << c.mode;
        // Stops 0.01 s short of the end, where the fade must still be listed; the next 0.02 s
        // carry it past the end. For alpha2+ that is 0.24 s and then 0.26 s of 0.25 s.
        mBack.UpdateAlphaFades(c.total - c.step - 0.01f);
        EXPECT_EQ(mBack.GetFades().size(), 1u) << c.mode;
        mBack.UpdateAlphaFades(0.02f);
        EXPECT_TRUE(mBack.GetFades().empty()) << c.mode;
        EXPECT_FLOAT_EQ(Alpha(), c.endAlpha) << c.mode;
        EXPECT_EQ(Visible(), c.endVisible) << c.mode;
    }
}

// The new fade replaces the old one, so the hiding that ends a fade-out never happens. The alpha
// falls from 1 to 0.7 in 0.15 s, and the new clock starts at that 0.7. Two steps of 0.1 s then
// give 0.9 and, instead of 1.1, a final alpha held at 1.
TEST_F(MenuSceneRun, AFadeOutReversedAtOnceContinuesFromItsAlphaAndKeepsTheObjectShown)
{
    mBack.StartAlphaFade(0, L"alpha2-");
    mBack.UpdateAlphaFades(0.15f); // 0.7
    mBack.StartAlphaFade(0, L"alpha2+");
    ASSERT_EQ(mBack.GetFades().size(), 1u);
    EXPECT_EQ(mBack.GetFades()[0].mMode, 1);
    EXPECT_NEAR(mBack.GetFades()[0].mClock, 0.7f, 1e-5f);
    EXPECT_EQ(Visible(), 1);
    mBack.UpdateAlphaFades(0.1f);
    EXPECT_NEAR(Alpha(), 0.9f, 1e-5f);
    EXPECT_EQ(Visible(), 1);
    mBack.UpdateAlphaFades(0.1f);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_TRUE(mBack.GetFades().empty());
}

// Modes compare exactly, so the upper-case name is unknown. The running fade of object 0 is still
// removed, while that of object 1 goes on. An index outside the four objects or an unknown name
// leaves the list alone.
TEST_F(MenuSceneRun, AnUnknownModeOnlyCancelsTheRunningFade)
{
    mBack.StartAlphaFade(0, L"alpha2-");
    mBack.StartAlphaFade(1, L"alpha1+");
    mBack.StartAlphaFade(0, L"ALPHA2+");
    ASSERT_EQ(mBack.GetFades().size(), 1u);
    EXPECT_EQ(mBack.GetFades()[0].mIndex, 1);
    mBack.StartAlphaFade(7, L"alpha2-"); // outside the objects
    mBack.StartAlphaFade(-1, L"alpha2-");
    mBack.StartAlphaFadeByName(L"Nobody", L"alpha2-");
    EXPECT_EQ(mBack.GetFades().size(), 1u);
}

// alpha1- puts the alpha back to 1 when it hides the object, so setting the flag is enough to show
// it again. After alpha2- the alpha would still be 0.
TEST_F(MenuSceneRun, AfterAShortFadeOutTheObjectShowsOpaqueAgain)
{
    mBack.SetObjectVisible(L"Glow", 1, L"alpha1-", 0);
    mBack.UpdateAlphaFades(1.0f);
    EXPECT_EQ(Visible(), 0);
    mBack.SetVisibleFlag(L"Glow", 1);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
}

TEST_F(MenuSceneRun, SetObjectVisibleWithAFadeOutHidesAtTheEnd)
{
    dvkmath::Mat4f shift = dvkmath::Mat4f::Identity();
    shift.m[3][2] = 40.0f;
    // The flag must be cleared before the matrix is set. Then SetSceneMatrix passes Glow by, and
    // the 40 found below can come only from SetObjectVisible.
    mBack.SetUseSceneMatrix(L"Glow", 0);
    mBack.SetSceneMatrix(shift);
    mBack.SetObjectVisible(L"Glow", 0, L"alpha2-", 0);
    EXPECT_EQ(Visible(), 1);                                   // the fade shows it while it runs
    EXPECT_FLOAT_EQ(mGlow->GetWorldMatrix3D().m[3][2], 40.0f); // under the scene matrix whatever its flag
    // From alpha 1 at 2 per second the fade needs 0.5 s, so 0.6 s is past its end and the
    // requested hiding takes place.
    mBack.UpdateAlphaFades(0.6f);
    EXPECT_EQ(Visible(), 0);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);

    mBack.SetObjectVisible(L"Glow", 1, L"", 1);
    EXPECT_EQ(Visible(), 1);
    EXPECT_TRUE(mBack.GetFades().empty());
    mBack.SetObjectVisible(L"Nobody", 0, L"alpha2-", 0);
    EXPECT_TRUE(mBack.GetFades().empty());
}

// The new scene has one object, so index 2 is dropped at the next update, while index 0 now means
// the new Glow. StartBack is left out on purpose, since it would clear the fades itself.
TEST_F(MenuSceneRun, FadesOfObjectsThatNoLongerExistAreDropped)
{
    mBack.StartAlphaFade(2, L"alpha1+");
    mBack.StartAlphaFade(0, L"alpha1+");
    ASSERT_EQ(mBack.LoadScene(WriteScene(SceneXml({{"Glow", ""}}))), 1);
    ASSERT_EQ(mBack.GetFades().size(), 2u); // they survive the reload
    mBack.UpdateAlphaFades(0.1f);
    ASSERT_EQ(mBack.GetFades().size(), 1u);
    EXPECT_EQ(mBack.GetFades()[0].mIndex, 0);
}

TEST_F(MenuSceneRun, APathObjectRunsWithItsStartAndEndSettings)
{
    SInterfaceObject& bird = mBack.Object(L"Bird");
    bird.mVisible = 0;
    // The offset of 7 must not add to the path: after half a second the bird is at 50, halfway
    // between its keys, and not at 57.
    bird.mModel->SetPosition3D({7, 0, 0});
    EXPECT_EQ(mBack.StartPathObject(L"BirdPath", L"text"), 1);
    EXPECT_EQ(bird.mVisible, 1);
    ASSERT_EQ(mBack.GetRunningPaths().size(), 1u);
    EXPECT_EQ(mBack.GetRunningPaths()[0].mEvent, L"text");
    mBack.Update(0.5f, nullptr);
    EXPECT_NEAR(bird.mModel->GetPosition3D().x, 50.0f, 1e-3f);
    // The total of 1.1 s lies past the last key at 1, so the path leaves the running list and its
    // EndVisible of 0 hides the bird.
    mBack.Update(0.6f, nullptr);
    EXPECT_TRUE(mBack.GetRunningPaths().empty());
    EXPECT_EQ(bird.mVisible, 0);

    EXPECT_EQ(mBack.StartPathObject(L"birdpath", L""), 0);
    EXPECT_TRUE(LogContains(L"StartPathObject: No find path object birdpath"));
}

TEST_F(MenuSceneRun, ARestartKeepsOneEntryAndStopAppliesTheEndSettings)
{
    mBack.StartPathObject(L"BirdPath", L"first");
    mBack.UpdatePathObjects(0.5f);
    // The bird is at 50 by now. Starting again replaces the running entry instead of adding one
    // and sends the bird back to its first key.
    mBack.StartPathObject(L"BirdPath", L"second");
    ASSERT_EQ(mBack.GetRunningPaths().size(), 1u);
    EXPECT_NEAR(mBack.GetObjectModel(L"Bird")->GetPosition3D().x, 0.0f, 1e-3f); // from its first key

    EXPECT_EQ(mBack.StopPathObject(L"BoatPath"), 0); // not running
    // Stopping midway hides the bird through EndVisible, just as running to the end does.
    EXPECT_EQ(mBack.StopPathObject(L"BirdPath"), 1);
    EXPECT_TRUE(mBack.GetRunningPaths().empty());
    EXPECT_EQ(mBack.Object(L"Bird").mVisible, 0);
    EXPECT_FALSE(mBack.GetPathObjects()[0].mPath.IsPlaying());
}

// StartBack empties the running list but does not touch the paths themselves, so IsPlaying stays
// true. UpdatePathObjects works from that list, which is why 5 s, longer than either path, still
// bring no end settings; the bird would be hidden if they did.
TEST_F(MenuSceneRun, StartBackForgetsRunningPathsWithoutEndingThem)
{
    mBack.StartPathObject(L"BirdPath", L"");
    mBack.StartPathObject(L"BoatPath", L"");
    mBack.SetVisibleFlag(L"Boat", 0);
    mBack.StartBack();
    EXPECT_TRUE(mBack.GetRunningPaths().empty());
    EXPECT_TRUE(mBack.GetPathObjects()[0].mPath.IsPlaying()); // not stopped
    EXPECT_EQ(mBack.Object(L"Bird").mVisible, 1);             // no end settings
    mBack.UpdatePathObjects(5.0f);
    EXPECT_EQ(mBack.Object(L"Bird").mVisible, 1);
}

// The queries accept either name of an object and differ in which map they try first, while each
// setter looks in one map. That is why SetObjectPickable with Glow changes nothing and T_Glow
// does, and why the result can then be read through Glow.
TEST_F(MenuSceneRun, NameLookUpsUseTheirMapsAndIgnoreUnknownNames)
{
    // Queries: NameModel first for updated and visible, TriangleModel first for pickable.
    mBack.SetUpdateFlag(L"Glow", 0);
    EXPECT_FALSE(mBack.IsObjectUpdated(L"Glow"));
    EXPECT_FALSE(mBack.IsObjectUpdated(L"T_Glow"));
    EXPECT_TRUE(mBack.IsObjectUpdated(L"Bird"));
    mBack.SetVisibleFlag(L"Bird", 2); // only 1 counts as visible
    EXPECT_FALSE(mBack.IsObjectVisible(L"T_Bird"));
    // The object has no visual at all, so visibility is purely the flag that StartBack set.
    EXPECT_TRUE(mBack.IsObjectVisible(L"T_Only"));
    mBack.SetObjectPickable(L"Glow", 0); // a NameModel: not a pick-mesh name
    EXPECT_TRUE(mBack.IsObjectPickable(L"Glow"));
    mBack.SetObjectPickable(L"T_Glow", 0);
    EXPECT_FALSE(mBack.IsObjectPickable(L"Glow"));
    EXPECT_FALSE(mBack.IsObjectVisible(L"Nobody"));
    EXPECT_FALSE(mBack.IsObjectPickable(L"Nobody"));
    EXPECT_FALSE(mBack.IsObjectUpdated(L"Nobody"));

    // Settings by NameModel only.
    mBack.SetVisibleFlag(L"T_Glow", 0);
    EXPECT_EQ(mBack.Object(L"Glow").mVisible, 1);
    mBack.SetObjectAlpha(L"Glow", 0.4f);
    EXPECT_FLOAT_EQ(Alpha(), 0.4f);
    // The scene holds an object without a model, so this also covers passing over a null visual.
    mBack.SetSceneAlpha(0.2f);
    EXPECT_FLOAT_EQ(mBack.GetObjectModel(L"Boat")->GetAlpha(), 0.2f);
    EXPECT_EQ(mBack.GetObjectModel(L"T_Only"), nullptr);
    // Nothing is expected of these four calls except that they return, with an index beyond the
    // four objects and with names that are in no map.
    mBack.SetModelRender2D(99, 0);
    mBack.SetModelRender2D(L"Nobody", 0);
    mBack.ApplySceneMatrixToObject(L"Nobody");
    mBack.SetCustomDraw(L"Nobody", 1);
}

} // namespace
