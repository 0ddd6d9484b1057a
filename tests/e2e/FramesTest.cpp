// What the built game draws, read back from its screenshots: the start-up logo slideshow shows its first
// picture, and the first frame of the main loop shows the loading screen (background, title, the bar's
// frame and the full bar) at its place on the screen.
#include "GameRunTest.h"
#include "Shot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace
{

namespace fs = std::filesystem;

using dvktest::CShot;
using dvktest::SRgb;

::testing::AssertionResult Near(const char*, const char*, const SRgb& got, const SRgb& want)
{
    constexpr int kTolerance = 12;
    if (std::abs(got.r - want.r) <= kTolerance && std::abs(got.g - want.g) <= kTolerance &&
        std::abs(got.b - want.b) <= kTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << got.r << ", " << got.g << ", " << got.b << "), want near (" << want.r << ", "
           << want.g << ", " << want.b << ")";
}

class FramesRun : public dvktest::GameRunTest
{
};

TEST_F(FramesRun, LogoSlideshowShowsItsFirstPictureOverTheWholeScreen)
{
    // At 0.05 s a frame the fade-in takes 40 frames: frame 60 holds the picture at full strength.
    ASSERT_EQ(Run("--frames 1 --fixed-dt 0.05 --screenshot logo.png --screenshot-logo 60"), 0);
    const CShot shot(mGame / "logo.png");
    ASSERT_TRUE(shot.IsLoaded());
    EXPECT_GT(shot.LitShare(), 0.9);
    EXPECT_PRED_FORMAT2(Near, shot.At(512, 275), (SRgb{254, 184, 103})); // the flame
    EXPECT_PRED_FORMAT2(Near, shot.At(460, 340), (SRgb{226, 196, 124})); // the moth's fore wing
    EXPECT_PRED_FORMAT2(Near, shot.At(512, 176), (SRgb{191, 140, 58}));  // the brass ring
    EXPECT_PRED_FORMAT2(Near, shot.At(100, 384), (SRgb{20, 25, 50}));    // the night
}

TEST_F(FramesRun, NoLogoLeavesTheSlideshowOut)
{
    // The slideshow's first frame would be taken; without the slideshow there is none.
    ASSERT_EQ(Run("--no-logo --frames 1 --fixed-dt 0.05 --screenshot-logo 1 logo.png"), 0);
    EXPECT_FALSE(fs::exists(mGame / "logo.png"));
    ASSERT_EQ(Run("--frames 1 --fixed-dt 0.05 --screenshot-logo 1 logo.png"), 0);
    EXPECT_TRUE(fs::exists(mGame / "logo.png"));
}

TEST_F(FramesRun, FirstFrameOfTheMainLoopShowsTheLoadingScreenWithTheFullBar)
{
    // Loading ends at 100 % before the main loop: its first frame is the loading screen's last.
    ASSERT_EQ(Run("--frames 2 --fixed-dt 0.05 --screenshot loading.png --screenshot-at 1"), 0);
    const CShot shot(mGame / "loading.png");
    ASSERT_TRUE(shot.IsLoaded());
    EXPECT_EQ(shot.Width(), 1024);
    EXPECT_EQ(shot.Height(), 768);
    EXPECT_GT(shot.LitShare(), 0.5);

    // The virtual-screen places of the demo's loading-screen parts.
    EXPECT_PRED_FORMAT2(Near, shot.At(400, 612), (SRgb{242, 177, 73})); // bar, upper half
    EXPECT_PRED_FORMAT2(Near, shot.At(640, 626), (SRgb{210, 115, 35})); // bar, lower half, right end
    EXPECT_PRED_FORMAT2(Near, shot.At(355, 618), (SRgb{65, 55, 85}));   // the bar's frame
    EXPECT_PRED_FORMAT2(Near, shot.At(250, 300), (SRgb{42, 27, 46}));   // the title plate's stone
    EXPECT_PRED_FORMAT2(Near, shot.At(60, 660), (SRgb{9, 7, 20}));      // background, lower part
    EXPECT_PRED_FORMAT2(Near, shot.At(512, 96), (SRgb{115, 90, 155}));  // the ring on the background
}

} // namespace
