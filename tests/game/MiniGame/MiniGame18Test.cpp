// Mini-game 18 on the generated windows: the half-cell rules of placing and removing, the rounding of a
// drop and the band beyond which a shard flies home, gravity with its landing sound, a shard taken out
// from under another, Vec2Length, and the rain cut to the windows drawing the same frame.
#include "MiniGame/MiniGame18.h"

#include "Objects/RORain.h"
#include "PlayHarness.h"

#include <dvkcore/FileSystem.h>
#include <dvkcore/RenderSetingsManager.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/StaticObject3D.h>

#include <cstdlib>
#include <memory>
#include <vector>

using namespace minitest;

namespace
{

TEST(Vec2Length, TheLengthOfTheXAndYParts)
{
    EXPECT_FLOAT_EQ(Vec2Length({3.0f, 4.0f, 100.0f}), 5.0f);
    EXPECT_EQ(Vec2Length({1.0f, 0.0f, 7.0f}), 1.0f);
    EXPECT_EQ(Vec2Length({0.0f, 0.0f, 2.0f}), 0.0f);
}

class MiniGame18Test : public CPlay
{
  protected:
    void SetUp() override
    {
        CPlay::SetUp();
        ASSERT_EQ(mGame.Init(8), 0);
        mGame.Start();
    }
    // The play-plane point over the centre of a shard's mask cell (a, b) where the shard lies now.
    dvkmath::Vec3f CellOf(int shard, int a, int b) const
    {
        const dvkmath::Vec3f at = mGame.Shard(shard).model->GetPosition3D();
        return {at.x + 40.0f * float(a) + 20.0f, 0.0f, at.z + 40.0f * float(b) + 20.0f};
    }
    // Takes a shard at its cell (a, b), carries it for a frame and lets it go with its corner at the given
    // point.
    void Carry(int shard, int a, int b, float cornerX, float cornerZ)
    {
        PressOn(mGame, CellOf(shard, a, b));
        ASSERT_EQ(mGame.GetHeld(), shard);
        const SScreen drop =
            ScreenOf({cornerX + 40.0f * float(a) + 20.0f, 0.0f, cornerZ + 40.0f * float(b) + 20.0f});
        MoveTo(drop.x, drop.y);
        Frames(mGame, 1);
        PressAt(mGame, drop);
    }
    bool SameCell(int column, int row, int type, int owner, int second) const
    {
        const CMiniGame18::SCell& c = mGame.Cell(0, column, row);
        return c.type == type && c.owner == owner && c.secondOwner == second;
    }

    CMiniGame18 mGame{&mCore};
};

TEST_F(MiniGame18Test, HalfCellsAreSharedByTwoShardsOfOneDiagonalAndNoMore)
{
    EXPECT_FALSE(mGame.CanPlace(5, 4, 0)); // its second column out of the window
    EXPECT_FALSE(mGame.CanPlace(5, 0, -1));
    ASSERT_TRUE(mGame.CanPlace(0, 0, 0));
    mGame.PlaceShard(0, 0, 0);
    EXPECT_TRUE(SameCell(0, 0, 3, 0, -1));
    EXPECT_TRUE(SameCell(1, 2, 1, 0, -1));
    EXPECT_FALSE(mGame.CanPlace(1, 0, 0)); // full on full
    ASSERT_TRUE(mGame.CanPlace(3, 1, 2));  // its half on shard 0's half of the same diagonal
    mGame.PlaceShard(3, 1, 2);
    EXPECT_TRUE(SameCell(1, 2, 1, 0, 3));
    // A third half on the shared cell has no room: placing it would take the cell from shard 3.
    EXPECT_FALSE(mGame.CanPlace(5, 0, 1));
    EXPECT_TRUE(mGame.CanPlace(0, 0, 0)); // a shard's own cells never stand in its way
    mGame.RemoveShard(0);
    EXPECT_TRUE(SameCell(1, 2, 1, 3, -1)); // the half passes to its second owner
    EXPECT_TRUE(SameCell(0, 0, 0, -1, -1));
    mGame.RemoveShard(3);
    EXPECT_TRUE(SameCell(1, 2, 0, -1, -1));
}

TEST_F(MiniGame18Test, ADropRoundsToTheNearestCellAndFarOutTheShardFliesHome)
{
    const dvkmath::Vec3f origin = CMiniGame18::WindowOrigin(2);
    // Shard 2 is one column wide and six rows tall; its corner let go at (dx, dz) cells from cell (0, 0).
    struct SCase
    {
        float dx, dz;
        int held; // 2 still in the hand, -1 let go
        bool placed, flying;
        int column, row;
    } cases[] = {
        {0.4f, 0.0f, -1, true, false, 0, 0},  {-1.4f, 0.0f, -1, true, false, 0, 0},
        {-1.6f, 0.0f, 2, false, false, 0, 0}, {-2.6f, 0.0f, 2, false, true, 0, 0},
        {4.4f, 4.45f, -1, true, false, 4, 4}, {0.0f, 5.0f, 2, false, false, 0, 0},
        {0.0f, 11.6f, 2, false, true, 0, 0},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.dx << " " << c.dz);
        mGame.Start();
        Carry(2, 0, 0, origin.x + 40.0f * c.dx, origin.z + 40.0f * c.dz);
        EXPECT_EQ(mGame.GetHeld(), c.held);
        EXPECT_EQ(mGame.Shard(2).placed != 0, c.placed);
        EXPECT_EQ(mGame.GetFlyingBack() != 0, c.flying);
        if (c.placed)
        {
            EXPECT_EQ(mGame.Shard(2).column, c.column);
            EXPECT_EQ(mGame.Shard(2).row, c.row);
        }
        if (c.flying)
        {
            EXPECT_TRUE(RunUntil(
                mGame, [&] { return mGame.GetHeld() < 0; }, 20));
            EXPECT_EQ(mGame.Shard(2).model->GetPosition3D(), mGame.Shard(2).home);
        }
    }
}

TEST_F(MiniGame18Test, AShardFallsRowByRowAcceleratingAndSoundsWhenItLands)
{
    const dvkmath::Vec3f origin = CMiniGame18::WindowOrigin(2);
    Carry(2, 0, 0, origin.x + 160.0f, origin.z + 160.0f); // column 4, row 4 over empty rows
    ASSERT_TRUE(mGame.Shard(2).placed);
    EXPECT_EQ(Sounds().Count(L"mg18_GL_Put_1"), 0);
    // 9.8 rows/s^2: four rows take about sqrt(4 / 4.9) s.
    const int frames = FramesUntil(
        mGame, [&] { return mGame.Shard(2).row == 0; }, 100);
    EXPECT_NEAR(frames * 0.05f, std::sqrt(4.0f / 4.9f), 0.1f);
    EXPECT_EQ(Sounds().Count(L"mg18_GL_Put_1"), 1);
    EXPECT_EQ(mGame.Shard(2).fallSpeed, 0.0f);
    Frames(mGame, 5);
    EXPECT_EQ(mGame.Shard(2).row, 0);
    EXPECT_FLOAT_EQ(mGame.Shard(2).model->GetPosition3D().z, origin.z);
}

TEST_F(MiniGame18Test, TakingAShardOutLetsTheOneAboveItFall)
{
    mGame.PlaceShard(1, 0, 0); // a bar along the bottom row
    mGame.PlaceShard(2, 0, 1); // a column standing on it
    Frames(mGame, 10);
    ASSERT_EQ(mGame.Shard(2).row, 1);
    PressOn(mGame, CellOf(1, 2, 0)); // under the column's right: shard 1 is taken
    ASSERT_EQ(mGame.GetHeld(), 1);
    EXPECT_FALSE(mGame.Shard(1).placed);
    EXPECT_TRUE(RunUntil(
        mGame, [&] { return mGame.Shard(2).row == 0; }, 40));
}

TEST_F(MiniGame18Test, AShardOfTheLeftWindowNeverGoesIntoTheRightOne)
{
    const dvkmath::Vec3f right = CMiniGame18::WindowOrigin(7);
    Carry(2, 0, 0, right.x, right.z); // far right of its own window: it flies home
    EXPECT_TRUE(mGame.GetFlyingBack());
    EXPECT_FALSE(mGame.Shard(2).placed);
}

} // namespace

namespace
{

// The game drawn at the window's size, to compare its pictures.
class MiniGame18Picture : public CPlay
{
  protected:
    static constexpr int kW = 1024;

    void SetUp() override
    {
        CPlay::SetUp();
        OpenRender(mRender);
        if (HasFatalFailure())
            return;
        mRender->SetFrameReuse(false); // each draw as it comes, not only where frames differ
        mCore.GetFileSystem()->InsertPath(L"Data\\Textures", dvkcore::CFileSystem::kPathTextures);
        mGame = std::make_unique<CMiniGame18>(&mCore);
        ASSERT_EQ(mGame->Init(8), 0);
        ASSERT_GE(mGame->Load(8), 0); // the rain's pool, as the scene that starts the game loads it
        ASSERT_EQ(mGame->Start(), 0);
    }
    void TearDown() override
    {
        mGame.reset();
        mRender->Release();
        CPlay::TearDown();
    }
    std::vector<uint8_t> Picture()
    {
        std::vector<uint8_t> rgba;
        for (int i = 0; i < 2; ++i) // a game may place a part while drawing it for the next frame
        {
            mRender->Begin();
            mRender->Clear();
            mRender->SetTransform(D3DTS_VIEW, mCamera.GetViewMatrix());
            mRender->SetTransform(D3DTS_PROJECTION, mCamera.GetProjectionMatrix());
            mGame->Render();
            mRender->End();
        }
        int w = 0, h = 0;
        EXPECT_TRUE(mRender->ReadPixels(rgba, w, h));
        return rgba;
    }

    dvkcore::CRenderSystem* mRender = nullptr;
    std::unique_ptr<CMiniGame18> mGame;
};

// The wall in front of the rain hides it but over the windows: the rain cut to them shows the same
// frame, a shard carried over a window too.
TEST_F(MiniGame18Picture, TheRainCutToTheWindowsLeavesTheFrameAsItWas)
{
    Frames(*mGame, 25); // faded in, the rain falling over the whole screen
    const CMiniGame18::SShard& shard = mGame->Shard(2);
    for (int a = 0; a < 5 && mGame->GetHeld() < 0; ++a)
        for (int b = 0; b < 6 && mGame->GetHeld() < 0; ++b)
            if (shard.mask[size_t(a)][size_t(b)] == 3)
                PressOn(*mGame, {shard.home.x + 40.0f * float(a) + 20.0f, 0.0f,
                                 shard.home.z + 40.0f * float(b) + 20.0f});
    ASSERT_EQ(mGame->GetHeld(), 2);
    MoveTo(400, 400);
    Frames(*mGame, 2);
    const std::vector<uint8_t> cut = Picture();
    const PointsSystem& pool = *mGame->GetRain()->GetPool();
    ASSERT_GT(pool.mCountLive, 80);
    // Most drops fall outside the windows: far fewer vertices than six a drop.
    EXPECT_LT(pool.GetDrawnVertices(), 6 * pool.mCountLive / 2);
    EXPECT_GT(pool.GetDrawnVertices(), 0);

    mGame->GetRain()->SetClip({});
    const std::vector<uint8_t> whole = Picture();
    ASSERT_EQ(cut.size(), whole.size());
    // The 8-bit blend of the wall's filtered texels lets a step or two of what lies under them through;
    // more than that would be rain shown or hidden.
    int differing = 0;
    for (size_t i = 0; i < cut.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(int(cut[i + c]) - int(whole[i + c])) > 2)
            {
                if (differing < 5)
                    ADD_FAILURE() << "at " << (i / 4) % kW << ", " << (i / 4) / kW << ": " << int(cut[i + c])
                                  << " against " << int(whole[i + c]);
                ++differing;
                break;
            }
    EXPECT_EQ(differing, 0);
}

// The fade's dark screen shows while the game opens; once it is clear it is no longer drawn, and the
// frame is the board's.
TEST_F(MiniGame18Picture, TheFadeDarkensTheOpeningFramesOnly)
{
    const auto brightness = [](const std::vector<uint8_t>& rgba)
    {
        long long sum = 0;
        for (size_t i = 0; i < rgba.size(); i += 4)
            sum += rgba[i] + rgba[i + 1] + rgba[i + 2];
        return double(sum) / double(rgba.size() / 4);
    };
    Frames(*mGame, 1);
    const double opening = brightness(Picture());
    Frames(*mGame, 24);
    const double open = brightness(Picture());
    EXPECT_LT(opening, open * 0.2);
    EXPECT_GT(open, 100.0);
}

} // namespace
