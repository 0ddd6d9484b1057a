// The main-menu scene at run time: the start state, spin and effect updates, picking under the cursor with
// its hooks, drawing order and switches, and the scene matrix.
#include "InterfaceFixture.h"

#include <dvkcore/InputSystem.h>
#include <dvkgame/Camera.h>
#include <dvkgame/MouseCursor.h>
#include <dvkgame/TriangleObject3D.h>

#include <GameCamera.h>

using namespace menuscenetest;
using scenetest::SceneXml;

namespace
{

// The game's orthographic camera above the 1024 x 768 virtual screen, and a cursor and input for one test.
class CPointer
{
  public:
    explicit CPointer(dvkgame::CGameCore* core) : mCursor(core)
    {
        dvktest::AimGameCamera(mCamera);
        mInput.Init(nullptr);
        mInput.Acquire();
        gCamera = &mCamera;
        gInputSystem = &mInput;
    }
    ~CPointer()
    {
        gCamera = nullptr;
        gInputSystem = nullptr;
    }
    CPointer(const CPointer&) = delete;
    CPointer& operator=(const CPointer&) = delete;

    // Moves the cursor to a screen point; with `click` the left button goes down in this frame.
    dvkgame::CMouseCursor* At(float x, float y, bool click = false)
    {
        mCursor.SetPosition({x, y, 0});
        mInput.InjectButton(0, false, 0, 0);
        mInput.Update();
        if (click)
        {
            mInput.InjectButton(0, true, 0, 0);
            mInput.Update();
        }
        return &mCursor;
    }

  private:
    dvkgame::CCamera mCamera;
    dvkcore::CInputSystem mInput;
    dvkgame::CMouseCursor mCursor;
};

class MenuSceneFrame : public MenuSceneFixture
{
  protected:
    void SetUp() override
    {
        MenuSceneFixture::SetUp();
        RegisterEffect(L"FIRE");
        WriteModels(
            {{"Sky", {0, 0, 1024, 768}}, {"Wheel", {100, 100, 200, 200}}, {"Door", {300, 300, 400, 400}}},
            {{"T_Left", {0, 0, 200, 200}, 10},
             {"T_Same", {0, 0, 200, 200}, 10},
             {"T_Low", {0, 0, 200, 200}, 5},
             {"T_Door", {300, 300, 400, 400}, 1}});
        const std::string xml = SceneXml(
            {{"Sky", "T_Low"}, {"Fire", "T_Left"}, {"Smoke", "T_Same"}, {"Wheel", ""}, {"Door", "T_Door"}});
        const std::string anim =
            "<Objects>"
            "<Object Type=\"FIRE\" NameObj=\"Fire\"><Properties/></Object>"
            "<Object Type=\"FIRE\" NameObj=\"Smoke\"><Properties/></Object>"
            "<Object Type=\"ROTATE\" NameObj=\"Wheel\"><Properties Speed=\"2\"/></Object>"
            "</Objects>";
        ASSERT_EQ(mBack.LoadScene(WriteScene(xml, anim)), 1);
        ASSERT_EQ(mBack.StartBack(), 1);
    }
};

TEST_F(MenuSceneFrame, StartBackResetsEveryObjectButKeepsItsLoadedSettings)
{
    SInterfaceObject& fire = mBack.Object(L"Fire");
    fire.mVisible = 0;
    fire.mZTest = fire.mCustomDraw = 1;
    fire.mUpdate = 0;
    fire.mUseSceneMatrix = 0;
    fire.mModel->SetAlpha(0.25f);
    dvkgame::CBaseGeometryObject* sky = mBack.GetObjectModel(L"Sky");
    sky->SetPosition3D({5, 5, 5});
    mBack.StartAlphaFade(0, L"alpha2-");
    mBack.SetSceneMatrix(dvkmath::Mat4f{});

    ASSERT_EQ(mBack.StartBack(), 1);
    EXPECT_EQ(fire.mVisible, 1);
    EXPECT_EQ(fire.mPickable, 1);
    EXPECT_EQ(fire.mZTest + fire.mCustomDraw, 0);
    EXPECT_EQ(fire.mUpdate, 1);
    EXPECT_EQ(fire.mRender2D, 1);
    EXPECT_EQ(fire.mUseSceneMatrix, 0); // loaded settings stay
    EXPECT_FLOAT_EQ(mBack.Object(L"Wheel").mRotateSpeed, 2.0f);
    EXPECT_FLOAT_EQ(fire.mModel->GetAlpha(), 1.0f);
    EXPECT_EQ(mBack.Effect(L"Fire")->mStopped, 1); // Stop (0)
    EXPECT_FLOAT_EQ(sky->GetPosition3D().x, 0.0f); // the model file's transform again
    EXPECT_TRUE(mBack.GetFades().empty());
    EXPECT_EQ(mBack.GetSceneMatrix().m[0][0], 1.0f);
    EXPECT_EQ(mBack.GetSceneMatrix().m[3][3], 1.0f);
    EXPECT_EQ(mBack.GetSceneMatrix().m[0][1], 0.0f);
}

TEST_F(MenuSceneFrame, VisibleObjectsSpinAndUpdateWhateverTheirUpdateFlag)
{
    CRecordingEffect* fire = mBack.Effect(L"Fire");
    CRecordingEffect* smoke = mBack.Effect(L"Smoke");
    mBack.Object(L"Fire").mRotateSpeed = 3.0f;
    mBack.SetUpdateFlag(L"Fire", 0);
    mBack.SetVisibleFlag(L"Smoke", 0);
    CPointer pointer(&mCore);
    dvkgame::CMouseCursor* cursor = pointer.At(900, 700);
    EXPECT_EQ(mBack.Update(0.5f, cursor), 0);
    EXPECT_FLOAT_EQ(fire->mRotated, 1.5f); // spins while its update is off
    EXPECT_FLOAT_EQ(fire->mUpdated, 0.0f);
    EXPECT_FLOAT_EQ(smoke->mUpdated, 0.0f); // hidden: neither
    mBack.SetUpdateFlag(L"Fire", 1);
    mBack.Update(0.25f, cursor);
    EXPECT_FLOAT_EQ(fire->mUpdated, 0.25f);
    EXPECT_EQ(fire->mLastCursor, cursor);

    mBack.UpdateObjects(0.5f); // the same without picking, and without a cursor for the effects
    EXPECT_FLOAT_EQ(fire->mUpdated, 0.75f);
    EXPECT_EQ(fire->mLastCursor, nullptr);
    EXPECT_FLOAT_EQ(fire->mRotated, 3.75f);
    EXPECT_TRUE(mBack.mHooks.empty());
}

TEST_F(MenuSceneFrame, TheHighestPickMeshWinsAndTiesKeepTheEarlierObject)
{
    CPointer pointer(&mCore);
    // Fire and Smoke both at height 10 over the sky's 5; the fire comes first.
    EXPECT_EQ(mBack.UpdateObjectsAndPick(0.0f, pointer.At(150, 150)), 0);
    ASSERT_EQ(mBack.mHooks.size(), 1u);
    EXPECT_EQ(mBack.mHooks[0].index, 1);
    EXPECT_FALSE(mBack.mHooks[0].click);

    // A hidden object is still picked; one that is not pickable is not.
    mBack.mHooks.clear();
    mBack.SetVisibleFlag(L"Fire", 0);
    mBack.UpdateObjectsAndPick(0.0f, pointer.At(150, 150));
    EXPECT_EQ(mBack.mHooks.at(0).index, 1);
    mBack.mHooks.clear();
    mBack.SetObjectPickable(L"T_Left", 0);
    mBack.SetObjectPickable(L"T_Same", 0);
    mBack.UpdateObjectsAndPick(0.0f, pointer.At(150, 150));
    EXPECT_EQ(mBack.mHooks.at(0).index, 0);

    // Nothing under the cursor: no hook at all.
    mBack.mHooks.clear();
    mBack.SetObjectPickable(L"T_Low", 0);
    mBack.UpdateObjectsAndPick(0.0f, pointer.At(150, 150));
    EXPECT_TRUE(mBack.mHooks.empty());
}

TEST_F(MenuSceneFrame, AClickCallsTheHoverAndTheClickHook)
{
    CPointer pointer(&mCore);
    mBack.Update(0.0f, pointer.At(350, 350, true));
    ASSERT_EQ(mBack.mHooks.size(), 2u);
    EXPECT_EQ(mBack.mHooks[0].index, 4);
    EXPECT_FALSE(mBack.mHooks[0].click);
    EXPECT_TRUE(mBack.mHooks[1].click);
    EXPECT_EQ(mBack.OnObjectMouse(-1, 1, nullptr), 0);
    EXPECT_EQ(mBack.mHooks.size(), 2u);
    EXPECT_EQ(mBack.ReInit(), 0);
}

TEST_F(MenuSceneFrame, DrawingFollowsFileOrderAndSkipsHiddenObjects)
{
    CRecordingEffect* fire = mBack.Effect(L"Fire");
    CRecordingEffect* smoke = mBack.Effect(L"Smoke");
    mBack.Render();
    EXPECT_EQ(CRecordingEffect::sDrawn, (std::vector<const CRecordingEffect*>{fire, smoke}));

    CRecordingEffect::sDrawn.clear();
    mBack.SetVisibleFlag(L"Fire", 0);
    mBack.SetCustomDraw(L"Smoke", 1);
    mBack.SetObjectZTest(L"Smoke", 1);
    mBack.Render();
    EXPECT_EQ(CRecordingEffect::sDrawn, (std::vector<const CRecordingEffect*>{smoke}));
    EXPECT_EQ(mBack.mCustomDrawn, std::vector<std::wstring>{L"Smoke"});
    EXPECT_EQ(mBack.Object(L"Smoke").mZTest, 1);
}

TEST_F(MenuSceneFrame, TheSceneMatrixReachesTheObjectsThatUseIt)
{
    dvkmath::Mat4f shift = dvkmath::Mat4f::Identity();
    shift.m[3][0] = 500.0f;
    mBack.SetUseSceneMatrix(L"Door", 0);
    mBack.SetSceneMatrix(shift);
    const auto worldX = [](dvkgame::CBaseGeometryObject* object)
    { return object->GetWorldMatrix3D().m[3][0]; };
    EXPECT_FLOAT_EQ(worldX(mBack.GetObjectModel(L"Sky")), 500.0f);
    EXPECT_FLOAT_EQ(worldX(mBack.Object(L"Sky").mPick), 500.0f);
    EXPECT_FLOAT_EQ(worldX(mBack.GetObjectModel(L"Door")), 0.0f);
    EXPECT_FLOAT_EQ(worldX(mBack.Object(L"Door").mPick), 0.0f);

    // By either name, whatever the object's flag.
    mBack.ApplySceneMatrixToObject(L"T_Door");
    EXPECT_FLOAT_EQ(worldX(mBack.GetObjectModel(L"Door")), 500.0f);
    EXPECT_FLOAT_EQ(worldX(mBack.Object(L"Door").mPick), 500.0f);

    // Picking follows: the door's pick mesh now lies 500 units to the right.
    CPointer pointer(&mCore);
    mBack.UpdateObjectsAndPick(0.0f, pointer.At(850, 350));
    EXPECT_EQ(mBack.mHooks.at(0).index, 4);
}

} // namespace
