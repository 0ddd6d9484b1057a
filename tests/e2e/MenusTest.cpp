// The built game's menus driven as a player does, from the main menu: a volume and the display mode
// changed in the options and kept in the confirmation, the credits paged through, a cut-scene the
// profile has seen replayed from the gallery, and the menu at 1920 x 1080 wide with its options over it;
// each run ends with the window's close and Yes.
#include "AppGlobals.h"
#include "GameRunTest.h"
#include "Profiles/UserInfo.h"
#include "Profiles/UserManager.h"
#include "Shot.h"

#include <plat/wstr.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{

constexpr const char* kErrorRow = "<tr class=\"Error\"";
// The window's close, then Yes in the quit dialog.
constexpr const char* kQuit = "close\n";
constexpr const char* kQuitYes = "click left 456 421\n";

using dvktest::CShot;

class MenusRun : public dvktest::GameRunTest
{
  protected:
    MenusRun()
    {
        gSaveRoot = plat::Utf8ToWide(SaveRoot().string());
        CUserManager users;
        users.Load();
        SUserInfo user;
        user.mName = L"Tester";
        user.mSeenRoliki = {L"Intro"};
        users.SaveUser(user);
    }
    ~MenusRun() override { gSaveRoot.clear(); }

    // Runs the game on a script (frame numbers before each line) until it quits by itself. The display
    // offers three modes, so that a step in the options is the same on every machine.
    void RunScript(const std::string& script, const std::string& aids)
    {
        ASSERT_EQ(Run("--fixed-dt 0.05 --input '" + WriteInput(script).string() + "' " + aids,
                      "DVK_FAKE_MODES='800x600@60;1024x768@60;1152x864@60,75'"),
                  0)
            << Output();
        // The quit dialog ended the game ("Update game.", its one error row), long before the frame limit.
        const std::string log = Log();
        const size_t error = log.find(kErrorRow);
        ASSERT_NE(error, std::string::npos) << log;
        EXPECT_NE(log.find("Update game.", error), std::string::npos);
        EXPECT_EQ(log.find(kErrorRow, error + 1), std::string::npos) << log;
    }

    // The value of a key of game.ini, -1 when it is missing.
    double IniValue(const std::string& key) const
    {
        const std::string ini = GameIni();
        const size_t at = ini.find("\n" + key + "=");
        return at == std::string::npos ? -1.0 : std::atof(ini.c_str() + at + key.size() + 2);
    }

    CShot Shot(const std::string& name) const { return CShot(Game() / name); }
};

TEST_F(MenusRun, OptionsChangeTheMusicVolumeAndTheDisplayModeKeptWithYes)
{
    // Options once the menu's intro is over; the music slider's middle, the next display mode (from
    // 1024 x 768 to 1152 x 864), Apply; Yes in the confirmation once it has opened. The game starts full
    // screen and stays so.
    RunScript(std::string("150 click left 905 577\n"
                          "175 click left 585 279\n"
                          "180 click left 675 317\n"
                          "185 click left 427 571\n"
                          "240 click left 456 431\n"
                          "270 ") +
                  kQuit + "290 " + kQuitYes,
              "--frames 600 --screenshot-at 178 options.png --screenshot-at 230 confirm.png");
    EXPECT_NEAR(IniValue("MusikVolume"), 0.5, 0.05);
    EXPECT_DOUBLE_EQ(IniValue("SoundVolume"), 0.75);
    EXPECT_EQ(IniValue("Width"), 1152);
    EXPECT_EQ(IniValue("Height"), 864);
    EXPECT_EQ(IniValue("FullScreen"), 1);
    EXPECT_EQ(IniValue("Wide"), 0);
    EXPECT_EQ(IniValue("RefreshRate"), 75); // the mode's last rate
    // The dialog hides the title plate behind it to its ends: where the plate's gilt rim runs, right of
    // the controls, the shot shows the dialog's dark blue.
    const CShot options = Shot("options.png");
    ASSERT_TRUE(options.IsLoaded());
    for (const int y : {174, 178, 266})
    {
        const dvktest::SRgb p = options.At(726, y);
        EXPECT_GT(p.b, p.r + 10) << y;
    }
}

TEST_F(MenusRun, TheCreditsPageThroughTheirPagesAndWrapAround)
{
    // Credits, then ">" three times: pages 1, 2 and page 0 again; each page shot before the next click.
    RunScript(std::string("150 click left 905 621\n"
                          "180 click left 692 571\n"
                          "190 click left 692 571\n"
                          "200 click left 692 571\n"
                          "210 click left 512 571\n"
                          "240 ") +
                  kQuit + "260 " + kQuitYes,
              "--frames 600 --screenshot-at 178 page0.png --screenshot-at 188 page1.png "
              "--screenshot-at 198 page2.png --screenshot-at 208 page3.png");
    const CShot page0 = Shot("page0.png"), page1 = Shot("page1.png"), page2 = Shot("page2.png"),
                again = Shot("page3.png");
    ASSERT_TRUE(page0.IsLoaded() && page1.IsLoaded() && page2.IsLoaded() && again.IsLoaded());
    // The text area of the dialog at rest: other lines on every page, the first page's again after
    // the last.
    const int l = 282, t = 162, r = 742, b = 532;
    EXPECT_GT(page0.DifferenceIn(page1, l, t, r, b), 2.0);
    EXPECT_GT(page1.DifferenceIn(page2, l, t, r, b), 2.0);
    EXPECT_LT(page0.DifferenceIn(again, l, t, r, b), 0.5);
}

TEST_F(MenusRun, TheGalleryReplaysACutSceneTheProfileHasSeen)
{
    // The gallery, then Play on its first row (the opening, seen); the opening runs about 11 s after
    // half a second of fade; the gallery is back after it (the cursor moved off the row to see it).
    RunScript(std::string("150 click left 905 665\n"
                          "180 click left 607 295\n"
                          "500 move 100 700\n"
                          "520 click left 512 571\n"
                          "560 ") +
                  kQuit + "580 " + kQuitYes,
              "--frames 900 --screenshot-at 178 gallery.png --screenshot-at 300 playing.png "
              "--screenshot-at 510 back.png");
    const CShot gallery = Shot("gallery.png"), playing = Shot("playing.png"), back = Shot("back.png");
    ASSERT_TRUE(gallery.IsLoaded() && playing.IsLoaded() && back.IsLoaded());
    // The opening fills the screen in place of the list, which comes back as it was.
    EXPECT_GT(gallery.DifferenceIn(playing, 302, 192, 722, 492), 10.0);
    EXPECT_LT(gallery.DifferenceIn(back, 302, 192, 722, 492), 2.0);
    // The first row shows its own picture (night blue), the second the locked one (grey).
    const dvktest::SRgb seen = gallery.At(330, 250), locked = gallery.At(330, 400);
    EXPECT_GT(seen.b, seen.r + 20);
    EXPECT_LT(std::abs(locked.b - locked.r), 12);
    CUserManager users;
    users.Load();
    SUserInfo saved;
    ASSERT_GE(users.FindUser(L"Tester", saved), 0);
    EXPECT_EQ(saved.mSeenRoliki, std::vector<std::wstring>{L"Intro"});
}

// Nine players: the list shows six rows, the blank strip under them takes no click, and the wheel brings
// the ninth into view, where a click and OK choose it.
TEST_F(MenusRun, TheWheelBringsTheNinthPlayerIntoTheListAndOkChoosesThatPlayer)
{
    CUserManager users;
    users.Load();
    for (int i = 1; i <= 8; ++i)
    {
        SUserInfo user;
        user.mName = L"Zed " + std::to_wstring(i); // after "Tester": rows 1 to 8
        users.SaveUser(user);
    }
    std::filesystem::create_directories(SaveRoot());
    std::FILE* ini = std::fopen((SaveRoot() / "game.ini").string().c_str(), "wb");
    ASSERT_NE(ini, nullptr);
    std::fputs("[Game]\nPlayerName=Tester\n", ini);
    std::fclose(ini);
    // Change player; a click on the strip under the sixth row; three wheel notches down over the list;
    // the last row drawn, then OK.
    RunScript(std::string("150 click left 905 533\n"
                          "180 click left 500 470\n"
                          "182 move 500 300\n"
                          "183 wheel down 3\n"
                          "186 click left 500 450\n"
                          "190 click left 382 519\n"
                          "230 ") +
                  kQuit + "250 " + kQuitYes,
              "--frames 600 --screenshot-at 181 strip.png --screenshot-at 188 scrolled.png");
    EXPECT_NE(GameIni().find("PlayerName=Zed 8"), std::string::npos) << GameIni();
    const CShot strip = Shot("strip.png"), scrolled = Shot("scrolled.png");
    ASSERT_TRUE(strip.IsLoaded() && scrolled.IsLoaded());
    // The rows moved: the list area differs once scrolled.
    EXPECT_GT(strip.DifferenceIn(scrolled, 356, 270, 676, 462), 2.0);
}

// At 1920 x 1080 wide the menu keeps the 4 : 3 scene in the middle between black bands, and a dialog over
// it is opaque: over the title plate the options' caption row is as dark as away from it.
TEST_F(MenusRun, AtFullHdWideTheMenuStaysInItsBandsAndItsDialogsHideWhatIsBehind)
{
    std::filesystem::create_directories(SaveRoot());
    std::FILE* ini = std::fopen((SaveRoot() / "game.ini").string().c_str(), "wb");
    ASSERT_NE(ini, nullptr);
    std::fputs("[Video]\nFullScreen=1\nWidth=1920\nHeight=1080\nRefreshRate=60\nWide=1\n"
               "[Game]\nPlayerName=Tester\n",
               ini);
    std::fclose(ini);
    const std::string script = std::string("150 move 100 700\n"
                                           "170 click left 905 577\n"
                                           "220 click left 597 571\n"
                                           "260 ") +
                               kQuit + "280 " + kQuitYes;
    ASSERT_EQ(Run("--fixed-dt 0.05 --frames 600 --input '" + WriteInput(script).string() +
                      "' --screenshot-at 160 menu.png --screenshot-at 210 options.png",
                  "DVK_FAKE_DESKTOP=1920x1080 DVK_FAKE_MODES='1024x768@60;1920x1080@60'"),
              0)
        << Output();
    EXPECT_NE(GameIni().find("Width=1920"), std::string::npos) << GameIni();
    const CShot menu = Shot("menu.png"), options = Shot("options.png");
    ASSERT_TRUE(menu.IsLoaded() && options.IsLoaded());
    ASSERT_EQ(menu.Width(), 1920);
    ASSERT_EQ(menu.Height(), 1080);
    // A shot's point for a point of the 1024 x 768 scene, which is 1440 pixels wide in the middle.
    const auto x = [](int scene) { return 128 + scene * 3 / 4; };
    EXPECT_LT(menu.Brightness(0, 0, 120, 768), 2.0);
    EXPECT_LT(menu.Brightness(904, 0, 1024, 768), 2.0);
    EXPECT_GT(menu.Brightness(x(400), 190, x(700), 250), 40.0); // the title's gilt letters
    // The plate's bronze rim against the cave beside it, then the dialog's caption row over both.
    const auto rimAndCave = [&x](const CShot& shot)
    { return shot.Brightness(x(600), 172, x(700), 179) - shot.Brightness(x(330), 172, x(430), 179); };
    EXPECT_GT(std::abs(rimAndCave(menu)), 25.0);
    EXPECT_LT(std::abs(rimAndCave(options)), 2.5); // 88 % opaque, it would show 4 of the 35
}

} // namespace
