// The demo story as one input script of a new player: the name entry of the first start, the opening
// cut-scene skipped, the first room (the vase, the two cups, the wheel carried from the panel onto its
// axle, the shelf's close-up with its key and box, the diary), the second room (the lamp, a hint, the
// two mini-games, the storeroom searched, the chest), the second episode (the garden, the storm yard, the
// vestry, the stained glass game, the close) and the main menu's gallery, whose replays end it.
// Frame numbers are those of the main loop at 0.05 s a frame; each wait is longer than the scene needs,
// so that a slower transition does not move a click off its target. A script made with a scale of 3
// plays the same at 1/60 s a frame. The end-to-end story run and the story benchmark share it.
#pragma once

#include "HiddenObjectRooms.h"
#include "RepoPaths.h"

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace dvktest::story
{

// The stretch of frames [from, to) a screen stands, idle or played, with no other screen over it.
struct SScreen
{
    std::string name;
    int from = 0;
    int to = 0;
};

// An input script in frame order, with the screenshots to take and the screens on the way.
class CScript
{
  public:
    explicit CScript(int scale = 1) : mScale(scale) {}

    CScript& At(int frame, const std::string& action)
    {
        mText << frame * mScale << ' ' << action << '\n';
        return *this;
    }

    // The generator's solving clicks of a mini-game, its frames counted from `start`.
    CScript& Solve(const char* game, int start)
    {
        std::ifstream file(DemoData() / "MiniGame" / "Scripts" / (std::string(game) + "_solve.txt"));
        for (std::string line; std::getline(file, line);)
        {
            if (line.empty() || line[0] == '#')
                continue;
            const size_t space = line.find(' ');
            At(start + std::stoi(line.substr(0, space)), line.substr(space + 1));
        }
        return *this;
    }

    CScript& Shot(int frame, const std::string& name)
    {
        mShots[name] = frame * mScale;
        return *this;
    }

    CScript& Screen(int from, int to, const std::string& name)
    {
        mScreens.push_back({name, from * mScale, to * mScale});
        return *this;
    }

    std::string Text() const { return mText.str(); }
    const std::map<std::string, int>& Shots() const { return mShots; }
    const std::vector<SScreen>& Screens() const { return mScreens; }
    int Scale() const { return mScale; }

  private:
    int mScale;
    std::ostringstream mText;
    std::map<std::string, int> mShots;
    std::vector<SScreen> mScreens;
};

// The first start: a name typed and confirmed, Play once the menu's intro is over, the opening skipped.
inline void FirstStart(CScript& script)
{
    script.At(100, "text Newbie").At(110, "click left 576 441").At(220, "click left 905 489");
    script.Shot(98, "name_entry.png").At(270, "click left 940 734");
    script.Screen(115, 220, "main_menu").Screen(225, 270, "opening_cut_scene");
}

// The first room from frame `t` on (it stands ready about 30 frames after the opening's skip): the vase,
// the cups and the wheel they give, carried onto its axle, then the shelf's close-up. It ends idle in the
// room, 340 frames later.
inline int FirstRoom(CScript& script, int t)
{
    script.Shot(t, "room1.png").At(t + 20, "click left 280 385");             // the vase
    script.At(t + 60, "click left 520 440").At(t + 80, "click left 640 440"); // the cups
    script.At(t + 140, "click left 512 358");                                 // OK under the wheel
    script.At(t + 200, "click left 280 708").At(t + 205, "move 700 300");     // the wheel on the cursor
    script.Shot(t + 208, "wheel_on_cursor.png").At(t + 210, "move 830 190").At(t + 220, "click left 830 190");
    script.Shot(t + 250, "wheel_on_axle.png");
    script.At(t + 260, "move 530 200").At(t + 261, "click left 530 200"); // the box on the shelf
    script.Shot(t + 300, "close_up.png").At(t + 320, "click left 460 395").At(t + 340, "click left 640 330");
    script.Screen(t, t + 260, "room_1").Screen(t + 265, t + 340, "room_1_close_up");
    return t + 400;
}

// The diary opened and closed.
inline int Diary(CScript& script, int t)
{
    script.At(t, "click left 940 676").Shot(t + 20, "diary.png").At(t + 40, "click left 910 609");
    script.Screen(t + 2, t + 40, "diary");
    return t + 80;
}

// Through the door into the second room: the lamp and two of the three coins, the hint button (charged
// 25 s after the first room began), which points at the last coin on the shelf, near the right edge.
// Returns the frame the room stands idle again, the hint over.
inline int SecondRoom(CScript& script, int t)
{
    script.At(t, "click left 100 300").Shot(t + 40, "room2.png").At(t + 60, "click left 680 205");
    script.At(t + 75, "click left 446 467").At(t + 90, "click left 658 601");
    script.At(t + 110, "click left 95 704").Shot(t + 140, "hint.png");
    script.Screen(t + 5, t + 110, "room_2").Screen(t + 112, t + 240, "room_2_hint");
    return t + 240;
}

// A hidden-object room entered at frame `t` by the click at `door`: its things fly into the find strip
// (all stand in their cells 300 frames later), then each is clicked, the first in flight on the way, and
// the room is left by `exit` once the strip is empty. Returns the frame the room it leads back to stands
// idle again.
inline int SearchRoom(CScript& script, int t, const char* door, const std::vector<SFindPoint>& finds,
                      const char* exit, const std::string& shots)
{
    script.At(t, std::string("click left ") + door).Shot(t + 290, shots + ".png");
    const int first = t + 300;
    for (size_t i = 0; i < finds.size(); ++i)
        script.At(first + int(i) * 25, std::string("click left ") + finds[i].at);
    script.Shot(first + 6, shots + "_flight.png");
    const int last = first + int(finds.size() - 1) * 25;
    script.At(last + 100, "move 600 500").Shot(last + 110, shots + "_done.png");
    script.At(last + 130, std::string("click left ") + exit);
    script.Screen(t + 5, last + 130, shots);
    return last + 230;
}

// The second episode from frame `t`, the garden standing ready: its three things, the gate to the storm
// yard and the crate of glass there, back through the yard's door, the vestry off the cloister walk, then
// the chapel window and its stained glass game. Returns the frame the main menu stands after the story's
// close.
inline int SecondEpisode(CScript& script, int t)
{
    script.Shot(t, "garden.png").At(t + 80, "click left 183 441").At(t + 110, "click left 725 495");
    script.At(t + 140, "click left 192 600").At(t + 190, "click left 930 420");
    script.Shot(t + 270, "yard.png").At(t + 280, "click left 596 517").At(t + 340, "click left 770 450");
    script.Screen(t, t + 190, "garden").Screen(t + 195, t + 340, "storm_yard");
    // Back in the garden: the cloister walk to the vestry, searched, and back.
    const int game = SearchRoom(script, t + 420, kWalk, kVestryFinds, kVestryExit, "vestry") + 20;
    script.At(game - 20, "click left 520 215").Solve("MiniGame18", game).Shot(game + 40, "stained_glass.png");
    // The close, about 290 frames after the game's start: the garden in the rain (02_06) for 100 frames,
    // the lantern's turning light (11_05) for 75, then the moth at home; each pair of shots lies within
    // one shot's full light. The garden's pair lies 17 frames apart: the window's flip-book (4 pictures,
    // 7 a second) moves on 5.95 pictures, so the two shots never show the same one, whatever its phase.
    script.Shot(game + 250, "window_mended.png").Shot(game + 320, "close_garden.png");
    script.Shot(game + 337, "close_garden_later.png").Shot(game + 405, "close_lantern.png");
    script.Shot(game + 425, "close_lantern_later.png").Shot(game + 580, "close.png");
    // The close gives way to the main menu about 594 frames after the game's start.
    script.Screen(game + 3, game + 135, "minigame_18").Screen(game + 295, game + 590, "closing_cut_scene");
    return game + 680;
}

// The room's two mini-games, each started from its hot spot and solved by the generator's clicks: the
// powder keg's fuse cord, whose win starts Alex's and Niki's dialog (clicked through, three lines), then
// the torn note on the wall; then the storeroom is searched, and the chest ends the episode. Returns the
// frame of the chest's click.
inline int SecondRoomGames(CScript& script, int t)
{
    script.At(t, "move 205 565").At(t + 1, "click left 205 565");
    const int cord = t + 5;
    script.Solve("MiniGame01", cord).Shot(cord + 50, "minigame01.png");
    // Each line stays 6 s unless clicked: the first one still shows 200 frames after the game's start.
    script.Shot(cord + 200, "dialog_alex.png").At(cord + 205, "click left 512 470");
    script.Shot(cord + 220, "dialog_niki.png").At(cord + 225, "click left 512 470");
    script.At(cord + 245, "click left 512 470").Shot(cord + 290, "keg_done.png");
    script.Screen(cord, cord + 118, "minigame_01").Screen(cord + 165, cord + 245, "dialog");
    const int noteSpot = cord + 300;
    script.At(noteSpot, "move 350 185").At(noteSpot + 1, "click left 350 185");
    const int note = noteSpot + 5;
    script.Solve("MiniGame43", note).Shot(note + 40, "minigame43.png").Shot(note + 265, "note_solved.png");
    script.Screen(note, note + 230, "minigame_43");
    // The storeroom off the room searched before the chest.
    const int chest =
        SearchRoom(script, note + 340, kStoreDoor, kStoreroomFinds, kStoreExit, "storeroom") + 20;
    script.Shot(chest - 5, "games_done.png").At(chest, "click left 400 560");
    return chest;
}

// The second episode, the close of the story and the main menu; then the gallery replays the opening and
// the game is left by Exit and Yes. Returns the last frame of the script.
inline int StoryEnd(CScript& script, int chest)
{
    const int menu = SecondEpisode(script, chest + 200);
    script.Shot(menu, "menu_after_story.png").At(menu + 10, "click left 905 665");
    script.Shot(menu + 38, "gallery.png").At(menu + 40, "click left 607 295");
    script.Shot(menu + 80, "replay.png").At(menu + 90, "click left 940 734");
    // The slider's right end (drawn 8 units up, as the form is) scrolls the third row, the close, into the
    // lower slot; its Play replays it.
    script.At(menu + 150, "move 100 700").At(menu + 160, "click left 700 513");
    script.Shot(menu + 175, "gallery_close.png").At(menu + 180, "click left 607 445");
    script.Shot(menu + 240, "replay_close.png").At(menu + 250, "click left 940 734");
    script.At(menu + 300, "move 100 700").Shot(menu + 320, "gallery_back.png");
    script.At(menu + 330, "click left 512 579");
    script.At(menu + 370, "click left 905 709").At(menu + 420, "click left 456 421");
    script.Screen(menu + 95, menu + 160, "cut_scene_gallery");
    return menu + 420;
}

// The second room from the door to the story's end.
inline int SecondRoomToTheEnd(CScript& script, int t)
{
    return StoryEnd(script, SecondRoomGames(script, SecondRoom(script, t)));
}

} // namespace dvktest::story
