// A whole episode of the demo data played headless through real input, one start after the other in child
// processes (see EpisodePlay.h): objects taken in two rooms, a close-up opened and closed, the hint button,
// the mini-games run by a room, the hall's puzzle rooms, and a data author's new room.
#include "EpisodePlay.h"
#include "HiddenObjectRooms.h"
#include "Interface/GamePanel.h"
#include "Levels/BaseLevel.h"
#include "Levels/Level24.h"
#include "Logic/BaseEpisod.h"
#include "Logic/Logic.h"
#include "MiniGame/BaseMiniGame.h"
#include "Regions/BaseRegion.h"

#include <plat/wstr.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// The phase lists name only the fields a phase uses; the rest keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace
{

namespace fs = std::filesystem;
using namespace dvktest;

// Screen positions (1024 x 768) of the demo objects, the centres of their pick rectangles.
constexpr const char* kVase = "280 385";
constexpr const char* kDoor = "100 300";
constexpr const char* kLamp = "680 205";
constexpr const char* kChest = "400 560";
// The second room's mini-game hot spots: the powder keg (game 01) and the torn note (game 43).
constexpr const char* kKeg = "205 565";
constexpr const char* kNote = "350 185";

TEST_F(EpisodeRun, TakesObjectsInTwoLevelsQuitsAndResumesInTheSecondLevelToTheEpisodesEnd)
{
    AddProfile(L"Tester");

    // First start: the vase in the first room, the door, the lamp in the second room, then quit.
    const std::vector<SPhase> first = {
        {[] { return InLevel(L"Back_001.xml"); },
         std::string("5 click left ") + kVase + "\n40 click left " + kDoor + "\n"},
        {[] { return InLevel(L"Back_002.xml"); }, std::string("5 click left ") + kLamp + "\n", 40},
    };
    ASSERT_EQ(Play(first), 0) << Log();
    std::string log = Log();
    EXPECT_NE(log.find("Game init [OK]."), std::string::npos) << log;
    EXPECT_NE(log.find("GameCore Release OK."), std::string::npos) << log;
    EXPECT_EQ(log.find(kErrorRow), std::string::npos) << log;

    SUserInfo saved = Profile(L"Tester");
    EXPECT_EQ(saved.mEpisodName, L"E01");
    EXPECT_EQ(saved.mStepName, L"Play_E01");
    EXPECT_EQ(saved.mEpisodState.mBackName, L"Back_002.xml");
    EXPECT_EQ(saved.mEpisodState.GetSimpleState(L"find", L"Vase"), 3);
    EXPECT_EQ(saved.mEpisodState.GetSimpleState(L"find", L"Lamp"), 3);
    EXPECT_TRUE(saved.mEpisodState.IsBackDone(L"Back_001.xml"));
    EXPECT_FALSE(saved.mEpisodState.IsBackDone(L"Back_002.xml"));
    EXPECT_EQ(saved.mEpisodState.mEnd, 1);
    // The taken objects are done (kind 3) in their own levels' records.
    EXPECT_EQ(SavedKind(saved, L"Back_001.xml", L"Vase", L"T_Vase"), 3);
    EXPECT_EQ(SavedKind(saved, L"Back_002.xml", L"Lamp", L"T_Lamp"), 3);
    const std::vector<std::wstring>& tabs = saved.mBookTabs;
    EXPECT_NE(std::find(tabs.begin(), tabs.end(), L"Tab_E01"), tabs.end());
    std::string ini = GameIni();
    for (const char* key : {"[Game]", "PlayerName=Tester", "SoundVolume="})
        EXPECT_NE(ini.find(key), std::string::npos) << key << "\n" << ini;

    // Second start: the game comes back in the second room with the lamp still taken; the keg and the
    // note start the room's two mini-games, solved by their clicks; the storeroom is searched; then the
    // chest ends the episode, and
    // after the close the main menu stands. This copy of the story stops after the episode, so that the
    // profile shows its end (the shipped story goes on to the second episode).
    EraseLines(mGame / "Data" / "Logic" / "Steps.xml", "_E02\"");
    const auto idleInRoom2 = [] { return IdleIn(L"Back_002.xml"); };
    const std::vector<SPhase> second = {
        {idleInRoom2, std::string("5 move ") + kKeg + "\n6 click left " + kKeg + "\n"},
        {InSceneMiniGame(L"MiniGame01"), SolveScript("MiniGame01")},
        {idleInRoom2, std::string("5 move ") + kNote + "\n6 click left " + kNote + "\n"},
        {InSceneMiniGame(L"MiniGame43"), SolveScript("MiniGame43")},
        // The storeroom searched (its things fly into the strip at the start, then each is clicked), and
        // back through its door.
        {idleInRoom2, std::string("5 click left ") + kStoreDoor + "\n"},
        {[] { return IdleIn(L"Back_005.xml"); },
         FindScript(kStoreroomFinds, 300, 25, 0, kStoreroomFinds.size()) + "800 click left " + kStoreExit +
             "\n"},
        {idleInRoom2, std::string("5 click left ") + kChest + "\n"},
        {InMainMenu, "", 5},
    };
    ASSERT_EQ(Play(second), 0) << Log();
    log = Log();
    EXPECT_EQ(log.find(kErrorRow), std::string::npos) << log;
    saved = Profile(L"Tester");
    EXPECT_EQ(saved.mEpisodState.mEnd, 0);
    EXPECT_TRUE(saved.mEpisodState.IsBackDone(L"Back_002.xml"));
    for (const wchar_t* spot : {L"Keg", L"Note"})
        EXPECT_EQ(saved.mEpisodState.GetSimpleState(L"mouse", spot), 3) << plat::WideToUtf8(spot);
    EXPECT_EQ(saved.mEpisodState.GetSimpleState(L"text", L"t_store"), 3);
    // The story went on past the episode to its last cut-scene and ended: the next start begins anew.
    const std::vector<std::wstring>& seen = saved.mSeenRoliki;
    EXPECT_NE(std::find(seen.begin(), seen.end(), L"Final"), seen.end());
    EXPECT_EQ(saved.mStepName, L"");
    EXPECT_EQ(saved.mEpisodName, L"");
    EXPECT_NE(GameIni().find("PlayerName=Tester"), std::string::npos) << GameIni();
}

// A room's mini-game left by Cancel is not won: its hot spot stays, starts the game again, and its task
// stays open in the profile.
TEST_F(EpisodeRun, AMiniGameLeftByCancelLeavesItsHotSpotToStartItAgain)
{
    AddProfile(L"Tester");
    const auto idleInRoom2 = [] { return IdleIn(L"Back_002.xml"); };
    const std::string clickKeg = std::string("5 move ") + kKeg + "\n6 click left " + kKeg + "\n";
    // OK under the rules hint, then Cancel.
    const std::string cancel = "14 click left 512 453\n40 click left 94 731\n";
    SPhase quit{idleInRoom2, kQuitAsPlayer};
    quit.playerQuits = true;
    const std::vector<SPhase> phases = {
        {[] { return InLevel(L"Back_001.xml"); }, std::string("5 click left ") + kDoor + "\n"},
        {idleInRoom2, clickKeg},
        {InSceneMiniGame(L"MiniGame01"), cancel},
        {idleInRoom2, clickKeg},
        {InSceneMiniGame(L"MiniGame01"), cancel},
        quit,
    };
    ASSERT_EQ(Play(phases), 0) << Log();
    EXPECT_EQ(ErrorRowsBeyondTheQuit(Log()), "");
    SUserInfo saved = Profile(L"Tester");
    EXPECT_EQ(saved.mEpisodState.mBackName, L"Back_002.xml");
    EXPECT_EQ(saved.mEpisodState.GetSimpleState(L"mouse", L"Keg"), 1);
    EXPECT_NE(SavedKind(saved, L"Back_002.xml", L"Keg", L"T_Keg"), 3);
}

// The walk of docs/formats-logic.md, "Adding a level with one hidden object", step by step on a copy of
// the demo data: a third room with a key, reached by finding the lamp; then the episode is played through
// it to its end.
TEST_F(EpisodeRun, ADataAuthorAddsAThirdLevelWithOneHiddenObject)
{
    const fs::path data = mGame / "Data";
    // 1. Pictures and models, with the fixture writer.
    const fs::path fixture =
        mTemp.Write("room3.fixture", "png Models/room3.png 4 4 FF283848\n"
                                     "png Models/key.png 4 4 FFE0E020\n"
                                     "file Models/Back_005.DVKM\n"
                                     "quad Back_005_fon 0 0 1024 768 texture=room3.png\n"
                                     "quad Key 500 400 560 440 height=5 texture=key.png\n"
                                     "file Models/Back_005.DVKT\n"
                                     "pick T_Key 500 400 560 440 height=5\n"
                                     "png Models/Predmets/key.png 4 4 FFE0E020\n"
                                     "file Models/Predmets/Key.DVKM\n"
                                     "quad F_Key 0 0 64 64 texture=key.png\n");
    const std::string command =
        std::string("'") + DVKFIXTURE_EXE + "' '" + fixture.string() + "' '" + data.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // 2. The scene.
    std::ofstream(data / "Level" / "Back_005.xml")
        << "<Level FileRender=\"Data\\Models\\Back_005.DVKM\" FileTriangle=\"Data\\Models\\Back_005.DVKT\">\n"
           "  <RenderObject>\n"
           "    <Object NameModel=\"Back_005_fon\"/>\n"
           "    <Object NameModel=\"Key\" TriangleModel=\"T_Key\"/>\n"
           "  </RenderObject>\n"
           "  <Info><find><Object Name=\"Key\" ind=\"1\"/></find></Info>\n"
           "</Level>\n";
    // 3. The registries.
    InsertBefore(data / "Level" / "Levels.xml", "</Levels>", "  <Level Xml=\"Back_005.xml\"/>\n");
    InsertBefore(data / "Logic" / "predmets.xml", "</Predmets>",
                 "    <find Name=\"Key\" Model=\"Data\\Models\\Predmets\\Key.DVKM\" TextPanel=\"Key\" "
                 "count=\"1\"/>\n");
    // 4. The story.
    const fs::path episode = data / "Episodes" / "E01.xml";
    InsertBefore(episode, "</Episode>",
                 "  <Back Name=\"Back_005.xml\"><End Value=\"1\"/><Beg Value=\"1\"/></Back>\n");
    InsertBefore(episode, "      <Open Type=\"Level\" par1=\"Back_001.xml\"/>",
                 "      <Open Type=\"Sadanie_simple\" par1=\"find\" par2=\"Key\"/>\n");
    InsertBefore(episode, "  </Actions>\n  <Back",
                 "    <Action Name=\"del_find_Lamp\">\n"
                 "      <Run Type=\"End\" par1=\"Back_002.xml\"/>\n"
                 "      <Open Type=\"Level\" par1=\"Back_005.xml\"/>\n"
                 "    </Action>\n"
                 "    <Action Name=\"del_find_Key\">\n"
                 "      <Run Type=\"End\" par1=\"Back_005.xml\"/>\n"
                 "      <Run Type=\"End\"/>\n"
                 "    </Action>\n");
    // 5. Play: the vase and the door, the lamp, then the key in the new room ends the episode. This copy
    // of the story stops after the episode, so that the profile shows its end.
    EraseLines(data / "Logic" / "Steps.xml", "_E02\"");
    AddProfile(L"Tester");
    const std::vector<SPhase> phases = {
        {[] { return InLevel(L"Back_001.xml"); },
         std::string("5 click left ") + kVase + "\n40 click left " + kDoor + "\n"},
        {[] { return InLevel(L"Back_002.xml"); }, std::string("5 click left ") + kLamp + "\n"},
        {[] { return InLevel(L"Back_005.xml"); }, "5 click left 530 420\n"},
        {[] { return EpisodeOver(); }, "", 20},
    };
    ASSERT_EQ(Play(phases), 0) << Log();
    const std::string log = Log();
    EXPECT_EQ(log.find(kErrorRow), std::string::npos) << log;
    SUserInfo saved = Profile(L"Tester");
    EXPECT_EQ(saved.mEpisodState.mEnd, 0);
    EXPECT_EQ(saved.mEpisodState.GetSimpleState(L"find", L"Key"), 3);
    EXPECT_TRUE(saved.mEpisodState.IsBackDone(L"Back_002.xml"));
    EXPECT_TRUE(saved.mEpisodState.IsBackDone(L"Back_005.xml"));
}

} // namespace

namespace
{
using namespace dvktest;

// The demo's shelf close-up, opened from the box on the first room's shelf.
constexpr const char* kShelfSpot = "530 200";
// Inside the open close-up (its scene rests 50 units above its file place): the key and the box.
constexpr const char* kKey = "460 395";
constexpr const char* kBox = "640 330";

// Watched each frame until the close-up stands open: it must have zoomed through a half-open frame.
bool ShelfOpenedWithItsZoom()
{
    static bool sawHalfway = false;
    CBaseRegion* region = OpenRegion();
    if (!region)
        return false;
    if (region->GetZoomState() == ERegionZoomState::Opening && region->GetZoomAlpha() > 0.3f &&
        region->GetZoomAlpha() < 0.7f)
        sawHalfway = true;
    return sawHalfway && region->GetZoomState() == ERegionZoomState::Open &&
           region->GetName() == L"Back_001_reg_01.xml";
}

bool BackInTheFirstRoom()
{
    return IdleIn(L"Back_001.xml");
}

TEST_F(EpisodeRun, TheShelfHotSpotZoomsItsCloseUpOpenAndItsDoneTasksCloseItForGood)
{
    AddProfile(L"Tester");
    SPhase click{[] { return InLevel(L"Back_001.xml"); },
                 std::string("5 move ") + kShelfSpot + "\n6 click left " + kShelfSpot + "\n"};
    click.screenshot = "zoom.png";
    click.screenshotAt = 14; // about half-way through the zoom-in
    SPhase tasks{ShelfOpenedWithItsZoom,
                 std::string("5 click left ") + kKey + "\n25 click left " + kBox + "\n"};
    SPhase quit{BackInTheFirstRoom, kQuitAsPlayer};
    quit.playerQuits = true;
    ASSERT_EQ(Play({click, tasks, quit}, "0.02"), 0) << Log();
    EXPECT_GT(fs::file_size(mTemp.Path() / "zoom.png"), 0u);
    EXPECT_EQ(ErrorRowsBeyondTheQuit(Log()), "");

    SUserInfo saved = Profile(L"Tester");
    EXPECT_EQ(saved.mEpisodState.GetSimpleState(L"find", L"Key"), 3);
    EXPECT_EQ(saved.mEpisodState.GetSimpleState(L"mouse", L"Box"), 3);
    // The close-up's end completed the hot spot's task: the box on the shelf is gone for good.
    EXPECT_EQ(saved.mEpisodState.GetSimpleState(L"region", L"Shelf"), 3);
    EXPECT_EQ(SavedKind(saved, L"Back_001.xml", L"Shelf", L"T_Shelf"), 3);
    EXPECT_TRUE(saved.mEpisodState.IsRegionDone(L"Back_001.xml", L"Back_001_reg_01.xml"));

    // After a restart the hot spot stays gone: a click where it was opens nothing.
    SPhase again{[] { return InLevel(L"Back_001.xml"); },
                 std::string("5 move ") + kShelfSpot + "\n6 click left " + kShelfSpot + "\n"};
    SPhase check{[] { return InLevel(L"Back_001.xml") && !OpenRegion(); }, "", 40};
    ASSERT_EQ(Play({again, check}, "0.02"), 0) << Log();
    saved = Profile(L"Tester");
    EXPECT_EQ(saved.mEpisodState.GetSimpleState(L"region", L"Shelf"), 3);
}

TEST_F(EpisodeRun, EscapeClosesTheOpenCloseUpAndKeepsItsHotSpot)
{
    AddProfile(L"Tester");
    const std::vector<SPhase> phases = {
        {[] { return InLevel(L"Back_001.xml"); },
         std::string("5 move ") + kShelfSpot + "\n6 click left " + kShelfSpot + "\n"},
        {ShelfOpenedWithItsZoom, "5 key Escape press\n"},
        {BackInTheFirstRoom, kQuitAsPlayer, 0, {}, 0, true},
    };
    ASSERT_EQ(Play(phases, "0.02"), 0) << Log();
    EXPECT_EQ(ErrorRowsBeyondTheQuit(Log()), "");
    SUserInfo saved = Profile(L"Tester");
    EXPECT_EQ(saved.mEpisodState.GetSimpleState(L"region", L"Shelf"), 1);
    EXPECT_EQ(saved.mEpisodState.GetSimpleState(L"find", L"Key"), 1);
    EXPECT_EQ(SavedKind(saved, L"Back_001.xml", L"Shelf", L"T_Shelf"), 1);
}

// The panel's hint button: charged after its 25 s, a click zooms onto the room's vase and starts the
// recharge again; quitting during the recharge keeps it, and the next start resumes it where it stood.
TEST_F(EpisodeRun, TheHintButtonZoomsOntoTheNextObjectAndItsRechargeSurvivesAQuit)
{
    AddProfile(L"Tester");
    const auto charged = [] { return InLevel(L"Back_001.xml") && gGamePanel && gGamePanel->IsHintReady(); };
    SPhase hint{charged, "5 click left 95 704\n100 close\n245 click left 456 421\n"};
    hint.screenshot = "hint.png";
    hint.screenshotAt = 20;
    hint.playerQuits = true;
    ASSERT_EQ(Play({hint}), 0) << Log();
    EXPECT_GT(fs::file_size(mTemp.Path() / "hint.png"), 0u);
    EXPECT_EQ(ErrorRowsBeyondTheQuit(Log()), "");
    SUserInfo saved = Profile(L"Tester");
    EXPECT_EQ(saved.mEpisodState.mHintReady, 0);
    const float left = saved.mEpisodState.mHintTime;
    EXPECT_GT(left, 19.5f); // 25 s less the 95 frames of 0.05 s before the quit dialog
    EXPECT_LT(left, 21.0f);

    // The second start comes back with the bar where it was, not at a fresh 25 s.
    SPhase resumed{[left]
                   {
                       return InLevel(L"Back_001.xml") && gGamePanel->GetHintTimeLeft() <= left &&
                              gGamePanel->GetHintTimeLeft() > left - 3.0f;
                   },
                   kQuitAsPlayer};
    resumed.playerQuits = true;
    ASSERT_EQ(Play({resumed}), 0) << Log();
    saved = Profile(L"Tester");
    EXPECT_EQ(saved.mEpisodState.mHintReady, 0);
    EXPECT_LT(saved.mEpisodState.mHintTime, left);
}

// --- mini-games run by a scene ---

// The first room's queue is playing the named mini-game (its fade-in over, its Start run).
std::function<bool()> RoomPlaysMiniGame(const std::wstring& name)
{
    return [playing = InSceneMiniGame(name)] { return InLevel(L"Back_001.xml") && playing(); };
}

class SceneMiniGame : public EpisodeRun, public ::testing::WithParamInterface<const char*>
{
};

// Entering the first room runs the game from the room's own action; the player solves it with its
// script (the rules hint first) and quits. The room heard "end_mini_<name>": its reaction, the diary
// tab, is in the saved profile, and not that of "close_mini_<name>" (the room done).
TEST_P(SceneMiniGame, TheRoomStartsTheGameAndHearsItWon)
{
    const std::string name = GetParam();
    AddProfile(L"Tester", L"Init_E01"); // past the opening cut-scene
    InsertBefore(mGame / "Data" / "Episodes" / "E01.xml", "      <Action Name=\"mc_region_Shelf\"",
                 "      <Action Name=\"a_back_start\">\n        <Run Type=\"MiniGame\" par1=\"" + name +
                     "\"/>\n      </Action>\n      <Action Name=\"end_mini_" + name +
                     "\">\n        <Open Type=\"TabBook\" par1=\"Tab_Vase\"/>\n      </Action>\n"
                     "      <Action Name=\"close_mini_" +
                     name + "\">\n        <Run Type=\"End\" par1=\"Back_001.xml\"/>\n      </Action>\n");
    SPhase play{RoomPlaysMiniGame(plat::Utf8ToWide(name)), SolveScript(name.c_str())};
    play.screenshot = name + ".png";
    play.screenshotAt = 40; // the rules hint closed, the board in play
    SPhase quit{BackInTheFirstRoom, kQuitAsPlayer};
    quit.playerQuits = true;
    ASSERT_EQ(Play({play, quit}), 0) << Log();
    EXPECT_GT(fs::file_size(mTemp.Path() / (name + ".png")), 0u);
    EXPECT_EQ(ErrorRowsBeyondTheQuit(Log()), "");
    SUserInfo saved = Profile(L"Tester");
    const std::vector<std::wstring>& tabs = saved.mBookTabs;
    EXPECT_NE(std::find(tabs.begin(), tabs.end(), L"Tab_Vase"), tabs.end());
    EXPECT_FALSE(saved.mEpisodState.IsBackDone(L"Back_001.xml"));
}

// Every game of the demo's list with a solving script (game 03's first log is random: its test plays it
// through the game's operations with a fixed seed).
INSTANTIATE_TEST_SUITE_P(Shipped, SceneMiniGame,
                         ::testing::Values("MiniGame01", "MiniGame02", "MiniGame04", "MiniGame05",
                                           "MiniGame06", "MiniGame07", "MiniGame08", "MiniGame09",
                                           "MiniGame10", "MiniGame11", "MiniGame12", "MiniGame13",
                                           "MiniGame14", "MiniGame15", "MiniGame17", "MiniGame18",
                                           "MiniGame22", "MiniGame42", "MiniGame43", "MiniGame47"));

} // namespace

namespace
{
using namespace dvktest;

// The hall of the puzzle rooms (Back_012), entered through the second room's arch.
constexpr const char* kArchToHall = "95 365";
constexpr const char* kChestOfDrawers = "510 530";
constexpr const char* kDoorToBell = "100 315";
constexpr const char* kDoorToWall = "512 225";
constexpr const char* kDoorBack = "50 550";
constexpr const char* kBell = "512 210";
constexpr const char* kCrackedWall = "512 370";
// The code lock's wheels and button inside the open close-up (50 units above their file places).
constexpr const char* kWheels[] = {"332 280", "432 280", "592 280", "692 280"};
constexpr const char* kLockButton = "512 420";

bool LockOpen()
{
    CBaseRegion* region = OpenRegion();
    return region && region->GetName() == L"Back_012_reg_02.xml" &&
           region->GetZoomState() == ERegionZoomState::Open;
}

bool BellSwinging()
{
    auto* bell =
        InLevel(L"Back_024.xml") ? dynamic_cast<CLevel24*>(gLogic->GetEpisod()->GetCurrentBack()) : nullptr;
    return bell && std::fabs(bell->GetBellSpeed()) > 0.05f;
}

// Clicks each wheel as often as its digit of 7-2-5-1, presses the button, then leaves the close-up.
std::string SetTheCode()
{
    const int digits[] = {7, 2, 5, 1};
    std::string script;
    int frame = 5;
    for (int wheel = 0; wheel < 4; ++wheel)
        for (int turn = 0; turn < digits[wheel]; ++turn, frame += 6)
            script += std::to_string(frame) + " click left " + kWheels[wheel] + "\n";
    script += std::to_string(frame + 20) + " click left " + kLockButton + "\n";
    script += std::to_string(frame + 80) + " key Escape press\n";
    return script;
}

TEST_F(EpisodeRun, TheHallsCodeLockOpensTheBellSwingsAndTheWallBurstsAndTheProfileKeepsThem)
{
    AddProfile(L"Tester");
    SPhase wall{[] { return IdleIn(L"Back_017.xml"); },
                std::string("5 click left ") + kCrackedWall + "\n60 close\n210 click left 456 421\n"};
    wall.screenshot = "burst.png";
    wall.screenshotAt = 15; // the fragments in flight
    wall.playerQuits = true;
    const std::vector<SPhase> phases = {
        {[] { return InLevel(L"Back_001.xml"); },
         std::string("5 click left ") + kVase + "\n40 click left " + kDoor + "\n"},
        {[] { return IdleIn(L"Back_002.xml"); }, std::string("5 click left ") + kArchToHall + "\n"},
        {[] { return IdleIn(L"Back_012.xml"); },
         std::string("5 move ") + kChestOfDrawers + "\n6 click left " + kChestOfDrawers + "\n"},
        {LockOpen, SetTheCode()},
        {[] { return IdleIn(L"Back_012.xml"); }, std::string("5 click left ") + kDoorToBell + "\n"},
        {[] { return IdleIn(L"Back_024.xml"); }, std::string("5 click left ") + kBell + "\n"},
        {BellSwinging, std::string("5 click left ") + kDoorBack + "\n"},
        {[] { return IdleIn(L"Back_012.xml"); }, std::string("5 click left ") + kDoorToWall + "\n"},
        wall,
    };
    ASSERT_EQ(Play(phases, "0.02"), 0) << Log();
    EXPECT_GT(fs::file_size(mTemp.Path() / "burst.png"), 0u);
    EXPECT_EQ(ErrorRowsBeyondTheQuit(Log()), "");

    SUserInfo saved = Profile(L"Tester");
    const int digits[] = {7, 2, 5, 1};
    for (int wheel = 0; wheel < 4; ++wheel)
    {
        const std::wstring model = L"S_Kod0" + std::to_wstring(wheel + 1);
        const std::wstring pick = L"T_Kod0" + std::to_wstring(wheel + 1);
        int32_t value = -1;
        EXPECT_TRUE(saved.GetRegionObjectInt(L"Back_012.xml", L"Back_012_reg_02.xml", model.c_str(),
                                             pick.c_str(), &value));
        EXPECT_EQ(value, digits[wheel]) << wheel;
    }
    // "a_open_komod" showed the drawer.
    int32_t drawer = 0;
    EXPECT_TRUE(
        saved.GetRegionObjectVisible(L"Back_012.xml", L"Back_012_reg_02.xml", L"S_Yashik", L"", &drawer));
    EXPECT_EQ(drawer, 1);
    // The burst wall is taken and its fragments hidden for good.
    EXPECT_EQ(saved.mEpisodState.GetSimpleState(L"mouse", L"Stena"), 3);
    int32_t fragment = 1;
    EXPECT_TRUE(saved.GetObjectVisible(L"Back_017.xml", L"S_ChasticySteny_01", L"", &fragment));
    EXPECT_EQ(fragment, 0);
}

} // namespace
