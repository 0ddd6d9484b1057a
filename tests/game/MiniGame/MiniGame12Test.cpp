// Mini-game 12 on the generated figures: the schemes built from the polylines (merged corners, a doubled
// wire, a wire between two merged points), the spark's runs, the refused clicks, the dead end that flashes
// and resets, the level change at the darkest moment, the restart button and a Cancel during a change.
#include "MiniGame/MiniGame12.h"

#include "PlayHarness.h"

#include <algorithm>
#include <cmath>

using namespace minitest;

namespace
{

using SNode = CMiniGame12::SNode;

// Each node's links as indexes of the nodes they reach, in the scheme's order.
std::vector<std::vector<int>> Links(const CMiniGame12::Scheme& scheme)
{
    std::vector<std::vector<int>> out;
    for (const auto& node : scheme)
    {
        std::vector<int> links;
        for (const SNode* link : node->links)
        {
            const auto it =
                std::find_if(scheme.begin(), scheme.end(), [&](const auto& n) { return n.get() == link; });
            links.push_back(it == scheme.end() ? -1 : int(it - scheme.begin()));
        }
        out.push_back(links);
    }
    return out;
}

TEST(MiniGame12Scheme, ThePolylineJoinsItsPointsAndMergesTheCornersItComesBackTo)
{
    using L = std::vector<std::vector<int>>;
    struct SCase
    {
        const char* what;
        std::vector<dvkmath::Vec3f> points;
        L links;
    } cases[] = {
        {"a triangle closed on its first point",
         {{0, 0, 0}, {100, 0, 0}, {0, 0, 100}, {0, 0, 0}},
         L{{1, 2}, {0, 2}, {1, 0}}},
        {"a wire run twice joins its points twice", {{0, 0, 0}, {100, 0, 0}, {2, 0, 1}}, L{{1, 1}, {0, 0}}},
        // Two points joined by a wire and merged: the wire would join the point to itself and goes.
        {"a wire between two merged points is dropped", {{0, 0, 0}, {3, 0, 0}, {100, 0, 0}}, L{{1}, {0}}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        const CMiniGame12::Scheme scheme = CMiniGame12::BuildScheme(c.points);
        EXPECT_EQ(Links(scheme), c.links);
    }
}

class MiniGame12Test : public CPlay
{
  protected:
    void SetUp() override
    {
        CPlay::SetUp();
        ASSERT_EQ(mGame.Init(8), 0);
        mGame.Start();
    }
    // A click (press and release in one frame) on a play-plane point.
    void ClickOn(const dvkmath::Vec3f& at)
    {
        MoveTo(ScreenOf(at).x, ScreenOf(at).y);
        Inject(true);
        Inject(false);
        gInputSystem->Update();
        mGame.Update(0.05f, &mCursor);
    }
    // The left button pressed over a play-plane point and held, or let go where the cursor is.
    void Press(const dvkmath::Vec3f& at)
    {
        MoveTo(ScreenOf(at).x, ScreenOf(at).y);
        Inject(true);
        gInputSystem->Update();
        mGame.Update(0.05f, &mCursor);
    }
    void Release()
    {
        Inject(false);
        gInputSystem->Update();
        mGame.Update(0.05f, &mCursor);
    }
    // Frames until the running spark has come to rest (the frame after it reached its point).
    int RunOut()
    {
        return FramesUntil(
            mGame, [&] { return mGame.GetRunProgress() <= 0.0f; }, 200);
    }
    // Traces `count` wires of the current level along its polyline.
    void Trace(int count)
    {
        const std::vector<dvkmath::Vec3f>& figure = mGame.GetFigure(mGame.GetLevel());
        for (int i = 1; i <= count; ++i)
        {
            ClickOn(figure[size_t(i)]);
            RunOut();
        }
    }
    // Solves the current level and waits for the next one to show.
    void SolveLevel()
    {
        const int level = mGame.GetLevel();
        Trace(int(mGame.GetFigure(level).size()) - 1);
        ASSERT_TRUE(RunUntil(
            mGame, [&] { return mGame.GetLevel() == level + 1 && !mGame.GetInputLock(); }, 100));
    }
    int LinksLeft() const
    {
        int n = 0;
        for (const auto& node : mGame.GetScheme(mGame.GetLevel()))
            n += int(node->links.size());
        return n;
    }

    CMiniGame12 mGame{&mCore};
};

TEST_F(MiniGame12Test, ARunTravelsAtAbout200UnitsASecondAndEndsExactlyOnThePoint)
{
    const std::vector<dvkmath::Vec3f>& figure = mGame.GetFigure(0);
    EXPECT_EQ(mGame.GetSpark(), figure[0]);
    ClickOn(figure[1]);
    EXPECT_EQ(Sounds().Count(L"12_Fire_2"), 1);
    const float distance = std::hypot(figure[1].x - figure[0].x, figure[1].z - figure[0].z);
    EXPECT_NEAR(RunOut(), distance / 200.0f / 0.05f, 2);
    EXPECT_EQ(mGame.GetSpark(), figure[1]);
    ASSERT_EQ(mGame.GetBurntWires().size(), 1u);
    EXPECT_NEAR(mGame.GetBurntWires()[0].scale, distance / 10.0f, 0.01f);
    EXPECT_EQ(mGame.GetButtonState(), 1); // enabled once the first run has ended
}

TEST_F(MiniGame12Test, AClickOnAPointWithoutAWireToTheSparkIsRefused)
{
    const std::vector<dvkmath::Vec3f>& figure = mGame.GetFigure(0);
    Trace(1);
    const int before = LinksLeft();
    ClickOn(figure[3]); // the top left corner: no wire to the bottom right
    EXPECT_EQ(mGame.GetRunProgress(), 0.0f);
    EXPECT_EQ(LinksLeft(), before);
    EXPECT_EQ(Sounds().Count(L"12_NE_Put_1"), 1);
    EXPECT_EQ(Sounds().Count(L"12_Fire_2"), 1);
}

TEST_F(MiniGame12Test, TheLastLevelsDoubledWireIsRunTwice)
{
    SolveLevel();
    SolveLevel();
    ASSERT_EQ(mGame.GetLevel(), 2);
    const std::vector<dvkmath::Vec3f>& figure = mGame.GetFigure(2);
    const size_t last = figure.size() - 1;
    ASSERT_EQ(figure[last - 2], figure[last]); // the figure goes back along its last wire
    Trace(int(last) - 1);
    ClickOn(figure[last]);
    EXPECT_GT(mGame.GetRunProgress(), 0.0f); // the second run over the same pair
    RunOut();
    EXPECT_TRUE(mGame.IsWon());
    EXPECT_EQ(mGame.LiveSparks(), 0);
}

TEST_F(MiniGame12Test, ADeadEndFlashesFourTimesThenTheLevelStartsAgain)
{
    SolveLevel();
    // The house: bottom left, bottom right, top right, back down the diagonal, top left, bottom right.
    const std::vector<dvkmath::Vec3f>& f = mGame.GetFigure(1);
    for (const dvkmath::Vec3f& at : {f[1], f[3], f[0], f[2], f[1]})
    {
        ClickOn(at);
        RunOut();
    }
    EXPECT_EQ(Sounds().Count(L"12_Error_1"), 1);
    EXPECT_GT(mGame.GetErrorTimer(), 0.0f);
    EXPECT_GT(LinksLeft(), 0);
    ClickOn(f[3]); // refused during the flashes
    EXPECT_EQ(mGame.GetRunProgress(), 0.0f);
    int flashes = 0;
    for (int i = 0; i < 100 && mGame.GetErrorTimer() > 0.0f; ++i)
    {
        const int before = mGame.GetFlashCount();
        Frames(mGame, 1);
        flashes += mGame.GetFlashCount() > before;
    }
    EXPECT_EQ(flashes, 3); // the fourth flash ends with the reset, which clears the count
    EXPECT_EQ(mGame.GetFlashCount(), 0);
    EXPECT_EQ(mGame.GetSpark(), f[0]);
    EXPECT_TRUE(mGame.GetBurntWires().empty());
    EXPECT_EQ(mGame.GetLevel(), 1);
}

TEST_F(MiniGame12Test, TheNextLevelAppearsAtTheDarkestMoment)
{
    Trace(int(mGame.GetFigure(0).size()) - 1);
    EXPECT_EQ(mGame.GetInputLock(), 1);
    EXPECT_GT(mGame.GetLevelChangeTimer(), 0.0f);
    float darkest = 0.0f;
    int framesDark = 0;
    while (mGame.GetLevel() == 0 && framesDark < 100)
    {
        darkest = std::max(darkest, mGame.GetDarkness());
        Frames(mGame, 1);
        framesDark += mGame.GetFadeTimer() > 0.0f;
    }
    ASSERT_EQ(mGame.GetLevel(), 1);
    EXPECT_NEAR(framesDark, 10, 1); // half a second of darkening
    EXPECT_NEAR(darkest, 1.0f, 0.11f);
    EXPECT_EQ(Sounds().Count(L"12_Button_1_up"), 1);
    EXPECT_EQ(mGame.GetSpark(), mGame.GetFigure(1)[0]);
    EXPECT_TRUE(RunUntil(
        mGame, [&] { return !mGame.GetInputLock(); }, 20));
    EXPECT_EQ(mGame.GetDarkness(), 0.0f);
}

TEST_F(MiniGame12Test, TheRestartButtonActsOnAReleaseAfterAPressOverIt)
{
    const dvkmath::Vec3f button = mGame.GetButtonCentre();
    Press(button); // disabled before the first run
    Release();
    EXPECT_EQ(mGame.GetButtonState(), 0);
    EXPECT_EQ(Sounds().Count(L"12_Button_1_down"), 0);
    Trace(1);
    MoveTo(ScreenOf(button).x, ScreenOf(button).y);
    Frames(mGame, 1);
    EXPECT_EQ(mGame.GetButtonState(), 2);
    // Pressed, then let go off the button: nothing.
    Press(button);
    EXPECT_EQ(mGame.GetButtonState(), 3);
    MoveTo(10, 10);
    Frames(mGame, 1);
    Release();
    EXPECT_EQ(mGame.GetBurntWires().size(), 1u);
    // Pressed and let go over it: the level starts again.
    MoveTo(ScreenOf(button).x, ScreenOf(button).y);
    Frames(mGame, 1);
    Press(button);
    Release();
    EXPECT_TRUE(mGame.GetBurntWires().empty());
    EXPECT_EQ(mGame.GetSpark(), mGame.GetFigure(0)[0]);
    EXPECT_EQ(mGame.GetButtonState(), 0);
    EXPECT_EQ(Sounds().Count(L"12_Button_1_down"), 2);
    EXPECT_EQ(Sounds().Count(L"12_Button_1_up"), 1);
}

TEST_F(MiniGame12Test, AGameCancelledDuringALevelChangeStartsAgainOnTheFirstLevel)
{
    Trace(int(mGame.GetFigure(0).size()) - 1);
    Frames(mGame, 25); // the change under way, before its darkest moment
    ASSERT_GT(mGame.GetFadeTimer(), 0.0f);
    ASSERT_EQ(mGame.GetLevel(), 0);
    mGame.Cancel();
    Frames(mGame, 25);
    mGame.Start();
    Frames(mGame, 60);
    EXPECT_EQ(mGame.GetLevel(), 0);
    EXPECT_EQ(mGame.GetDarkness(), 0.0f);
    EXPECT_EQ(mGame.GetInputLock(), 0);
}

} // namespace
