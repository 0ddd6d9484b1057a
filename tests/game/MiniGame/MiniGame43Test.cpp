// Mini-game 43 on the generated note: the fixed start, selecting and swapping, gliding scraps passed
// over, and the win at the end of the note's half-second fade.
#include "MiniGame/MiniGame43.h"

#include "PlayHarness.h"

using namespace minitest;

namespace
{

class MiniGame43Test : public CPlay
{
  protected:
    void SetUp() override
    {
        CPlay::SetUp();
        ASSERT_EQ(mGame.Init(8), 0);
        ASSERT_EQ(mGame.Start(), 0);
    }
    const dvkmath::Vec3f& Home(int k) const { return mGame.GetScrap(k).mHome; }
    // The scrap lying at scrap k's home, or -1.
    int LyingAt(int k) const
    {
        for (int i = 0; i < CMiniGame43::kScraps; ++i)
            if (dvkmath::Length(mGame.GetScrap(i).mPosition - Home(k)) < 1.0f)
                return i;
        return -1;
    }
    void Click(int home) { PressOn(mGame, Home(home)); }

    CMiniGame43 mGame{&mCore};
};

TEST_F(MiniGame43Test, EveryStartLaysTheScrapsOutInTheFixedPermutation)
{
    for (int k = 0; k < CMiniGame43::kScraps; ++k)
    {
        EXPECT_EQ(LyingAt(CMiniGame43::kStartHome[size_t(k)]), k);
        EXPECT_NE(CMiniGame43::kStartHome[size_t(k)], k);
        EXPECT_FLOAT_EQ(mGame.GetScrap(k).mRaise, 3.0f);
    }
    EXPECT_FALSE(mGame.IsAssembled());
}

TEST_F(MiniGame43Test, ASecondClickOnTheSelectedScrapPutsItDownAndOneOnAnotherSwapsThem)
{
    const int a = LyingAt(0), b = LyingAt(1);
    Click(0);
    EXPECT_EQ(mGame.GetFirst(), a);
    Frames(mGame, 10);
    EXPECT_GE(mGame.GetScrap(a).mRaise, 12.0f); // lifted within 0.3 s
    Click(0);
    EXPECT_EQ(mGame.GetFirst(), -1);
    EXPECT_EQ(Sounds().Count(L"43_PA_Put_1"), 2);
    Frames(mGame, 10);
    EXPECT_LE(mGame.GetScrap(a).mRaise, 3.0f);

    Click(0);
    Click(1);
    EXPECT_EQ(Sounds().Count(L"43_PA_Take_2"), 1);
    EXPECT_EQ(mGame.GetFirst(), -1);
    EXPECT_GT(mGame.GetScrap(a).mMoveProgress, 0.0f);
    Frames(mGame, 11); // the glide lasts half a second
    EXPECT_EQ(LyingAt(0), b);
    EXPECT_EQ(LyingAt(1), a);
    EXPECT_FLOAT_EQ(mGame.GetScrap(a).mMoveProgress, 0.0f);
}

TEST_F(MiniGame43Test, AGlidingScrapIsPassedOverForARestingOneBelowIt)
{
    // Scraps 0 and 2 swap between homes 7 and 9 and pass over home 8, where scrap 1 rests.
    ASSERT_EQ(LyingAt(7), 0);
    ASSERT_EQ(LyingAt(8), 1);
    ASSERT_EQ(LyingAt(9), 2);
    Click(7);
    Click(9);
    Frames(mGame, 4); // half way: both glide over home 8
    EXPECT_GT(mGame.GetScrap(0).mMoveProgress, 0.0f);
    Click(8);
    EXPECT_EQ(mGame.GetFirst(), 1);
    Click(8);
    EXPECT_EQ(mGame.GetFirst(), -1);
    // A click on a gliding scrap alone selects nothing.
    Frames(mGame, 12);
    Click(7);
    Click(9);
    Frames(mGame, 1);
    PressOn(mGame, mGame.GetScrap(2).mPosition + dvkmath::Vec3f{0, 0, 40});
    EXPECT_EQ(mGame.GetFirst(), -1);
}

TEST_F(MiniGame43Test, TheNoteFadesInOverHalfASecondWithClicksIgnoredThenTheGameIsWon)
{
    PlayScript(mGame, "MiniGame43", 0);
    ASSERT_TRUE(RunUntil(
        mGame, [&] { return mGame.IsSolved() != 0; }, 20));
    EXPECT_TRUE(mGame.IsAssembled());
    EXPECT_FALSE(mGame.IsWon());
    Click(0);
    EXPECT_EQ(mGame.GetFirst(), -1);
    const int fade = FramesUntil(
        mGame, [&] { return mGame.GetEnded() != 0; }, 40);
    EXPECT_NEAR(fade, 9, 1); // with the click's frame: ten frames of 0.05 s
    EXPECT_TRUE(mGame.IsWon());
    EXPECT_GE(mGame.GetEndFade(), 1.0f);
    EXPECT_EQ(Sounds().Count(L"43_PA_Insert_1"), 1);
}

TEST_F(MiniGame43Test, WhileTheRulesShowTheBoardIsFrozen)
{
    Hint().mShown = true;
    Click(0);
    EXPECT_EQ(mGame.GetFirst(), -1);
    Hint().mShown = false;
    Click(0);
    EXPECT_NE(mGame.GetFirst(), -1);
}

} // namespace
