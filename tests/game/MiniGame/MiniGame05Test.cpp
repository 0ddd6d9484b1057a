// Mini-game 05 on the generated table: tags into their own box, wrong drops flying home, the box counts.
#include "MiniGame/MiniGame05.h"

#include "MiniGameFixture.h"

#include <dvkgame/StaticObject3D.h>

using namespace minitest;

namespace
{

struct SPoint
{
    float x, y;
};
// The generated layout: tag place n (its pick-mesh number) and box m.
SPoint PlaceOf(int n)
{
    return {130.0f + 110.0f * float((n - 1) % 4), 250.0f + 120.0f * float((n - 1) / 4)};
}
SPoint BoxOf(int m)
{
    return {670.0f + 200.0f * float(m % 2), 280.0f + 240.0f * float(m / 2)};
}
// Pick-mesh numbers of the tags, material by material.
constexpr int kNumbers[4][3] = {{3, 8, 10}, {2, 9, 11}, {5, 7, 12}, {1, 4, 6}};

class MiniGame05Test : public MiniGameFixture
{
  protected:
    void SetUp() override
    {
        MiniGameFixture::SetUp();
        ASSERT_EQ(mGame.Init(8), 0);
        mGame.Start();
    }
    void Carry(int m, int t, int box)
    {
        const SPoint from = PlaceOf(kNumbers[m][t]), to = BoxOf(box);
        PressAt(mGame, from.x, from.y);
        PressAt(mGame, to.x, to.y);
    }

    CMiniGame05 mGame{&mCore};
};

TEST_F(MiniGame05Test, AWrongBoxSendsTheTagSpinningHomeAndItsOwnBoxTakesIt)
{
    Carry(0, 1, 2); // wood into the iron box
    EXPECT_EQ(mGame.Tag(0, 1).state, -1);
    EXPECT_EQ(mSound.Count(L"mg05_Fly_1"), 1);
    PressAt(mGame, PlaceOf(kNumbers[0][1]).x, PlaceOf(kNumbers[0][1]).y); // not takeable in flight
    EXPECT_EQ(mGame.GetHeldMaterial(), -1);
    Frames(mGame, 7); // a third of a second
    EXPECT_EQ(mGame.Tag(0, 1).state, 0);
    EXPECT_EQ(mGame.Tag(0, 1).big->GetPosition3D(), mGame.Tag(0, 1).home);

    Carry(0, 1, 0);
    EXPECT_EQ(mGame.Tag(0, 1).state, 1);
    EXPECT_EQ(mSound.Count(L"mg05_WO_Box"), 1);
    Frames(mGame, 7);
    EXPECT_EQ(mGame.Tag(0, 1).state, 2);
    EXPECT_EQ(mGame.GetBoxCount(0), 1);
    PressAt(mGame, PlaceOf(kNumbers[0][1]).x, PlaceOf(kNumbers[0][1]).y); // boxed: never taken again
    EXPECT_EQ(mGame.GetHeldMaterial(), -1);
}

TEST_F(MiniGame05Test, TwelveTagsInTheirBoxesSolveTheGame)
{
    for (int m = 0; m < 4; ++m)
        for (int t = 0; t < 3; ++t)
        {
            EXPECT_EQ(mGame.GetEnd(), 0);
            Carry(m, t, m);
            Frames(mGame, 7);
        }
    EXPECT_EQ(mGame.GetEnd(), 1);
    EXPECT_TRUE(mGame.IsWon());
}

} // namespace
