// Mini-game 39 on the generated cardboard: a fragment glued only over its own gap, the one-second slide
// of exactly 1024 with clicks ignored, the flight back of a wrong drop, the win on the eighth fragment.
#include "MiniGame/MiniGame39.h"

#include "PlayHarness.h"

#include <dvkgame/StaticObject3D.h>

using namespace minitest;

namespace
{

class MiniGame39Test : public CPlay
{
  protected:
    void SetUp() override
    {
        CPlay::SetUp();
        ASSERT_EQ(mGame.Init(8), 0);
        ASSERT_EQ(mGame.Start(), 0);
    }
    // The fragment whose gap is on the screen now.
    int InView() const
    {
        for (int k = 0; k < CMiniGame39::kPieces; ++k)
            if (!mGame.GetPiece(k).mPlaced && std::abs(mGame.GetPiece(k).mPlacePos.x) < 200.0f)
                return k;
        return -1;
    }
    // Takes fragment k from the panel and drops it at a play-plane point (carried there for a frame
    // first, as a player's drag does).
    void Carry(int k, const dvkmath::Vec3f& to)
    {
        const SScreen from = ScreenOf(mGame.GetPiece(k).mLooseHome);
        MoveTo(from.x, from.y);
        Frames(mGame, 1);
        PressAt(mGame, from);
        MoveTo(ScreenOf(to).x, ScreenOf(to).y);
        Frames(mGame, 2);
        PressOn(mGame, to);
    }
    void Right() { RightPress(mGame); }

    CMiniGame39 mGame{&mCore};
};

TEST_F(MiniGame39Test, TheRightFragmentSticksAndTheTableSlidesExactly1024InOneSecond)
{
    const int k = InView();
    ASSERT_GE(k, 0);
    const dvkmath::Vec3f gap = mGame.GetPiece(k).mPlacePos;
    std::vector<dvkmath::Vec3f> before;
    for (int i = 0; i < CMiniGame39::kPieces; ++i)
        before.push_back(mGame.GetPiece(i).mPlacePos);
    Carry(k, gap);
    EXPECT_EQ(mGame.GetPiece(k).mPlaced, 1);
    EXPECT_EQ(Sounds().Count(L"39_LI_Gryaz"), 1);
    EXPECT_GT(mGame.GetSlide(), 0.0f);
    // A click during the slide takes nothing.
    const int other = (k + 1) % CMiniGame39::kPieces;
    PressOn(mGame, mGame.GetPiece(other).mLooseHome);
    EXPECT_FALSE(mGame.IsCarrying());
    const int frames = FramesUntil(
        mGame, [&] { return mGame.GetSlide() <= 0.0f; }, 40);
    EXPECT_NEAR(frames, 19, 1);
    for (int i = 0; i < CMiniGame39::kPieces; ++i)
        EXPECT_FLOAT_EQ(mGame.GetPiece(i).mPlacePos.x, before[size_t(i)].x - 1024.0f);
    EXPECT_NEAR(mGame.GetPiece(k).mLoosePos.x, gap.x - 1024.0f, 0.01f); // the glued piece rides along
    EXPECT_NE(InView(), k);
    EXPECT_GE(InView(), 0);
    // A glued fragment cannot be taken again, neither where it lies nor at its panel place.
    PressOn(mGame, mGame.GetPiece(k).mLooseHome);
    EXPECT_FALSE(mGame.IsCarrying());
}

TEST_F(MiniGame39Test, AWrongDropFliesBackAndTheRightButtonSendsTheCarriedPieceHome)
{
    const int k = InView();
    const int wrong = (k + 1) % CMiniGame39::kPieces;
    Carry(wrong, mGame.GetPiece(k).mPlacePos); // over another fragment's gap
    EXPECT_EQ(mGame.GetPiece(wrong).mPlaced, 0);
    EXPECT_EQ(Sounds().Count(L"39_PA_Take_1"), 1);
    EXPECT_GT(mGame.GetPiece(wrong).mMoveProgress, 0.0f);
    Frames(mGame, 11); // half a second
    EXPECT_FLOAT_EQ(mGame.GetPiece(wrong).mMoveProgress, 0.0f);
    EXPECT_EQ(mGame.GetPiece(wrong).mLoosePos, mGame.GetPiece(wrong).mLooseHome);
    EXPECT_FLOAT_EQ(mGame.GetSlide(), 0.0f);

    Right(); // nothing carried: nothing happens
    EXPECT_FALSE(mGame.IsCarrying());
    const SScreen at = ScreenOf(mGame.GetPiece(wrong).mLooseHome);
    MoveTo(at.x, at.y);
    Frames(mGame, 1);
    PressAt(mGame, at);
    ASSERT_TRUE(mGame.IsCarrying());
    Right();
    EXPECT_FALSE(mGame.IsCarrying());
    EXPECT_GT(mGame.GetPiece(wrong).mMoveProgress, 0.0f);
    EXPECT_EQ(Sounds().Count(L"39_PA_Take_1"), 1); // no sound for the right button
}

TEST_F(MiniGame39Test, TheEighthFragmentEndsTheGameWithoutASlide)
{
    PlayScript(mGame, "MiniGame39", 0);
    EXPECT_EQ(mGame.GetPlacedCount(), CMiniGame39::kPieces);
    EXPECT_TRUE(mGame.IsWon());
    EXPECT_FLOAT_EQ(mGame.GetSlide(), 0.0f);
    EXPECT_TRUE(mGame.IsCarrying()); // no further picks
}

TEST_F(MiniGame39Test, NothingReactsUnderTheHintBox)
{
    Hint().mShown = true;
    const int k = InView();
    const SScreen at = ScreenOf(mGame.GetPiece(k).mLooseHome);
    MoveTo(at.x, at.y);
    Frames(mGame, 1);
    PressAt(mGame, at);
    EXPECT_FALSE(mGame.IsCarrying());
    EXPECT_EQ(mGame.GetPiece(k).mHover, 0);
}

} // namespace
