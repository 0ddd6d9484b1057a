// Picking on the 1024 x 768 virtual screen and the two draw layers.
#include "SceneFixture.h"

#include <dvkcore/InputSystem.h>
#include <dvkgame/Camera.h>
#include <dvkgame/MouseCursor.h>

#include <GameCamera.h>

using namespace scenetest;

namespace
{

// Loads five objects with partly overlapping pick meshes, picks at virtual-screen points and reads
// what the scene reports in mMouse; the later tests check the property setters and the draw layers
// on the same objects. A pick turns the screen point into a world position, keeps the candidates
// that are pickable, clickable and hit, and reports the index of the highest, or -1 for none. The
// globals for camera, input and developer mode are set inside a test and put back there, because
// they would otherwise reach the next one.
class ScenePick : public SceneFixture
{
  protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        // Low overlaps High overlaps Twin (same height as High, listed after it); Plain has no pick mesh.
        WriteModels({{"Low", {100, 100, 300, 300}, 10},
                     {"High", {200, 200, 400, 400}, 20},
                     {"Twin", {200, 200, 400, 400}, 20},
                     {"Plain", {0, 0, 50, 50}}},
                    {{"T_Low", {100, 100, 300, 300}, 10},
                     {"T_High", {200, 200, 400, 400}, 20},
                     {"T_Twin", {200, 200, 400, 400}, 20},
                     {"AKey", {600, 600, 700, 700}}});
        const std::wstring path = WriteScene(SceneXml(
            {{"Low", "T_Low"}, {"High", "T_High"}, {"Twin", "T_Twin"}, {"Plain", ""}, {"Key", "AKey"}}));
        ASSERT_EQ(mBack.LoadScene(path), 1);
        // Loading leaves objects not pickable and of kind 0. StartBack makes them pickable, and
        // the loop after it gives them a kind that can be clicked; without either step every pick
        // would answer -1.
        mBack.StartBack(0);
        for (SBackObject& object : mBack.Objects())
            object.mKind = 1;
    }

    // A pick is expected to report exactly once even when it hits nothing. The fallback of -2
    // keeps a report that never came apart from -1, which means no object was hit.
    int PickedAt(float x, float y)
    {
        mBack.mMouse.clear();
        mBack.PickAt(ScreenToWorld(x, y));
        EXPECT_EQ(mBack.mMouse.size(), 1u);
        return mBack.mMouse.empty() ? -2 : mBack.mMouse.back().index;
    }

    CRecordingBack mBack;
};

// Indices follow the scene list: Low 0, High 1, Twin 2, Plain 3, Key 4.
TEST_F(ScenePick, TheGreatestHeightWinsAndTiesGoToTheEarlierObject)
{
    EXPECT_EQ(PickedAt(150, 150), 0);
    EXPECT_EQ(PickedAt(250, 250), 1); // High over Low; Twin ties with High
    EXPECT_EQ(PickedAt(350, 350), 1);
    EXPECT_EQ(PickedAt(800, 100), -1);
}

TEST_F(ScenePick, OnlyPickableClickableObjectsWithAPickMeshTakePart)
{
    // The same point is picked while its candidates drop out one by one: High by kind 0, Twin by
    // its pickable flag, Low by kind 3. The answer moves from 2 to 0 to -1.
    mBack.Object(L"High").mKind = 0;
    EXPECT_EQ(PickedAt(250, 250), 2);
    mBack.Object(L"Twin").mPickable = 0;
    EXPECT_EQ(PickedAt(250, 250), 0);
    mBack.Object(L"Low").mKind = 3;
    EXPECT_EQ(PickedAt(250, 250), -1);
    EXPECT_EQ(PickedAt(25, 25), -1); // Plain: drawn, never picked
    // Invisible objects still count.
    mBack.Object(L"Low").mKind = 1;
    mBack.Object(L"Low").mVisible = 0;
    EXPECT_EQ(PickedAt(250, 250), 0);
}

TEST_F(ScenePick, NothingIsPickedWhileTheSceneIsBusyOrNoPickIsAsked)
{
    mBack.SetBusy(1);
    mBack.PickAt(ScreenToWorld(250, 250));
    // A busy scene makes no report at all, not even the -1 of a miss.
    EXPECT_TRUE(mBack.mMouse.empty());
    mBack.SetBusy(0);
    // The last argument suppresses the pick even though a click is passed; with 0 there, the click
    // reaches the report.
    mBack.PickAt(ScreenToWorld(250, 250), 1, 1);
    EXPECT_TRUE(mBack.mMouse.empty());
    mBack.PickAt(ScreenToWorld(250, 250), 1, 0);
    ASSERT_EQ(mBack.mMouse.size(), 1u);
    EXPECT_EQ(mBack.mMouse[0].clicked, 1);
}

TEST_F(ScenePick, TheFindRequestClicksKeyObjectsOnce)
{
    mBack.SetFindFlag(1);
    // No mesh lies at this point, so the report for Key comes from the request and not from a hit.
    // The ordinary pick still follows with -1.
    mBack.PickAt(ScreenToWorld(800, 100));
    ASSERT_EQ(mBack.mMouse.size(), 2u);
    EXPECT_EQ(mBack.mMouse[0].index, 4);
    EXPECT_EQ(mBack.mMouse[0].clicked, 1);
    EXPECT_EQ(mBack.mMouse[1].index, -1);
    mBack.mMouse.clear();
    mBack.PickAt(ScreenToWorld(800, 100));
    // The request is used up by the first pick; only the ordinary report remains.
    EXPECT_EQ(mBack.mMouse.size(), 1u);
}

TEST_F(ScenePick, TheCursorPositionGoesThroughTheCameraAndTheClickThroughTheInput)
{
    dvkgame::CCamera camera;
    dvktest::AimGameCamera(camera);
    dvkcore::CInputSystem input;
    dvkgame::CMouseCursor cursor(&mCore);
    // Low ends at 300, so only High and Twin lie under this point, and the earlier one wins.
    cursor.SetPosition({350, 350, 0});
    // The globals point to locals and are cleared right after the call, before these go out of
    // scope.
    gCamera = &camera;
    gInputSystem = &input;
    mBack.UpdateObjectsAndPick(0.05f, &cursor, 0);
    gCamera = nullptr;
    gInputSystem = nullptr;
    ASSERT_EQ(mBack.mMouse.size(), 1u);
    EXPECT_EQ(mBack.mMouse[0].index, 1);
    EXPECT_EQ(mBack.mMouse[0].clicked, 0);
}

TEST_F(ScenePick, PicksFollowTheSceneMatrix)
{
    dvkmath::Mat4f shift = dvkmath::Mat4f::Identity();
    // Row 3 holds the translation. One world unit is one virtual unit here, so Low is hit at 150 +
    // 500 = 650 and no longer at 150.
    shift.m[3][0] = 500.0f; // the whole scene moved right by 500 world units
    mBack.SetSceneMatrix(shift);
    // SetSceneMatrix only stores the matrix; the objects take it over when it is applied. That is
    // why High keeps the old shift below, after a new matrix was set and applied to Low alone.
    mBack.ApplySceneMatrix();
    EXPECT_EQ(PickedAt(150, 150), -1);
    EXPECT_EQ(PickedAt(650, 150), 0);
    EXPECT_EQ(mBack.Object(L"Low").mVisual->GetWorldMatrix3D(), shift);

    // One object back to the identity, then to the scene matrix again by either name.
    mBack.SetSceneMatrix(dvkmath::Mat4f::Identity());
    mBack.ApplySceneMatrixToObject(L"T_Low");
    EXPECT_EQ(PickedAt(150, 150), 0);
    EXPECT_EQ(mBack.Object(L"High").mVisual->GetWorldMatrix3D(), shift);
}

TEST_F(ScenePick, PropertyOperationsByName)
{
    SBackObject& low = mBack.Object(L"Low");
    mBack.SetCustomDraw(L"Low", 1);
    mBack.SetObjectZTest(L"Low", 1);
    mBack.SetVisibleFlag(L"Low", 0);
    mBack.SetUpdateFlag(L"Low", 0);
    mBack.SetPickFlag(L"Low", 0); // a visual name: not a pick name
    EXPECT_EQ(low.mPickable, 1);
    mBack.SetPickFlag(L"T_Low", 0);
    EXPECT_EQ(low.mCustomDraw, 1);
    EXPECT_EQ(low.mZTest, 1);
    EXPECT_EQ(low.mVisible, 0);
    EXPECT_EQ(low.mUpdate, 0);
    EXPECT_EQ(low.mPickable, 0);
    // Changes the model only; the flag in the object record keeps its loaded value.
    mBack.SetModelRender2D(L"Low", 0);
    EXPECT_EQ(low.mVisual->GetRender2D(), 0);
    EXPECT_EQ(low.mRender2D, 1);
    mBack.SetRender2DAll(1);
    EXPECT_EQ(low.mVisual->GetRender2D(), 1);
    // The scene lists Key, but no visual model of that name was written, so its record has only a
    // pick mesh.
    EXPECT_EQ(mBack.GetObjectModel(L"Key"), nullptr);
    mBack.SetSceneAlpha(0.25f);
    EXPECT_FLOAT_EQ(mBack.Object(L"Twin").mVisual->GetAlpha(), 0.25f);
    // Unknown names change nothing.
    mBack.SetVisibleFlag(L"Nobody", 0);
    // -1 and 99 lie outside the five objects and must be ignored, not used as an index.
    mBack.SetModelRender2D(-1, 0);
    mBack.SetModelRender2D(99, 0);
    EXPECT_EQ(mBack.Object(L"High").mVisible, 1);
}

// Counts the draws of each object.
class CDrawCounter : public dvkgame::CBaseGeometryObject
{
  public:
    explicit CDrawCounter(std::vector<std::wstring>& log, std::wstring name) : mLog(log), mId(std::move(name))
    {
    }
    void Render() override { mLog.push_back(mId); }
    // A reference to the vector of the test, so Render must not be called after that vector is
    // gone.
    std::vector<std::wstring>& mLog;
    std::wstring mId;
};

TEST_F(ScenePick, LayersDrawModesZeroAndOneFirstAndTwoAndThreeOnTop)
{
    std::vector<std::wstring> drawn;
    const std::vector<int> modes = {0, 1, 2, 3, 0};
    for (size_t i = 0; i < mBack.Objects().size(); ++i)
    {
        SBackObject& object = mBack.Objects()[i];
        // The record holds a raw pointer, so the loaded visual has to be deleted before the
        // counter takes its place.
        delete object.mVisual;
        object.mVisual = new CDrawCounter(drawn, std::to_wstring(i));
        object.mDrawMode = modes[i];
    }
    // Object 4 has mode 0 and would be drawn in the first layer; hidden, it must not show up
    // there.
    mBack.Objects()[4].mVisible = 0;
    mBack.DrawObjects(0);
    EXPECT_EQ(drawn, (std::vector<std::wstring>{L"0", L"1"}));
    drawn.clear();
    mBack.DrawObjects(1);
    EXPECT_EQ(drawn, (std::vector<std::wstring>{L"2", L"3"}));
    EXPECT_TRUE(mBack.mHighlighted.empty());

    // Custom-drawn objects go through DrawObject, which highlights modes 1 and 3.
    drawn.clear();
    for (SBackObject& object : mBack.Objects())
        object.mCustomDraw = 1;
    mBack.DrawObjects(0);
    // Any layer other than 0 acts as the top one: 7 draws modes 2 and 3, just as 1 did.
    mBack.DrawObjects(7);
    EXPECT_EQ(mBack.mCustomDrawn, (std::vector<std::wstring>{L"Low", L"High", L"Twin", L"Plain"}));
    // Highlighted objects do not also render: modes 0 and 2 reach Render, while modes 1 and 3 go
    // to the highlight list.
    EXPECT_EQ(drawn, (std::vector<std::wstring>{L"0", L"2"}));
    ASSERT_EQ(mBack.mHighlighted.size(), 2u);
    EXPECT_EQ(mBack.mHighlighted[0], mBack.Objects()[1].mVisual);
    EXPECT_EQ(mBack.mHighlighted[1], mBack.Objects()[3].mVisual);

    // The developer hide mode draws only clickable objects.
    drawn.clear();
    mBack.Objects()[0].mKind = 0;
    gDeveloperHideMode = 1;
    mBack.DrawObjects(0);
    gDeveloperHideMode = 0;
    EXPECT_EQ(drawn, std::vector<std::wstring>{});
    // Low is of kind 0 now and is skipped. High is clickable with mode 1, so it is highlighted
    // once more and brings the count from 2 to 3, while nothing reaches Render.
    EXPECT_EQ(mBack.mHighlighted.size(), 3u);
}

} // namespace
