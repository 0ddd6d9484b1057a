// The camera zoom: the worked example near the scene's edge, the durations per factor, refusals in the
// wrong states, the hint zoom moving only the frame, the region's shift and the camera reveal.
#include "Logic/BaseEpisod.h"
#include "SceneFixture.h"

#include <algorithm>

using namespace scenetest;

namespace
{

// Opens up protected parts of CBaseBack for the tests and records each FinishState call with a
// snapshot of the back at that moment.
class CZoomBack : public CBaseBack
{
  public:
    // Does not call the base version. It takes its snapshot during the call, so a test can tell
    // what was already done when the state ended, which reading the back afterwards would not
    // show.
    void FinishState(int argument) override
    {
        mFinished.push_back(argument);
        mRevealsAtFinish = mReveals.size();
        // The Zoom tests load no scene and so have no object 0; -1 stands for that and cannot be
        // taken for a real alpha.
        mAlphaAtFinish = mObjects.empty() ? -1.0f : mObjects[0].mVisual->GetAlpha();
    }
    // Replaces the whole queue with the one state, so nothing queued earlier can stand in front of
    // it.
    void Front(EBackState state) { mActivityQueue.assign(1, state); }
    void SetFrame(dvkgame::CStaticObject3D* frame) { mZoomFrame = frame; }
    void SetParent(CBaseBack* parent) { mParent = parent; }
    int State() const { return mZoomState; }
    const dvkmath::Vec3f& Offset() const { return mZoomOffset; }
    const dvkmath::Mat4f& Matrix() const { return mSceneMatrix; }
    size_t RevealCount() const { return mReveals.size(); }
    std::vector<SBackObject>& Objects() { return mObjects; }

    std::vector<int> mFinished;
    // A start value that no test expects, so a FinishState that was never called cannot pass for
    // one that saw an empty list.
    size_t mRevealsAtFinish = 99;
    float mAlphaAtFinish = -1.0f;
};

// Runs the zoom on a back without a scene, with just a frame object and CameraZoom at the head of
// the queue.
class Zoom : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        mBack.SetFrame(&mFrame);
        mBack.Front(EBackState::CameraZoom);
    }
    // Seconds until the running move reaches its end state, in steps of 1/1000 s.
    float MoveTime(int endState)
    {
        // The limit of 5 s ends the loop if a move never arrives, and the time returned then fails
        // the comparison. Steps of 0.001 s are the reason the callers allow 0.002 s either way.
        float t = 0.0f;
        while (mBack.State() != endState && t < 5.0f)
        {
            mBack.UpdateZoom(0.001f);
            t += 0.001f;
        }
        return t;
    }

    CZoomBack mBack;
    dvkgame::CStaticObject3D mFrame;
};

// The target (600, -400) lies too far out to be centred, so the offset stops at (256, -135). With
// scale 2 the point would land at 600 * 2 - 512 = 688 and -400 * 2 + 270 = -530, while the frame
// comes to rest at (512, -298).
TEST_F(Zoom, ZoomNearTheEdgeClampsTheViewAndMovesTheFrameOn)
{
    ASSERT_TRUE(mBack.StartZoomIn({600.0f, 0.0f, -400.0f}, 0.0f, 0.0f));
    EXPECT_EQ(mBack.State(), 1);
    EXPECT_FLOAT_EQ(mFrame.GetAlpha(), 0.0f);
    // Factor 0 gives a zoom in of 0.5 s, so this step is half the move and the frame's alpha is
    // 0.5; the next equal step completes it.
    mBack.UpdateZoom(0.25f);
    EXPECT_FLOAT_EQ(mFrame.GetAlpha(), 0.5f);
    mBack.UpdateZoom(0.25f);
    EXPECT_EQ(mBack.State(), 2);
    EXPECT_EQ(mBack.mFinished, std::vector<int>{0});
    EXPECT_EQ(mBack.Offset(), dvkmath::Vec3f(256.0f, 0.0f, -135.0f));
    EXPECT_EQ(mFrame.GetPosition3D(), dvkmath::Vec3f(512.0f, 245.0f, -298.0f));
    EXPECT_FLOAT_EQ(mFrame.GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(mBack.Matrix().m[0][0], 2.0f);
    EXPECT_FLOAT_EQ(mBack.Matrix().m[2][2], 2.0f);
    // The translation is the offset times the scale with its sign turned: -2 * 256 = -512 here and
    // -2 * -135 = 270 on Z.
    EXPECT_FLOAT_EQ(mBack.Matrix().m[3][0], -512.0f);
    EXPECT_FLOAT_EQ(mBack.Matrix().m[3][2], 270.0f);
}

// The zoom in takes a quarter of a second per unit of factor, so 1.5 gives 0.375 s. Factors 0 and
// 4 both take the 0.5 s that 2 would give. The way out lasts twice as long as the way in.
TEST_F(Zoom, DurationsFollowTheFactor)
{
    struct SCase
    {
        float factor, in, out;
    };
    for (const SCase c : {SCase{0.0f, 0.5f, 1.0f}, SCase{1.0f, 0.25f, 0.5f}, SCase{4.0f, 0.5f, 1.0f},
                          SCase{1.5f, 0.375f, 0.75f}})
    {
        ASSERT_TRUE(mBack.StartZoomIn({0.0f, 0.0f, 0.0f}, c.factor, 0.0f));
        EXPECT_NEAR(MoveTime(2), c.in, 0.002f) << c.factor;
        ASSERT_TRUE(mBack.StartZoomOut());
        EXPECT_NEAR(MoveTime(0), c.out, 0.002f) << c.factor;
        // The matrix must be back at exactly the identity, and the state at 0, or the next case
        // could not start its zoom in.
        EXPECT_EQ(mBack.Matrix(), dvkmath::Mat4f::Identity());
    }
}

// State 0 accepts a zoom in but no zoom out, state 1 refuses every start, and state 2 accepts just
// the zoom out.
TEST_F(Zoom, StartsAreRefusedInTheWrongStateAndUpdatesOnlyRunInAZoomState)
{
    EXPECT_FALSE(mBack.StartZoomOut());
    ASSERT_TRUE(mBack.StartZoomIn({100.0f, 0.0f, 0.0f}, 0.0f, 0.0f));
    EXPECT_FALSE(mBack.StartZoomIn({0.0f, 0.0f, 0.0f}, 0.0f, 0.0f));
    EXPECT_FALSE(mBack.StartZoomOut());
    EXPECT_FALSE(mBack.StartZoomToObject(L"Anything", 0.0f, 0.0f));
    mBack.Front(EBackState::Timer);
    // One second is twice the length of the move, yet with Timer at the head of the queue the
    // state stays 1. The same step under CameraZoom finishes it, so a step that overshoots still
    // ends in state 2.
    mBack.UpdateZoom(1.0f);
    EXPECT_EQ(mBack.State(), 1);
    mBack.Front(EBackState::CameraZoom);
    mBack.UpdateZoom(1.0f);
    EXPECT_EQ(mBack.State(), 2);
    EXPECT_FALSE(mBack.StartZoomIn({0.0f, 0.0f, 0.0f}, 0.0f, 0.0f));
    EXPECT_TRUE(mBack.StartZoomOut());
}

// Under HintZoom the same calls run through states 1 and 2, but FinishState is not called and the
// scene matrix stays the identity. The frame goes to the point itself: X 300 is kept although a
// camera offset would stop at 256. The third argument, 1.5, becomes the frame's scale on X and Z,
// with Y left at 1.
TEST_F(Zoom, HintZoomMovesOnlyTheFrameAndKeepsItsState)
{
    mBack.Front(EBackState::HintZoom);
    ASSERT_TRUE(mBack.StartZoomIn({300.0f, 0.0f, 100.0f}, 1.0f, 1.5f));
    EXPECT_NEAR(MoveTime(2), 0.25f, 0.002f);
    EXPECT_TRUE(mBack.mFinished.empty());
    EXPECT_EQ(mBack.Matrix(), dvkmath::Mat4f::Identity());
    EXPECT_EQ(mFrame.GetPosition3D(), dvkmath::Vec3f(300.0f, 245.0f, 100.0f));
    EXPECT_EQ(mFrame.GetScale(), dvkmath::Vec3f(1.5f, 1.0f, 1.5f));
}

// A back with a parent gets 50 added to its Z translation. The target is the origin, so the offset
// adds nothing and the shift shows alone. It is there before the first update and is still 50 at
// full zoom, so the scale of 2 does not apply to it.
TEST_F(Zoom, ARegionShiftsItsTranslationRow)
{
    CZoomBack level;
    mBack.SetParent(&level);
    ASSERT_TRUE(mBack.StartZoomIn({0.0f, 0.0f, 0.0f}, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(mBack.Matrix().m[3][2], 50.0f);
    mBack.UpdateZoom(0.5f);
    EXPECT_FLOAT_EQ(mBack.Matrix().m[3][2], 50.0f);
}

// Loads a scene of two objects; the tests rely on their order, Vase at index 0 and Cup at index 1.
class Reveal : public SceneFixture
{
  protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        WriteModels({{"Vase", {100, 100, 200, 200}, 10}, {"Cup", {300, 300, 400, 400}, 10}},
                    {{"T_Vase", {100, 100, 200, 200}, 10}});
        ASSERT_EQ(mBack.LoadScene(WriteScene(SceneXml({{"Vase", "T_Vase"}, {"Cup", ""}}))), 1);
        mBack.Front(EBackState::CameraZoom);
    }
    CZoomBack mBack;
};

// Listing an object sets its alpha to 0 at once, and the zoom in leaves it there. A quarter of a
// second into the 1 s zoom out the alpha is already 0.5, so the fade runs ahead of the camera.
TEST_F(Reveal, ListedObjectsFadeInWhileZoomingOutAndTheListEmptiesBeforeTheStateEnds)
{
    mBack.AddCameraReveal(L"object", L"", L"Vase");
    mBack.AddCameraReveal(L"object", L"", L"Vase");
    mBack.AddCameraReveal(L"object", L"", L"Nobody");
    EXPECT_EQ(mBack.RevealCount(), 2u);
    SBackObject& vase = mBack.Objects()[0];
    EXPECT_FLOAT_EQ(vase.mVisual->GetAlpha(), 0.0f);

    ASSERT_TRUE(mBack.StartZoomToObject(L"Cup", 0.0f, 0.0f));
    mBack.UpdateZoom(0.5f);
    EXPECT_FLOAT_EQ(vase.mVisual->GetAlpha(), 0.0f);
    // Drops the entry left by the end of the zoom in, so the check below counts just the end of
    // the zoom out.
    mBack.mFinished.clear();
    ASSERT_TRUE(mBack.StartZoomOut());
    mBack.UpdateZoom(0.25f);
    EXPECT_FLOAT_EQ(vase.mVisual->GetAlpha(), 0.5f);
    mBack.UpdateZoom(0.75f);
    EXPECT_EQ(mBack.mFinished, std::vector<int>{0});
    EXPECT_EQ(mBack.mRevealsAtFinish, 0u);
    EXPECT_FLOAT_EQ(mBack.mAlphaAtFinish, 1.0f);
}

// The expected offset is worked out from the model's own position and the limits of the offset,
// -256 to 256 on X and -135 to 192 on Z; the Z range is not symmetric.
TEST_F(Reveal, ZoomToAnObjectCentresOnItsModel)
{
    const dvkmath::Vec3f cup = mBack.Objects()[1].mVisual->GetPosition3D();
    ASSERT_TRUE(mBack.StartZoomToObject(L"Cup", 0.0f, 0.0f));
    mBack.UpdateZoom(0.5f);
    EXPECT_EQ(mBack.State(), 2);
    EXPECT_FLOAT_EQ(mBack.Offset().x, std::clamp(cup.x, -256.0f, 256.0f));
    EXPECT_FLOAT_EQ(mBack.Offset().z, std::clamp(cup.z, -135.0f, 192.0f));
}

// Records the names handed to the panel instead of passing them on to the base class.
class CPanelEpisod : public CBaseEpisod
{
  public:
    void AddFindObjectToPanel(const std::wstring& name) override { mAdded.push_back(name); }
    std::vector<std::wstring> mAdded;
};

class RevealComplex : public SceneFixture
{
  protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        WriteModels({{"Cup1", {100, 100, 200, 200}, 10},
                     {"Cup2", {300, 300, 400, 400}, 10},
                     {"Key", {0, 0, 50, 50}, 10}},
                    {{"T_Cup1", {100, 100, 200, 200}, 10}});
        // Each "ind" is an index into the scene's object list: Cups is made of objects 0 and 1,
        // Keys of object 2.
        const std::string info =
            "<find><Object Name=\"Cups\"><Kusok num=\"1\" ind=\"0\"/><Kusok num=\"2\" "
            "ind=\"1\"/></Object><Object Name=\"Keys\"><Kusok num=\"1\" ind=\"2\"/></Object></find>";
        ASSERT_EQ(
            mBack.LoadScene(WriteScene(SceneXml({{"Cup1", "T_Cup1"}, {"Cup2", ""}, {"Key", ""}}, info))), 1);
    }
    CZoomBack mBack;
};

// Both complex objects are revealed, but just Cups reaches the panel, because it has a piece of
// kind 1 when the reveal finishes. Keys is dropped from the list without being reported.
TEST_F(RevealComplex, RevealedComplexObjectsWithClickablePiecesGoToThePanel)
{
    CPanelEpisod episode;
    mBack.InitBack(&episode, nullptr);
    mBack.Front(EBackState::CameraZoom);
    std::vector<SBackObject>& objects = mBack.Objects();
    objects[1].mVisible = 0;
    mBack.AddCameraReveal(L"complex", L"find", L"Cups");
    mBack.AddCameraReveal(L"complex", L"find", L"Keys");
    EXPECT_FLOAT_EQ(objects[0].mVisual->GetAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(objects[1].mVisual->GetAlpha(), 1.0f); // hidden pieces keep their alpha
    objects[0].mKind = 1;
    // Called directly, with no zoom run, so the hand-over to the panel and the emptying of the
    // list are tested apart from the fade.
    mBack.FinishCameraReveal();
    EXPECT_EQ(episode.mAdded, std::vector<std::wstring>{L"Cups"});
    EXPECT_EQ(mBack.RevealCount(), 0u);
}

} // namespace
