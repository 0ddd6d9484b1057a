// The demo story played as a new player plays it, through the built game and one input script per start:
// the name entry of the first start, the opening cut-scene skipped, the first room (the vase, the two
// cups, the wheel carried from the panel onto its axle, the shelf's close-up with its key and box, the
// diary), the second room (the lamp, a hint, the chest), the two mini-games that follow, solved by the
// generator's clicks, and the story's end back in the main menu, whose gallery replays the opening.
// Frame numbers are those of the main loop at a fixed step; each wait is longer than the scene needs, so
// that a slower transition does not move a click off its target. The screenshots stay in the build
// folder (story-shots/) for a reader to look at.
#include "EpisodePlay.h"
#include "Profiles/UserInfo.h"
#include "Shot.h"
#include "StoryScript.h"

#include <plat/wstr.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

using dvktest::CShot;

using namespace dvktest::story;

class StoryRun : public dvktest::EpisodeRun
{
  protected:
    ~StoryRun() override { KeepShots(); }

    // Plays one start on the script until the player quits; it must end through the quit dialog
    // ("Update game." its only error row) before the frame limit, and write no other Warning or Error row in
    // either log.
    void PlayScript(const CScript& script, int lastFrame)
    {
        std::string aids = "--fixed-dt 0.05 --frames " + std::to_string(lastFrame + 300) + " --input '" +
                           WriteInput(script.Text()).string() + "'";
        for (const auto& [name, frame] : script.Shots())
            aids += " --screenshot-at " + std::to_string(frame) + " " + name;
        ASSERT_EQ(Run(aids), 0) << Output();
        const std::string log = Log();
        ExpectInOrder(log, {"Start game [OK].", "Update game.", "Game Release OK.", "WinApp. OK."});
        ASSERT_NE(log.find(dvktest::kErrorRow), std::string::npos)
            << "the game did not end through the quit dialog";
        EXPECT_EQ(dvktest::UnexpectedLogRows(log), "");
        EXPECT_EQ(dvktest::UnexpectedLogRows(SoundLog(), {}), "");
    }

    CShot Shot(const std::string& name) const
    {
        CShot shot(Game() / name);
        EXPECT_TRUE(shot.IsLoaded()) << name;
        return shot;
    }

    void ExpectSearched(const std::string& room, const std::array<int, 4>& first) const
    {
        const CShot start = Shot(room + ".png"), flight = Shot(room + "_flight.png"),
                    done = Shot(room + "_done.png");
        EXPECT_GT(done.DifferenceIn(start, 232, 664, 808, 752), 8.0) << room;
        EXPECT_GT(flight.DifferenceIn(start, first[0], first[1], first[2], first[3]), 10.0) << room;
    }

    // Keeps the screenshots beside the game binary's build folder, one folder per test.
    void KeepShots() const { dvktest::KeepShots(Game()); }
};

// What the first room leaves in the profile: everything found stays found.
void ExpectFirstRoomDone(SUserInfo& saved)
{
    SEpisodState& state = saved.mEpisodState;
    for (const auto& [group, name] :
         std::vector<std::pair<const wchar_t*, const wchar_t*>>{{L"find", L"Vase"},
                                                                {L"push", L"Wheel"},
                                                                {L"region", L"Shelf"},
                                                                {L"find", L"Key"},
                                                                {L"mouse", L"Box"}})
        EXPECT_EQ(state.GetSimpleState(group, name), 3) << plat::WideToUtf8(name);
    EXPECT_TRUE(state.IsComplexCollected(L"find", L"Cups"));
    EXPECT_TRUE(state.IsRegionDone(L"Back_001.xml", L"Back_001_reg_01.xml"));
    // The wheel went onto its axle: nothing is left in the inventory.
    EXPECT_TRUE(std::none_of(saved.mItems.begin(), saved.mItems.end(),
                             [](const SUserInfo::SItem& item)
                             { return item.mName == L"Wheel" && item.mCount > 0; }));
}

// What the whole story leaves: the last episode, the second, played to its end, the story over (the
// next Play starts anew), the opening and the close seen.
void ExpectStoryOver(SUserInfo& saved)
{
    EXPECT_EQ(saved.mStepName, L"");
    EXPECT_EQ(saved.mEpisodName, L"");
    EXPECT_EQ(saved.mEpisodState.mName, L"E02");
    EXPECT_EQ(saved.mEpisodState.GetSimpleState(L"find", L"Oskolki"), 3);
    EXPECT_EQ(saved.mEpisodState.GetSimpleState(L"text", L"t_window"), 3);
    EXPECT_TRUE(saved.mEpisodState.IsBackDone(L"Back_050.xml"));
    EXPECT_EQ(saved.mEpisodState.GetSimpleState(L"text", L"t_vestry"), 3);
    const std::vector<std::wstring>& seen = saved.mSeenRoliki;
    for (const wchar_t* rolik : {L"Intro", L"Final"})
        EXPECT_NE(std::find(seen.begin(), seen.end(), rolik), seen.end()) << plat::WideToUtf8(rolik);
}

// A dialog line on the screen: the speaker's bubble of light parchment with dark writing in it, the
// speaker's portrait (a lit face on a dark blue ground, in a gilt frame) centred at `face` x, the other
// bubble's place dimmed room.
void ExpectDialogLine(const CShot& shot, const CShot& room, int face, int other)
{
    const dvktest::SRgb skin = shot.At(face, 523), ground = shot.At(face - 55, 465),
                        frame = shot.At(face - 73, 540);
    EXPECT_GT(skin.r, skin.b + 40) << face;
    EXPECT_GT(skin.r, 150) << face;
    EXPECT_GT(ground.b, ground.r + 20) << face;
    EXPECT_GT(frame.r, frame.b + 40) << face;
    const int textLeft = face > 512 ? 330 : 200;
    EXPECT_GT(shot.Brightness(textLeft, 446, textLeft + 490, 456), 170.0) << face;
    int dark = 0, all = 0;
    for (int y = 456; y < 620; y += 2)
        for (int x = textLeft; x < textLeft + 490; x += 2, ++all)
        {
            const dvktest::SRgb p = shot.At(x, y);
            dark += p.r + p.g + p.b < 330 ? 1 : 0;
        }
    EXPECT_GT(dark, all / 100) << face; // the line's writing
    EXPECT_LT(shot.Brightness(other - 60, 470, other + 60, 600),
              room.Brightness(other - 60, 470, other + 60, 600))
        << face;
}

// The close's shots play a kind of each sort the cut-scenes have. Objects: the window's flip-book of
// candle light, lit and flickering, the yew swaying beside it, the drops' splashes. Sub-types: the rain,
// the rays falling from the window onto the door below it and the window mirrored warm in the basin's
// blue water. Hand-scripted shots: 02_06 itself, and 11_05, whose light turns about the lantern.
void ExpectCloseKinds(const CShot& garden, const CShot& later, const CShot& lantern, const CShot& turned)
{
    EXPECT_GT(garden.Brightness(450, 260, 575, 395), 100.0);
    const dvktest::SRgb glass = garden.At(470, 330);
    EXPECT_GT(glass.r + glass.g, 2 * glass.b) << "the window's light is warm";
    EXPECT_GT(later.DifferenceIn(garden, 450, 170, 575, 395), 2.0) << "the candle light flickers";
    EXPECT_GT(later.DifferenceIn(garden, 40, 100, 340, 440), 3.0) << "the yew sways";
    EXPECT_GT(garden.Brightness(480, 440, 545, 540), garden.Brightness(680, 440, 745, 540) + 25.0)
        << "the rays light the door";
    // The rain's streaks pass over the lit gable, the drops splash on the basin's water beside the
    // window's reflection (these two draw from particle pools, made when the cut-scene is loaded).
    // The streaks are few and random: counted over both flanks of the gable, beside the flickering window.
    EXPECT_GE(later.ChangedPointsIn(garden, 372, 100, 430, 420, 60) +
                  later.ChangedPointsIn(garden, 605, 100, 655, 420, 60),
              3)
        << "the rain falls";
    EXPECT_GT(later.DifferenceIn(garden, 330, 640, 440, 685), 0.5) << "the drops splash";
    const dvktest::SRgb water = garden.At(512, 640), beside = garden.At(380, 660);
    EXPECT_GT(water.r, water.b + 30) << "the window in the basin";
    EXPECT_GT(beside.b, beside.r) << "the basin's water beside it";
    EXPECT_GT(turned.DifferenceIn(lantern, 112, 112, 912, 612), 5.0) << "the lantern's light turns";
    EXPECT_GT(lantern.Brightness(506, 406, 518, 418), 160.0) << "the lantern burns";
}

// The story's log check itself: it passes Info rows and the listed rows, and names every other Warning
// or Error row and every path written with both separators.
TEST(StoryLogCheck, NamesEachUnexpectedRowAndEachMixedPath)
{
    const auto row = [](const char* level, const char* message)
    {
        return std::string("<tr class=\"") + level + "\"><td>1.0</td><td>" + level + "</td><td>" + message +
               "</td><td>.\\Source\\Game</td><td>7</td></tr>\n";
    };
    const std::string clean = row("Info", "Start game [OK].") +
                              row("Info", "Save folder /tmp/x/Cindermoth.") + row("Error", "Update game.");
    EXPECT_EQ(dvktest::UnexpectedLogRows(clean), "");
    EXPECT_EQ(dvktest::UnexpectedLogRows(clean + row("Warning", "No find texture w09.tga.")),
              "Warning: No find texture w09.tga.\n");
    EXPECT_EQ(dvktest::UnexpectedLogRows(row("Error", "Update game. Again &amp; again")),
              "Error: Update game. Again & again\n");
    EXPECT_EQ(dvktest::UnexpectedLogRows(row("Info", "Loaded Data\\Level/Back_001.xml.")),
              "Info: Loaded Data\\Level/Back_001.xml. (both separators in one path)\n");
}

TEST_F(StoryRun, ANewPlayerPlaysTheWholeStoryInOneRunBackToTheMainMenu)
{
    CScript script;
    FirstStart(script);
    const int last = SecondRoomToTheEnd(script, Diary(script, FirstRoom(script, 300)));
    PlayScript(script, last);

    SUserInfo saved = Profile(L"Newbie");
    ExpectStoryOver(saved);
    EXPECT_NE(GameIni().find("PlayerName=Newbie"), std::string::npos) << GameIni();

    // The name entry stands over the menu: its box darker than the cave's torchlit middle.
    const CShot names = Shot("name_entry.png");
    EXPECT_LT(names.Brightness(376, 352, 656, 388), 40.0);
    // The vase (glazed blue) is in the first room, then gone; the wheel hangs below the cursor, then on
    // its axle.
    const CShot room = Shot("room1.png"), carried = Shot("wheel_on_cursor.png"),
                axle = Shot("wheel_on_axle.png");
    const dvktest::SRgb vase = room.At(280, 400);
    EXPECT_GT(vase.b, vase.r + 40);
    EXPECT_GT(room.DifferenceIn(carried, 250, 320, 310, 450), 20.0);
    EXPECT_GT(carried.DifferenceIn(room, 715, 325, 785, 395), 15.0);
    EXPECT_GT(axle.DifferenceIn(room, 770, 130, 890, 250), 15.0);
    // The close-up darkens the room round its frame.
    const CShot closeUp = Shot("close_up.png");
    EXPECT_LT(closeUp.Brightness(30, 120, 160, 460), room.Brightness(30, 120, 160, 460) * 0.6);
    // The box on the shelf is teal, in the room and as bright in its close-up (the frame does not dim it).
    for (const dvktest::SRgb box : {room.At(530, 205), closeUp.At(600, 385), closeUp.At(690, 370)})
    {
        EXPECT_GT(box.g, 90);
        EXPECT_GT(box.g, box.r + 20);
        EXPECT_GT(box.b, box.r + 15);
    }
    // The diary's pages are light paper.
    EXPECT_GT(Shot("diary.png").Brightness(100, 400, 460, 600), 150.0);
    // The hint darkens the whole room, to its left edge, but for the clear hole round its target, the
    // last coin on the shelf near the right edge.
    const CShot room2 = Shot("room2.png"), hint = Shot("hint.png");
    for (const auto& [l, t, r, b] : std::vector<std::array<int, 4>>{{100, 90, 250, 290}, {0, 60, 60, 620}})
        EXPECT_LT(hint.Brightness(l, t, r, b), room2.Brightness(l, t, r, b) * 0.7) << l << " " << t;
    EXPECT_GT(hint.Brightness(795, 207, 875, 287), room2.Brightness(795, 207, 875, 287) * 0.8);
    // The mini-games' boards: the fuse cord's grid, the torn note's scraps, then the note made whole.
    const CShot cord = Shot("minigame01.png"), note = Shot("minigame43.png"),
                solved = Shot("note_solved.png");
    EXPECT_GT(cord.DifferenceIn(room2, 100, 200, 500, 600), 20.0);
    // The keg's win starts the dialog: Alex speaks first, his portrait at the right end of his bubble,
    // then Niki, hers at the left end; the room is dimmed behind them.
    const CShot alex = Shot("dialog_alex.png"), niki = Shot("dialog_niki.png");
    ExpectDialogLine(alex, room2, 912, 111);
    ExpectDialogLine(niki, room2, 111, 912);
    // Each game was started from its hot spot in the room, and its win took the hot spot away: the keg
    // on the floor and the note on the wall are gone after the games.
    const CShot games = Shot("games_done.png");
    for (const auto& [l, t, r, b] :
         std::vector<std::array<int, 4>>{{160, 510, 250, 620}, {310, 140, 390, 230}})
        EXPECT_GT(games.DifferenceIn(room2, l, t, r, b), 15.0) << l << " " << t;
    EXPECT_GT(note.Brightness(178, 200, 846, 530), 130.0);
    EXPECT_GT(solved.DifferenceIn(note, 178, 200, 846, 530), 5.0);
    EXPECT_GT(solved.Brightness(300, 210, 314, 350), 130.0); // paper where the scraps had a gap
    // The hidden-object rooms: the strip full of things at the start, the first thing off its place in
    // its flight, the strip empty at the end.
    ExpectSearched("storeroom", {198, 148, 216, 170});
    ExpectSearched("vestry", {300, 300, 336, 344});
    // The second episode: the garden's window dark through its holes, the storm yard's red banner, the
    // window lit once the stained glass game is won.
    const CShot garden = Shot("garden.png"), yard = Shot("yard.png"), mended = Shot("window_mended.png");
    EXPECT_LT(garden.Brightness(440, 250, 600, 325), 90.0);
    const dvktest::SRgb banner = yard.At(968, 404);
    EXPECT_GT(banner.r, 2 * banner.g + 20); // red cloth, lit or in a fold
    EXPECT_GT(banner.r, 2 * banner.b + 20);
    EXPECT_GT(mended.Brightness(440, 250, 600, 325), garden.Brightness(440, 250, 600, 325) + 20.0);
    ExpectCloseKinds(Shot("close_garden.png"), Shot("close_garden_later.png"), Shot("close_lantern.png"),
                     Shot("close_lantern_later.png"));
    // The close: the night over the hill in its letterbox, the moon bright over the dark hillside.
    const CShot close = Shot("close.png");
    EXPECT_LT(close.Brightness(0, 0, 1024, 60), 10.0);
    EXPECT_GT(close.Brightness(740, 130, 820, 210), close.Brightness(100, 560, 400, 680) + 30.0);
    // Back in the menu after the story; the gallery's first row shows the opening's night picture, and
    // its replay fills the screen.
    const CShot menu = Shot("menu_after_story.png"), gallery = Shot("gallery.png"),
                replay = Shot("replay.png");
    EXPECT_GT(gallery.DifferenceIn(menu, 302, 192, 722, 492), 10.0);
    const dvktest::SRgb opening = gallery.At(330, 250);
    EXPECT_GT(opening.b, opening.r + 20);
    EXPECT_GT(replay.DifferenceIn(gallery, 302, 192, 722, 492), 10.0);
    // The menu's torches burn in their brackets on both sides of the portal, where their sparks rise.
    for (const int x : {555, 985})
    {
        int warmth = 0; // red over blue across the flame's body (a spark may pass over one point)
        for (int y = 272; y < 306; y += 2)
            for (int dx = -6; dx <= 6; dx += 2)
            {
                const dvktest::SRgb p = menu.At(x + dx, y);
                warmth += p.r - p.b;
            }
        EXPECT_GT(warmth / (17 * 7), 50) << x;
        EXPECT_GT(menu.Brightness(x - 6, 272, x + 6, 306), 120.0) << x;
    }
    // The panel hides the menu behind it: over the title plate it is as dark as beside it.
    EXPECT_LT(std::abs(gallery.Brightness(620, 156, 720, 180) - gallery.Brightness(300, 156, 400, 180)), 8.0);
    // Scrolled down, the lower slot holds the close, unlocked: its picture is the warm dusk, not the
    // grey lock. Its replay opens on the garden in the letterbox, its window lit, then the gallery comes
    // back.
    const CShot scrolled = Shot("gallery_close.png"), closeAgain = Shot("replay_close.png"),
                back = Shot("gallery_back.png");
    const dvktest::SRgb dusk = scrolled.At(356, 430);
    EXPECT_GT(dusk.r, dusk.b + 25);
    EXPECT_LT(closeAgain.Brightness(0, 0, 1024, 60), 10.0);
    EXPECT_GT(closeAgain.Brightness(450, 260, 575, 395), closeAgain.Brightness(700, 320, 840, 540) + 60.0);
    EXPECT_LT(back.DifferenceIn(scrolled, 302, 192, 722, 492), 5.0);
}

// Quitting in the middle of the first room, through the window's close and the quit dialog, and starting
// again: the game comes back in that room with everything found still gone from it, and the story goes on
// to its end from there.
TEST_F(StoryRun, QuittingInTheFirstRoomAndStartingAgainResumesThereWithEverythingFoundStillFound)
{
    CScript first;
    FirstStart(first);
    const int left = FirstRoom(first, 300);
    first.At(left, "close").Shot(left + 30, "quit_dialog.png").At(left + 50, "click left 456 421");
    PlayScript(first, left + 50);
    SUserInfo saved = Profile(L"Newbie");
    EXPECT_EQ(saved.mStepName, L"Play_E01");
    EXPECT_EQ(saved.mEpisodName, L"E01");
    EXPECT_EQ(saved.mEpisodState.mBackName, L"Back_001.xml");
    ExpectFirstRoomDone(saved);
    const CShot before = Shot("room1.png");
    fs::rename(Game() / "room1.png", Game() / "room1_first_start.png");

    // The second start: Play in the menu leads straight back into the first room.
    CScript second;
    second.At(160, "click left 905 489").Shot(240, "room1.png");
    const int last = SecondRoomToTheEnd(second, 260);
    PlayScript(second, last);
    saved = Profile(L"Newbie");
    ExpectStoryOver(saved);

    // The vase, the cups and the box on the shelf stay gone, the wheel stays on its axle.
    const CShot after = Shot("room1.png");
    const dvktest::SRgb wall = after.At(280, 400);
    EXPECT_LT(wall.b, wall.r + 40);
    for (const auto& [l, t, r, b] :
         std::vector<std::array<int, 4>>{{480, 410, 680, 470}, {485, 175, 575, 230}})
        EXPECT_GT(after.DifferenceIn(before, l, t, r, b), 10.0) << l << " " << t;
    EXPECT_GT(after.DifferenceIn(before, 770, 130, 890, 250), 15.0);
}

} // namespace
