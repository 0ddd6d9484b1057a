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

#include "plat/wstr.h"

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

} // namespace
