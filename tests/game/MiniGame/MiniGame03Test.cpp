// Mini-game 03 on the generated swing: the in-time part of the swing, the blow beside the log, the swing
// speeding up per split, eight splits played through the game with a fixed seed, and a short point file.
#include "MiniGame/MiniGame03.h"

#include "MiniGameFixture.h"

#include <plat/crt.h>
#include <plat/wstr.h>

#include <dvkfixture/ModelFileBuilder.h>

#include <cmath>

using namespace minitest;

namespace
{

class MiniGame03Test : public MiniGameFixture
{
  protected:
    void SetUp() override
    {
        MiniGameFixture::SetUp();
        crt::srand(7);
        ASSERT_EQ(mGame.Init(8), 0);
        mGame.Start();
    }
    // The swing position (0..1) where the axe stands at x.
    float SwingAt(float x) const { return 1.0f - (x - mGame.GetB().x) / (mGame.GetA().x - mGame.GetB().x); }
    void ClickWithSwing(float s, float dt = 0.01f)
    {
        mGame.SetSwing(s);
        PressAt(mGame, 512, 384, dt);
    }

    CMiniGame03 mGame{&mCore};
};

TEST_F(MiniGame03Test, OnlyTheInTimePartOfTheSwingChops)
{
    struct SCase
    {
        float s;
        int phase;
    } cases[] = {
        {0.68f, -1}, {0.3f, -1}, {0.69f, CMiniGame03::kWrongMoment}, {0.29f, CMiniGame03::kWrongMoment}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.s);
        mGame.Start();
        ClickWithSwing(c.s);
        // In time, the blow is a chop or a blow beside the log, never one at the wrong moment.
        if (c.phase < 0)
            EXPECT_NE(mGame.GetPhase(), CMiniGame03::kWrongMoment);
        else
            EXPECT_EQ(mGame.GetPhase(), c.phase);
    }
}

TEST_F(MiniGame03Test, ThirtyUnitsBesideTheLogIsABlowBeside)
{
    struct SCase
    {
        float beside;
        int phase;
    } cases[] = {{29.9f, CMiniGame03::kChop}, {30.1f, CMiniGame03::kBeside}, {-30.1f, CMiniGame03::kBeside}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.beside);
        mGame.Start(); // a new random log
        const float target = CMiniGame03::kTargets[mGame.GetLog()];
        const float s = SwingAt(target + c.beside);
        if (std::fabs(1.0f - s) < 0.32f || std::fabs(1.0f - s) > 0.7f)
            GTEST_SKIP() << "the log lies outside the in-time part of this swing";
        ClickWithSwing(s);
        EXPECT_EQ(mGame.GetPhase(), c.phase);
    }
}

TEST_F(MiniGame03Test, EightSplitsSolveTheGameAndEachSplitSpeedsTheSwingUpByTenPercent)
{
    int frames = 0;
    int splits = -1;
    while (mGame.GetEnd() == 0 && frames++ < 20000)
    {
        if (mGame.GetPhase() != CMiniGame03::kSwinging)
        {
            Frames(mGame, 1, 0.01f);
            continue;
        }
        if (splits != mGame.GetSplits())
        {
            // One swinging frame advances the swing by dt x (1 + 0.1 x splits).
            splits = mGame.GetSplits();
            mGame.SetSwing(0.0f);
            Frames(mGame, 1, 0.01f);
            EXPECT_NEAR(mGame.GetSwing(), 0.01f * (1.0f + 0.1f * float(splits)), 1e-5f);
            continue;
        }
        const float d = std::fabs(1.0f - mGame.GetSwing());
        const float x = mGame.SwingPoint(mGame.GetSwing()).x;
        if (d > 0.34f && d < 0.68f && std::fabs(x - CMiniGame03::kTargets[mGame.GetLog()]) < 20.0f)
            PressAt(mGame, 512, 384, 0.01f);
        else
            Frames(mGame, 1, 0.01f);
    }
    EXPECT_EQ(mGame.GetSplits(), 8);
    EXPECT_EQ(mGame.GetPhase(), CMiniGame03::kDone);
    EXPECT_TRUE(mGame.IsWon());
    EXPECT_EQ(mSound.Count(L"mg03_WO_Beat_1"), 8);
}

TEST_F(MiniGame03Test, APointFileWithFewerThanTwoPointsKeepsTheSwingAtTheMiddle)
{
    dvktest::TempDir dir;
    dvkfixture::CModelFileBuilder points;
    points.AddPoints("swing", {{300, 0, 150}});
    ASSERT_TRUE(points.Write(dir.Path() / "minigame_brevna.DVKP"));
    // The short file is found first; the models come from the shipped folder.
    mCore.GetFileSystem()->Release();
    mCore.GetFileSystem()->InsertPath(plat::Utf8ToWide(dir.Path().string()).c_str(),
                                      dvkcore::CFileSystem::kPathModels);
    mCore.GetFileSystem()->InsertPath(L"Data\\Models", dvkcore::CFileSystem::kPathModels);
    CMiniGame03 game(&mCore);
    EXPECT_EQ(game.Init(8), 0);
    EXPECT_EQ(game.GetA(), (dvkmath::Vec3f{0, 280, 0}));
    EXPECT_EQ(game.GetB(), (dvkmath::Vec3f{0, 280, 0}));
    EXPECT_EQ(LogCount(L"MG03 swing needs two points"), 1);
}

} // namespace
