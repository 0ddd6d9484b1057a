// Mini-game 22 on the generated board: the shortcut layout's water path through all thirty pipes and
// its spouts over the tiles, puts that send a pipe back, the cooling above an opening of 0.9, the frozen
// board under the hint box, and a game without a water pool that still plays to its win.
#include "MiniGame/MiniGame22.h"

#include "PlayHarness.h"

#include <dvkcore/RenderSetingsManager.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/TriangleObject3D.h>

#include <InputFeed.h>

#include <cmath>

using namespace minitest;

namespace
{

// Drives a started game through simulated keys and presses, then reads back its pipes, tiles, tap
// and sounds. Each test gets its own game from SetUp and changes it only through the helpers,
// apart from the one that drops the water pool and the one that shows the hint box. The helpers
// mix input with frames, so the order of calls matters: a pipe must be taken before it is put, and
// a flight needs frames before its end position can be checked.
class MiniGame22Test : public CPlay
{
  protected:
    void SetUp() override
    {
        // The base set-up comes first, since the lines below already use the core's file system
        // and renderer. The texture path and settings must be in place before Init, after which
        // the pool is expected to exist.
        CPlay::SetUp();
        // The water pool's texture and render setting, so the game runs with its particles.
        mCore.GetFileSystem()->InsertPath(L"Data\\Textures", dvkcore::CFileSystem::kPathTextures);
        ASSERT_GE(
            mCore.GetRender()->GetRenderSetingsManager()->LoadSetingsFromXml(L"Data\\BaseSetings.xml", 1), 0);
        ASSERT_EQ(mGame.Init(8), 0);
        ASSERT_TRUE(mGame.HasWater());
        ASSERT_EQ(mGame.Start(), 0);
    }
    // The height is dropped to 0, so compare the result with a pipe through FlatDistance, which
    // ignores y.
    dvkmath::Vec3f Cell(int i) const
    {
        const SGridPoint& p = mGame.GetGrid().mPoints[size_t(i)];
        return {p.x, 0.0f, p.z};
    }
    // F1 held, then Page Up: every loose pipe flies to its solution cell.
    void Shortcut()
    {
        dvktest::InputFeed keys(*gInputSystem);
        keys.Key("F1", true);
        // F1 gets a frame of its own while down, so the game sees it held before Page Up arrives.
        // The three frames after the release let the pipes land.
        Frames(mGame, 1);
        keys.Key("PageUp", true);
        Frames(mGame, 1);
        keys.Key("PageUp", false);
        keys.Key("F1", false);
        Frames(mGame, 3);
    }
    void Take(int pipe)
    {
        const dvkmath::Vec3f at = mGame.GetPipe(pipe).mPosition;
        MoveTo(ScreenOf(at).x, ScreenOf(at).y);
        Frames(mGame, 1);
        PressOn(mGame, at);
    }
    // Presses at the target even when the put will be refused; the caller checks where the pipe
    // ends up.
    void PutAt(const dvkmath::Vec3f& at)
    {
        MoveTo(ScreenOf(at).x, ScreenOf(at).y);
        Frames(mGame, 2);
        PressOn(mGame, at);
    }
    void OpenTap() { PressOn(mGame, mGame.GetTap().mPick->GetPosition3D()); }
    float FlatDistance(const dvkmath::Vec3f& a, const dvkmath::Vec3f& b) const
    {
        return std::hypot(a.x - b.x, a.z - b.z);
    }

    CMiniGame22 mGame{&mCore};
};

TEST_F(MiniGame22Test, TheShortcutLayoutRunsTheWaterThroughAllThirtyPipesOntoTheTiles)
{
    Shortcut();
    for (int k = 0; k < CMiniGame22::kLoosePipes; ++k)
        ASSERT_LT(
            FlatDistance(mGame.GetPipe(k).mPosition, Cell(CMiniGame22::PipeTable()[size_t(k)].solutionCell)),
            0.5f)
            << k;
    // Pipe numbers in flow order. The source is not listed, because the walk starts at its
    // successor.
    const std::vector<int> order = {21, 1, 2,  3,  4,  28, 5,  6,  22, 12, 13, 9, 10, 25, 29,
                                    19, 8, 24, 14, 15, 16, 27, 17, 18, 11, 20, 0, 26, 7,  23};
    std::vector<int> path;
    // The limit of 40 ends the walk if the links form a ring; the path then has more than the 30
    // expected entries and the comparison fails instead of hanging.
    for (const CMiniGame22::CNode* p = mGame.GetSource().mNextPipe; p && path.size() < 40; p = p->mNextPipe)
        path.push_back(p->mNumber);
    EXPECT_EQ(path, order);
    // Pairs of a pipe number and the cell its splash must hit.
    const std::pair<int, int> spouts[] = {{1, 58},  {5, 86},  {7, 21},  {9, 43},
                                          {14, 14}, {18, 72}, {19, 27}, {22, 65}};
    for (const auto& [pipe, cell] : spouts)
        EXPECT_LT(FlatDistance(mGame.GetPipe(pipe).mSplash, Cell(cell)), 0.5f) << pipe;

    OpenTap();
    ASSERT_TRUE(RunUntil(
        mGame, [&] { return mGame.IsWon(); }, 120));
    for (int i = 0; i < CMiniGame22::kTiles; ++i)
        EXPECT_LE(mGame.GetTile(i).mHeat, 0.01f);
}

TEST_F(MiniGame22Test, APutOnATileATakenCellOrOffTheBoardSendsThePipeBack)
{
    struct SCase
    {
        const char* name;
        int pipe;
        dvkmath::Vec3f at;
    } cases[] = {
        {"a tile cell", 0, Cell(14)},
        {"the cell of a fixed pipe", 0, Cell(34)},
        {"a three-cell pipe over the board's edge", 1, Cell(5)},
        {"beside the board", 0, Cell(9) + dvkmath::Vec3f{0, 0, 90}},
    };
    for (const SCase& c : cases)
    {
        // Copied before the pipe is taken, as the place it must return to.
        const dvkmath::Vec3f home = mGame.GetPipe(c.pipe).mHome;
        Take(c.pipe);
        ASSERT_TRUE(mGame.GetPipe(c.pipe).mHeld) << c.name;
        PutAt(c.at);
        EXPECT_FALSE(mGame.GetPipe(c.pipe).mHeld) << c.name;
        EXPECT_EQ(mGame.IsHolding(), 0) << c.name;
        // The hand is empty right after the press, but the flight home needs these frames before
        // the position is compared.
        Frames(mGame, 2);
        EXPECT_LT(FlatDistance(mGame.GetPipe(c.pipe).mPosition, home), 0.5f) << c.name;
    }
    // One flight sound for each of the four refused puts.
    EXPECT_EQ(Sounds().Count(L"22_Fly_1"), 4);
    // A fitting cell takes it.
    Take(0);
    PutAt(Cell(71));
    Frames(mGame, 2);
    EXPECT_LT(FlatDistance(mGame.GetPipe(0).mPosition, Cell(71)), 0.5f);
    // A count of one also shows that none of the refused puts played the put sound.
    EXPECT_EQ(Sounds().Count(L"22_ME_Put_1"), 1);
}

TEST_F(MiniGame22Test, TilesCoolOnlyAboveAnOpeningOfNineTenthsAtAQuarterASecond)
{
    Shortcut();
    Frames(mGame, 80); // every tile hot
    const float hot = mGame.GetTile(0).mHeat;
    ASSERT_GE(hot, 1.0f);
    OpenTap();
    float previous = mGame.GetTile(0).mHeat;
    for (int i = 0; i < 12; ++i)
    {
        Frames(mGame, 1);
        // Above 0.9 a frame of 0.05 s takes 0.25 * 0.05 = 0.0125 off, so a heat of 1.0 becomes
        // 0.9875. At 0.9 or below the heat may not fall.
        const float heat = mGame.GetTile(0).mHeat;
        if (mGame.GetRecordedOpening() > 0.9f)
            EXPECT_NEAR(heat - previous, -0.25f * 0.05f, 1e-4f) << i;
        else
            EXPECT_GE(heat, previous) << i;
        previous = heat;
    }
    // No frame runs after the loop's last check, so this proves that the cooling branch was
    // reached at least once.
    EXPECT_GT(mGame.GetRecordedOpening(), 0.9f);
}

TEST_F(MiniGame22Test, TheHintBoxFreezesTheBoard)
{
    Take(0);
    const float heat = mGame.GetTile(3).mHeat;
    const dvkmath::Vec3f held = mGame.GetPipe(0).mPosition;
    // Shown while pipe 0 is in the hand, so the mouse move that follows would carry it if the
    // board were not frozen.
    Hint().mShown = true;
    MoveTo(100, 100);
    Frames(mGame, 10);
    EXPECT_FLOAT_EQ(mGame.GetTile(3).mHeat, heat);
    EXPECT_EQ(mGame.GetPipe(0).mPosition, held);
    PressOn(mGame, mGame.GetTap().mPick->GetPosition3D());
    EXPECT_FLOAT_EQ(mGame.GetTap().mMoveProgress, 0.0f);
}

TEST_F(MiniGame22Test, WithoutAWaterPoolTheSpoutsStillSplashAndTheNextStartMakesThePoolAgain)
{
    mGame.DropWater(); // as a failed set-up leaves it
    Shortcut();
    OpenTap();
    ASSERT_TRUE(RunUntil(
        mGame, [&] { return mGame.IsWon(); }, 120));
    // Playing on to the win does not bring the pool back; the Start below does.
    EXPECT_FALSE(mGame.HasWater());
    ASSERT_EQ(mGame.Start(), 0);
    EXPECT_TRUE(mGame.HasWater());
    Frames(mGame, 2);
}

} // namespace
