// Mini-game 44 on the generated telescope: the lens places, the clicks that flip a lens, the odd-count
// rule of the solution, the Page Up focus shortcut, and the extra blur a wrong click brings.
#include "MiniGame/MiniGame44.h"

#include "PlayHarness.h"

#include <dvkcore/InputSystem.h>

#include <vector>

using namespace minitest;

namespace
{

class MiniGame44Test : public CPlay
{
  protected:
    // GoogleTest builds a new fixture for each test, so none inherits lens states from another. A
    // failed Init or Start ends the set-up and the test body is then skipped.
    void SetUp() override
    {
        CPlay::SetUp();
        ASSERT_EQ(mGame.Init(8), 0);
        ASSERT_EQ(mGame.Start(), 0);
    }
    // Presses at the lens's current position, so it also hits one that is still sliding. The
    // single frame afterwards is shorter than a slide, and a second call for the same lens turns
    // it back on its way.
    void ClickLens(int k)
    {
        PressOn(mGame, mGame.GetLens(k).mPosition);
        Frames(mGame, 1);
    }
    const CMiniGame44::CLens& Lens(int k) const { return mGame.GetLens(k); }

    CMiniGame44 mGame{&mCore};
};

TEST_F(MiniGame44Test, StartPutsEveryLensAtItsStartPlace)
{
    for (int k = 0; k < CMiniGame44::kLenses; ++k)
    {
        const int state = CMiniGame44::kStartState[size_t(k)];
        EXPECT_EQ(Lens(k).mState, state) << k;
        EXPECT_FLOAT_EQ(Lens(k).mPosition.x, CMiniGame44::kPlaces[size_t(k)][size_t(state)]) << k;
        EXPECT_FLOAT_EQ(Lens(k).mPosition.z, 92.0f);
    }
}

TEST_F(MiniGame44Test, TheFixedLensesNeitherReactNorLightUp)
{
    // Lens 1 at the end is the counter-check: the same pointer move does light up a movable lens,
    // so the zeros for 0 and 3 mean something.
    for (int k : {0, 3})
    {
        MoveTo(ScreenOf(Lens(k).mPosition).x, ScreenOf(Lens(k).mPosition).y);
        Frames(mGame, 1);
        EXPECT_EQ(Lens(k).mHover, 0);
        ClickLens(k);
        EXPECT_FLOAT_EQ(Lens(k).mMoveProgress, 0.0f);
    }
    EXPECT_EQ(Sounds().Count(L"44_GL_Linza"), 0);
    MoveTo(ScreenOf(Lens(1).mPosition).x, ScreenOf(Lens(1).mPosition).y);
    Frames(mGame, 1);
    EXPECT_EQ(Lens(1).mHover, 1);
}

TEST_F(MiniGame44Test, EachLensMovedAnOddNumberOfTimesSolvesTheTelescope)
{
    struct SCase
    {
        std::vector<int> clicks;
        bool solved;
    };
    // Lenses 1, 2, 4 and 5 must each have an odd count: {1, 1, 1, 2, 4, 5} gives 3, 1, 1, 1 and
    // solves, {1, 2, 4, 4, 5} leaves lens 4 at two. No row may solve before its last click,
    // because later clicks would be ignored and the sound count would fall short.
    const SCase cases[] = {
        {{1, 2, 4, 5}, true},       {{5, 4, 2, 1}, true}, {{1, 1, 1, 2, 4, 5}, true},
        {{5, 5, 1, 2, 4, 5}, true}, {{1, 2, 4}, false},   {{1, 2, 4, 4, 5}, false},
        {{2, 2, 1, 4}, false},
    };
    for (const SCase& c : cases)
    {
        ASSERT_EQ(mGame.Start(), 0);
        // The count below is per row; without clearing, the second row would find 8 sounds instead
        // of 4.
        Sounds().mPlayed.clear();
        for (int k : c.clicks)
            ClickLens(k);
        EXPECT_EQ(Sounds().Count(L"44_GL_Linza"), int(c.clicks.size()));
        Frames(mGame, 20); // the focus comes in about 0.8 s
        EXPECT_EQ(mGame.IsWon(), c.solved) << c.clicks.size();
        EXPECT_EQ(mGame.GetFocus() > 0.0f, c.solved);
        for (int k : {1, 2, 4, 5})
            EXPECT_FLOAT_EQ(Lens(k).mPosition.x, CMiniGame44::kPlaces[size_t(k)][size_t(Lens(k).mState)]);
    }
}

TEST_F(MiniGame44Test, ALensClickedWhileSlidingTurnsBackFromWhereItIs)
{
    const float from = Lens(1).mPosition.x;
    PressOn(mGame, Lens(1).mPosition);
    Frames(mGame, 1); // part of the way: an eighth of a second for the whole slide
    const float mid = Lens(1).mPosition.x;
    ASSERT_GT(mid, from);
    ASSERT_LT(mid, CMiniGame44::kPlaces[1][1]);
    PressOn(mGame, Lens(1).mPosition);
    // The state flips at the press itself, before the lens has travelled back.
    EXPECT_EQ(Lens(1).mState, 0);
    EXPECT_FLOAT_EQ(Lens(1).mTarget.x, from);
    Frames(mGame, 5);
    EXPECT_FLOAT_EQ(Lens(1).mPosition.x, from);
}

TEST_F(MiniGame44Test, AfterTheCompletingClickNoLensMovesAndNothingLightsUp)
{
    for (int k : {1, 2, 4})
        ClickLens(k);
    // Pressed without ClickLens's extra frame, to show that the focus starts with the completing
    // press.
    PressOn(mGame, Lens(5).mPosition);
    EXPECT_GT(mGame.GetFocus(), 0.0f);
    Frames(mGame, 3);
    ClickLens(2);
    // Lens 2 went to 0 with its first click, so an accepted second click would show here as 1.
    EXPECT_EQ(Lens(2).mState, 0);
    ASSERT_TRUE(RunUntil(
        mGame, [&] { return mGame.IsWon(); }, 30));
    MoveTo(ScreenOf(Lens(4).mPosition).x, ScreenOf(Lens(4).mPosition).y);
    Frames(mGame, 1);
    for (int k = 0; k < CMiniGame44::kLenses; ++k)
        EXPECT_EQ(Lens(k).mHover, 0);
}

TEST_F(MiniGame44Test, PageUpWithTheLeftButtonHeldFocusesWithoutAMove)
{
    gInputSystem->InjectKey("PageUp", true);
    MoveTo(900, 600); // on no lens
    Button(true);
    ASSERT_TRUE(RunUntil(
        mGame, [&] { return mGame.IsWon(); }, 40));
    // Unchanged states prove that the shortcut won, not a lens flipped by the held button.
    for (int k = 0; k < CMiniGame44::kLenses; ++k)
        EXPECT_EQ(Lens(k).mState, CMiniGame44::kStartState[size_t(k)]);
    Button(false);
    gInputSystem->InjectKey("PageUp", false);
}

TEST_F(MiniGame44Test, AWrongClickBringsTheExtraBlurInAndTheNextSendsItOut)
{
    ClickLens(1);
    Frames(mGame, 20);
    EXPECT_FLOAT_EQ(mGame.GetBlurPhase(), CMiniGame44::kHalfPi); // resting at full
    ClickLens(2);
    Frames(mGame, 4);
    // The phase runs on past kHalfPi instead of turning back, and drops to 0 once the blur is out.
    EXPECT_GT(mGame.GetBlurPhase(), CMiniGame44::kHalfPi);
    Frames(mGame, 20);
    EXPECT_FLOAT_EQ(mGame.GetBlurPhase(), 0.0f);
}

TEST_F(MiniGame44Test, WhileTheRulesShowNoLensMoves)
{
    Hint().mShown = true;
    ClickLens(1);
    EXPECT_EQ(Lens(1).mState, 0);
    EXPECT_EQ(Lens(1).mHover, 0);
}

} // namespace
