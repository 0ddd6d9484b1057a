// Process helpers: executable and working folders, the one-instance lock.
#include <plat/process.h>
#include <plat/wstr.h>

#include <gtest/gtest.h>

#include "TempDir.h"

#include <filesystem>

using dvktest::ScopedEnv;
using dvktest::TempDir;

TEST(Process, ExecutablePathAndFolder)
{
    const std::wstring exe = plat::GetExePath();
    ASSERT_FALSE(exe.empty());
    EXPECT_EQ(exe.find(L"test_dvkplat"), exe.rfind(L'/') + 1);
    EXPECT_EQ(plat::GetExeDir(), exe.substr(0, exe.rfind(L'/')));
}

TEST(Process, WorkingFolderIsSetThroughTheResolver)
{
    TempDir dir;
    std::filesystem::create_directory(dir.Path() / "Game");
    dvktest::ScopedCwd cwd(dir.Path());
    EXPECT_TRUE(plat::SetCurrentDir(L"GAME"));
    EXPECT_EQ(plat::GetCurrentDir(),
              plat::Utf8ToWide(std::filesystem::canonical(dir.Path() / "Game").string()));
    EXPECT_FALSE(plat::SetCurrentDir(L"missing"));
}

TEST(Process, OnlyOneHolderOfALockUntilItIsReleased)
{
    TempDir dir;
    ScopedEnv single("DVK_ALLOW_MULTI", "0");
    const std::wstring folder = plat::Utf8ToWide(dir.Path().string());
    {
        plat::SingleInstanceLock first(L"Game title", folder);
        EXPECT_TRUE(first.Acquired());
        plat::SingleInstanceLock second(L"Game title", folder);
        EXPECT_FALSE(second.Acquired());
        plat::SingleInstanceLock other(L"../Other title/", folder);
        EXPECT_TRUE(other.Acquired());
    }
    plat::SingleInstanceLock again(L"Game title", folder);
    EXPECT_TRUE(again.Acquired());
    // The lock files stay in the given folder whatever the key says.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        files += entry.path().extension() == ".lock";
    EXPECT_EQ(files, 2u);
    {
        ScopedEnv multi("DVK_ALLOW_MULTI", "1");
        plat::SingleInstanceLock extra(L"Game title", folder);
        EXPECT_TRUE(extra.Acquired());
    }
    plat::SingleInstanceLock missing(L"Game title", L"/nonexistent-folder");
    EXPECT_FALSE(missing.Acquired());
}
