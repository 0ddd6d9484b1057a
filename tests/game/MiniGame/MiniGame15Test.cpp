// Mini-game 15 on the generated board: the magnet's reach, obstacles stopping the key, the free fall and
// the goal radius.
#include "MiniGame/MiniGame15.h"

#include "MiniGameFixture.h"

using namespace minitest;

namespace
{

// World (x, z) as a screen point.
struct SPoint
{
    float x, y;
};
SPoint Screen(float x, float z)
{
    return {x + 512.0f, 384.0f - z};
}

class MiniGame15Test : public MiniGameFixture
{
  protected:
    void SetUp() override
    {
        MiniGameFixture::SetUp();
        ASSERT_EQ(mGame.Init(8), 0);
        mGame.Start();
    }
    void CursorAt(float x, float z, int frames = 1)
    {
        const SPoint p = Screen(x, z);
        MoveTo(p.x, p.y);
        Frames(mGame, frames);
    }

    CMiniGame15 mGame{&mCore};
};

TEST_F(MiniGame15Test, TheKeyClingsWithinTenUnitsAndDropsAtTen)
{
    const dvkmath::Vec3f key = mGame.GetKey(); // (-32, -316) above the floor
    CursorAt(key.x + 10.0f, key.z);
    EXPECT_FALSE(mGame.IsAttached());
    CursorAt(key.x + 9.9f, key.z);
    EXPECT_TRUE(mGame.IsAttached());
    EXPECT_EQ(mSound.Count(L"15_Key_magnit"), 1);
    CursorAt(key.x + 9.9f, key.z + 60.0f, 1); // moved too far in one frame: the key drops
    EXPECT_FALSE(mGame.IsAttached());
    EXPECT_EQ(mSound.Count(L"15_Key_fall"), 1);
}

TEST_F(MiniGame15Test, DraggedIntoAnObstacleTheKeyStaysAtItsLastFreePlace)
{
    const dvkmath::Vec3f key = mGame.GetKey();
    CursorAt(key.x, key.z);
    ASSERT_TRUE(mGame.IsAttached());
    CursorAt(key.x, key.z - 6.0f); // into the floor, whose top lies 8 below the start
    CursorAt(key.x, key.z - 12.0f);
    EXPECT_TRUE(mGame.IsAttached());
    EXPECT_NEAR(mGame.GetKey().z, key.z - 6.0f, 1e-3f);
}

TEST_F(MiniGame15Test, AFreeKeyFallsFasterEachFrameAndRestsOnTheFirstObstacle)
{
    // Above the left shelf (top at screen y 500, world z -116) with the magnet far away.
    mGame.SetKey({-300.0f, 260.0f, 0.0f});
    CursorAt(400.0f, 300.0f);
    const float first = mGame.GetKey().z;
    CursorAt(400.0f, 300.0f);
    const float second = mGame.GetKey().z;
    EXPECT_LT(second - first, first - 0.0f); // the second step is longer than the first
    CursorAt(400.0f, 300.0f, 600);
    EXPECT_GT(mGame.GetKey().z, -116.0f);
    EXPECT_FALSE(mGame.OnObstacle(mGame.GetKey()));
    const float rest = mGame.GetKey().z;
    CursorAt(400.0f, 300.0f, 5);
    EXPECT_FLOAT_EQ(mGame.GetKey().z, rest);
}

TEST_F(MiniGame15Test, TheKeyCountsAsDeliveredWithinThirtyUnitsOfTheGoal)
{
    struct SCase
    {
        float dx;
        int end;
    } cases[] = {{29.0f, 1}, {31.0f, 0}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.dx);
        mGame.Start();
        mGame.SetKey({mGame.GetGoal().x + c.dx, 260.0f, mGame.GetGoal().z});
        CursorAt(400.0f, -100.0f);
        EXPECT_EQ(mGame.GetEnd(), c.end);
        EXPECT_EQ(mGame.IsWon(), c.end == 1);
    }
}

} // namespace
