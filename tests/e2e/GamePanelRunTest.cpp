// The game panel played in the built game on the demo data, by scripted clicks from a first start: the
// cups found piece by piece into the find strip, the wheel they bring taken from the item-found window
// into the push strip, the strips switched both ways, the wheel taken and put on its axle; the coins of
// the second room counted down, the candle and the matches they bring combined into a burning candle
// that goes into the candlestick. Each run ends with the window's close and Yes in the quit dialog.
#include "AppGlobals.h"
#include "GameRunTest.h"
#include "Profiles/UserInfo.h"
#include "Profiles/UserManager.h"
#include "Shot.h"

#include <plat/wstr.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>

namespace
{

using dvktest::CShot;

constexpr const char* kErrorRow = "<tr class=\"Error\"";

// A first start (at 0.05 s a frame): the name typed and confirmed once the menu's intro has ended,
// Play, the opening cut-scene skipped; the first room stands still from frame 340 on.
constexpr const char* kFirstStart = "100 text Tester\n"
                                    "110 click left 576 441\n"
                                    "220 click left 905 489\n"
                                    "270 click left 940 734\n";

// Screen points (1024 x 768): the two cups and the wheel's axle of the first room, its door; the three
// coins and the candlestick of the second room; the item-found window's OK; the strip switch and the
// first two cells of a strip.
constexpr const char* kCup1 = "520 440";
constexpr const char* kCup2 = "640 440";
constexpr const char* kAxle = "830 190";
constexpr const char* kDoor = "100 300";
constexpr const char* kCoins[] = {"835 247", "446 467", "658 601"};
constexpr const char* kCandlestick = "605 190";
constexpr const char* kWindowOk = "512 358";
constexpr const char* kSwitch = "839 708";
constexpr const char* kCell1 = "280 708";
constexpr const char* kCell2 = "376 708";
// The second room's door to the effects scene and that scene's way back; the panel's menu button and the
// pause menu's Continue, and the pause menu's rectangle.
constexpr const char* kDoorFx = "930 470";
constexpr const char* kExitFx = "770 450";
constexpr const char* kMenuButton = "941 724";
constexpr const char* kContinue = "516 341";
constexpr int kPauseL = 400, kPauseT = 280, kPauseR = 620, kPauseB = 480;

// The rectangle of the first cell of a strip.
constexpr int kCellL = 232, kCellT = 660, kCellR = 328, kCellB = 756;

// Left clicks at these frames.
std::string Clicks(std::initializer_list<std::pair<int, const char*>> clicks)
{
    std::string script;
    for (const auto& [frame, at] : clicks)
        script += std::to_string(frame) + " click left " + at + "\n";
    return script;
}

// The window's close at this frame, Yes in the quit dialog 50 frames later.
std::string QuitAt(int frame)
{
    return std::to_string(frame) + " close\n" + std::to_string(frame + 50) + " click left 456 421\n";
}

bool HasItem(const SUserInfo& user, const wchar_t* name)
{
    return std::any_of(user.mItems.begin(), user.mItems.end(),
                       [name](const SUserInfo::SItem& item) { return item.mName == name; });
}

int32_t SavedKind(SUserInfo& user, const wchar_t* level, const wchar_t* model, const wchar_t* pick)
{
    int32_t kind = -1;
    user.GetObjectKind(level, model, pick, &kind);
    return kind;
}

class GamePanelRun : public dvktest::GameRunTest
{
  protected:
    GamePanelRun() { gSaveRoot = plat::Utf8ToWide(SaveRoot().string()); }
    ~GamePanelRun() override { gSaveRoot.clear(); }

    // Plays the script with these screenshots ("--screenshot-at N FILE" each) until the player quits.
    void Play(const std::string& script, std::initializer_list<std::pair<int, const char*>> shots)
    {
        std::string aids = "--fixed-dt 0.05 --frames 3000 --input '" + WriteInput(script).string() + "'";
        for (const auto& [frame, name] : shots)
            aids += " --screenshot-at " + std::to_string(frame) + " '" + (Game() / name).string() + "'";
        ASSERT_EQ(Run(aids), 0) << Output();
        // The quit dialog ended the game ("Update game.", the one error row a quit leaves).
        const std::string log = Log();
        ExpectInOrder(log, {"Start game [OK].", "Update game.", "Game Release OK."});
        const size_t error = log.find(kErrorRow);
        ASSERT_NE(error, std::string::npos) << log;
        EXPECT_NE(log.find("Update game.", error), std::string::npos) << log;
        EXPECT_EQ(log.find(kErrorRow, error + 1), std::string::npos) << log;
    }

    CShot Shot(const char* name) const { return CShot(Game() / name); }

    static SUserInfo Profile()
    {
        CUserManager users;
        users.Load();
        SUserInfo found;
        EXPECT_GE(users.FindUser(L"Tester", found), 0);
        return found;
    }
};

// The cups fly piece by piece into their item on the find strip; the wheel the second brings is shown in
// the item-found window and flies into the push strip, which comes up for it and stays (the find strip is
// empty). The switch shows the empty find strip and then the push strip again; the wheel is taken and
// put on its axle: it leaves the panel and the profile, and its hot spot's task is done.
TEST_F(GamePanelRun, TheCupsBringTheWheelWhichTheStripsSwitchToAndWhichGoesOnItsAxle)
{
    Play(kFirstStart +
             Clicks({{420, kCup1},
                     {500, kCup2},
                     {620, kWindowOk},
                     {740, kSwitch},
                     {780, kSwitch},
                     {820, kCell1},
                     {860, kAxle}}) +
             QuitAt(950),
         {{400, "cups.png"},
          {440, "flight.png"},
          {560, "window.png"},
          {735, "wheel.png"},
          {760, "find.png"},
          {800, "push.png"},
          {830, "held.png"},
          {900, "used.png"}});
    const CShot cups = Shot("cups.png"), flight = Shot("flight.png"), window = Shot("window.png"),
                wheel = Shot("wheel.png"), find = Shot("find.png"), push = Shot("push.png"),
                held = Shot("held.png"), used = Shot("used.png");
    ASSERT_TRUE(cups.IsLoaded() && flight.IsLoaded() && window.IsLoaded() && wheel.IsLoaded() &&
                find.IsLoaded() && push.IsLoaded() && held.IsLoaded() && used.IsLoaded());
    // The first cup has left the table and is on its way, over the table and the panel.
    EXPECT_GT(cups.DifferenceIn(flight, 480, 400, 560, 470), 10.0);
    // The window over the room, the cups gone from the table.
    EXPECT_GT(cups.DifferenceIn(window, 400, 250, 620, 420), 10.0);
    EXPECT_GT(cups.DifferenceIn(window, 480, 400, 680, 470), 10.0);
    // The window stands on a framed panel as the other dialogs do: its gilt rim left, right and on top.
    for (const dvktest::SRgb rim : {window.At(359, 280), window.At(665, 280), window.At(512, 172)})
    {
        EXPECT_GT(rim.r, 80);
        EXPECT_GT(rim.r, rim.b + 40);
    }
    // The wheel in the push strip's first cell; the switch hides it with the strip and brings it back.
    EXPECT_GT(wheel.DifferenceIn(find, kCellL, kCellT, kCellR, kCellB), 10.0);
    EXPECT_LT(wheel.DifferenceIn(push, kCellL, kCellT, kCellR, kCellB), 2.0);
    // Taken, the cell is empty; on its axle it turns on the wall.
    EXPECT_GT(push.DifferenceIn(held, kCellL + 10, kCellT + 10, kCellR - 10, kCellB - 10), 5.0);
    EXPECT_GT(push.DifferenceIn(used, 770, 130, 890, 250), 10.0);

    SUserInfo saved = Profile();
    EXPECT_EQ(saved.mEpisodState.GetComplexState(L"find", L"Cups"), 3);
    EXPECT_FALSE(HasItem(saved, L"Wheel"));
    EXPECT_EQ(saved.mEpisodState.GetSimpleState(L"push", L"Wheel"), 3);
    EXPECT_EQ(SavedKind(saved, L"Back_001.xml", L"Wheel", L"T_Wheel"), 3);
}

// The second room's three coins count down on the find strip and bring the candle and the matches, each
// through the item-found window. The matches used on the candle make the burning candle, given through
// the window too, which goes into the candlestick: all three leave the profile.
TEST_F(GamePanelRun, TheCoinsBringTheCandleAndMatchesWhichMakeTheBurningCandleForTheCandlestick)
{
    Play(kFirstStart +
             Clicks({{420, kDoor},
                     {560, kCoins[0]},
                     {600, kCoins[1]},
                     {640, kCoins[2]},
                     {700, kWindowOk},
                     {800, kWindowOk},
                     {900, kCell2},
                     {930, kCell1},
                     {1010, kWindowOk},
                     {1100, kCell1},
                     {1140, kCandlestick}}) +
             QuitAt(1220),
         {{550, "coins.png"}, {890, "both.png"}, {1000, "lit.png"}, {1095, "ready.png"}, {1200, "set.png"}});
    const CShot coins = Shot("coins.png"), both = Shot("both.png"), lit = Shot("lit.png"),
                ready = Shot("ready.png"), set = Shot("set.png");
    ASSERT_TRUE(coins.IsLoaded() && both.IsLoaded() && lit.IsLoaded() && ready.IsLoaded() && set.IsLoaded());
    // The candle and the matches in the first two cells; the burning candle in its window, then alone in
    // the first cell; in the candlestick at the end.
    EXPECT_GT(both.DifferenceIn(coins, kCellL + 96, kCellT, kCellR + 96, kCellB), 10.0);
    EXPECT_GT(lit.DifferenceIn(both, 400, 250, 620, 420), 10.0);
    EXPECT_GT(ready.DifferenceIn(both, kCellL + 96, kCellT, kCellR + 96, kCellB), 10.0);
    EXPECT_GT(set.DifferenceIn(ready, 589, 150, 621, 232), 10.0);

    SUserInfo saved = Profile();
    EXPECT_EQ(saved.mEpisodState.GetComplexState(L"find", L"Coins"), 3);
    for (const wchar_t* item : {L"Candle", L"Matches", L"Candle_lit"})
        EXPECT_FALSE(HasItem(saved, item)) << plat::WideToUtf8(item);
    EXPECT_EQ(saved.mEpisodState.GetSimpleState(L"push", L"Candle_lit"), 3);
    EXPECT_EQ(SavedKind(saved, L"Back_002.xml", L"Candle_lit", L"T_Candle_lit"), 3);
}

// The second room's door fades the room out through the panel's fade overlay into the effects scene; the
// panel's menu button opens the pause menu over it and Continue closes it; the scene's door fades back
// into the second room, where the player quits.
TEST_F(GamePanelRun, TheDoorToTheEffectsSceneFadesThereAndBackAndTheMenuButtonPausesThere)
{
    Play(kFirstStart +
             Clicks({{420, kDoor}, {600, kDoorFx}, {700, kMenuButton}, {760, kContinue}, {800, kExitFx}}) +
             QuitAt(900),
         {{598, "room.png"},
          {612, "fading.png"},
          {690, "fx.png"},
          {740, "pause.png"},
          {790, "continued.png"},
          {880, "back.png"}});
    const CShot room = Shot("room.png"), fading = Shot("fading.png"), fx = Shot("fx.png"),
                pause = Shot("pause.png"), continued = Shot("continued.png"), back = Shot("back.png");
    ASSERT_TRUE(room.IsLoaded() && fading.IsLoaded() && fx.IsLoaded() && pause.IsLoaded() &&
                continued.IsLoaded() && back.IsLoaded());
    // Above the panel the fade has taken part of the light away; then the effects scene, lit and other.
    const double light = room.Brightness(0, 0, 1024, 630);
    EXPECT_LT(fading.Brightness(0, 0, 1024, 630), light * 0.8);
    EXPECT_GT(fading.Brightness(0, 0, 1024, 630), light * 0.1);
    EXPECT_GT(fx.LitShare(), 0.9);
    EXPECT_GT(fx.DifferenceIn(room, 0, 0, 1024, 630), 20.0);
    // The pause menu stands over the scene until Continue.
    EXPECT_GT(pause.DifferenceIn(continued, kPauseL, kPauseT, kPauseR, kPauseB), 10.0);
    EXPECT_GT(pause.DifferenceIn(fx, kPauseL, kPauseT, kPauseR, kPauseB), 10.0);
    // Back in the second room.
    EXPECT_LT(back.DifferenceIn(room, 0, 0, 1024, 630), 5.0);
    EXPECT_EQ(Profile().mEpisodState.mBackName, L"Back_002.xml");
}

} // namespace
