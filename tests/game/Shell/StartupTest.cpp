// Start-up folders: the working-folder fall-back to the executable's folder and the save root.
#include "AppConfig.h"
#include "AppGlobals.h"
#include "GameApp.h"
#include "TempDir.h"

#include <plat/fs.h>
#include <plat/process.h>
#include <plat/wstr.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

namespace fs = std::filesystem;

// Resolves links and dot parts, so two spellings of one folder compare equal, and it accepts a
// path whose last parts do not exist.
fs::path Canonical(const std::wstring& path)
{
    return fs::weakly_canonical(fs::path(path));
}

// The temporary folder is left empty, so it holds no data/CONFIG.xml to mark it as the game's
// folder.
TEST(StartupTest, StartedFromAnotherFolderTheExecutablesFolderBecomesTheWorkingFolder)
{
    dvktest::TempDir elsewhere;
    dvktest::ScopedCwd cwd(elsewhere.Path());
    FixWorkingFolder();
    EXPECT_EQ(Canonical(plat::GetCurrentDir()), Canonical(plat::GetExeDir()));
    EXPECT_EQ(Canonical(gStartDirectory), Canonical(plat::GetExeDir()));
}

TEST(StartupTest, StartedFromTheGameFolderTheWorkingFolderStays)
{
    dvktest::TempDir game;
    game.Write("data/CONFIG.xml", "<Config/>"); // found whatever the letter case
    dvktest::ScopedCwd cwd(game.Path());
    FixWorkingFolder();
    EXPECT_EQ(Canonical(plat::GetCurrentDir()), fs::weakly_canonical(game.Path()));
    EXPECT_EQ(Canonical(gStartDirectory), fs::weakly_canonical(game.Path()));
}

// The members are built in declaration order and rely on it: xdg needs data, env needs xdg, and
// cwd needs start. The environment and working folder are therefore set before SetUp runs.
class SaveRootTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        fs::create_directories(xdg);
        gAppConfig = SAppConfig{};
        // Set by hand, because these tests do not call FixWorkingFolder.
        gStartDirectory = plat::Utf8ToWide(start.Path().string());
    }

    // The configuration is global, so a SaveDir left here would reach the next test.
    void TearDown() override { gAppConfig = SAppConfig{}; }

    dvktest::TempDir data;
    fs::path xdg = data.Path() / "xdg";
    dvktest::ScopedEnv env{"XDG_DATA_HOME", xdg.string().c_str()};
    dvktest::TempDir start;
    dvktest::ScopedCwd cwd{start.Path()};
};

// With nothing to append, no separator may be left at the end either.
TEST_F(SaveRootTest, EmptySaveDirGivesTheDataFolderItself)
{
    gAppConfig.mSaveDir.clear(); // a configuration read with an empty SaveDir
    ASSERT_TRUE(BuildSaveRoot());
    EXPECT_EQ(gSaveRoot, plat::fs::GetAppDataDir(false));
    EXPECT_NE(gSaveRoot.back(), L'/');
    EXPECT_NE(gSaveRoot.back(), L'\\');
    EXPECT_EQ(Canonical(plat::GetCurrentDir()), fs::weakly_canonical(start.Path()));
}

TEST_F(SaveRootTest, SaveDirIsCreatedOneLevelDeepAndAppended)
{
    gAppConfig.mSaveDir = L"Cindermoth";
    ASSERT_TRUE(BuildSaveRoot());
    EXPECT_TRUE(fs::is_directory(xdg / "Cindermoth"));
    // The name is joined with a backslash even where the data folder uses slashes.
    EXPECT_EQ(gSaveRoot, plat::fs::GetAppDataDir(false) + L"\\Cindermoth");
    EXPECT_TRUE(plat::fs::IsDirectory(gSaveRoot)); // the mixed separators still name the folder
    EXPECT_EQ(Canonical(plat::GetCurrentDir()), fs::weakly_canonical(start.Path()));
}

// Only one level is ever created, so a missing Studio stops both. BuildSaveRoot still returns true
// and gSaveRoot names a folder that does not exist.
TEST_F(SaveRootTest, TwoLevelsWithAMissingParentAreNotCreated)
{
    gAppConfig.mSaveDir = L"Studio\\Cindermoth";
    ASSERT_TRUE(BuildSaveRoot());
    EXPECT_FALSE(fs::exists(xdg / "Studio"));
    EXPECT_EQ(gSaveRoot, plat::fs::GetAppDataDir(false) + L"\\Studio\\Cindermoth");
    EXPECT_EQ(Canonical(plat::GetCurrentDir()), fs::weakly_canonical(start.Path()));
}

} // namespace
