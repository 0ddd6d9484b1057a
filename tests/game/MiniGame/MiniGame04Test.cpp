// Mini-game 04 on the generated picture: the focus distance at half weight in z, the burn time and its
// reset band, and the buttons after the win.
#include "MiniGame/MiniGame04.h"

#include "MiniGameFixture.h"

using namespace minitest;

namespace
{

class MiniGame04Test : public MiniGameFixture
{
  protected:
    void SetUp() override
    {
        MiniGameFixture::SetUp();
        ASSERT_EQ(mGame.Init(8), 0);
        ASSERT_EQ(mGame.Start(), 0);
        PressAt(mGame, kHome[0], kHome[1]); // the lens in the hand, grabbed at its middle
        ASSERT_TRUE(mGame.IsHeld());
    }
    // Holds the lens at the target moved by (dx, dz) world units for `seconds`.
    void HoldAt(float dx, float dz, float seconds)
    {
        MoveTo(kTarget[0] + dx, kTarget[1] - dz);
        Frames(mGame, int(std::lround(seconds / 0.05f)));
    }
    static constexpr float kHome[2] = {300, 500}, kTarget[2] = {550, 400};

    CMiniGame04 mGame{&mCore};
};

TEST_F(MiniGame04Test, TheTargetLies250RightAnd100AboveTheLensHome)
{
    EXPECT_EQ(mGame.GetTarget() - mGame.GetHome(), (dvkmath::Vec3f{250, 0, 100}));
}

TEST_F(MiniGame04Test, TheVerticalDistanceCountsAtHalfWeight)
{
    struct SCase
    {
        float dx, dz;
        bool burns;
    } cases[] = {{0, 20, true}, {20, 0, false}, {0, 29.8f, true}, {0, 30.2f, false}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dz);
        HoldAt(c.dx, c.dz, 1.0f);
        EXPECT_EQ(mGame.GetBurnTime() > 0.9f, c.burns);
        HoldAt(200, 0, 0.1f); // far away: the burn time keeps its value, so reset it in the band
        HoldAt(15.5f, 0, 0.05f);
        EXPECT_FLOAT_EQ(mGame.GetBurnTime(), 0.0f);
    }
}

TEST_F(MiniGame04Test, TheBandFromFifteenToSixteenResetsTheBurnButAJumpPastItKeepsIt)
{
    HoldAt(0, 0, 2.0f);
    HoldAt(30, 0, 0.05f); // straight past 16
    EXPECT_NEAR(mGame.GetBurnTime(), 2.0f, 1e-3f);
    HoldAt(15.5f, 0, 0.05f);
    EXPECT_FLOAT_EQ(mGame.GetBurnTime(), 0.0f);
    EXPECT_GT(mGame.LiveSmoke(), 0); // smoke rises in the band
    HoldAt(0, 0, 3.5f);
    EXPECT_EQ(mSound.Count(L"mg04_Fire_1"), 1);
    EXPECT_EQ(mGame.GetEnd(), 0);
}

TEST_F(MiniGame04Test, APutDownLensKeepsBurningToTheWinAndTheButtonsStillReact)
{
    MoveTo(kTarget[0], kTarget[1]);
    Frames(mGame, 1);
    PressAt(mGame, kTarget[0], kTarget[1]); // put down on the target
    EXPECT_FALSE(mGame.IsHeld());
    Frames(mGame, 82);
    EXPECT_EQ(mGame.GetEnd(), 1);
    EXPECT_TRUE(mGame.IsWon());
    const dvkmath::Vec3f lens = mGame.GetLens();
    PressAt(mGame, kTarget[0], kTarget[1]); // taken again, it no longer follows the cursor
    MoveTo(100, 100);
    Frames(mGame, 1);
    EXPECT_EQ(mGame.GetLens(), lens);
    ClickAt(mGame, 94, 731); // Cancel after the win still ends with its own timer
    EXPECT_GE(mGame.GetEndTime(), 2.0f);
}

} // namespace
