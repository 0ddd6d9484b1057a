// Mini-game 17 on the generated board: the pegs the rope reaches (each direction in turn, never back, up
// to a wall, an occupied peg or 16 steps), a drop beside a peg or between pegs, a wheel taken back with
// the ones after it, and the goal reached with wheels left in the tray.
#include "MiniGame/MiniGame17.h"

#include "PlayHarness.h"

#include <set>
#include <utility>

using namespace minitest;

namespace
{

using Point = std::pair<int, int>;

class MiniGame17Test : public CPlay
{
  protected:
    void SetUp() override
    {
        CPlay::SetUp();
        ASSERT_EQ(mGame.Init(8), 0);
        mGame.Start();
    }
    // Takes wheel n from the tray, carries it over a board point for a frame and sets it down there.
    void Set(int n, float x, float z)
    {
        PressOn(mGame, mGame.Wheel(n).home);
        ASSERT_TRUE(mGame.Wheel(n).carried) << n;
        MoveTo(ScreenOf({x, 0.0f, z}).x, ScreenOf({x, 0.0f, z}).y);
        Frames(mGame, 1);
        PressAt(mGame, ScreenOf({x, 0.0f, z}));
    }
    std::set<Point> Highlighted() const
    {
        std::set<Point> out;
        for (const SGridCell& peg : mGame.Pegs())
            if (peg.mWord1)
                out.insert({int(peg.x), int(peg.z)});
        return out;
    }

    CMiniGame17 mGame{&mCore};
};

TEST_F(MiniGame17Test, TheRopeReachesFreePegsInStraightLinesButNeverBack)
{
    PressOn(mGame, mGame.Wheel(0).home);
    // From the start pulley (-400, 150): only to the right, up to the wall at x -220.
    EXPECT_EQ(Highlighted(), (std::set<Point>{{-350, 150}, {-300, 150}, {-250, 150}}));
    MoveTo(ScreenOf({-250, 0, 150}).x, ScreenOf({-250, 0, 150}).y);
    Frames(mGame, 1);
    PressAt(mGame, ScreenOf({-250, 0, 150}));
    ASSERT_EQ(mGame.Wheel(0).state, 1);
    ASSERT_FALSE(mGame.Wheel(0).carried);
    // From there: up one peg, down the whole column, the wall to the right, and not back to the left.
    std::set<Point> expected{{-250, 200}};
    for (int z = -250; z <= 100; z += 50)
        expected.insert({-250, z});
    EXPECT_EQ(Highlighted(), expected);
    // A wheel lower in the column ends the line down at it.
    Set(1, -250, -100);
    EXPECT_EQ(mGame.StartPulley().next, &mGame.Wheel(0));
    EXPECT_EQ(mGame.Wheel(0).next, &mGame.Wheel(1));
    EXPECT_EQ(Sounds().Count(L"17_ME_Put_1"), 2);
}

TEST_F(MiniGame17Test, AWheelLetGoOffAReachablePegFliesHome)
{
    struct SCase
    {
        float x, z;
        bool set;
    } cases[] = {{-250 + 15, 150 - 15, true}, {-275, 150, false}, {-200, 150, false}, {-250, 100, false}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.z);
        mGame.Start();
        Set(0, c.x, c.z);
        EXPECT_EQ(mGame.Wheel(0).state == 1, c.set);
        if (!c.set)
        {
            EXPECT_GT(mGame.Wheel(0).flight, 0.0f);
            EXPECT_TRUE(RunUntil(
                mGame, [&] { return mGame.Wheel(0).flight == 0.0f; }, 10));
            EXPECT_EQ(mGame.Wheel(0).position, mGame.Wheel(0).home);
        }
    }
}

TEST_F(MiniGame17Test, AWheelTakenBackSendsTheWheelsAfterItHome)
{
    Set(0, -250, 150);
    Set(1, -250, -250);
    Set(2, 0, -250);
    ASSERT_EQ(mGame.Wheel(2).state, 1);
    PressOn(mGame, {-250, 0, -250}); // wheel 1 on its peg
    EXPECT_TRUE(mGame.Wheel(1).carried);
    EXPECT_EQ(mGame.Wheel(2).state, 0);
    EXPECT_GT(mGame.Wheel(2).flight, 0.0f);
    EXPECT_EQ(mGame.Wheel(0).next, nullptr);
    EXPECT_EQ(mGame.Wheel(2).peg, -1);
    EXPECT_EQ(mGame.Wheel(0).state, 1); // the wheels before it stay
    // The freed pegs are free again: from wheel 0 the column down is open to the bottom.
    EXPECT_EQ(Highlighted().count({-250, -250}), 1u);
}

TEST_F(MiniGame17Test, TheGoalReachedWithWheelsLeftLoopsTheErrorAndBlocksTheTray)
{
    const Point route[] = {{-250, 150}, {-250, -250}, {0, -250}, {0, 100}, {150, 100}, {150, -200}};
    for (int n = 0; n < 6; ++n)
        Set(n, float(route[n].first), float(route[n].second));
    Frames(mGame, 1);
    EXPECT_EQ(mGame.GetGoalFlag(), 1);
    EXPECT_FALSE(mGame.IsWon());
    EXPECT_TRUE(Highlighted().empty());
    EXPECT_GE(Sounds().Loops(L"17_Error_1"), 1);
    PressOn(mGame, mGame.Wheel(6).home);
    EXPECT_FALSE(mGame.Wheel(6).carried);
    EXPECT_EQ(mGame.Wheel(6).state, 0);
    // Taking the last wheel back opens the tray again.
    PressOn(mGame, {150, 0, -200});
    EXPECT_TRUE(mGame.Wheel(5).carried);
    EXPECT_EQ(mGame.GetGoalFlag(), 0);
}

} // namespace
