// The game-path resolver on a temporary tree: case-insensitive look-ups, writes, listings, atomic writes.
#include "FilePermissions.h"
#include "TempDir.h"

#include <plat/fs.h>
#include <plat/wstr.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace fs = plat::fs;
using dvktest::ScopedCwd;
using dvktest::TempDir;

namespace
{

// Runs the path resolver on a real temporary tree that is also the working folder, so game paths
// with backslashes and any case are matched against names on disk. Tests create files directly
// through mDir and then look at them through the resolver, which shows both the spelling it picks
// and whether what it remembers still fits the disk. Several trees hold names that differ only in
// case, so they need a case-sensitive file system. Permission tests run their calls in a child
// process.
class FsTest : public ::testing::Test
{
  protected:
    TempDir mDir;
    ScopedCwd mCwd{mDir.Path()};
};

} // namespace

// The conversion works on the text alone, with no tree set up: backslashes become slashes, "."
// components and doubled separators go, and ".." stays. A path that is just "." is kept.
TEST(FsToNative, TurnsGamePathsIntoNativeOnes)
{
    const struct
    {
        const wchar_t* in;
        const char* out;
    } cases[] = {
        {L"Data\\Level\\Back_001.xml", "Data/Level/Back_001.xml"},
        {L".\\Source\\main.cpp", "Source/main.cpp"},
        {L"a\\.\\b\\\\c", "a/b/c"},
        {L"..\\up", "../up"},
        {L"/abs\\x", "/abs/x"},
        {L".", "."},
        {L"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fs::ToNative(c.in).string(), c.out) << c.out;
}

TEST_F(FsTest, ResolvesEveryComponentWithoutRegardToCase)
{
    mDir.Write("Data/Level/Back_001.xml", "x");
    const auto found = fs::Resolve(L"Data\\Level\\BACK_001.xml");
    ASSERT_TRUE(found);
    // The result carries the spelling found on disk, not the one asked for.
    EXPECT_EQ(found->string(), "Data/Level/Back_001.xml");
    const auto lower = fs::Resolve(L"data\\level\\back_001.XML");
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower->string(), "Data/Level/Back_001.xml");
}

TEST_F(FsTest, PrefersTheExactCaseWhenNamesDifferOnlyInCase)
{
    mDir.Write("Dir/file.txt", "lower");
    mDir.Write("Dir/FILE.txt", "upper");
    const auto exact = fs::Resolve(L"Dir\\FILE.txt");
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->string(), "Dir/FILE.txt");
    // In byte order "F" (0x46) comes before "f" (0x66), so FILE.txt precedes file.txt.
    const auto other = fs::Resolve(L"dir\\File.TXT");
    ASSERT_TRUE(other);
    // Neither spelling is exact: the first in byte order wins, every time.
    EXPECT_EQ(other->string(), "Dir/FILE.txt");
}

namespace
{
// At namespace scope because CollectWarning is handed over as a plain function and has no object
// to store into. A test must clear it before installing the sink.
std::vector<std::wstring> gWarnings;
void CollectWarning(const std::wstring& message)
{
    gWarnings.push_back(message);
}
} // namespace

TEST_F(FsTest, AChoiceBetweenNamesThatDifferOnlyInCaseIsWarnedAboutOnce)
{
    mDir.Write("Amb/x.txt", "");
    mDir.Write("Amb/X.txt", "");
    mDir.Write("Amb/Single.txt", "");
    gWarnings.clear();
    fs::SetWarningSink(&CollectWarning);
    // Only this call and the next have to choose between X.txt and x.txt, and the second repeats
    // the same choice. Single.txt has one match and Amb\x.txt is exact, so one warning is left in
    // total.
    EXPECT_TRUE(fs::Resolve(L"amb\\x.TXT"));
    EXPECT_TRUE(fs::Resolve(L"AMB\\x.Txt"));
    EXPECT_TRUE(fs::Resolve(L"amb\\single.txt"));
    EXPECT_TRUE(fs::Resolve(L"Amb\\x.txt"));
    // The sink is removed before the assertions, as a failing ASSERT leaves the test at once and
    // would keep it installed for later ones.
    fs::SetWarningSink(nullptr);
    ASSERT_EQ(gWarnings.size(), 1u);
    // "X" (0x58) sorts before "x" (0x78), so the warning must name X.txt. Neither request contains
    // that spelling.
    EXPECT_NE(gWarnings[0].find(L"X.txt"), std::wstring::npos);
}

TEST_F(FsTest, MissingComponentsAreNotFound)
{
    mDir.Write("Data/a.txt", "x");
    EXPECT_FALSE(fs::Resolve(L"Data\\b.txt"));
    EXPECT_FALSE(fs::Resolve(L"Nothing\\a.txt"));
    // A file in the middle of a path counts as a missing component.
    EXPECT_FALSE(fs::Resolve(L"Data\\a.txt\\under-a-file"));
    EXPECT_FALSE(fs::Resolve(L""));
    EXPECT_FALSE(fs::Exists(L"data\\B.TXT"));
    EXPECT_TRUE(fs::Exists(L"data\\A.TXT"));
    EXPECT_TRUE(fs::IsDirectory(L"DATA"));
    EXPECT_FALSE(fs::IsDirectory(L"data\\a.txt"));
}

TEST_F(FsTest, HostileInputNeverCrashesAndKeepsItsMeaning)
{
    mDir.Write("Data/a.txt", "x");
    // The length is given because the constructor without it would stop at the NUL: 10 characters,
    // the NUL and 9 more make 20. The resolver drops everything from the NUL on.
    const std::wstring withNul(L"Data\\a.txt\0..\\..\\etc", 20);
    const auto cut = fs::Resolve(withNul);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->string(), "Data/a.txt");
    const auto up = fs::Resolve(L"Data\\..\\DATA\\A.txt");
    ASSERT_TRUE(up);
    // The ".." is kept rather than folded away, and the components after it are still matched
    // against the disk.
    EXPECT_EQ(up->string(), "Data/../Data/a.txt");
    const std::wstring absolute = plat::Utf8ToWide(mDir.Path().string()) + L"\\data\\A.TXT";
    const auto abs = fs::Resolve(absolute);
    ASSERT_TRUE(abs);
    EXPECT_EQ(*abs, mDir.Path() / "Data/a.txt");
    // A lone surrogate and a value above 0x10FFFF are not valid Unicode characters; such a name
    // must simply be not found.
    const std::wstring odd = {L'D', static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0x7FFFFFFF), L'x'};
    EXPECT_FALSE(fs::Resolve(odd));
    EXPECT_FALSE(fs::Resolve(std::wstring(100000, L'a')));
    EXPECT_FALSE(fs::fopen(L"Data\\a.txt", L""));
}

TEST_F(FsTest, NewFilesAreFoundAfterTheFolderWasListed)
{
    mDir.Write("Data/a.txt", "x");
    // This miss makes the resolver look through Data, so a listing it keeps from here must not
    // hide the file written next.
    EXPECT_FALSE(fs::Resolve(L"data\\B.txt"));
    mDir.Write("Data/b.txt", "y");
    EXPECT_TRUE(fs::Resolve(L"data\\B.txt"));
}

TEST_F(FsTest, WritesGoIntoExistingFoldersOfAnotherCase)
{
    std::filesystem::create_directory(mDir.Path() / "Users");
    // The folder takes its spelling from disk, while the new file keeps the name it was given.
    EXPECT_EQ(fs::ResolveForWrite(L"USERS\\a.dat").string(), "Users/a.dat");
    FILE* file = fs::fopen(L"USERS\\a.dat", L"wb");
    ASSERT_NE(file, nullptr);
    std::fputs("saved", file);
    std::fclose(file);
    EXPECT_EQ(mDir.Read("Users/a.dat"), "saved");
    EXPECT_FALSE(std::filesystem::exists(mDir.Path() / "USERS"));
    // An existing file of another case is overwritten rather than doubled.
    EXPECT_EQ(fs::ResolveForWrite(L"users\\A.DAT").string(), "Users/a.dat");
    // Folders that do not exist keep the given spelling.
    EXPECT_EQ(fs::ResolveForWrite(L"users\\New\\b.dat").string(), "Users/New/b.dat");
}

TEST_F(FsTest, FopenReadsThroughTheResolver)
{
    mDir.Write("Data/Game.ini", "k=v");
    FILE* file = fs::fopen(L"DATA\\game.INI", L"rt");
    ASSERT_NE(file, nullptr);
    // Filled with zeros so that the three bytes read below end as a string.
    char buffer[8] = {};
    EXPECT_EQ(std::fread(buffer, 1, 3, file), 3u);
    std::fclose(file);
    EXPECT_STREQ(buffer, "k=v");
    EXPECT_EQ(fs::fopen(L"DATA\\missing.ini", L"rb"), nullptr);
    // The Windows form of the mode, with an encoding after the comma, must open the file as well.
    FILE* encoded = fs::fopen(L"data\\game.ini", L"rt, ccs=utf-8");
    ASSERT_NE(encoded, nullptr);
    EXPECT_EQ(std::fgetc(encoded), 'k');
    std::fclose(encoded);
}

TEST_F(FsTest, MakeDirDeleteAndRenameKeepTheCacheCurrent)
{
    ASSERT_TRUE(fs::MakeDir(L"Saves"));
    // Asking for a folder that exists in another case succeeds and makes no second one.
    EXPECT_TRUE(fs::MakeDir(L"SAVES"));
    // Only the last component is created, so a missing parent is a failure.
    EXPECT_FALSE(fs::MakeDir(L"No\\Parent"));
    EXPECT_TRUE(fs::IsDirectory(L"saves"));
    ASSERT_TRUE(fs::WriteFileAtomic(L"SAVES\\One.dat", "1"));
    EXPECT_TRUE(fs::Exists(L"saves\\one.DAT"));
    // The source is found in any case; the target goes into the existing Saves folder under the
    // new name as spelled here.
    ASSERT_TRUE(fs::Rename(L"saves\\one.dat", L"SAVES\\Two.dat"));
    EXPECT_FALSE(fs::Exists(L"saves\\one.dat"));
    EXPECT_EQ(mDir.Read("Saves/Two.dat"), "1");
    ASSERT_TRUE(fs::Delete(L"saves\\TWO.dat"));
    EXPECT_FALSE(fs::Exists(L"saves\\two.dat"));
    EXPECT_FALSE(fs::Delete(L"saves\\two.dat"));
}

TEST_F(FsTest, FindFilesMatchesWildcardsWithoutRegardToCaseAndSkipsFolders)
{
    mDir.Write("Users/b.DAT", "");
    mDir.Write("Users/a.dat", "");
    mDir.Write("Users/c.txt", "");
    mDir.Write("Users/noext", "");
    std::filesystem::create_directory(mDir.Path() / "Users/folder.dat");
    // The files were written in the other order, so this also checks that the listing is sorted.
    EXPECT_EQ(fs::FindFiles(L"users", L"*.dat"), (std::vector<std::wstring>{L"a.dat", L"b.DAT"}));
    // One character, a dot and anything: a.dat, b.DAT and c.txt match, noext does not.
    EXPECT_EQ(fs::FindFiles(L"users", L"?.*").size(), 3u);
    // As on Windows, "*.*" also matches a name without a dot, so noext makes it four.
    EXPECT_EQ(fs::FindFiles(L"users", L"*.*").size(), 4u);
    EXPECT_TRUE(fs::FindFiles(L"missing", L"*").empty());
}

// A listing tells the folder it cannot read from an empty one, and names the folders it passed over.
TEST_F(FsTest, ListFilesSaysWhyAFolderCannotBeListed)
{
    mDir.Write("Users/b.DAT", "");
    mDir.Write("Users/a.dat", "");
    mDir.Write("Users/c.txt", "");
    mDir.Write("File", "");
    std::filesystem::create_directory(mDir.Path() / "Users/folder.dat");
    std::filesystem::create_directory(mDir.Path() / "Users/Other");
    std::filesystem::create_directory(mDir.Path() / "Empty");
    // Starts with an old entry to show that the call replaces the contents instead of adding to
    // them.
    std::vector<std::wstring> files{L"stale"};
    std::vector<std::wstring> folders;
    std::string reason;
    ASSERT_TRUE(fs::ListFiles(L"users", L"*.dat", files, &folders, &reason));
    EXPECT_EQ(files, (std::vector<std::wstring>{L"a.dat", L"b.DAT"}));
    // Passed-over folders are reported only when they match the pattern, so Other is left out.
    EXPECT_EQ(folders, (std::vector<std::wstring>{L"folder.dat"}));
    ASSERT_TRUE(fs::ListFiles(L"EMPTY", L"*", files, &folders, &reason));
    EXPECT_TRUE(files.empty());
    EXPECT_TRUE(folders.empty());

    const struct
    {
        const wchar_t* dir;
        const char* reason;
    } failures[] = {{L"missing", "No such file or directory"},
                    {L"file", "Not a directory"},
                    {L"File\\Users", "Not a directory"}};
    for (const auto& c : failures)
    {
        // Filled again for each row, so the empty list below is the work of the failing call.
        files = {L"stale"};
        EXPECT_FALSE(fs::ListFiles(c.dir, L"*", files, &folders, &reason)) << plat::WideToUtf8(c.dir);
        EXPECT_EQ(reason, c.reason) << plat::WideToUtf8(c.dir);
        EXPECT_TRUE(files.empty());
    }
}

TEST_F(FsTest, ListFilesFailsOnAFolderItMayNotRead)
{
    mDir.Write("Users/a.dat", "");
    // Without the read permission the folder can still be entered but not listed.
    std::filesystem::permissions(mDir.Path() / "Users",
                                 std::filesystem::perms::owner_write | std::filesystem::perms::owner_exec);
    // The body runs in a child process, so the dropped privileges do not affect the remaining
    // tests. They have to be dropped because a privileged user such as root passes over permission
    // bits. If dropping fails, listed becomes true and the child exits with 1, which fails the
    // test instead of passing it for the wrong reason.
    EXPECT_EXIT(
        {
            std::vector<std::wstring> files;
            std::string reason;
            const bool listed = !dvktest::DropFilePermissionOverrides() ||
                                fs::ListFiles(L"Users", L"*", files, nullptr, &reason);
            std::fprintf(stderr, "reason: %s\n", reason.c_str());
            std::_Exit(listed ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "reason: Permission denied");
    // Given back because removing the tree needs to list this folder.
    std::filesystem::permissions(mDir.Path() / "Users", std::filesystem::perms::owner_all);
}

TEST_F(FsTest, CanWriteInTriesAFileAndSaysWhyNot)
{
    mDir.Write("File", "x");
    std::filesystem::create_directory(mDir.Path() / "Save");
    std::string reason;
    EXPECT_TRUE(fs::CanWriteIn(L"SAVE", &reason));
    EXPECT_TRUE(fs::CanWriteIn(plat::Utf8ToWide(mDir.Path().string()) + L"\\Save"));
    // The check works by making a real file, so it has to remove that file again.
    EXPECT_TRUE(std::filesystem::is_empty(mDir.Path() / "Save")) << "the trial file stays";
    const struct
    {
        const wchar_t* dir;
        const char* reason;
    } failures[] = {{L"missing", "No such file or directory"},
                    {L"file", "it is a file, not a folder"},
                    {L"File\\Save", "Not a directory"}};
    // A path that ends at a file gets a message of its own, while a file in the middle of the path
    // gives the system's error text.
    for (const auto& c : failures)
    {
        EXPECT_FALSE(fs::CanWriteIn(c.dir, &reason)) << plat::WideToUtf8(c.dir);
        EXPECT_EQ(reason, c.reason) << plat::WideToUtf8(c.dir);
    }
    EXPECT_EQ(mDir.Read("File"), "x");

    // The folder can be listed and entered, but no file can be made in it.
    std::filesystem::permissions(mDir.Path() / "Save",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // The child fills and prints its own copy of reason; the parent's stays as it was, so the text
    // is matched through stderr.
    EXPECT_EXIT(
        {
            const bool writable = !dvktest::DropFilePermissionOverrides() || fs::CanWriteIn(L"Save", &reason);
            std::fprintf(stderr, "reason: %s\n", reason.c_str());
            std::_Exit(writable ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "reason: Permission denied");
    std::filesystem::permissions(mDir.Path() / "Save", std::filesystem::perms::owner_all);
}

TEST_F(FsTest, ResolveWithExtensionsTriesTheAlternatives)
{
    mDir.Write("Tex/E_part_01.png", "");
    // The .tga is not on disk, so its extension is swapped for each alternative in turn, with the
    // folder still matched in any case.
    const auto found = fs::ResolveWithExtensions(L"tex\\E_part_01.tga", {L".png", L".jpg"});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->string(), "Tex/E_part_01.png");
    EXPECT_FALSE(fs::ResolveWithExtensions(L"tex\\other.tga", {L".png"}));
}

TEST_F(FsTest, AtomicWriteReplacesTheFileAndLeavesNoTemporaries)
{
    ASSERT_TRUE(fs::WriteFileAtomic(L"game.ini", "first"));
    ASSERT_TRUE(fs::WriteFileAtomic(L"GAME.INI", "second"));
    EXPECT_EQ(mDir.Read("game.ini"), "second");
    std::string bytes;
    ASSERT_TRUE(fs::ReadFile(L"Game.Ini", bytes));
    EXPECT_EQ(bytes, "second");
    // One file in total shows both that GAME.INI replaced game.ini and that no temporary was left
    // beside it.
    EXPECT_EQ(fs::FindFiles(L".", L"*").size(), 1u);
    // A write that cannot happen leaves the previous file untouched.
    EXPECT_FALSE(fs::WriteFileAtomic(L"missing\\x.ini", "x"));
    EXPECT_FALSE(fs::ReadFile(L"missing.ini", bytes));
}

TEST(FsAppData, FollowsXdgDataHomeOrHome)
{
    TempDir dir;
    {
        dvktest::ScopedEnv xdg("XDG_DATA_HOME", (dir.Path() / "xdg").c_str());
        // Passing true also creates the folder, which the next check relies on.
        EXPECT_EQ(fs::GetAppDataDir(true), plat::Utf8ToWide((dir.Path() / "xdg").string()));
        EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "xdg"));
    }
    {
        // The XDG rules allow only absolute paths here, so a relative value is ignored and HOME
        // decides.
        dvktest::ScopedEnv xdg("XDG_DATA_HOME", "relative");
        dvktest::ScopedEnv home("HOME", dir.Path().c_str());
        EXPECT_EQ(fs::GetAppDataDir(false), plat::Utf8ToWide((dir.Path() / ".local/share").string()));
    }
}

TEST_F(FsTest, AResolutionInAnotherCaseIsRememberedOnlyWhileItsFileIsThere)
{
    mDir.Write("Data/Tex.png", "1");
    EXPECT_EQ(fs::Resolve(L"DATA\\tex.PNG")->string(), "Data/Tex.png");
    // The second call may be answered from the remembered path and must give the same result.
    EXPECT_EQ(fs::Resolve(L"DATA\\tex.PNG")->string(), "Data/Tex.png");
    // Changed behind the resolver's back: the remembered file went, another spelling came.
    std::filesystem::remove(mDir.Path() / "Data/Tex.png");
    mDir.Write("Data/TEX.png", "2");
    EXPECT_EQ(fs::Resolve(L"DATA\\tex.PNG")->string(), "Data/TEX.png");
    // An exact spelling that appears later wins over the remembered one.
    mDir.Write("DATA/tex.PNG", "3");
    EXPECT_EQ(fs::Resolve(L"DATA\\tex.PNG")->string(), "DATA/tex.PNG");
    // Another working folder never reuses a path remembered for this one.
    TempDir other;
    other.Write("data/TEX.PNG", "4");
    // Declared after other, so the working folder is left before that folder's own scope ends.
    ScopedCwd there(other.Path());
    EXPECT_EQ(fs::Resolve(L"DATA\\tex.PNG")->string(), "data/TEX.PNG");
}
