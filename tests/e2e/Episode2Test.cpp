// The demo story's second episode played from its start: the cloister garden (Back_050) with its three
// things to find, the gate into the storm yard (the effects scene) where the crate of coloured glass
// lies, the chapel window that starts the stained glass game once the glass is found, the game solved by
// the generator's clicks, and the story's close back to the main menu. Screenshots are read back at each
// stage; the profile is checked after the quit.
#include "EpisodePlay.h"
#include "HiddenObjectRooms.h"
#include "Shot.h"

#include <plat/wstr.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using namespace dvktest;

constexpr const wchar_t* kGarden = L"Back_050.xml";
constexpr const wchar_t* kYard = L"Back_FX.xml";
// Screen points of the garden and the yard.
constexpr const char* kHorseshoe = "183 441";
constexpr const char* kFeather = "725 495";
constexpr const char* kGoblet = "192 600"; // its right half, beside the bush
constexpr const char* kGate = "930 420";
constexpr const char* kWindow = "520 215";
constexpr const char* kCrate = "596 517";
constexpr const char* kYardDoor = "770 450";

bool InGarden()
{
    return IdleIn(kGarden);
}

std::string Click(int frame, const char* at)
{
    return std::to_string(frame) + " click left " + at + "\n";
}

SPhase Shot(SPhase phase, const std::string& name, int at)
{
    phase.screenshot = name;
    phase.screenshotAt = at;
    return phase;
}

class EpisodeTwo : public EpisodeRun
{
  protected:
    ~EpisodeTwo() override { KeepShots(mTemp.Path()); }

    CShot Picture(const std::string& name) const
    {
        CShot shot(mTemp.Path() / name);
        EXPECT_TRUE(shot.IsLoaded()) << name;
        return shot;
    }
};

// The garden's three things, the glass behind the gate, the window mended by the game and the story's
// end: the profile holds the second episode done and the story over.
TEST_F(EpisodeTwo, TheGardenTheGlassBehindTheGateAndTheMendedWindowEndTheStoryInTheMainMenu)
{
    AddProfile(L"Tester", L"Init_E02");
    SPhase quit{InMainMenu, kQuitAsPlayer};
    quit.playerQuits = true;
    const std::vector<SPhase> phases = {
        // The three things fly into the find strip first; taken, each flies into its cell.
        Shot({InGarden, Click(80, kHorseshoe) + Click(110, kFeather) + Click(140, kGoblet)}, "garden.png",
             70),
        Shot({InGarden, Click(5, kGate)}, "garden_found.png", 1),
        Shot({[] { return IdleIn(kYard); }, Click(30, kCrate) + Click(90, kYardDoor)}, "yard.png", 20),
        // Without the glazier's tools the window only has a word for the player; the vestry holds them.
        Shot({InGarden, Click(5, kWindow) + "60 move 500 500\n"}, "window_waits.png", 50),
        {InGarden, Click(5, kWalk)},
        {[] { return IdleIn(L"Back_051.xml"); },
         FindScript(kVestryFinds, 300, 25, 0, kVestryFinds.size()) + "800 click left " + kVestryExit + "\n"},
        {InGarden, Click(5, kWindow)},
        Shot({InSceneMiniGame(L"MiniGame18"), SolveScript("MiniGame18")}, "stained_glass.png", 40),
        Shot({[playing = InSceneMiniGame(L"MiniGame18")] { return InLevel(kGarden) && !playing(); },
              "60 move 500 500\n"},
             "window_mended.png", 20),
        Shot({InMainMenu, "40 move 600 600\n"}, "menu.png", 30),
        quit,
    };
    ASSERT_EQ(Play(phases), 0) << Log();
    EXPECT_EQ(ErrorRowsBeyondTheQuit(Log()), "");

    SUserInfo saved = Profile(L"Tester");
    EXPECT_EQ(saved.mStepName, L""); // the story is over: the next Play begins it anew
    SEpisodState& state = saved.mEpisodState;
    EXPECT_EQ(state.mName, L"E02");
    for (const auto& [group, name] : std::vector<std::pair<const wchar_t*, const wchar_t*>>{
             {L"find", L"Oskolki"},
             {L"text", L"t_garden"},
             {L"text", L"t_glass"},
             {L"text", L"t_window"}, // ticked by the game's win
             {L"text", L"t_vestry"},
         })
        EXPECT_EQ(state.GetSimpleState(group, name), 3) << plat::WideToUtf8(name);
    for (const wchar_t* thing : {L"Horseshoe", L"Feather", L"Goblet"})
        EXPECT_TRUE(state.IsComplexCollected(L"find", thing)) << plat::WideToUtf8(thing);
    EXPECT_TRUE(state.IsBackDone(kGarden));
    EXPECT_LT(state.mEnd, 1);
    const std::vector<std::wstring>& seen = saved.mSeenRoliki;
    EXPECT_NE(std::find(seen.begin(), seen.end(), L"Final"), seen.end());

    // The garden at dusk: the sky purple above, the broken window dark through its holes; then the three
    // things are gone from their places.
    const CShot garden = Picture("garden.png"), found = Picture("garden_found.png");
    const SRgb sky = garden.At(760, 60);
    EXPECT_GT(sky.b, sky.g + 15);
    EXPECT_LT(garden.Brightness(440, 250, 600, 325), 90.0);
    for (const auto& [l, t, r, b] :
         std::vector<std::array<int, 4>>{{166, 422, 200, 458}, {700, 484, 750, 506}, {184, 566, 202, 620}})
        EXPECT_GT(found.DifferenceIn(garden, l, t, r, b), 15.0) << l << " " << t;
    // The find strip listed them and is empty once they are found.
    EXPECT_GT(found.DifferenceIn(garden, 232, 664, 520, 752), 8.0);
    // The window before the vestry is searched: the character's tip, light paper over the corner's flowers.
    EXPECT_GT(Picture("window_waits.png").Brightness(60, 570, 420, 650),
              found.Brightness(60, 570, 420, 650) + 40.0);
    // The storm yard: the rays' column of dusty light over the night sky beside it, the red banner, the
    // crate of glass on the path.
    const CShot yard = Picture("yard.png");
    EXPECT_GT(yard.Brightness(440, 60, 580, 260), yard.Brightness(340, 200, 390, 300) + 40.0);
    const SRgb banner = yard.At(968, 404);
    EXPECT_GT(banner.r, 2 * banner.g + 20); // red cloth, lit or in a fold
    EXPECT_GT(banner.r, 2 * banner.b + 20);
    const SRgb crate = yard.At(596, 535);
    EXPECT_GT(crate.r, crate.b + 30);
    // The stained glass game's board fills the screen; the mended window is lit where it had holes.
    const CShot board = Picture("stained_glass.png"), mended = Picture("window_mended.png");
    EXPECT_GT(board.DifferenceIn(garden, 300, 240, 740, 640), 30.0);
    EXPECT_GT(mended.Brightness(440, 250, 600, 325), garden.Brightness(440, 250, 600, 325) + 20.0);
    // Back in the main menu: its button column over the cave.
    const CShot menu = Picture("menu.png");
    EXPECT_GT(menu.DifferenceIn(mended, 810, 470, 1000, 728), 30.0);
}

// Without the glass the window does nothing; quitting in the garden keeps what was found and where.
TEST_F(EpisodeTwo, TheWindowWaitsForTheGlassAndAQuitInTheGardenKeepsWhatWasFound)
{
    AddProfile(L"Tester", L"Init_E02");
    SPhase quit{InGarden, kQuitAsPlayer};
    quit.playerQuits = true;
    const std::vector<SPhase> phases = {
        {InGarden, Click(80, kHorseshoe) + Click(120, kWindow)},
        Shot(quit, "no_game.png", 2),
    };
    ASSERT_EQ(Play(phases), 0) << Log();
    EXPECT_EQ(ErrorRowsBeyondTheQuit(Log()), "");

    SUserInfo saved = Profile(L"Tester");
    EXPECT_EQ(saved.mStepName, L"Play_E02");
    EXPECT_EQ(saved.mEpisodName, L"E02");
    SEpisodState& state = saved.mEpisodState;
    EXPECT_EQ(state.mBackName, kGarden);
    EXPECT_TRUE(state.IsComplexCollected(L"find", L"Horseshoe"));
    EXPECT_EQ(state.GetComplexState(L"find", L"Feather"), 1);
    EXPECT_EQ(state.GetSimpleState(L"find", L"Oskolki"), 1);
    EXPECT_EQ(state.GetSimpleState(L"text", L"t_window"), 1);
    EXPECT_EQ(state.GetSimpleState(L"mouse", L"Vitraj"), 1);
    EXPECT_FALSE(state.IsBackDone(kGarden));
    // Still the garden, the window as broken as before.
    EXPECT_LT(Picture("no_game.png").Brightness(440, 250, 600, 325), 90.0);
}

} // namespace
