// Mini-game 06 on the generated album: only the open page's own sheet laid within 20 units of its centre
// stays, a sheet taken while a page turns is taken silently, and releasing the game empties the
// animation-file cache it shares with the cut-scenes.
#include "MiniGame/MiniGame06.h"

#include "PlayHarness.h"
#include "Roliki/AnimXmlCache.h"

#include <dvkgame/GameCore.h>
#include <dvkgame/StaticObject3D.h>

using namespace minitest;

namespace
{

class MiniGame06Test : public CPlay
{
  protected:
    void SetUp() override
    {
        CPlay::SetUp();
        gModelAnimationManager = mCore.GetAnimModelManager();
        ASSERT_EQ(mGame.Init(8), 0);
        mGame.Start();
    }
    void TearDown() override
    {
        gModelAnimationManager = nullptr;
        CPlay::TearDown();
    }
    // Takes sheet i at its home, carries it for a frame and lays it down at a board point.
    void Lay(int i, float x, float z)
    {
        PressOn(mGame, mGame.Home(i));
        ASSERT_EQ(mGame.GetHeld(), i);
        MoveTo(ScreenOf({x, 0, z}).x, ScreenOf({x, 0, z}).y);
        Frames(mGame, 1);
        PressAt(mGame, ScreenOf({x, 0, z}));
    }

    CMiniGame06 mGame{&mCore};
};

TEST_F(MiniGame06Test, OnlyTheOpenPagesSheetWithinTwentyUnitsOfItsCentreIsLaidOnIt)
{
    struct SCase
    {
        int sheet;
        float x;
        bool placed;
    } cases[] = {{5, 19.0f, true}, {5, 20.0f, false}, {4, 0.0f, false}, {0, 0.0f, false}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.sheet << " at " << c.x);
        mGame.Start();
        Lay(c.sheet, c.x, 0.0f);
        EXPECT_EQ(mGame.IsPlaced(c.sheet), c.placed);
        EXPECT_EQ(mGame.GetState(), c.placed ? CMiniGame06::kTurning : CMiniGame06::kWaiting);
        if (!c.placed)
        {
            EXPECT_TRUE(mGame.IsFlyingBack());
            EXPECT_TRUE(RunUntil(
                mGame, [&] { return mGame.GetHeld() < 0; }, 20));
        }
    }
    EXPECT_EQ(Sounds().Count(L"mg06_PA_Put_1"), 1);
    EXPECT_EQ(Sounds().Count(L"mg06_Fly_1"), 3);
}

TEST_F(MiniGame06Test, ASheetTakenWhileThePageTurnsIsSilentAndLaidOnceItHasTurned)
{
    Lay(5, 0.0f, 0.0f);
    ASSERT_EQ(mGame.GetState(), CMiniGame06::kTurning);
    EXPECT_EQ(Sounds().Count(L"mg06_PA_Perevorot"), 1);
    PressOn(mGame, mGame.Home(4));
    EXPECT_EQ(mGame.GetHeld(), 4);
    EXPECT_EQ(Sounds().Count(L"mg06_PA_Take_1"), 1); // only the first sheet's
    PressAt(mGame, ScreenOf({0, 0, 0}));             // still turning: nothing is laid
    EXPECT_FALSE(mGame.IsPlaced(4));
    const int frames = FramesUntil(
        mGame, [&] { return mGame.GetState() == CMiniGame06::kWaiting; }, 60);
    EXPECT_NEAR(frames, 1.6f / 0.05f, 2);
    EXPECT_EQ(mGame.GetPage(), 4);
    MoveTo(ScreenOf({0, 0, 0}).x, ScreenOf({0, 0, 0}).y);
    Frames(mGame, 1);
    PressAt(mGame, ScreenOf({0, 0, 0}));
    EXPECT_TRUE(mGame.IsPlaced(4));
}

TEST_F(MiniGame06Test, ReleasingTheGameEmptiesTheAnimationCache)
{
    ASSERT_FALSE(gAnimXmlCache.GetNewerName().empty()); // the page-turn actions read AMG06.xml
    mGame.Release(0);
    EXPECT_TRUE(gAnimXmlCache.GetNewerName().empty());
    EXPECT_TRUE(gAnimXmlCache.GetOlderName().empty());
    const int parses = gAnimXmlCache.GetParseCount();
    EXPECT_NE(gAnimXmlCache.Get(L"Data\\Animation\\AMG06.xml"), nullptr);
    EXPECT_EQ(gAnimXmlCache.GetParseCount(), parses + 1); // read again, not found stale
}

} // namespace
