// Mini-game 42 on the generated strip: the goal and its conditions (also on a strip whose holes 3 and 5
// trade numbers), a bolt carried on the cursor, and
// the reset button that, unlike mini-game 21's, waits for the hint box to close.
#include "MiniGame/MiniGame42.h"

#include "PlayHarness.h"
#include "RepoPaths.h"

#include <TempDir.h>
#include <dvkfixture/ModelFileBuilder.h>

#include <filesystem>

using namespace minitest;

namespace
{

std::array<int, CMiniGame42::kBolts> Goal()
{
    std::array<int, CMiniGame42::kBolts> holes{};
    for (int k = 0; k < CMiniGame42::kBolts; ++k)
        holes[size_t(k)] = k + 1;
    return holes;
}

class MiniGame42Test : public CBoltBoardPlay<CMiniGame42>
{
};

TEST_F(MiniGame42Test, TheGoalWinsButNotWithHoleZeroTakenNorBeforeTheFirstClick)
{
    ASSERT_EQ(mGame.GetGrid().Count(), 24);
    for (const SGridPoint& hole : mGame.GetGrid().mPoints)
        EXPECT_EQ(hole.mFlag, 0);
    Frames(mGame, 3);
    EXPECT_GT(mGame.BadRopes(), 0);
    EXPECT_FALSE(mGame.IsGoalReached());

    struct SCase
    {
        const char* name;
        int boltInHoleZero; // -1: none
        bool wins;
    } cases[] = {{"bolt 0 in hole 0, hole 1 free", 0, false}, {"bolt k in hole k + 1", -1, true}};
    for (const SCase& c : cases)
    {
        ASSERT_EQ(mGame.Start(), 0);
        std::array<int, CMiniGame42::kBolts> holes = Goal();
        if (c.boltInHoleZero >= 0)
            holes[size_t(c.boltInHoleZero)] = 0;
        mGame.PlaceBolts(holes);
        Frames(mGame, 1);
        EXPECT_EQ(mGame.BadRopes(), 0) << c.name;
        EXPECT_EQ(mGame.IsWon(), c.wins) << c.name;
    }
    // After the win no bolt can be taken.
    Take(Hole(1));
    EXPECT_FALSE(mGame.GetBolt(0).mHeld);
}

TEST_F(MiniGame42Test, WithoutARopeBetweenHolesTwoAndThreeTheUntangledStripDoesNotWin)
{
    // The same places with holes 3 and 5 numbered the other way round: the goal's picture stays
    // untangled and fills holes 1 to 23, but holes 2 and 3 now hold bolts 1 and 4, which no rope joins.
    std::vector<dvkfixture::SPoint3> points;
    for (int i = 0; i < CMiniGame42::kHoles; ++i)
    {
        const int from = i == 3 ? 5 : i == 5 ? 3 : i;
        points.push_back({Hole(from).x, 0.0f, Hole(from).z});
    }
    dvktest::TempDir dir;
    std::filesystem::create_directory_symlink(dvktest::RepoRoot() / "Data", dir.Path() / "Data");
    dvkfixture::CModelFileBuilder set;
    set.AddPoints("P_tochki", points);
    ASSERT_TRUE(set.Write(dir.Path() / "Set2_MG_42.DVKP")); // found in the working folder first
    dvktest::ScopedCwd cwd(dir.Path());
    CMiniGame42 game(&mCore);
    ASSERT_EQ(game.Init(8), 0);
    ASSERT_EQ(game.Start(), 0);
    std::array<int, CMiniGame42::kBolts> holes = Goal();
    holes[2] = 5; // bolt 2 at the old hole 3's place
    holes[4] = 3;
    game.PlaceBolts(holes);
    Frames(game, 2);
    EXPECT_EQ(game.BadRopes(), 0);
    EXPECT_FALSE(game.IsWon());
}

TEST_F(MiniGame42Test, ATakenBoltSitsOnTheCursorAnywhereAndAFarPutKeepsIt)
{
    const dvkmath::Vec3f start = mGame.GetBolt(0).mPosition;
    Take(start + dvkmath::Vec3f{8, 0, -6}); // grabbed off its centre
    ASSERT_TRUE(mGame.GetBolt(0).mHeld);
    EXPECT_EQ(Sounds().Count(L"42_NE_Take_1"), 1);
    EXPECT_FLOAT_EQ(mGame.GetBolt(0).mPosition.x, start.x + 8);
    MoveTo(1010, 10);
    Frames(mGame, 1);
    EXPECT_FLOAT_EQ(mGame.GetBolt(0).mPosition.x, 498.0f); // no square to stay in
    PressAt(mGame, 1010, 10);
    EXPECT_TRUE(mGame.GetBolt(0).mHeld);
    Put(Hole(17)); // the free hole
    EXPECT_FALSE(mGame.GetBolt(0).mHeld);
    EXPECT_EQ(Sounds().Count(L"42_NE_Put_1"), 1);
    EXPECT_FLOAT_EQ(mGame.GetBolt(0).mPosition.x, Hole(17).x);
}

TEST_F(MiniGame42Test, TheResetButtonWaitsForTheHintBox)
{
    Take(mGame.GetBolt(0).mPosition);
    Put(Hole(17));
    Hint().mShown = true;
    ClickAt(mGame, 890, 319);
    EXPECT_FLOAT_EQ(mGame.GetBolt(0).mPosition.x, Hole(17).x);
    Hint().mShown = false;
    ClickAt(mGame, 890, 319);
    EXPECT_FLOAT_EQ(mGame.GetBolt(0).mPosition.x, Hole(CMiniGame42::kStartHoles[0]).x);
}

} // namespace
