// Mini-game 19 on the generated board: the top slide is taken, only the slide boxed last leaves the box,
// a full box refuses a slide, the win waits for the last move into the box, the stacking order's
// bring-to-top, and the board frozen under the hint box.
#include "MiniGame/MiniGame19.h"

#include "PlayHarness.h"

#include <dvkgame/StaticObject3D.h>

using namespace minitest;

namespace
{

class MiniGame19Test : public CPlay
{
  protected:
    void SetUp() override
    {
        CPlay::SetUp();
        ASSERT_EQ(mGame.Init(8), 0);
        ASSERT_EQ(mGame.Start(), 0);
    }
    SScreen SlideAt(int i) const { return ScreenOf(mGame.GetSlide(i).mPos); }
    SScreen Place(int p) const { return ScreenOf(mGame.GetPlace(p).mMarker->GetPosition3D()); }
    // A click ends on its release, which the game acts on.
    void Click(SScreen at) { ClickAt(mGame, at.x, at.y); }
    // Takes the slide at its centre and carries it so that its centre comes over a screen point, then
    // clicks there.
    void Carry(int slide, SScreen to)
    {
        Click(SlideAt(slide));
        ASSERT_TRUE(mGame.GetSlide(slide).mCarried) << slide;
        MoveTo(to.x + 45, to.y + 45);
        Frames(mGame, 2);
        Click({to.x + 45, to.y + 45});
    }
    void Box(int slide) { Carry(slide, Place(mGame.GetBoxedCount())); }

    CMiniGame19 mGame{&mCore};
};

TEST_F(MiniGame19Test, AClickWhereSlidesOverlapTakesTheTopOneAndAPutSlideGoesOnTop)
{
    // Slides 00 and 01 overlap between their centres: the higher one in the stack is taken.
    const SScreen a = SlideAt(0), b = SlideAt(1);
    Click({(a.x + b.x) / 2, (a.y + b.y) / 2});
    EXPECT_TRUE(mGame.GetSlide(1).mCarried);
    EXPECT_FALSE(mGame.GetSlide(0).mCarried);
    EXPECT_EQ(mGame.GetOrder().back(), 11); // taking leaves the order alone
    MoveTo(560 + 45, 620 + 45);             // its centre over a free corner of the table
    Frames(mGame, 2);
    Click({560 + 45, 620 + 45});
    EXPECT_FALSE(mGame.IsCarrying());
    EXPECT_EQ(mGame.GetOrder().back(), 1);
    EXPECT_EQ(Sounds().Count(L"19_NE_Take_1"), 1);
    EXPECT_EQ(Sounds().Count(L"19_NE_Put_1"), 1);
}

TEST_F(MiniGame19Test, OnlyTheSlideBoxedLastLeavesTheBoxAndAFullBoxRefusesOne)
{
    for (int s : {0, 1, 3, 5})
        Box(s);
    Frames(mGame, 10);
    ASSERT_EQ(mGame.GetBoxedCount(), 4);
    EXPECT_EQ(Sounds().Count(L"19_NE_Box"), 4);

    // An earlier boxed slide is passed over (nothing lies under it on the table).
    Click(Place(0));
    EXPECT_FALSE(mGame.IsCarrying());
    // A full box refuses a fifth: it stays on the cursor until it is put on the table.
    Carry(2, Place(3));
    EXPECT_TRUE(mGame.GetSlide(2).mCarried);
    EXPECT_EQ(mGame.GetBoxedCount(), 4);
    MoveTo(560 + 45, 620 + 45);
    Frames(mGame, 2);
    Click({560 + 45, 620 + 45});
    EXPECT_FALSE(mGame.GetSlide(2).mCarried);

    // The last one comes out and frees its place.
    Click(Place(3));
    EXPECT_TRUE(mGame.GetSlide(5).mCarried);
    EXPECT_FALSE(mGame.GetSlide(5).mInBox);
    EXPECT_EQ(mGame.GetBoxedCount(), 3);
    EXPECT_EQ(mGame.GetPlace(3).mSlideIndex, -1);
    EXPECT_FALSE(mGame.IsWon());
}

TEST_F(MiniGame19Test, TheFourRightSlidesWinInAnyOrderOnceTheLastHasLanded)
{
    for (int s : {7, 2, 6})
        Box(s);
    Frames(mGame, 10);
    Click(SlideAt(4));
    MoveTo(Place(3).x + 45, Place(3).y + 45);
    Frames(mGame, 2);
    Click({Place(3).x + 45, Place(3).y + 45}); // the box takes it; the move has begun
    ASSERT_TRUE(mGame.GetSlide(4).mInBox);
    EXPECT_GT(mGame.GetSlide(4).mMove, 0.0f);
    EXPECT_FALSE(mGame.IsWon());
    EXPECT_TRUE(mGame.IsCarrying()); // nothing more can be taken
    ASSERT_TRUE(RunUntil(
        mGame, [&] { return mGame.IsWon(); }, 10));
    EXPECT_LE(mGame.GetSlide(4).mMove, 0.0f);
    Click(Place(3));
    EXPECT_FALSE(mGame.GetSlide(4).mCarried);
}

TEST_F(MiniGame19Test, BringToTopMovesTheLastOccurrenceWithinTheCount)
{
    struct SCase
    {
        int count, slide;
        std::array<int, 12> expected;
    } cases[] = {
        {12, 3, {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 3}},
        {12, 11, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}, // already on top
        {12, 12, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}, // not in the order
        {5, 1, {0, 2, 3, 4, 1, 5, 6, 7, 8, 9, 10, 11}},   // the first five entries only
        {5, 7, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},   // beyond the count: not found
    };
    for (const SCase& c : cases)
    {
        ASSERT_EQ(mGame.Start(), 0);
        mGame.BringToTop(c.count, c.slide);
        EXPECT_EQ(mGame.GetOrder(), c.expected) << c.count << " " << c.slide;
    }
}

TEST_F(MiniGame19Test, UnderTheHintBoxNoClickButtonOrLightChange)
{
    Hint().mShown = true;
    Click(SlideAt(11));
    Frames(mGame, 4);
    EXPECT_FALSE(mGame.IsCarrying());
    EXPECT_FLOAT_EQ(mGame.GetLightAlpha(), 0.0f);
    ClickAt(mGame, kCancelButton.x, kCancelButton.y);
    EXPECT_FALSE(mGame.IsFinished());
    Frames(mGame, 40);
    EXPECT_FALSE(mGame.IsFinished());
    Hint().mShown = false;
    Frames(mGame, 2);
    EXPECT_GT(mGame.GetLightAlpha(), 0.0f);
}

} // namespace
