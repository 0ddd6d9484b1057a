// The puzzle gallery (Back_070, behind the door beside the hall's chest of drawers): every mini-game of
// the demo started from its plaque and solved by its script (game 03, whose first log is random, passed
// by Skip), back in the gallery after each, one screenshot per game kept in story-shots/ to look at.
// The games are played in groups, one start of the game per group, so ctest runs the groups side by side.
#include "EpisodePlay.h"

#include <plat/wstr.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using namespace dvktest;

// The plaques in the gallery's order: five rows of eight, 108 and 122 units apart from (150, 24), each
// 96 x 110 (tools/scenegen/PuzzleGallery.cpp).
constexpr int kGames[40] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21,
                            22, 24, 25, 26, 30, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 47, 49};
constexpr int kGroup = 5;

std::string Plaque(int index)
{
    return std::to_string(150 + 108 * (index % 8) + 48) + " " + std::to_string(24 + 122 * (index / 8) + 55);
}

std::string GameName(int number)
{
    char name[16];
    std::snprintf(name, sizeof name, "MiniGame%02d", number);
    return name;
}

bool InGallery()
{
    return IdleIn(L"Back_070.xml");
}

class PuzzleGallery : public EpisodeRun, public ::testing::WithParamInterface<int>
{
};

TEST_P(PuzzleGallery, EachPlaqueStartsItsGameAndTheGalleryComesBack)
{
    AddProfile(L"Tester", L"Init_E01"); // past the opening cut-scene
    std::vector<SPhase> phases = {
        {[] { return InLevel(L"Back_001.xml"); }, "5 click left 280 385\n40 click left 100 300\n"},
        {[] { return IdleIn(L"Back_002.xml"); }, "5 click left 95 365\n"},
        {[] { return IdleIn(L"Back_012.xml"); }, "5 move 740 540\n6 click left 740 540\n"},
    };
    std::vector<std::string> shots;
    for (int index = GetParam() * kGroup; index < (GetParam() + 1) * kGroup; ++index)
    {
        const std::string name = GameName(kGames[index]);
        SPhase click{InGallery, "5 move " + Plaque(index) + "\n6 click left " + Plaque(index) + "\n"};
        if (index == GetParam() * kGroup) // the gallery itself, once per group
        {
            click.screenshot = "Back_070.png";
            click.screenshotAt = 5;
        }
        phases.push_back(click);
        // Game 03 is passed by Skip once its rules hint is closed.
        SPhase play{InSceneMiniGame(plat::Utf8ToWide(name)),
                    kGames[index] == 3 ? "14 click left 512 453\n30 click left 930 731\n"
                                       : SolveScript(name.c_str())};
        play.screenshot = name + ".png";
        play.screenshotAt = kGames[index] == 3 ? 25 : 40; // the rules hint closed, the board in play
        phases.push_back(play);
        shots.push_back(play.screenshot);
    }
    SPhase quit{InGallery, kQuitAsPlayer};
    quit.playerQuits = true;
    phases.push_back(quit);
    ASSERT_EQ(Play(phases), 0) << Log();
    EXPECT_EQ(ErrorRowsBeyondTheQuit(Log()), "");
    for (const std::string& shot : shots)
        EXPECT_GT(fs::file_size(mTemp.Path() / shot), 0u) << shot;
    KeepShots(mTemp.Path());
    EXPECT_EQ(Profile(L"Tester").mEpisodState.mBackName, L"Back_070.xml");
}

INSTANTIATE_TEST_SUITE_P(Groups, PuzzleGallery, ::testing::Range(0, 40 / kGroup));

} // namespace
