// Mini-game 36 on the generated chest: the slider and drum clicks, the digits' wrap, the dial's turn
// across the seam and its ring at the marked drum's number, the lid lifting on the combination.
#include "MiniGame/MiniGame36.h"

#include "PlayHarness.h"

#include <cmath>
#include <numbers>

using namespace minitest;

namespace
{

constexpr float kPi = std::numbers::pi_v<float>;

class MiniGame36Test : public CPlay
{
  protected:
    void SetUp() override
    {
        CPlay::SetUp();
        ASSERT_EQ(mGame.Init(8), 0);
        ASSERT_EQ(mGame.Start(), 0);
    }
    // A left (or right) press on drum i, then frames until the slider and the drum are still.
    void ClickDrum(int i, bool right = false)
    {
        const SScreen at = ScreenOf(mGame.GetDrum(i).mPosition);
        if (right)
            RightPress(at);
        else
            PressAt(mGame, at);
        Settle();
    }
    void RightPress(SScreen at)
    {
        MoveTo(at.x, at.y);
        MiniGameFixture::RightPress(mGame);
    }
    void Settle()
    {
        RunUntil(
            mGame,
            [&]
            {
                bool still = mGame.GetSlider().mMoveProgress <= 0.0f;
                for (int i = 0; i < CMiniGame36::kDrums; ++i)
                    still = still && mGame.GetDrum(i).mMoveProgress <= 0.0f;
                return still;
            },
            40);
    }
    // The screen point on the grab circle (radius 40) at a direction angle of the play plane.
    SScreen OnDial(float angle) const
    {
        const dvkmath::Vec3f c = mGame.GetDialPosition();
        return ScreenOf(c + dvkmath::Vec3f{40.0f * std::cos(angle), 0.0f, 40.0f * std::sin(angle)});
    }
    // Grabs the dial at direction `from` and drags it through `steps` equal steps to `to`.
    void DragDial(float from, float to, int steps)
    {
        std::vector<std::pair<float, float>> points;
        for (int k = 0; k <= steps; ++k)
        {
            const SScreen s = OnDial(from + (to - from) * float(k) / float(steps));
            points.push_back({s.x, s.y});
        }
        DragAlong(mGame, points);
    }

    CMiniGame36 mGame{&mCore};
};

TEST_F(MiniGame36Test, TheFirstClickOnADrumMovesTheSliderOnlyAndTheNextTurnsIt)
{
    ClickDrum(2);
    EXPECT_EQ(mGame.GetMarked(), 2);
    EXPECT_EQ(mGame.GetDrum(2).mDigit, 0);
    EXPECT_NEAR(mGame.GetSlider().mPosition.x, mGame.GetDrum(2).mPosition.x, 0.01f);
    EXPECT_EQ(Sounds().Count(L"36_ME_Take_1"), 1);
    EXPECT_EQ(Sounds().Count(L"36_ME_Click_1_2"), 0);
    ClickDrum(2);
    EXPECT_EQ(mGame.GetDrum(2).mDigit, 1);
    EXPECT_NEAR(mGame.GetDrum(2).mAngle, 0.1f, 1e-5f);
    EXPECT_EQ(Sounds().Count(L"36_ME_Take_1"), 1); // the slider already stood there
    EXPECT_EQ(Sounds().Count(L"36_ME_Click_1_2"), 1);
}

TEST_F(MiniGame36Test, DigitsWrapBothWaysWhileTheRollAddsUp)
{
    ClickDrum(0, true); // drum 0 is marked at the start: 0 down gives 9
    EXPECT_EQ(mGame.GetDrum(0).mDigit, 9);
    EXPECT_NEAR(mGame.GetDrum(0).mAngle, -0.1f, 1e-5f);
    ClickDrum(0);
    ClickDrum(0); // 9 up gives 0, then 1
    EXPECT_EQ(mGame.GetDrum(0).mDigit, 1);
    for (int k = 0; k < 10; ++k)
        ClickDrum(0);
    EXPECT_EQ(mGame.GetDrum(0).mDigit, 1);
    EXPECT_NEAR(mGame.GetDrum(0).mAngle, 1.1f, 1e-4f); // a whole turn more of the texture
}

TEST_F(MiniGame36Test, AClickWhileTheDrumRollsOrTheSliderMovesDoesNothing)
{
    PressOn(mGame, mGame.GetDrum(0).mPosition);
    PressOn(mGame, mGame.GetDrum(0).mPosition); // still rolling
    Settle();
    EXPECT_EQ(mGame.GetDrum(0).mDigit, 1);
    PressOn(mGame, mGame.GetDrum(3).mPosition);
    PressOn(mGame, mGame.GetDrum(1).mPosition); // the slider is on its way to drum 3
    Settle();
    EXPECT_EQ(mGame.GetMarked(), 3);
    EXPECT_EQ(mGame.GetDrum(1).mDigit, 0);
}

TEST_F(MiniGame36Test, TheDialTurnsWithTheCursorAcrossTheSeamWithoutAJump)
{
    DragDial(0.0f, 1.0f, 4);
    EXPECT_NEAR(mGame.GetDialAngle(), 1.0f, 1e-3f);
    EXPECT_FALSE(mGame.IsDialHeld());
    // From just below the seam of atan2 (pi) across it: the angle keeps growing smoothly.
    DragDial(kPi - 0.2f, kPi + 0.3f, 5);
    EXPECT_NEAR(mGame.GetDialAngle(), 1.5f, 1e-3f);
    // Backwards past 0 the angle restarts at 2 pi.
    DragDial(0.0f, -1.6f, 8);
    EXPECT_NEAR(mGame.GetDialAngle(), 2.0f * kPi, 1e-3f); // 0.1 below 0 on the last step
}

TEST_F(MiniGame36Test, TheDialRingsOnlyAtTheMarkedDrumsNumber)
{
    // Drum 0's digit rings at 3 tenths of a turn, drum 1's does not.
    const float ring0 = CMiniGame36::RingAngle(CMiniGame36::kCombination[0]);
    DragDial(0.0f, ring0 + kPi / 60.0f, 6); // inside pi/40
    ASSERT_EQ(mGame.GetMarked(), 0);
    EXPECT_TRUE(mGame.IsDialOnMark());
    mGame.Render();
    EXPECT_EQ(Sounds().Count(L"36_ME_Put_1"), 1);
    EXPECT_GT(mGame.GetRing(0).mMoveProgress, 0.0f);
    ClickDrum(1);
    EXPECT_FALSE(mGame.IsDialOnMark());
    mGame.Render();
    EXPECT_EQ(Sounds().Count(L"36_ME_Put_1"), 1);
    ClickDrum(0);
    DragDial(0.0f, kPi / 30.0f, 2); // now past pi/40 from the mark
    EXPECT_FALSE(mGame.IsDialOnMark());
}

TEST_F(MiniGame36Test, TheCombinationLiftsTheLidAndThenNoInputCounts)
{
    PlayScript(mGame, "MiniGame36", 0);
    for (int i = 0; i < CMiniGame36::kDrums; ++i)
        EXPECT_EQ(mGame.GetDrum(i).mDigit, CMiniGame36::kCombination[size_t(i)]);
    EXPECT_EQ(Sounds().Count(L"36_ME_Click_3"), 1);
    ASSERT_TRUE(RunUntil(
        mGame, [&] { return mGame.IsWon(); }, 40));
    EXPECT_NEAR(mGame.GetLid().mPosition.z, mGame.GetLid().mTarget.z, 0.5f);
    ClickDrum(3);
    EXPECT_EQ(mGame.GetDrum(3).mDigit, CMiniGame36::kCombination[3]);
    RunUntil(
        mGame, [&] { return mGame.IsFinished(); }, 80);
    EXPECT_TRUE(mGame.IsFinished());
}

TEST_F(MiniGame36Test, NothingMovesUnderTheHintBox)
{
    Hint().mShown = true;
    PressOn(mGame, mGame.GetDrum(0).mPosition);
    Frames(mGame, 10);
    EXPECT_EQ(mGame.GetDrum(0).mDigit, 0);
    Hint().mShown = false;
    ClickDrum(0);
    EXPECT_EQ(mGame.GetDrum(0).mDigit, 1);
}

} // namespace
