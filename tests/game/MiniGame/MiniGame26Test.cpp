// Mini-game 26: the wall test's three branches, the first touch's bounce per wall, the stop in a corner
// and the devices' cones on the shared physics step; on the generated field the same path at every
// frame time, the drop on a socket or the flight home, the game after a win, and the failed start
// button form.
#include "MiniGame/MiniGame26.h"

#include "PlayHarness.h"

#include <RepoPaths.h>
#include <TempDir.h>

#include <filesystem>

using namespace minitest;

namespace
{

namespace fs = std::filesystem;

TEST(MiniGame26Physics, TheCircleTouchesTheSegmentsNearestPoint)
{
    struct SCase
    {
        const char* what;
        float px, pz;
        int touches;
    };
    // The segment from (0, 0) to (100, 0), radius 10.
    const SCase cases[] = {
        {"before A, within the radius", -6, 6, 1},
        {"before A, out of it", -8, 8, 0},
        {"over the middle, within", 50, 9.5f, 1},
        {"over the middle, out", 50, 10.5f, 0},
        {"past B, within", 107, -7, 1},
        {"past B, out", 108, -7, 0},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(mg26::CircleTouchesSegment(c.px, 0, c.pz, 10, 0, 0, 0, 100, 0, 0), c.touches) << c.what;
}

// One physics step of a ball at rest (not running) on the given walls' contact flags.
mg26::SBall StepAt(float x, float z, float vx, float vz, std::array<int, mg26::kWalls> contact = {})
{
    mg26::SBall ball{x, z, vx, vz};
    std::array<mg26::SDeviceState, mg26::kDevices> devices{};
    mg26::Step(ball, contact, devices, false, 0, 0);
    return ball;
}

TEST(MiniGame26Physics, AFirstTouchBouncesByTheWallsFactorWhicheverWayTheBallMoves)
{
    struct SCase
    {
        const char* what;
        float x, z, vz;
        float keeps; // of the speed along the normal
    };
    const SCase cases[] = {
        {"the floor (wall 15), falling", 0, -216, -100, -0.2f},
        {"the floor, rising", 0, -216, 100, -0.2f},
        {"the bottom frame (wall 7), falling", 120, -295, -100, -0.74f},
        {"the bottom frame, rising", 120, -295, 100, -0.74f},
    };
    for (const SCase& c : cases)
    {
        const mg26::SBall ball = StepAt(c.x, c.z, 0, c.vz);
        EXPECT_NEAR(ball.vz, c.keeps * c.vz, 0.05f) << c.what; // the floor slopes by 0.4 degrees
    }
}

TEST(MiniGame26Physics, ABallPushedIntoTwoWallsItTouchesStopsDead)
{
    std::array<int, mg26::kWalls> contact{};
    contact[6] = contact[7] = 1; // already touching the left and the bottom frame
    const mg26::SBall ball = StepAt(-246, -296, -50, -40, contact);
    EXPECT_EQ(ball.vx, 0.0f);
    EXPECT_EQ(ball.vz, 0.0f);
}

TEST(MiniGame26Physics, ADeviceActsOnlyInsideItsConeAndRange)
{
    struct SCase
    {
        const char* what;
        int kind;
        float dx, dz; // the device's direction; it stands at (0, 0)
        float bx, bz; // the ball
        float vx, vz; // the push
    };
    const SCase cases[] = {
        {"a valve straight ahead", 0, 1, 0, 100, 0, 30, 0},
        {"a magnet straight ahead pulls", 1, 1, 0, 100, 0, -21, 0},
        {"a valve, ball 20 degrees off", 0, 1, 0, 94, 34.2f, 28.166f, 10.248f},
        {"a valve, ball 25 degrees off", 0, 1, 0, 90.6f, 42.3f, 0, 0},
        {"a valve, ball beyond the range", 0, 1, 0, 131, 0, 0, 0},
        // Facing left the device's angle is pi; a ball below the axis has an angle near -pi, and the
        // difference is not unwrapped.
        {"a valve facing left, ball just below its axis", 0, -1, 0, -100, -1, 0, 0},
        {"a valve facing left, ball just above", 0, -1, 0, -100, 1, -29.99f, 0.3f},
    };
    for (const SCase& c : cases)
    {
        mg26::SDeviceState device;
        device.kind = c.kind;
        device.dx = c.dx;
        device.dz = c.dz;
        device.active = 1;
        mg26::SBall ball{c.bx, c.bz, 0, 0};
        mg26::ApplyDevice(device, ball);
        EXPECT_NEAR(ball.vx, c.vx, 0.05f) << c.what;
        EXPECT_NEAR(ball.vz, c.vz, 0.05f) << c.what;
    }
}

class MiniGame26Test : public CPlay
{
  protected:
    void SetUp() override
    {
        CPlay::SetUp();
        ASSERT_EQ(mGame.Init(8), 0);
        ASSERT_EQ(mGame.Start(), 0);
    }
    SScreen StartButton() const
    {
        const dvkmath::Vec3f c = mGame.GetStartButtonCentre();
        return {c.x, c.y};
    }
    // The device taken from its home, carried to `at` and put down there.
    void Carry(int device, SScreen at)
    {
        PressOn(mGame, mGame.GetDevice(device).mHome);
        MoveTo(at.x, at.y);
        Frames(mGame, 1);
        PressAt(mGame, at);
    }

    CMiniGame26 mGame{&mCore};
};

TEST_F(MiniGame26Test, TheBallTakesTheSamePathAtEveryFrameTime)
{
    // The path in frames of 0.01 s, then in frames of 0.05 s from a fresh start: the second one's
    // positions are every fifth of the first's.
    auto run = [&](float dt, int frames)
    {
        mGame.Start();
        ClickAt(mGame, StartButton().x, StartButton().y, dt);
        std::vector<dvkmath::Vec3f> path;
        for (int f = 0; f < frames; ++f)
        {
            Frames(mGame, 1, dt);
            if (path.empty() || path.back() != mGame.GetBall())
                path.push_back(mGame.GetBall());
        }
        return path;
    };
    const std::vector<dvkmath::Vec3f> fine = run(0.01f, 300);
    const std::vector<dvkmath::Vec3f> coarse = run(0.05f, 50);
    ASSERT_GT(coarse.size(), 40u);
    size_t at = 0;
    for (const dvkmath::Vec3f& p : coarse)
    {
        while (at < fine.size() && fine[at] != p)
            ++at;
        ASSERT_LT(at, fine.size()) << "a position of the 0.05 s run the 0.01 s run never passed";
    }
    EXPECT_GT(Sounds().Count(L"26_Ball_0"), 0); // it bounced on the way
}

TEST_F(MiniGame26Test, ADeviceLandsOnAFreeSocketWithin30ElseFliesHome)
{
    struct SCase
    {
        float off; // from socket 1 along x
        int lands;
    };
    for (const SCase c : {SCase{29.0f, 1}, SCase{30.0f, 0}})
    {
        mGame.Start();
        const dvkmath::Vec3f socket = mGame.GetSocket(1);
        Carry(0, ScreenOf(socket + dvkmath::Vec3f{c.off, 0, 0}));
        Frames(mGame, 4); // the flight
        const CMiniGame26::SDevice& device = mGame.GetDevice(0);
        EXPECT_EQ(device.mActive, c.lands) << c.off;
        EXPECT_EQ(mGame.IsSocketTaken(1), c.lands) << c.off;
        EXPECT_EQ(mGame.IsCarrying(), 0);
        const dvkmath::Vec3f rest = c.lands ? socket : device.mHome;
        EXPECT_NEAR(device.mPosition.x, rest.x, 1e-3f) << c.off;
        EXPECT_NEAR(device.mPosition.z, rest.z, 1e-3f) << c.off;
    }
    EXPECT_EQ(Sounds().Count(L"26_ME_Click_1"), 1);
    EXPECT_EQ(Sounds().Count(L"26_Fly_1"), 1);
    // A device taken off its socket frees it at once.
    mGame.Start();
    Carry(1, ScreenOf(mGame.GetSocket(2)));
    Frames(mGame, 4);
    ASSERT_EQ(mGame.IsSocketTaken(2), 1);
    PressOn(mGame, mGame.GetSocket(2));
    EXPECT_EQ(mGame.IsSocketTaken(2), 0);
    EXPECT_EQ(mGame.GetDevice(1).mActive, 0);
    EXPECT_EQ(mGame.GetDevice(1).mCarried, 1);
}

TEST_F(MiniGame26Test, AfterAWinNothingIsTakenAndStartDoesNothing)
{
    PlayScript(mGame, "MiniGame26", 0);
    ASSERT_TRUE(RunUntil(
        mGame, [&] { return mGame.IsWon(); }, 100));
    EXPECT_GE(mGame.GetExitProgress(), 1.0f);
    EXPECT_EQ(Sounds().Count(L"26_Ball_1"), 1);
    const dvkmath::Vec3f ball = mGame.GetBall();
    ClickAt(mGame, StartButton().x, StartButton().y);
    PressOn(mGame, mGame.GetDevice(0).mPosition);
    Frames(mGame, 2);
    EXPECT_NEAR(mGame.GetBall().x, ball.x, 1.0f); // still in the cup, not back at the start
    EXPECT_NEAR(mGame.GetBall().z, ball.z, 1.0f);
    EXPECT_EQ(mGame.GetDevice(0).mCarried, 0);
    EXPECT_EQ(mGame.GetDevice(0).mActive, 1);
}

TEST_F(MiniGame26Test, AClickOnStartDropsTheBallAndASecondPutsItBack)
{
    ClickAt(mGame, StartButton().x, StartButton().y);
    EXPECT_EQ(mGame.IsRunning(), 1);
    Frames(mGame, 6);
    EXPECT_LT(mGame.GetBall().z, mg26::kBallStartZ - 10.0f);
    ClickAt(mGame, StartButton().x, StartButton().y);
    // Back at the start with no speed, then falling again within the click's frame (five steps).
    EXPECT_NEAR(mGame.GetBall().x, mg26::kBallStartX, 0.01f);
    EXPECT_NEAR(mGame.GetBall().z, mg26::kBallStartZ, 1.6f);
    EXPECT_GE(mGame.GetVelocity().z, -50.0f);
    EXPECT_EQ(Sounds().Count(L"26_Button_3_up"), 2);
}

TEST_F(MiniGame26Test, AStartButtonFormThatFailsToLoadFailsTheGame)
{
    // A data folder like the shipped one without MG26ButtonsMenu.xml.
    dvktest::TempDir dir;
    const fs::path data = dvktest::RepoRoot() / "Data";
    fs::create_directory(dir.Path() / "Data");
    for (const fs::directory_entry& entry : fs::directory_iterator(data))
        if (entry.path().filename() != "MiniGame")
            fs::create_directory_symlink(entry.path(), dir.Path() / "Data" / entry.path().filename());
    fs::create_directory(dir.Path() / "Data" / "MiniGame");
    for (const fs::directory_entry& entry : fs::directory_iterator(data / "MiniGame"))
        if (entry.path().filename() != "MG26ButtonsMenu.xml")
            fs::create_symlink(entry.path(), dir.Path() / "Data" / "MiniGame" / entry.path().filename());
    dvktest::ScopedCwd cwd(dir.Path());
    dvkcore::ClearLogReports();
    CMiniGame26 game(&mCore);
    EXPECT_LT(game.Init(8), 0);
    EXPECT_EQ(LogCount(L"Load ButtonsMenu"), 1);
}

} // namespace
