// The built game loading the whole demo data headless: it starts behind the loading screen, chooses the
// last player, quits writing the profile and game.ini, and a second start resumes with that player; a
// missing form file stops the start cleanly with the player's data kept.
#include "AppGlobals.h"
#include "GameRunTest.h"
#include "Profiles/UserInfo.h"
#include "Profiles/UserManager.h"

#include <plat/fs.h>
#include <plat/wstr.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

constexpr const char* kErrorRow = "<tr class=\"Error\"";

class GameRun : public dvktest::GameRunTest
{
  protected:
    GameRun() { gSaveRoot = plat::Utf8ToWide(SaveRoot().string()); }
    ~GameRun() override { gSaveRoot.clear(); }

    static void AddProfile(const std::wstring& name)
    {
        CUserManager users;
        users.Load();
        SUserInfo user;
        user.mName = name;
        users.SaveUser(user);
    }

    static SUserInfo Profile(const std::wstring& name)
    {
        CUserManager users;
        users.Load();
        SUserInfo found;
        EXPECT_GE(users.FindUser(name, found), 0) << plat::WideToUtf8(name);
        return found;
    }

    static bool HasProfile(const std::wstring& name)
    {
        CUserManager users;
        users.Load();
        SUserInfo found;
        return users.FindUser(name, found) >= 0 && found.mName == name;
    }

    // The error rows of the log, one line each.
    std::vector<std::string> ErrorRows() const
    {
        std::vector<std::string> rows;
        const std::string log = Log();
        for (size_t at = log.find(kErrorRow); at != std::string::npos; at = log.find(kErrorRow, at + 1))
            rows.push_back(log.substr(at, log.find('\n', at) - at));
        return rows;
    }
};

TEST_F(GameRun, LoadsTheDemoQuitsWritingTheProfileAndSettingsAndResumesWithTheSamePlayer)
{
    AddProfile(L"Tester");
    const fs::path profile = SaveRoot() / "Users" / "Tester.dat";
    const auto firstWrite = fs::last_write_time(profile);

    ASSERT_EQ(Run("--frames 120 --fixed-dt 0.05"), 0) << Output();
    std::string log = Log();
    ExpectInOrder(log, {"New Game Ok.", "Game init [OK].", "Start game [OK].", "Release No Window Beg.",
                        "Game Release OK.", "WinApp. OK."});
    EXPECT_EQ(log.find(kErrorRow), std::string::npos) << log;
    EXPECT_GE(fs::last_write_time(profile), firstWrite);
    EXPECT_TRUE(HasProfile(L"Tester"));
    std::string ini = GameIni();
    for (const char* key : {"[Game]", "SoundVolume=0.750000", "MusikVolume=0.750000", "EffectVolume=0.750000",
                            "PlayerName=Tester"})
        EXPECT_NE(ini.find(key), std::string::npos) << key << "\n" << ini;

    // A profile listed before it does not displace the last player on the next start.
    AddProfile(L"Alpha");
    ASSERT_EQ(Run("--frames 60 --fixed-dt 0.05"), 0) << Output();
    log = Log();
    ExpectInOrder(log, {"Start game [OK].", "WinApp. OK."});
    EXPECT_EQ(log.find(kErrorRow), std::string::npos) << log;
    ini = GameIni();
    EXPECT_NE(ini.find("PlayerName=Tester"), std::string::npos) << ini;
    EXPECT_TRUE(HasProfile(L"Tester"));
    EXPECT_TRUE(HasProfile(L"Alpha"));
}

TEST_F(GameRun, EscapeInTheMainMenuThenYesInTheQuitDialogEndsTheGameSavingTheProfileAndSettings)
{
    AddProfile(L"Tester");
    const fs::path profile = SaveRoot() / "Users" / "Tester.dat";
    const auto firstWrite = fs::last_write_time(profile);
    // Escape once the menu's intro has ended, then Yes (the demo dialog's button, at its rest point) once
    // the dialog has dropped in; the frame limit lies far beyond.
    const fs::path script = mTemp.Write("quit.txt", "150 key Escape press\n"
                                                    "200 click left 456 421\n");
    ASSERT_EQ(Run("--frames 600 --fixed-dt 0.05 --input '" + script.string() + "'"), 0) << Output();
    const std::string log = Log();
    // The game itself ends the main loop ("Update game."), before the frame limit would close the window.
    ExpectInOrder(log, {"Start game [OK].", "Update game.", "Game Release OK.", "WinApp. OK."});
    EXPECT_EQ(log.find("Load game panel Alpha_ekran"), std::string::npos);
    EXPECT_GE(fs::last_write_time(profile), firstWrite);
    EXPECT_TRUE(HasProfile(L"Tester"));
    const std::string ini = GameIni();
    for (const char* key : {"[Game]", "SoundVolume=0.750000", "PlayerName=Tester"})
        EXPECT_NE(ini.find(key), std::string::npos) << key << "\n" << ini;
}

// Into the game with Play once the intro has ended; the vase of the first room is clicked a few times over
// (the level fades in at a time the script cannot see; once taken, a click there finds nothing). Taking it
// queues a diary note due 30 s later. Then the game is left one of two ways: the window's close button
// and Yes in the quit dialog, as a player quits, or the close that --frames makes, which ends the main
// loop in the game at once. Both must save the queued note and the step into the profile.
struct SQuitCase
{
    const char* name;
    const char* quit; // the script's lines after the vase
    int frames;
    bool throughDialog;
};

class GameQuitRun : public GameRun, public ::testing::WithParamInterface<SQuitCase>
{
};

TEST_P(GameQuitRun, QuittingInTheGameSavesTheQueuedProgress)
{
    const SQuitCase& c = GetParam();
    AddProfile(L"Tester");
    // Play, then the vase once the story's 11 s opening cut-scene has led into the first room.
    const fs::path script = mTemp.Write("quit.txt", std::string("160 click left 905 489\n"
                                                                "540 click left 280 385\n"
                                                                "580 click left 280 385\n"
                                                                "620 click left 280 385\n") +
                                                        c.quit);
    ASSERT_EQ(
        Run("--frames " + std::to_string(c.frames) + " --fixed-dt 0.05 --input '" + script.string() + "'"), 0)
        << Output();
    SUserInfo saved = Profile(L"Tester");
    EXPECT_EQ(saved.mStepName, L"Play_E01");
    EXPECT_EQ(saved.mEpisodState.mBackName, L"Back_001.xml");
    EXPECT_EQ(saved.mEpisodState.GetSimpleState(L"find", L"Vase"), 3) << "the vase was not taken";
    const std::vector<std::wstring>& tabs = saved.mBookTabs;
    EXPECT_NE(std::find(tabs.begin(), tabs.end(), L"Tab_Vase"), tabs.end()) << "the queued note is lost";
    EXPECT_NE(GameIni().find("PlayerName=Tester"), std::string::npos) << GameIni();
    // The only error a quit leaves is the main loop's own report that the game asked to end.
    const std::vector<std::string> errors = ErrorRows();
    if (c.throughDialog)
    {
        ExpectInOrder(Log(), {"Start game [OK].", "Update game.", "Game Release OK.", "WinApp. OK."});
        ASSERT_EQ(errors.size(), 1u) << Log();
        EXPECT_NE(errors[0].find("Update game."), std::string::npos) << errors[0];
    }
    else
    {
        EXPECT_TRUE(errors.empty()) << Log();
    }
}

// Run in parallel: each case starts the game once.
INSTANTIATE_TEST_SUITE_P(Ways, GameQuitRun,
                         ::testing::Values(SQuitCase{"WindowCloseThenYes",
                                                     "660 close\n710 click left 456 421\n", 940, true},
                                           SQuitCase{"DirectQuit", "", 680, false}),
                         [](const ::testing::TestParamInfo<SQuitCase>& param) { return param.param.name; });

TEST_F(GameRun, AFirstStartAsksForANameAndCreatesThatProfile)
{
    // No profile: the name entry opens once the intro has ended; the name is typed and confirmed with the
    // demo dialog's OK (at its rest point), then the main menu's Exit is answered with Yes.
    const fs::path script = mTemp.Write("first.txt", "150 text Newbie\n"
                                                     "160 click left 576 441\n"
                                                     "220 key Escape press\n"
                                                     "270 click left 456 421\n");
    ASSERT_EQ(Run("--frames 600 --fixed-dt 0.05 --input '" + script.string() + "'"), 0) << Output();
    ExpectInOrder(Log(), {"Start game [OK].", "Update game.", "Game Release OK."});
    EXPECT_TRUE(fs::exists(SaveRoot() / "Users" / "Newbie.dat"));
    EXPECT_TRUE(HasProfile(L"Newbie"));
    EXPECT_NE(GameIni().find("PlayerName=Newbie"), std::string::npos) << GameIni();
}

TEST_F(GameRun, AMissingFormStopsTheStartAndKeepsThePlayersData)
{
    AddProfile(L"Tester");
    fs::remove(mGame / "Data" / "Interface" / "BookMenu.xml");
    Run("--frames 60 --fixed-dt 0.05");
    const std::string log = Log();
    ExpectInOrder(log,
                  {"Game init [OK].", "Load book menu", "Load interface !!!", "Start game.", "WinApp. OK."});
    EXPECT_EQ(log.find("Start game [OK]."), std::string::npos);
    // The release still saves: the profile stays, the settings are written.
    EXPECT_TRUE(HasProfile(L"Tester"));
    EXPECT_NE(GameIni().find("SoundVolume=0.750000"), std::string::npos) << GameIni();
}

} // namespace
