// The level's text forms on a wide 1920 x 1080 display (game.ini's Wide=1): the 4:3 picture pillarboxed
// in the middle, the task popup's text wrapped inside it, the diary's task lines and a mini-game's rules
// hint drawn at the display's size, not at that of the 1024 x 768 screen, so that they stay legible.
#include "EpisodePlay.h"
#include "Shot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using dvktest::CShot;
using dvktest::SRgb;

constexpr int kWidth = 1920, kHeight = 1080;
// The 1024 x 768 screen scaled to the display's height, centred between the black bars.
constexpr double kScale = double(kHeight) / 768.0;
constexpr int kLeft = int((kWidth - 1024 * kScale) / 2);

class WideScreenRun : public dvktest::GameRunTest
{
  protected:
    ~WideScreenRun() override { dvktest::KeepShots(Game()); }

    void SetUp() override
    {
        std::ofstream(SaveRoot() / "game.ini")
            << "[Video]\nFullScreen=0\nWidth=1920\nHeight=1080\nRefreshRate=60\nWide=1\n";
    }

    CShot Shot(const std::string& name) const
    {
        CShot shot(Game() / name);
        EXPECT_TRUE(shot.IsLoaded()) << name;
        EXPECT_EQ(shot.Width(), kWidth) << name;
        EXPECT_EQ(shot.Height(), kHeight) << name;
        return shot;
    }
};

// A display pixel of a point of the 1024 x 768 screen.
int PixelX(int x)
{
    return kLeft + int(x * kScale);
}

int PixelY(int y)
{
    return int(y * kScale);
}

bool IsInk(const SRgb& p, bool darkInk)
{
    const int sum = p.r + p.g + p.b;
    return darkInk ? sum < 330 : sum > 600;
}

// The height in display pixels of the body of the first line of writing in a band of the screen (1024 x
// 768 units): the first run of rows whose ink is at least a quarter of the busiest row's (the letters'
// middle, without the thin ascenders and descenders); 0 when the band has no ink.
int FirstLineHeight(const CShot& shot, int left, int top, int right, int bottom, bool darkInk)
{
    std::vector<int> rows;
    for (int py = PixelY(top); py < PixelY(bottom); ++py)
    {
        int ink = 0;
        for (int px = PixelX(left); px < PixelX(right); ++px)
            ink += IsInk(shot.Pixel(px, py), darkInk) ? 1 : 0;
        rows.push_back(ink);
    }
    const int busiest = rows.empty() ? 0 : *std::max_element(rows.begin(), rows.end());
    if (busiest < 10)
        return 0;
    const auto first = std::find_if(rows.begin(), rows.end(), [&](int ink) { return ink * 4 >= busiest; });
    const auto end = std::find_if(first, rows.end(), [&](int ink) { return ink * 4 < busiest; });
    return int(end - first);
}

TEST_F(WideScreenRun, TheTaskPopupTheDiaryAndARulesHintAreDrawnAtTheDisplaysSize)
{
    // A first start: the name, Play, the opening skipped; the vase, whose task's popup shows, the diary
    // opened and closed, the door to the second room, the powder keg's mini-game with its rules hint, left by
    // Cancel; then the quit as a player does.
    const std::string script = "100 text Wide\n110 click left 576 441\n220 click left 905 489\n"
                               "270 click left 940 734\n320 click left 280 385\n400 click left 940 676\n"
                               "440 click left 910 609\n480 click left 100 300\n560 move 205 565\n"
                               "561 click left 205 565\n640 click left 512 453\n680 click left 94 731\n"
                               "740 close\n890 click left 456 421\n";
    const std::string aids = "--fixed-dt 0.05 --frames 1150 --input '" + WriteInput(script).string() +
                             "' --screenshot-at 300 wide_room1.png --screenshot-at 370 wide_task.png"
                             " --screenshot-at 420 wide_diary.png --screenshot-at 620 wide_rules.png";
    ASSERT_EQ(Run(aids, "DVK_FAKE_DESKTOP=1920x1080"), 0) << Output();
    ExpectInOrder(Log(), {"Start game [OK].", "Update game.", "Game Release OK."});
    EXPECT_NE(GameIni().find("Width=1920"), std::string::npos) << GameIni();

    // The room fills the middle; the bars beside it are black.
    const CShot room = Shot("wide_room1.png");
    for (int px : {10, kLeft - 10, kWidth - kLeft + 10, kWidth - 10})
    {
        const SRgb bar = room.Pixel(px, 540);
        EXPECT_LT(bar.r + bar.g + bar.b, 15) << px;
    }
    EXPECT_GT(room.Pixel(PixelX(512), PixelY(300)).b, 40);

    // The task popup's text, wrapped to its label: dark writing in it, none at its label's edges (a line
    // too long for it would run to them, cut).
    const CShot task = Shot("wide_task.png");
    const auto inkIn = [&](int left, int right)
    {
        int ink = 0;
        for (int py = PixelY(580); py < PixelY(624); ++py)
            for (int px = left; px < right; ++px)
                ink += IsInk(task.Pixel(px, py), true) ? 1 : 0;
        return ink;
    };
    EXPECT_GT(inkIn(PixelX(364), PixelX(674)), 300);
    EXPECT_EQ(inkIn(PixelX(364), PixelX(364) + 4), 0);
    EXPECT_EQ(inkIn(PixelX(674) - 4, PixelX(674)), 0);

    // The diary's first task line: dark writing on the light page, its letters' body at least 12 display
    // pixels high (drawn at the 1024 x 768 screen's size, it would be about 10).
    const CShot diary = Shot("wide_diary.png");
    EXPECT_GE(FirstLineHeight(diary, 100, 120, 440, 200, true), 12);
    // The rules hint's text: light writing on its dark box in the middle of the board.
    const CShot rules = Shot("wide_rules.png");
    EXPECT_GE(FirstLineHeight(rules, 360, 322, 680, 420, false), 12);
}

} // namespace
