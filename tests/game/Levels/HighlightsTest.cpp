// Highlight meshes over push hot spots: the fade in and out, the pulse, the wrong-item pulses, removal
// by state and the highlight mesh following the object's layer; the characters' tips and the hint zoom.
#include "Logic/Logic.h"
#include "SceneFixture.h"

#include <dvkgame/DialogManager.h>
#include <dvkgame/TextManager.h>

using namespace scenetest;

namespace
{

// Objects() gives write access so that a test can change an object's layer between updates.
class CHighlightBack : public CBaseBack
{
  public:
    const std::vector<SHighlightRecord>& Highlights() const { return mHighlights; }
    std::vector<SBackObject>& Objects() { return mObjects; }
};

// At 24 frames a second the fade of a third of a second takes 8 frames and one pulse 24. The frame
// counts below stay a frame or so clear of these limits.
constexpr float kDt = 1.0f / 24.0f;

class Highlights : public SceneFixture
{
  protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        WriteModels({{"Door", {100, 100, 200, 200}, 10}, {"Door_sel", {100, 100, 200, 200}, 11}},
                    {{"T_Door", {100, 100, 200, 200}, 10}});
        ASSERT_EQ(mBack.LoadScene(WriteScene(SceneXml({{"Door", "T_Door"}, {"Door_sel", ""}}))), 1);
        // Object 0 is the door to hover and object 1 its highlight mesh, which has no pick mesh of
        // its own.
        mBack.AddHighlight(0, 1);
    }

    // Frames of requested (hovered) or unrequested highlight updates.
    void Frames(int count, bool hovered)
    {
        for (int i = 0; i < count; ++i)
        {
            // The request must be renewed before each update; a single update without it starts
            // the fade out.
            if (hovered)
                mBack.StartHighlight(0);
            mBack.UpdateHighlights(kDt);
        }
    }
    // Needs at least one record. Tests that expect the list to be empty ask Highlights() directly.
    const SHighlightRecord& Record() const { return mBack.Highlights().front(); }
    SBackObject& Mesh() { return mBack.Objects()[1]; }

    CHighlightBack mBack;
};

TEST_F(Highlights, AddingMarksTheMeshAndIgnoresAMissingMesh)
{
    ASSERT_EQ(mBack.Highlights().size(), 1u);
    EXPECT_EQ(Record().mState, 0);
    EXPECT_FLOAT_EQ(Record().mAlpha, 1.0f);
    EXPECT_EQ(Mesh().mDrawMode, 1);
    EXPECT_EQ(Mesh().mCustomDraw, 1);
    // An index of -1 stands for a missing mesh, and the call must leave the list as it is.
    mBack.AddHighlight(1, -1);
    EXPECT_EQ(mBack.Highlights().size(), 1u);
    // Adding does not hide the mesh; the first update without a hover does.
    Frames(1, false);
    EXPECT_EQ(Mesh().mVisible, 0);
}

TEST_F(Highlights, HoverFadesInInAThirdOfASecondPulsesOnceASecondAndFadesOut)
{
    Frames(7, true); // 0.29 s
    EXPECT_EQ(Record().mState, 1);
    EXPECT_EQ(Mesh().mVisible, 1);
    EXPECT_GT(Record().mIntensity, 0.9f);
    Frames(2, true); // 0.375 s
    EXPECT_EQ(Record().mState, 2);
    EXPECT_FLOAT_EQ(Record().mIntensity, 1.0f);
    Frames(6, true); // a quarter into the pulse
    // The tolerance covers the pulse starting a frame early or late: sin(pi / 4) is 0.71, and one
    // frame more gives 0.79.
    EXPECT_NEAR(Record().mPulse, std::sin(0.25f * 3.14159265f), 0.1f);
    Frames(24 - 6, true); // one second of pulse: rise and fall
    EXPECT_FLOAT_EQ(Record().mPulseUp, 1.0f);
    EXPECT_LT(Record().mPulse, 0.2f);

    Frames(1, false);
    EXPECT_EQ(Record().mState, -1);
    // Eight frames without a hover are a third of a second, and the record is still fading; two
    // more bring it to rest.
    Frames(7, false);
    EXPECT_EQ(Record().mState, -1);
    Frames(2, false);
    EXPECT_EQ(Record().mState, 0);
    // The mesh is hidden one update after the record has come to rest.
    Frames(1, false);
    EXPECT_EQ(Mesh().mVisible, 0);
}

TEST_F(Highlights, AWrongItemAddsThreeRedPulsesWhileTheSpotStaysHovered)
{
    Frames(9, true);
    mBack.ShowWrongHighlight(0);
    EXPECT_EQ(Record().mWrongPulses, 3);
    // Three pulses of one second are 72 frames. After 69 at least one is left, and after 75 all
    // are used up.
    Frames(24 * 3 - 3, true);
    EXPECT_GT(Record().mWrongPulses, 0);
    Frames(6, true);
    EXPECT_EQ(Record().mWrongPulses, 0);
}

TEST_F(Highlights, RemovalDeletesAnIdleRecordAtOnceAndFadesOutAPulsingOne)
{
    // The record has not been hovered yet, so there is nothing to fade: it goes at once and the
    // mesh gets its normal drawing back.
    mBack.RemoveHighlight(0);
    EXPECT_TRUE(mBack.Highlights().empty());
    EXPECT_EQ(Mesh().mDrawMode, 0);
    EXPECT_EQ(Mesh().mCustomDraw, 0);

    mBack.AddHighlight(0, 1);
    // About 8 frames of fading in and 4 of pulsing, so the removal meets a fully lit mesh.
    Frames(12, true);
    ASSERT_EQ(Record().mState, 2);
    mBack.RemoveHighlight(0);
    EXPECT_EQ(Record().mState, -2);
    mBack.StartHighlight(0); // a removed record takes no request
    EXPECT_EQ(Record().mRequest, 0);
    mBack.AddHighlight(0, 1); // nor goes back to fading out
    EXPECT_EQ(Record().mState, -2);
    // The hover goes on during these frames and must not stop the removal: the record is still
    // there after 7 frames and gone after 9, and the mesh is released with it.
    Frames(7, true);
    ASSERT_EQ(mBack.Highlights().size(), 1u);
    Frames(2, true);
    EXPECT_TRUE(mBack.Highlights().empty());
    EXPECT_EQ(Mesh().mVisible, 0);
    EXPECT_EQ(Mesh().mCustomDraw, 0);
}

// The mesh is kept one draw mode above its object, 2 giving 3 and 0 giving 1. The update copies it
// each time, so a later change of the object is followed as well.
TEST_F(Highlights, TheMeshFollowsTheObjectsLayerAndTheSceneAlpha)
{
    mBack.Objects()[0].mDrawMode = 2;
    Frames(1, false);
    EXPECT_EQ(Mesh().mDrawMode, 3);
    mBack.Objects()[0].mDrawMode = 0;
    Frames(1, false);
    EXPECT_EQ(Mesh().mDrawMode, 1);
    mBack.SetHighlightsAlpha(0.4f);
    EXPECT_FLOAT_EQ(Record().mAlpha, 0.4f);
}

} // namespace

namespace
{

// Records the queued states in place of the base class's own handling. They also go into
// mActivityQueue, so code that looks at the queue finds them there.
class CTipBack : public CBaseBack
{
  public:
    void EnqueueState(EBackState state, int argument) override
    {
        mQueued.push_back(state);
        mActivityQueue.push_back(state);
        (void)argument;
    }
    int HintPhase() const { return mHintPhase; }
    int ZoomState() const { return mZoomState; }
    const dvkmath::Vec3f& Target() const { return mZoomTarget; }
    float Factor() const { return mZoomFactor; }
    float FrameScale() const { return mFrameScale; }
    std::vector<EBackState> mQueued;
};

class Tips : public SceneFixture
{
  protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        mDir.Write("Data/Dialogi/Tips.xml", R"(<Dialogs KeyText="k_dialogs">
  <Bubble Name="B"/>
  <Dialog Name="tips_gp"><Line Bubble="B" Text="own line"/></Dialog>
  <Dialog Name="tips2_gp"><Line Bubble="B" Text="placeholder"/></Dialog>
</Dialogs>)");
        mDir.Write("Data/Text/Texts.xml", R"(<Texts><Section Name="k_gp_personag_dialog">
  <Text Key="hello" Value="Look at the vase"/><Text Key="blank" Value=""/></Section></Texts>)");
        ASSERT_EQ(mDialogs.Load(L"Data\\Dialogi\\Tips.xml", 0), 0);
        mCore.GetTextManager()->Load(L"Data\\Text\\Texts.xml");
        // The scene speaks its tips through this global pointer, so it must be set before a test
        // shows one.
        gPanelDialogManager = &mDialogs;
    }
    void TearDown() override
    {
        // Cleared before the fixture's dialog manager is destroyed, or the pointer would outlive
        // it into the next test.
        gPanelDialogManager = nullptr;
        SceneFixture::TearDown();
    }

    dvkgame::CDialogManager mDialogs{&mCore};
    CTipBack mBack;
};

TEST_F(Tips, CharacterTipsSpeakTheirTextAndAnEmptyTextShowsNothing)
{
    // The key exists but its text is empty, so no dialog may start.
    mBack.ShowCharacterTip(L"blank");
    EXPECT_EQ(mDialogs.GetActive(), 0);
    mBack.ShowTipString(L"");
    EXPECT_EQ(mDialogs.GetActive(), 0);
    mBack.ShowCharacterTip(L"hello");
    ASSERT_EQ(mDialogs.GetActive(), 1);
    EXPECT_EQ(mDialogs.GetLineText(), L"Look at the vase");
    // Stopping the dialog makes the next GetActive check speak for the next tip alone.
    mDialogs.Stop();
    mBack.ShowCharacterTip(L""); // the characters' own default lines
    ASSERT_EQ(mDialogs.GetActive(), 1);
    EXPECT_EQ(mDialogs.GetLineText(), L"own line");
    mDialogs.Stop();
    // Without a dialog manager the tip must be dropped quietly.
    gPanelDialogManager = nullptr;
    mBack.ShowTipString(L"nobody to speak it");
    EXPECT_EQ(mDialogs.GetActive(), 0);
}

TEST_F(Tips, HintObjectQueuesTheHintZoomOntoTheObject)
{
    WriteModels({{"Vase", {100, 100, 200, 200}, 10}}, {{"T_Vase", {100, 100, 200, 200}, 10}});
    ASSERT_EQ(mBack.LoadScene(WriteScene(SceneXml({{"Vase", "T_Vase"}, {"", "T_Vase"}}))), 1);
    mBack.ShowHintObject(7); // no such object: nothing queued
    EXPECT_TRUE(mBack.mQueued.empty());
    mBack.ShowHintObject(0);
    EXPECT_EQ(mBack.mQueued, std::vector<EBackState>{EBackState::HintZoom});
    // The call itself sets up the zoom at its starting values: factor 1, frame scale 1.5 and the
    // object's x and z as the target.
    EXPECT_EQ(mBack.HintPhase(), 1);
    EXPECT_EQ(mBack.ZoomState(), 1);
    EXPECT_FLOAT_EQ(mBack.Factor(), 1.0f);
    EXPECT_FLOAT_EQ(mBack.FrameScale(), 1.5f);
    const dvkmath::Vec3f at = mBack.GetObjects()[0].mVisual->GetPosition3D();
    EXPECT_FLOAT_EQ(mBack.Target().x, at.x);
    EXPECT_FLOAT_EQ(mBack.Target().z, at.z);
}

} // namespace
