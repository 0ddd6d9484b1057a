// Mini-game 40 on the generated veranda: the links along the rails, the streams that grow and feed,
// taking and setting fans, the chain cut by a taken fan, and the two wins (goal socket, blown dust).
#include "MiniGame/MiniGame40.h"

#include "PlayHarness.h"

#include <dvkcore/FileSystem.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/wstr.h>

#include <TempDir.h>
#include <dvkfixture/ModelFileBuilder.h>

#include <cmath>
#include <limits>

using namespace minitest;

namespace
{

class MiniGame40Test : public CPlay
{
  protected:
    void SetUp() override
    {
        CPlay::SetUp();
        ASSERT_GE(mGame.Init(8), 0);
        ASSERT_EQ(mGame.Start(), 0);
    }
    // The socket at grid cell (c, r) of the generated field.
    dvkmath::Vec3f Cell(int c, int r) const
    {
        return {-364.0f + 52.0f * float(c), 0.0f, -234.0f + 52.0f * float(r)};
    }
    const CMiniGame40::CFan& Fan(int k) const { return mGame.GetFan(k); }
    // Takes fan k and sets it on the socket of (c, r).
    void Move(int k, int c, int r)
    {
        PressOn(mGame, Fan(k).mPos);
        ASSERT_EQ(Fan(k).mHeld, 1) << k;
        PressOn(mGame, Cell(c, r));
        ASSERT_EQ(Fan(k).mHeld, 0) << k;
    }
    bool Near(const dvkmath::Vec3f& a, const dvkmath::Vec3f& b) const
    {
        return std::hypot(a.x - b.x, a.z - b.z) < 0.01f;
    }

    CMiniGame40 mGame{&mCore};
};

TEST_F(MiniGame40Test, TheFieldHasItsSocketsAndTheFansStartAtTheirHomes)
{
    ASSERT_GE(mGame.GetSocketCount(), 97);
    EXPECT_TRUE(Near(mGame.Socket(CMiniGame40::kSourceSocket), Cell(0, 10)));
    EXPECT_TRUE(Near(mGame.Socket(CMiniGame40::kGoalSocket), Cell(13, 7)));
    for (int k = 0; k < CMiniGame40::kFans; ++k)
        EXPECT_TRUE(Near(Fan(k).mPos, mGame.Socket(CMiniGame40::kHomes[size_t(k)]))) << k;
    EXPECT_FLOAT_EQ(mGame.GetDustAlpha(), 1.0f);
}

TEST_F(MiniGame40Test, OnlyTheSourceHasAirAtTheStartAndItsStreamRunsPastTheEndOfItsRail)
{
    const CMiniGame40::CFan& source = Fan(CMiniGame40::kSourceFan);
    EXPECT_EQ(source.mFed, 1);
    EXPECT_EQ(source.mStreams[2].blocked, 1);
    ASSERT_NE(source.mLinks[1], nullptr);
    EXPECT_TRUE(source.mLinks[1]->mMarker);
    EXPECT_TRUE(Near(source.mLinks[1]->mPos, Cell(8, 10)));
    EXPECT_EQ(source.mLinks[0], nullptr);
    EXPECT_EQ(source.mLinks[2], nullptr); // no socket below the source
    Frames(mGame, 1);
    EXPECT_FLOAT_EQ(source.mStreams[1].targetLength, 8.0f * 52.0f / 8.0f + 2.625f);
    Frames(mGame, 60);
    for (int k = 0; k < CMiniGame40::kSourceFan; ++k)
        EXPECT_EQ(Fan(k).mFed, 0) << k;
    EXPECT_FALSE(mGame.IsWon());
    EXPECT_GE(source.mStreams[1].length, 54.625f);
}

TEST_F(MiniGame40Test, LinksFollowTheRailInStepsOf52AndFindAFanWithinSevenUnits)
{
    struct SCase
    {
        float offset; // of fan 1 from the socket at (8, 10), across the rail
        bool linked;
    };
    const SCase cases[] = {{0.0f, true}, {6.9f, true}, {7.1f, false}};
    for (const SCase& c : cases)
    {
        mGame.GetFan(1).mPos = Cell(8, 10) + dvkmath::Vec3f{0.0f, 0.0f, c.offset};
        mGame.BuildLinks();
        const CMiniGame40::CFan* link = Fan(CMiniGame40::kSourceFan).mLinks[1];
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link == &Fan(1), c.linked) << c.offset;
    }
    // Set on (6, 10), the fan is the source's link and reaches down column 6 to the rail's end (6, 3).
    ASSERT_EQ(mGame.Start(), 0);
    Move(1, 6, 10);
    EXPECT_EQ(Fan(CMiniGame40::kSourceFan).mLinks[1], &Fan(1));
    EXPECT_EQ(Fan(1).mLinks[3], &Fan(CMiniGame40::kSourceFan));
    ASSERT_NE(Fan(1).mLinks[2], nullptr);
    EXPECT_TRUE(Near(Fan(1).mLinks[2]->mPos, Cell(6, 3)));
    EXPECT_EQ(Fan(1).mLinks[0], nullptr);
}

TEST_F(MiniGame40Test, AStreamGrowsForASecondAndFeedsTheFanItReaches)
{
    // The source's stream started with the first frame towards the end of its rail and goes on to the
    // fan set there: it arrives a second after it started.
    Move(1, 8, 10);
    const CMiniGame40::CFan& source = Fan(CMiniGame40::kSourceFan);
    Frames(mGame, 17);
    EXPECT_EQ(Fan(1).mFed, 0);
    Frames(mGame, 2);
    EXPECT_EQ(Fan(1).mFed, 1);
    EXPECT_EQ(Fan(1).mSourceFan, CMiniGame40::kSourceFan);
    EXPECT_EQ(Fan(1).mSourceStream, 1);
    EXPECT_FLOAT_EQ(Fan(1).mStreams[3].length, 0.0f); // no stream back at the source
    EXPECT_FLOAT_EQ(source.mStreams[1].length, 52.0f);
    // It passes the air on down its column.
    Frames(mGame, 2);
    EXPECT_GT(Fan(1).mStreams[2].progress, 0.0f);
}

TEST_F(MiniGame40Test, TakingAFanThatCarriesTheStreamCutsTheChainBehindIt)
{
    Move(1, 8, 10);
    Move(2, 8, 7);
    ASSERT_TRUE(RunUntil(
        mGame, [&] { return Fan(2).mFed == 1; }, 60));
    Frames(mGame, 3);
    PressOn(mGame, Fan(1).mPos); // taken
    ASSERT_EQ(Fan(1).mHeld, 1);
    EXPECT_EQ(Fan(1).mSourceFan, -1);
    // The source's stream reaches at once to the end of its rail.
    EXPECT_FLOAT_EQ(Fan(CMiniGame40::kSourceFan).mStreams[1].length, 416.0f * 0.125f);
    EXPECT_TRUE(Fan(CMiniGame40::kSourceFan).mLinks[1]->mMarker);
    Frames(mGame, 1); // the power no longer reaches fan 2, which keeps its air this frame
    EXPECT_EQ(Fan(2).mPowered, 0);
    EXPECT_EQ(Fan(2).mFed, 1);
    Frames(mGame, 1);
    EXPECT_EQ(Fan(2).mFed, 0);
    for (const CMiniGame40::SStream& stream : Fan(2).mStreams)
        EXPECT_FLOAT_EQ(stream.length, 0.0f);
    EXPECT_EQ(Sounds().Count(L"40_NE_Take_1"), 3);
}

TEST_F(MiniGame40Test, TheSourceFanIsNeverTakenAndAFanOverItIs)
{
    PressOn(mGame, Fan(CMiniGame40::kSourceFan).mPos);
    EXPECT_EQ(mGame.IsCarrying(), 0);
    EXPECT_EQ(Sounds().Count(L"40_NE_Take_1"), 0);
    CMiniGame40::CFan& fan = mGame.GetFan(6);
    fan.mPos = Fan(CMiniGame40::kSourceFan).mPos + dvkmath::Vec3f{10.0f, 0.0f, 0.0f};
    fan.mPick->SetPosition3D({fan.mPos.x, fan.mPick->GetPosition3D().y, fan.mPos.z});
    PressOn(mGame, Fan(CMiniGame40::kSourceFan).mPos + dvkmath::Vec3f{5.0f, 0.0f, 0.0f});
    EXPECT_EQ(Fan(6).mHeld, 1);
    EXPECT_EQ(Fan(CMiniGame40::kSourceFan).mHeld, 0);
}

TEST_F(MiniGame40Test, ACarriedFanGoesOnlyOnAFreeSocketWithin26AndEveryClickPlaysThePut)
{
    struct SCase
    {
        dvkmath::Vec3f at;
        bool setDown;
        const char* what;
    };
    const SCase cases[] = {
        {Cell(7, 10) + dvkmath::Vec3f{25.0f, 0.0f, 0.0f}, true, "25 from a free socket"},
        {Cell(7, 10) + dvkmath::Vec3f{0.0f, 0.0f, -26.0f}, false, "26 from it"},
        {Cell(3, 9), false, "on fan 2's socket"},
        {Cell(0, 10), false, "on the source"},
    };
    for (const SCase& c : cases)
    {
        ASSERT_EQ(mGame.Start(), 0);
        Sounds().mPlayed.clear();
        PressOn(mGame, Fan(1).mPos);
        ASSERT_EQ(Fan(1).mHeld, 1);
        PressOn(mGame, c.at);
        EXPECT_EQ(Fan(1).mHeld, c.setDown ? 0 : 1) << c.what;
        EXPECT_EQ(mGame.IsCarrying(), c.setDown ? 0 : 1) << c.what;
        EXPECT_EQ(Sounds().Count(L"40_NE_Put_1"), 1) << c.what;
        if (c.setDown)
            EXPECT_TRUE(Near(Fan(1).mPos, Cell(7, 10))) << c.what;
        else
            EXPECT_TRUE(Near(Fan(1).mPos, c.at)) << c.what; // on the cursor
    }
}

TEST_F(MiniGame40Test, AFanWithAirOnTheGoalWins)
{
    Move(1, 8, 10);
    Move(2, 8, 7);
    Move(3, 13, 7);
    const int frames = FramesUntil(
        mGame, [&] { return mGame.IsWon(); }, 100);
    EXPECT_NEAR(frames, 57, 3); // three streams of a second each, from the first frame on
    EXPECT_EQ(Fan(3).mFed, 1);
    EXPECT_FLOAT_EQ(Fan(3).mStreams[3].length, 0.0f);
    EXPECT_EQ(mGame.IsCarrying(), 1); // nothing can be taken any more
    PressOn(mGame, Fan(5).mPos);
    EXPECT_EQ(Fan(5).mHeld, 0);
}

TEST_F(MiniGame40Test, AFanBlowingUpFromAGrateClearsTheDustInASecondAndWins)
{
    // The air down column 6, along the rail of row 3 to (0, 3), down to (0, 0) and along the bottom
    // rail to fan 0 on its grate, which blows up column 3 to the rail's end.
    Move(1, 6, 10);
    Move(2, 6, 3);
    Move(3, 0, 3);
    Move(5, 0, 0);
    ASSERT_TRUE(RunUntil(
        mGame, [&] { return mGame.IsDustBlown() != 0; }, 140));
    EXPECT_EQ(Fan(0).mFed, 1);
    EXPECT_GT(Fan(0).mStreams[0].length, 3.0f);
    EXPECT_FALSE(mGame.IsWon());
    const int frames = FramesUntil(
        mGame, [&] { return mGame.IsWon(); }, 40);
    EXPECT_NEAR(frames, 20, 1); // alpha falls by dt from the frame it was blown
    EXPECT_LE(mGame.GetDustAlpha(), 0.0f);
}

TEST_F(MiniGame40Test, TheParticleCallbacks)
{
    EXPECT_FLOAT_EQ(CMiniGame40::ParticleSizeTimes30(0.5f), 15.0f);
    EXPECT_EQ(CMiniGame40::ParticleColorFadeWhiteTwice(0.0f), 0xFFFFFFFFu);
    EXPECT_EQ(CMiniGame40::ParticleColorFadeWhiteTwice(0.5f), 0xFFFFFFFFu);
    EXPECT_EQ(CMiniGame40::ParticleColorFadeWhiteTwice(0.75f), 0x80FFFFFFu);
    EXPECT_EQ(CMiniGame40::ParticleColorFadeWhiteTwice(1.0f), 0x00FFFFFFu);
}

TEST_F(MiniGame40Test, WhileTheRulesShowNoFanIsTakenAndNoAirMoves)
{
    Hint().mShown = true;
    PressOn(mGame, Fan(1).mPos);
    EXPECT_EQ(Fan(1).mHeld, 0);
    Frames(mGame, 30);
    EXPECT_FLOAT_EQ(Fan(CMiniGame40::kSourceFan).mStreams[1].length, 0.0f);
}

TEST_F(MiniGame40Test, ASocketOffTheBoardEndsEveryPathAndIsReported)
{
    // The shipped sockets and, after them, one that is not a number (the model reader puts it at 0 and
    // warns) and one far off the board (the reader caps it at 1e6; the game reports it).
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct SCase
    {
        dvkfixture::SPoint3 odd;
        const wchar_t* row;
    };
    for (const auto& [odd, row] : {SCase{{nan, 0.0f, 10.0f}, L"Bad POSITION of P_doroga = nan"},
                                   SCase{{1e30f, 0.0f, 0.0f}, L"minigame 40 socket"}})
    {
        std::vector<dvkfixture::SPoint3> points;
        for (int i = 0; i < mGame.GetSocketCount(); ++i)
            points.push_back({mGame.Socket(i).x, 0.0f, mGame.Socket(i).z});
        points.push_back(odd);
        dvktest::TempDir dir;
        dvkfixture::CModelFileBuilder set;
        set.AddPoints("P_doroga", points);
        ASSERT_TRUE(set.Write(dir.Path() / "minigame_vintiliator.DVKP"));
        mCore.GetFileSystem()->Release();
        mCore.GetFileSystem()->InsertPath(plat::Utf8ToWide(dir.Path().string()).c_str(),
                                          dvkcore::CFileSystem::kPathModels);
        mCore.GetFileSystem()->InsertPath(L"Data\\Models", dvkcore::CFileSystem::kPathModels);
        dvkcore::ClearLogReports();
        CMiniGame40 game(&mCore);
        ASSERT_GE(game.Init(8), 0); // returns: no path walks on for ever
        EXPECT_EQ(LogCount(row), 1) << odd.x;
        // The board plays as the shipped one does: the source feeds the fan its rail reaches.
        ASSERT_EQ(game.Start(), 0);
        EXPECT_EQ(game.GetFan(CMiniGame40::kSourceFan).mFed, 1);
        for (int r = 0; r < 4; ++r)
            EXPECT_EQ(game.GetFan(CMiniGame40::kSourceFan).mLinks[size_t(r)] != nullptr,
                      Fan(CMiniGame40::kSourceFan).mLinks[size_t(r)] != nullptr)
                << r;
    }
}

} // namespace
