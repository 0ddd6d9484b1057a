// Mini-game 20 on the generated board: bolt slot k fits only flange hole k, the turns shift the front
// holes mod 12 (a press during a turn only sounds), the right button and the box take a bolt back, the
// developer shortcut, and the camera left orthographic after every frame and after Release.
#include "MiniGame/MiniGame20.h"

#include "PlayHarness.h"

#include <dvkgame/Camera.h>
#include <dvkgame/TriangleObject3D.h>

#include <InputFeed.h>

#include <cmath>

using namespace minitest;

namespace
{

constexpr SScreen kTurnLeft{94, 419}, kTurnRight{930, 419};

class MiniGame20Test : public CPlay
{
  protected:
    void SetUp() override
    {
        CPlay::SetUp();
        ASSERT_EQ(mGame.Init(8), 0);
        ASSERT_EQ(mGame.Start(), 0);
    }
    SScreen Front(int j) const { return ScreenOf(mGame.GetHole(j).mPick->GetPosition3D()); }
    SScreen InBox(int k) const { return ScreenOf(mGame.GetBolt(k).mHome); }
    // A click ends on its release, which the game acts on; the bolt follows the cursor a frame later.
    void Click(SScreen at)
    {
        MoveTo(at.x, at.y);
        Frames(mGame, 1);
        ClickAt(mGame, at.x, at.y);
    }
    void Turn(SScreen button)
    {
        ClickAt(mGame, button.x, button.y);
        Frames(mGame, 12);
    }

    CMiniGame20 mGame{&mCore};
};

TEST_F(MiniGame20Test, ABoltFitsOnlyItsOwnHoleAndATurnShiftsTheFrontHoles)
{
    EXPECT_EQ(mGame.GetHole(0).mHoleIndex, 7);
    // Slot 8's bolt over front place 0 (hole 7) stays on the cursor; over place 1 (hole 8) it goes in.
    Click(InBox(8));
    ASSERT_TRUE(mGame.GetBolt(8).mCarried);
    Click(Front(0));
    EXPECT_TRUE(mGame.GetBolt(8).mCarried);
    Click(Front(1));
    EXPECT_TRUE(mGame.GetBolt(8).mPlaced);
    EXPECT_FALSE(mGame.IsCarrying());

    struct SCase
    {
        SScreen button;
        int turns;
        std::array<int, 3> front;
        float angle;
    } cases[] = {
        {kTurnLeft, 1, {8, 9, 10}, CMiniGame20::kStep},
        {kTurnRight, 3, {5, 6, 7}, -2.0f * CMiniGame20::kStep},
        {kTurnLeft, 14, {7, 8, 9}, 12.0f * CMiniGame20::kStep}, // a whole turn is not wrapped
    };
    for (const SCase& c : cases)
    {
        for (int t = 0; t < c.turns; ++t)
            Turn(c.button);
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(mGame.GetHole(j).mHoleIndex, c.front[size_t(j)]) << c.turns;
        EXPECT_NEAR(mGame.GetAngle(), c.angle, 1e-4f) << c.turns;
    }
    // The placed bolt turned with the pipe back to its place.
    const float a = mGame.GetAngle() + 0.02617994f + 3.0f * CMiniGame20::kStep;
    EXPECT_NEAR(mGame.GetBolt(8).mRingPos.x, 378.0f * std::cos(a), 0.01f);
}

TEST_F(MiniGame20Test, APressDuringATurnOnlySounds)
{
    ClickAt(mGame, kTurnLeft.x, kTurnLeft.y);
    ASSERT_GT(mGame.GetTurn(), 0.0f);
    ClickAt(mGame, kTurnLeft.x, kTurnLeft.y);
    Frames(mGame, 12);
    EXPECT_EQ(mGame.GetHole(0).mHoleIndex, 8);
    EXPECT_NEAR(mGame.GetAngle(), CMiniGame20::kStep, 1e-4f);
    EXPECT_EQ(Sounds().Count(L"20_Button_3_down"), 2);
}

TEST_F(MiniGame20Test, TheRightButtonAndTheBoxTakeACarriedBoltBack)
{
    Click(InBox(3));
    ASSERT_TRUE(mGame.GetBolt(3).mCarried);
    dvktest::InputFeed mouse(*gInputSystem);
    mouse.Button(true, 500, 300, 1);
    Frames(mGame, 1);
    mouse.Button(false, 500, 300, 1);
    EXPECT_FALSE(mGame.GetBolt(3).mCarried);
    EXPECT_FALSE(mGame.IsCarrying());
    Click(InBox(3));
    Click(InBox(5)); // over the box: back in
    EXPECT_FALSE(mGame.GetBolt(3).mCarried);
    EXPECT_FALSE(mGame.GetBolt(5).mCarried); // the release dropped, it did not take another
    EXPECT_EQ(Sounds().Count(L"20_Fly_1"), 2);
}

// With nothing carried, a right press does not swallow the left release of its frame.
TEST_F(MiniGame20Test, ALeftReleaseWithARightPressInItsFrameStillTakesABolt)
{
    const SScreen at = InBox(3);
    MoveTo(at.x, at.y);
    Frames(mGame, 1);
    dvktest::InputFeed mouse(*gInputSystem);
    mouse.Button(true, at.x, at.y);
    Frames(mGame, 1);
    mouse.Button(false, at.x, at.y);
    mouse.Button(true, at.x, at.y, 1);
    Frames(mGame, 1);
    mouse.Button(false, at.x, at.y, 1);
    EXPECT_TRUE(mGame.GetBolt(3).mCarried);
    EXPECT_TRUE(mGame.IsCarrying());
    EXPECT_EQ(Sounds().Count(L"20_ME_Take_1"), 1);
}

TEST_F(MiniGame20Test, TheShortcutPlacesElevenBoltsAndTheTwelfthWins)
{
    Click(InBox(2));
    dvktest::InputFeed keys(*gInputSystem);
    keys.Key("F1", true);
    Frames(mGame, 1);
    keys.Key("PageUp", true);
    Frames(mGame, 1);
    keys.Key("PageUp", false);
    keys.Key("F1", false);
    for (int k = 0; k < 11; ++k)
        EXPECT_TRUE(mGame.GetBolt(k).mPlaced) << k;
    EXPECT_FALSE(mGame.IsCarrying());
    EXPECT_FALSE(mGame.IsWon());
    // Hole 11 comes to front place 2 after two turns to the left.
    Turn(kTurnLeft);
    Turn(kTurnLeft);
    ASSERT_EQ(mGame.GetHole(2).mHoleIndex, 11);
    Click(InBox(11));
    Click(Front(2));
    EXPECT_TRUE(mGame.IsWon());
}

TEST_F(MiniGame20Test, TheCameraIsOrthographicAfterEveryFrameAndAfterRelease)
{
    mGame.Render();
    EXPECT_EQ(mCamera.GetProjectionType(), 0);
    mCamera.SetProjectionType(1);
    mGame.Release();
    EXPECT_EQ(mCamera.GetProjectionType(), 0);
    EXPECT_EQ(mGame.GetLight(), nullptr);
}

TEST_F(MiniGame20Test, UnderTheHintBoxNothingReacts)
{
    Hint().mShown = true;
    Click(InBox(8));
    ClickAt(mGame, kTurnLeft.x, kTurnLeft.y);
    EXPECT_FALSE(mGame.IsCarrying());
    EXPECT_FLOAT_EQ(mGame.GetTurn(), 0.0f);
    EXPECT_FLOAT_EQ(mGame.GetScrollRun(), 0.0f);
}

} // namespace
