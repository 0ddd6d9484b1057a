// Mini-game 13 on the generated board: the start's covered terminals and pipe 10's silent-lamp blink,
// the ghosts that only land on free points, a turn and its blink, and any full covering as the win.
#include "MiniGame/MiniGame13.h"

#include "MiniGameFixture.h"

#include <dvkgame/StaticObject3D.h>

#include <cmath>

using namespace minitest;

namespace
{

// The screen point of board point (i, j).
std::pair<float, float> Point(float i, float j)
{
    return {250.0f + 64.0f * i, 491.0f - 64.0f * j};
}

class MiniGame13Test : public MiniGameFixture
{
  protected:
    void SetUp() override
    {
        MiniGameFixture::SetUp();
        ASSERT_EQ(mGame.Init(8), 0);
        mGame.Start();
    }
    // A press and, in the next frame, the release: the game acts on the release.
    void Click(std::pair<float, float> at)
    {
        MoveTo(at.first, at.second);
        Button(true);
        mGame.Update(0.05f, &mCursor);
        Button(false);
        mGame.Update(0.05f, &mCursor);
    }
    int VisibleGhosts()
    {
        int n = 0;
        for (int k = 0; k < CMiniGame13::kGhosts; ++k)
            n += mGame.Ghost(k).glow > 0.0f;
        return n;
    }
    void Put(int pipe, int ai, int aj, int bi, int bj)
    {
        CMiniGame13::SBoard& board = mGame.Board();
        mGame.Pipe(pipe).modelA->SetPosition3D({board.At(ai, aj).x, 280.0f, board.At(ai, aj).z});
        mGame.Pipe(pipe).modelB->SetPosition3D({board.At(bi, bj).x, 280.0f, board.At(bi, bj).z});
    }

    CMiniGame13 mGame{&mCore};
};

TEST_F(MiniGame13Test, TheStartCoversTwelveTerminalsAndPipe10BlinksWithTheLampDark)
{
    Frames(mGame, 1);
    EXPECT_EQ(mGame.CoveredTerminals(), 12);
    EXPECT_EQ(mGame.GetEnd(), 0);
    EXPECT_EQ(mSound.Count(L"13_ME_Box"), 1);
    EXPECT_EQ(mGame.Pipe(10).blinkCount, 5);
    EXPECT_EQ(mGame.GetLampTimer(), 0.0f); // no release has moved anything yet
    Frames(mGame, 20);                     // five flashes in about 0.83 s
    EXPECT_EQ(mGame.Pipe(10).blinkCount, 0);
    EXPECT_EQ(mSound.Count(L"13_ME_Box"), 1); // once per placement
}

TEST_F(MiniGame13Test, GhostsShowOnlyWhereTheFarEndLandsOnAFreePoint)
{
    // Pipe 0 lies from (0, 3) to (1, 3): about (0, 3) it may reach (0, 4) and (0, 2); (-1, 3) is off the
    // board, and (2, 3), (1, 4), (1, 2) about its other end hold pipe ends.
    Click(Point(0.25f, 3));
    ASSERT_EQ(mGame.GetSelected(), 0);
    EXPECT_EQ(mSound.Count(L"13_WO_Take_2"), 1);
    EXPECT_EQ(VisibleGhosts(), 2);
    // A click on a hidden ghost (towards (1, 4)) turns nothing.
    Click(Point(1, 3.75f));
    EXPECT_EQ(mGame.Pipe(0).turn, 0.0f);
    EXPECT_EQ(mSound.Count(L"13_NE_Box"), 0);
}

TEST_F(MiniGame13Test, AGhostClickSwingsThePipeThereInAThirdOfASecond)
{
    Click(Point(0.25f, 3));
    Click(Point(0, 3.75f)); // the ghost up to (0, 4)
    EXPECT_EQ(mSound.Count(L"13_NE_Box"), 1);
    EXPECT_GT(mGame.Pipe(0).turn, 0.0f);
    EXPECT_EQ(mGame.GetSelected(), -1);
    Click(Point(0.25f, 3.3f)); // a turning pipe cannot be selected
    EXPECT_EQ(mGame.GetSelected(), -1);
    Frames(mGame, 8);
    EXPECT_EQ(mGame.Pipe(0).turn, 0.0f);
    const dvkmath::Vec3f b = mGame.Pipe(0).modelB->GetPosition3D();
    EXPECT_NEAR(b.x, mGame.Board().At(0, 4).x, 0.01f);
    EXPECT_NEAR(b.z, mGame.Board().At(0, 4).z, 0.01f);
    EXPECT_EQ(mGame.Board().At(1, 3).empty, 1);
}

TEST_F(MiniGame13Test, AnyLayoutCoveringEveryTerminalWins)
{
    // Every pair joined by its own pipe, except groups 7 and 8, which are covered crosswise.
    const int layout[14][4] = {{1, 1, 1, 2}, {2, 2, 3, 2}, {3, 3, 3, 4}, {2, 4, 2, 5}, {3, 5, 4, 5},
                               {4, 4, 5, 4}, {6, 4, 6, 3}, {4, 3, 4, 2}, {5, 3, 5, 2}, {5, 1, 6, 1},
                               {7, 1, 8, 1}, {8, 2, 8, 3}, {7, 3, 7, 4}, {8, 4, 8, 5}};
    for (int p = 0; p < 13; ++p)
        Put(p, layout[p][0], layout[p][1], layout[p][2], layout[p][3]);
    Put(13, 0, 0, 0, 1);
    Frames(mGame, 1);
    EXPECT_EQ(mGame.CoveredTerminals(), 26);
    EXPECT_EQ(mGame.GetEnd(), 0);
    Put(13, layout[13][0], layout[13][1], layout[13][2], layout[13][3]);
    Frames(mGame, 1);
    EXPECT_EQ(mGame.GetEnd(), 1);
    EXPECT_TRUE(mGame.IsWon());
}

} // namespace
