// Process helpers: executable and working folders, the one-instance lock.
#include "FilePermissions.h"
#include "TempDir.h"

#include <plat/process.h>
#include <plat/wstr.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

using dvktest::ScopedEnv;
using dvktest::TempDir;

// Checks the process helpers against the real process and file system: where the executable lies,
// how the working folder is set and read, and when the one-instance lock is acquired, held
// elsewhere or unavailable. The lock tests set DVK_ALLOW_MULTI themselves, since that variable
// lets several copies run and a value from outside would change the results. Locks last as long as
// their objects, so the blocks in those tests decide who holds what.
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
    // Compared with the canonical path, because the system reports the working folder with
    // symbolic links resolved and the temporary folder may lie behind one.
    EXPECT_EQ(plat::GetCurrentDir(),
              plat::Utf8ToWide(std::filesystem::canonical(dir.Path() / "Game").string()));
    EXPECT_FALSE(plat::SetCurrentDir(L"missing"));
}

TEST(Process, TheWorkingFolderIntoAReusedBufferIsWholeAtAnyLength)
{
    TempDir dir;
    // Deeper than the first guess of the buffer's size, so it has to grow; then short again in the
    // same, now larger, buffer.
    std::filesystem::path deep = dir.Path();
    // Twelve names of 40 letters, each with a separator, add 492 characters, while each single
    // name stays within the usual limit of 255.
    for (int i = 0; i < 12; ++i)
        deep /= std::string(40, static_cast<char>('a' + i));
    std::filesystem::create_directories(deep);
    std::string folder;
    // The order matters: short, long, then short again, so the last round would show any remains
    // of the long path in the reused string.
    for (const std::filesystem::path& where : {dir.Path(), deep, dir.Path()})
    {
        dvktest::ScopedCwd cwd(where);
        ASSERT_TRUE(plat::GetCurrentDirUtf8(folder));
        EXPECT_EQ(folder, std::filesystem::canonical(where).string());
        EXPECT_EQ(plat::Utf8ToWide(folder), plat::GetCurrentDir());
    }
}

TEST(Process, OnlyOneHolderOfALockUntilItIsReleased)
{
    TempDir dir;
    ScopedEnv single("DVK_ALLOW_MULTI", "0");
    const std::wstring folder = plat::Utf8ToWide(dir.Path().string());
    {
        plat::SingleInstanceLock first(L"Game title", folder);
        EXPECT_TRUE(first.Acquired());
        // Both locks live in the same process, so the lock must also exclude a second holder
        // there, not just another process.
        plat::SingleInstanceLock second(L"Game title", folder);
        EXPECT_FALSE(second.Acquired());
        // The slashes and dots in this key must not lead out of the folder; the count of lock
        // files below checks that.
        plat::SingleInstanceLock other(L"../Other title/", folder);
        EXPECT_TRUE(other.Acquired());
    }
    // The first holder ended with the block above, so the same title can be locked again.
    plat::SingleInstanceLock again(L"Game title", folder);
    EXPECT_TRUE(again.Acquired());
    // The lock files stay in the given folder whatever the key says.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        files += entry.path().extension() == ".lock";
    // One for each of the two titles: the files outlast their locks, and taking a lock again
    // reuses its file.
    EXPECT_EQ(files, 2u);
    {
        ScopedEnv multi("DVK_ALLOW_MULTI", "1");
        plat::SingleInstanceLock extra(L"Game title", folder);
        // Acquired even though again still holds the same title, because the variable allows
        // several copies.
        EXPECT_TRUE(extra.Acquired());
    }
    plat::SingleInstanceLock missing(L"Game title", L"/nonexistent-folder");
    EXPECT_FALSE(missing.Acquired());
}

// A lock file that cannot be made is no sign of another copy: the lock says it is unavailable, and why.
TEST(Process, ALockThatCannotBeMadeIsNotHeldByAnother)
{
    TempDir dir;
    ScopedEnv single("DVK_ALLOW_MULTI", "0");
    const std::wstring folder = plat::Utf8ToWide(dir.Path().string());
    dir.Write("file", "x");
    {
        plat::SingleInstanceLock first(L"Game title", folder);
        plat::SingleInstanceLock second(L"Game title", folder);
        EXPECT_EQ(first.State(), plat::SingleInstanceLock::EState::Acquired);
        EXPECT_EQ(second.State(), plat::SingleInstanceLock::EState::HeldElsewhere);
        // A lock held by another is an ordinary outcome, so it carries no reason; only an
        // unavailable one explains itself.
        EXPECT_TRUE(second.Reason().empty());
    }
    const struct
    {
        std::wstring folder;
        const char* reason;
    } cases[] = {{folder + L"\\file", "Not a directory"},
                 {folder + L"\\missing", "No such file or directory"}};
    for (const auto& c : cases)
    {
        plat::SingleInstanceLock lock(L"Game title", c.folder);
        EXPECT_EQ(lock.State(), plat::SingleInstanceLock::EState::Unavailable) << c.reason;
        EXPECT_FALSE(lock.Acquired());
        EXPECT_EQ(lock.Reason(), c.reason);
    }

    std::filesystem::create_directory(dir.Path() / "ReadOnly");
    std::filesystem::permissions(dir.Path() / "ReadOnly",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Run in a child process so that dropping the privileges stays there. It exits with 0 only if
    // they were really dropped and the lock is unavailable.
    EXPECT_EXIT(
        {
            const bool dropped = dvktest::DropFilePermissionOverrides();
            plat::SingleInstanceLock lock(L"Game title", folder + L"\\ReadOnly");
            std::fprintf(stderr, "reason: %s\n", lock.Reason().c_str());
            std::_Exit(dropped && lock.State() == plat::SingleInstanceLock::EState::Unavailable ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "reason: Permission denied");
    // Write permission is given back so that the folder can be changed and cleared again.
    std::filesystem::permissions(dir.Path() / "ReadOnly", std::filesystem::perms::owner_all);
}
