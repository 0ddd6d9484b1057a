// The demo level's effects headless: its open find task glints, an open push task's highlight pulses
// while hovered, the hint zoom goes onto the find object and back, and the wheel rolls along the path
// of the level's _path companion and back.
#include "SceneFixture.h"

#include <dvkcore/FileSystem.h>
#include <dvkgame/ParticleSystem.h>
#include <plat/crt.h>

#include <algorithm>

using namespace scenetest;

namespace
{

// The demo scene with its glint particles lent and its logic events recorded.
class CDemoBack : public CBaseBack
{
  public:
    int RunLogicEvent(const std::wstring& event, ELogicPhase /*phase*/) override
    {
        mEvents.push_back(event);
        return 0;
    }
    void SetParticles(dvkgame::CParticleSystem* particles) { mGlintParticles = particles; }
    const std::vector<SGlintRecord>& Glints() const { return mGlints; }
    const std::vector<SHighlightRecord>& Highlights() const { return mHighlights; }
    bool Idle() const { return mActivityQueue.empty(); }
    int ZoomState() const { return mZoomState; }
    SBackObject& Object(const std::wstring& name) { return mObjects.at(size_t(GetObjectIndex(name))); }

    std::vector<std::wstring> mEvents;
};

// A panel that lends the zoom frame.
class CFramePanel : public CGamePanel
{
  public:
    dvkgame::CStaticObject3D* GetZoomFrameModel() override { return &mFrame; }
    dvkgame::CStaticObject3D mFrame;
};

class DemoSceneEffects : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        gGameCore = &mCore;
        mCore.GetFileSystem()->InsertPath(L"Data\\Textures", 2);
        mCore.GetFileSystem()->InsertPath(L"Data\\Models", 4);
        gCurrentUser = SUserInfo{};
        gEpisodState.Clear();
        gGamePanel = &mPanel;
        dvkcore::ClearLogReports();

        // The story has opened the find task of the vase.
        SSimpleTaskState vase;
        vase.mName = L"Vase";
        vase.mState = 1;
        gEpisodState.PutSimple(L"find", vase);

        ASSERT_EQ(mBack.LoadScene(L"Data\\Level\\Back_001.xml"), 1);
        EXPECT_TRUE(dvkcore::GetLogReports().empty());
        mBack.SetName(L"Back_001");
        mBack.InitBack(nullptr, nullptr);
        mBack.SetParticles(&mParticles);
        mBack.StartBack(0);
    }

    void TearDown() override
    {
        mBack.Release(0);
        gGamePanel = nullptr;
        gEpisodState.Clear();
        gCurrentUser = SUserInfo{};
        gGameCore = nullptr;
    }

    dvkgame::CGameCore mCore;
    dvkgame::CParticleSystem mParticles;
    CFramePanel mPanel;
    CDemoBack mBack;
};

TEST_F(DemoSceneEffects, TheOpenFindTaskGlints)
{
    ASSERT_EQ(mBack.Glints().size(), 1u);
    const SGlintRecord& glint = mBack.Glints()[0];
    EXPECT_EQ(glint.mObject, mBack.GetObjectIndex(L"Vase"));
    EXPECT_EQ(glint.mMode, 1);
    crt::srand(11);
    mBack.UpdateGlints(0.0f); // waits 2 to 4 s
    mBack.UpdateGlints(4.0f);
    EXPECT_EQ(mParticles.GetEmiterState(glint.mEmitter), dvkgame::CParticleSystem::kStateOn);
    mBack.UpdateGlints(5.0f);
    EXPECT_EQ(mParticles.GetEmiterState(glint.mEmitter), dvkgame::CParticleSystem::kStateOff);
}

TEST_F(DemoSceneEffects, AnOpenPushTaskPulsesItsHighlightWhileHovered)
{
    SSimpleTaskState wheel;
    wheel.mName = L"Wheel";
    wheel.mState = 1;
    gEpisodState.PutSimple(L"push", wheel);
    mBack.StartBack(0);
    ASSERT_EQ(mBack.Highlights().size(), 1u);
    const int spot = mBack.GetObjectIndex(L"Wheel");
    const SHighlightRecord& record = mBack.Highlights()[0];
    EXPECT_EQ(record.mObject, spot);
    SBackObject& mesh = mBack.Object(L"Wheel_sel");
    EXPECT_EQ(mesh.mDrawMode, 1);
    EXPECT_EQ(mesh.mCustomDraw, 1);
    EXPECT_EQ(mesh.mVisible, 0);

    // Hovered for 1 s: a third of a second fading in, then the pulse rises and falls.
    float peak = 0.0f;
    for (int frame = 0; frame < 50; ++frame)
    {
        mBack.StartHighlight(spot);
        mBack.UpdateHighlights(0.02f);
        if (record.mState == 2)
            peak = std::max(peak, record.mPulse);
    }
    EXPECT_EQ(record.mState, 2);
    EXPECT_EQ(mesh.mVisible, 1);
    EXPECT_GT(peak, 0.95f);

    // The cursor leaves: it fades out and the mesh is hidden.
    for (int frame = 0; frame < 25; ++frame)
        mBack.UpdateHighlights(0.02f);
    EXPECT_EQ(record.mState, 0);
    EXPECT_EQ(mesh.mVisible, 0);
}

TEST_F(DemoSceneEffects, TheHintZoomGoesOntoTheVaseAndBack)
{
    const dvkmath::Vec3f vase = mBack.Object(L"Vase").mVisual->GetPosition3D();
    mBack.ShowHintObject(mBack.GetObjectIndex(L"Vase"));
    ASSERT_FALSE(mBack.Idle());
    float held = 0.0f;
    for (int frame = 0; frame < 400 && !mBack.Idle(); ++frame)
    {
        mBack.UpdateHintState(0.02f);
        if (mBack.ZoomState() == 2)
        {
            held += 0.02f;
            // The scene keeps its scale; the frame stands over the vase.
            EXPECT_NEAR(mPanel.mFrame.GetPosition3D().x, vase.x, 0.01f);
            EXPECT_NEAR(mPanel.mFrame.GetPosition3D().z, vase.z, 0.01f);
        }
    }
    EXPECT_TRUE(mBack.Idle());
    EXPECT_EQ(mBack.ZoomState(), 0);
    EXPECT_NEAR(held, 5.0f, 0.1f);
}

TEST_F(DemoSceneEffects, TheWheelRollsAlongItsPathAndBack)
{
    const float start = mBack.Object(L"Wheel").mVisual->GetPosition3D().x;
    ASSERT_EQ(mBack.StartPathObject(L"WheelRolls", L"wheel_rolled", 0), 1);
    mBack.UpdatePathObjects(1.0f);
    EXPECT_NEAR(mBack.Object(L"Wheel").mVisual->GetPosition3D().x, start - 100.0f, 0.01f);
    EXPECT_TRUE(mBack.mEvents.empty());
    mBack.UpdatePathObjects(1.0f);
    EXPECT_NEAR(mBack.Object(L"Wheel").mVisual->GetPosition3D().x, start, 0.01f);
    EXPECT_EQ(mBack.mEvents, std::vector<std::wstring>{L"wheel_rolled"});
}

} // namespace
