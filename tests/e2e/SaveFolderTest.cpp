// The built game on save folders it cannot use and on starts that cannot go on: a save folder that cannot
// be written (read-only, or a file where the folder should be) plays on and touches nothing, a SaveDir
// that would lead out of the data folder is refused, and each failed start exits 1 saying why on stderr.
#include "AppGlobals.h"
#include "FilePermissions.h"
#include "GameRunTest.h"
#include "Profiles/UserInfo.h"
#include "Profiles/UserManager.h"
#include "Shot.h"

#include <plat/wstr.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

constexpr const char* kAids = "--frames 20 --fixed-dt 0.05";
// A run that also shows it reached the main loop: its last frame is written.
constexpr const char* kPlayAids = "--frames 20 --fixed-dt 0.05 --screenshot shot.png";

// How often `text` appears in `in`.
size_t Count(const std::string& in, const std::string& text)
{
    size_t count = 0;
    for (size_t at = in.find(text); at != std::string::npos; at = in.find(text, at + text.size()))
        ++count;
    return count;
}

// Every file below `dir` with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& dir)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        files[fs::relative(entry.path(), dir).string() + (entry.is_directory() ? "/" : "")] =
            entry.is_regular_file() ? dvktest::FileText(entry.path()) : "";
    return files;
}

class SaveFolderRun : public dvktest::GameRunTest
{
  protected:
    // A save root of an earlier run: a profile that is the last player, and game.ini.
    void EarlierProgress()
    {
        gSaveRoot = plat::Utf8ToWide(SaveRoot().string());
        {
            CUserManager users;
            users.Load();
            SUserInfo user;
            user.mName = L"Anna";
            user.mStepName = L"step_earlier";
            users.SaveUser(user);
        }
        gSaveRoot.clear();
        std::ofstream(SaveRoot() / "game.ini") << "[Game]\nPlayerName=Anna\nSoundVolume=0.300000\n";
    }

    void WriteConfigSaveDir(const std::string& value)
    {
        std::string config = FileText(Game() / "Data" / "config.xml");
        const std::string old = "<SaveDir Value=\"Cindermoth\"/>";
        ASSERT_NE(config.find(old), std::string::npos);
        config.replace(config.find(old), old.size(), "<SaveDir Value=\"" + value + "\"/>");
        std::ofstream(Game() / "Data" / "config.xml", std::ios::binary) << config;
    }
};

// A save folder that cannot be written: the game starts, says once why progress cannot be saved, reaches
// the main menu as a writable folder shows it, and quits through the quit dialog; its saves fail with their
// reasons and every file there stays as it was. Root writes into any folder, so the game runs without the
// capabilities that let it (setpriv), meeting the folder's permission bits.
TEST_F(SaveFolderRun, ReadOnlySaveFolderPlaysOnAndTouchesNothing)
{
    const auto launcher = dvktest::WithoutFilePermissionOverrides();
    if (!launcher)
        GTEST_SKIP() << "running as root without setpriv: a read-only folder does not stop root's writes";
    EarlierProgress();
    // The main menu once its intro is over, then the window's close and Yes in the quit dialog; the frame
    // limit is far behind.
    const std::string aids = "--fixed-dt 0.05 --frames 600 --input '" +
                             WriteInput("170 close\n220 click left 456 421\n").string() +
                             "' --screenshot-at 160 ";
    // The same start on the writable folder first: the menu as it should look, and the player's files.
    ASSERT_EQ(Run(aids + "menu.png"), 0) << Output();
    ASSERT_NE(Log().find("Update game."), std::string::npos);

    const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(SaveRoot() / "Users", readOnly);
    fs::permissions(SaveRoot(), readOnly);
    auto before = Snapshot(SaveRoot());
    mLauncher = *launcher;
    // The one-copy lock is tried (the tests allow many copies otherwise); the first run made no lock file.
    const int status = Run(aids + "read-only.png", "DVK_ALLOW_MULTI=0");
    fs::permissions(SaveRoot(), fs::perms::owner_all);
    fs::permissions(SaveRoot() / "Users", fs::perms::owner_all);

    const std::string output = Output();
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(Count(output, "Progress cannot be saved in the folder " + SaveRoot().string() +
                                ": Permission denied. The game plays on, but nothing is saved."),
              1u)
        << output;
    const dvktest::CShot menu(Game() / "menu.png"), shown(Game() / "read-only.png");
    ASSERT_TRUE(menu.IsLoaded() && shown.IsLoaded());
    EXPECT_GT(menu.LitShare(), 0.5);
    EXPECT_LT(menu.DifferenceIn(shown, 0, 0, 1024, 768), 1.0);
    // The logs of the earlier run can still be written (the folder's bits keep no new file from being made,
    // not an old one from being written): the log says it once too, then the quit dialog's end of the game
    // and the failed saves with their reasons.
    const std::string log = Log();
    EXPECT_EQ(Count(log, "Progress cannot be saved in the folder"), 1u);
    EXPECT_NE(log.find("No lock file can be made in the save folder"), std::string::npos);
    ExpectInOrder(log, {"Start game [OK].", "Update game.",
                        "Users/Anna.dat: cannot create a temporary file: Permission denied"});
    EXPECT_EQ(output.find("Another copy"), std::string::npos) << output;
    auto after = Snapshot(SaveRoot());
    for (auto* files : {&before, &after})
    {
        files->erase("log.html");
        files->erase("soundlog.html");
    }
    EXPECT_EQ(after, before);
}

// The same with a file where the save folder should be, which stops root too.
TEST_F(SaveFolderRun, FileInPlaceOfTheSaveFolderPlaysOnAndStays)
{
    fs::remove_all(SaveRoot());
    std::ofstream(SaveRoot()) << "not a folder";
    const int status = Run(kPlayAids, "DVK_ALLOW_MULTI=0"); // the one-copy lock tried too
    const std::string output = Output();
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(Count(output, "Progress cannot be saved in the folder " + SaveRoot().string() +
                                ": it is a file, not a folder."),
              1u)
        << output;
    EXPECT_TRUE(fs::exists(Game() / "shot.png"));
    EXPECT_EQ(output.find("Another copy"), std::string::npos) << output;
    EXPECT_EQ(FileText(SaveRoot()), "not a folder");
    EXPECT_EQ(Snapshot(Xdg()).size(), 1u);
}

// A Users file in place of the profile folder: no first start in disguise, but an error naming it, and the
// file stays.
TEST_F(SaveFolderRun, UsersFileIsAnErrorNamingThePath)
{
    std::ofstream(SaveRoot() / "Users") << "not a folder";
    const int status = Run(kAids);
    const std::string output = Output();
    EXPECT_EQ(status, 0) << output;
    const std::string message = "The profile folder " + (SaveRoot() / "Users").string() +
                                " cannot be read: it is a file, not a folder.";
    EXPECT_NE(output.find(message), std::string::npos) << output;
    EXPECT_NE(Log().find(message), std::string::npos);
    EXPECT_EQ(FileText(SaveRoot() / "Users"), "not a folder");
}

// SaveDir is one folder name in the data folder: a path out of it, or an absolute one, is refused with a
// warning and the default folder is used; nothing is written outside the data folder.
TEST_F(SaveFolderRun, SaveDirThatLeavesTheDataFolderIsRefused)
{
    const std::string absolute = (mTemp.Path() / "absolute").string();
    for (const std::string& value : {std::string("../../x"), std::string("..\\escape"), absolute})
    {
        SCOPED_TRACE(value);
        fs::copy_file(dvktest::DemoData() / "config.xml", Game() / "Data" / "config.xml",
                      fs::copy_options::overwrite_existing);
        WriteConfigSaveDir(value);
        fs::remove_all(SaveRoot());
        ASSERT_EQ(Run(kAids), 0) << Output();
        EXPECT_NE(
            Log().find("of Data\\config.xml is not one folder name; the save folder &quot;Cindermoth&quot; "
                       "is used."),
            std::string::npos);
        EXPECT_TRUE(fs::exists(SaveRoot() / "game.ini"));
        EXPECT_FALSE(fs::exists(mTemp.Path() / "x"));
        EXPECT_FALSE(fs::exists(mTemp.Path() / "escape"));
        EXPECT_FALSE(fs::exists(absolute));
        for (const auto& entry : fs::directory_iterator(Xdg()))
            EXPECT_EQ(entry.path().filename(), "Cindermoth");
    }
}

// Each start that cannot go on exits 1 and says why on stderr, from its own log row; the log has it too.
TEST_F(SaveFolderRun, FailedStartsExitWithOneAndSayWhy)
{
    const fs::path data = Game() / "Data";
    const struct
    {
        const char* name;
        void (*spoil)(const fs::path& dir);
        const char* row; // the failed step's report, in the log and on stderr
    } cases[] = {
        {"no Data folder", [](const fs::path& dir) { fs::remove_all(dir); }, "Init render setings."},
        {"broken config.xml",
         [](const fs::path& dir)
         { std::ofstream(dir / "config.xml", std::ios::binary) << "<Config><Fonts>"; },
         "No load config app!!!"},
        {"broken main menu",
         [](const fs::path& dir)
         { std::ofstream(dir / "Interface" / "MainMenu.xml", std::ios::binary) << "<Form><Button"; },
         "Load main menu."},
        {"broken Steps.xml",
         [](const fs::path& dir)
         { std::ofstream(dir / "Logic" / "Steps.xml", std::ios::binary) << "<Steps><Step Name="; },
         "load steps!!!"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        fs::remove_all(data);
        fs::copy(dvktest::DemoData(), data, fs::copy_options::recursive);
        fs::remove_all(SaveRoot());
        c.spoil(data);
        EXPECT_EQ(Run(kAids), 1) << Output();
        const std::string output = Output();
        EXPECT_NE(
            output.find("The game cannot start (the log is " + (SaveRoot() / "log.html").string() + "):"),
            std::string::npos)
            << output;
        EXPECT_NE(output.find(std::string("  ") + c.row), std::string::npos) << output;
        EXPECT_NE(Log().find(c.row), std::string::npos);
        EXPECT_EQ(Log().find("Start game [OK]."), std::string::npos);
    }
}

} // namespace
