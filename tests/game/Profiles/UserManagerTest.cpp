// The users manager in a temporary save root: case rule, replacing saves, unsafe names, failed writes,
// unreadable files and the working folder.
#include "Profiles/UserManager.h"

#include "AppGlobals.h"
#include "FilePermissions.h"
#include "ProfileFixture.h"
#include "TempDir.h"

#include <dvkcore/DebugLog.h>
#include <plat/fs.h>
#include <plat/wstr.h>

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

namespace sfs = std::filesystem;

// Runs the users manager against real files in a temporary folder: profiles are saved, files are
// damaged, copied or renamed from outside, and a fresh manager loads what is left. The fixture
// points gSaveRoot at that folder and checks at the end that nothing reached the working folder. A
// manager writes its list again when it is destroyed, so scopes matter: blocks and helpers end a
// manager's life before its files are judged. Failures are read from the log, which is cleared
// before the step under test.
SUserInfo Profile(const std::wstring& name, int32_t tips = 1)
{
    SUserInfo user;
    user.mName = name;
    user.Reset();
    user.mTips = tips;
    return user;
}

// Every regular file below `dir`, relative to it, sorted.
std::vector<std::string> FilesBelow(const sfs::path& dir)
{
    // A folder that does not exist gives an empty list, so a test can ask before anything has been
    // created.
    std::vector<std::string> files;
    if (sfs::exists(dir))
        for (const auto& entry : sfs::recursive_directory_iterator(dir))
            if (entry.is_regular_file())
                files.push_back(sfs::relative(entry.path(), dir).generic_string());
    // Directory order is unspecified; the sort is what allows a comparison with a fixed list.
    std::sort(files.begin(), files.end());
    return files;
}

std::string ReadBytes(const sfs::path& path)
{
    // A file that cannot be opened yields an empty string. Two such reads would compare equal,
    // which is why FailedWriteKeepsTheOldFile first checks that its bytes are not empty.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The messages of the reports of one level logged since the last ClearLogReports.
std::vector<std::wstring> Logged(dvkcore::ELogLevel level)
{
    std::vector<std::wstring> messages;
    for (const dvkcore::SLogReport& report : dvkcore::GetLogReports())
        if (report.level == level)
            messages.push_back(report.message);
    return messages;
}

// True when one message holds every one of the parts.
bool AnyHolds(const std::vector<std::wstring>& messages, std::initializer_list<std::wstring> parts)
{
    // The parts must stand in a single message; a file name in one report and the reason in
    // another do not count.
    return std::any_of(messages.begin(), messages.end(),
                       [&](const std::wstring& message)
                       {
                           return std::all_of(parts.begin(), parts.end(),
                                              [&](const std::wstring& part)
                                              { return message.find(part) != std::wstring::npos; });
                       });
}

// Runs `body` with files limited to `bytes` bytes; a longer write fails (EFBIG), also as root.
template <typename Body> void WithFileSizeLimit(rlim_t bytes, Body body)
{
    struct rlimit old
    {
    };
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process. Once it is ignored, the oversized write returns an
    // error instead, which is the case the manager has to handle.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // The hard limit stays as it was, because a process without privileges can raise its soft
    // limit again only up to that one.
    struct rlimit small = old;
    small.rlim_cur = bytes;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    body();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
}

// Gives each test a save root and a separate, empty working folder, so a path that lost its root
// shows up as a stray file.
class UserManagerTest : public ::testing::Test
{
  protected:
    // Creates the save root but not the Users folder, which Load is expected to make. The folders
    // are made past plat::fs, so its cache is dropped afterwards.
    UserManagerTest()
        : mEnv("XDG_DATA_HOME", (mTemp.Path() / "data").c_str()), mCwd(mWork.Path()), mOldRoot(gSaveRoot)
    {
        sfs::create_directories(Root());
        gSaveRoot = plat::Utf8ToWide(Root().string());
        plat::fs::InvalidateCache();
    }
    // The body runs before the members are destroyed, so the process is still in the test's own
    // working folder when that is compared and searched.
    ~UserManagerTest() override
    {
        gSaveRoot = mOldRoot;
        EXPECT_EQ(sfs::current_path(), mWork.Path()) << "the working folder changed";
        EXPECT_TRUE(FilesBelow(mWork.Path()).empty()) << "a file reached the working folder";
    }

    sfs::path Root() const { return mTemp.Path() / "data" / "Game"; }
    sfs::path Users() const { return Root() / "Users"; }
    std::vector<std::string> UserFiles() const { return FilesBelow(Users()); }

    // A manager that loads what is on disk now.
    std::unique_ptr<CUserManager> Reload()
    {
        // Tests change files through std::filesystem, so the cache must go before loading or the
        // manager could see an old listing. The returned manager rewrites its profiles when
        // destroyed: even a temporary one, as in Reload()->HasUser, writes files at the end of the
        // statement.
        plat::fs::InvalidateCache();
        auto manager = std::make_unique<CUserManager>();
        manager->Load();
        return manager;
    }

    // Writes profiles through a manager of their own, as an earlier run of the game would.
    void SaveOnDisk(std::initializer_list<const wchar_t*> names)
    {
        // The manager is local so that its closing write is over before the caller cuts, copies or
        // renames the files.
        CUserManager manager;
        manager.Load();
        for (const wchar_t* name : names)
            manager.SaveUser(Profile(name));
    }

    // The order counts: mEnv and mCwd are initialised from the paths of these two folders, so the
    // folders must be declared first, and they are then destroyed after both.
    dvktest::TempDir mTemp;
    dvktest::TempDir mWork;
    dvktest::ScopedEnv mEnv;
    dvktest::ScopedCwd mCwd;
    std::wstring mOldRoot;
};

TEST_F(UserManagerTest, LoadWithoutUsersFolderCreatesIt)
{
    CUserManager manager;
    EXPECT_EQ(manager.Load(), 1);
    EXPECT_TRUE(sfs::is_directory(Users()));
    SUserInfo out = Profile(L"untouched");
    // An index outside the list gives 0 and leaves the output alone; with no users even 0 is
    // outside.
    EXPECT_EQ(manager.GetUser(0, out), 0);
    EXPECT_EQ(manager.GetUser(-1, out), 0);
    EXPECT_EQ(out.mName, L"untouched");
}

TEST_F(UserManagerTest, NamesIgnoreOnlyAsciiCase)
{
    {
        CUserManager manager;
        manager.Load();
        manager.SaveUser(Profile(L"Bob"));
        manager.SaveUser(Profile(L"Ren\u00e9"));
        manager.SaveUser(Profile(L"REN\u00c9"));
        EXPECT_EQ(manager.HasUser(L"bOB"), 1);
        EXPECT_EQ(manager.HasUser(L"ren\u00e9"), 1);
        EXPECT_EQ(manager.HasUser(L"ren\u00c9"), 1);
        EXPECT_EQ(manager.HasUser(L"Bobby"), 0);
        SUserInfo out;
        // The result is a position in the list, so 0 is a hit and must not be read as false; -1
        // means not found.
        EXPECT_EQ(manager.FindUser(L"BOB", out), 0);
        EXPECT_EQ(out.mName, L"Bob");
        // The plain letters match in either case while the accented one has to be equal, so this
        // finds the second profile and not the third. The failed search after it leaves the output
        // as it was.
        EXPECT_EQ(manager.FindUser(L"REN\u00e9", out), 1);
        EXPECT_EQ(out.mName, L"Ren\u00e9");
        EXPECT_EQ(manager.FindUser(L"nobody", out), -1);
        EXPECT_EQ(out.mName, L"Ren\u00e9");
    }
    EXPECT_EQ(UserFiles().size(), 3u); // e and E with an accent are different letters here
    std::vector<std::wstring> names;
    Reload()->GetUserNames(names);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Bob", L"REN\u00c9", L"Ren\u00e9"}));
}

TEST_F(UserManagerTest, SaveUserReplacesAndAdoptsTheNewCase)
{
    CUserManager manager;
    manager.Load();
    manager.SaveUser(Profile(L"bob", 1));
    manager.SaveUser(Profile(L"BOB", 0));
    // The second save matches the entry without regard to case, replaces it and brings its own
    // spelling along.
    ASSERT_EQ(manager.mUsers.size(), 1u);
    EXPECT_EQ(manager.mUsers[0].mName, L"BOB");
    ASSERT_EQ(UserFiles().size(), 1u);
    // Either spelling of the file name is accepted here; what must be BOB is the name stored
    // inside.
    EXPECT_TRUE(plat::IEqualsAscii(plat::Utf8ToWide(UserFiles()[0]), L"bob.dat"));

    auto loaded = Reload();
    ASSERT_EQ(loaded->mUsers.size(), 1u);
    EXPECT_EQ(loaded->mUsers[0].mName, L"BOB");
    EXPECT_EQ(loaded->mUsers[0].mTips, 0);
}

TEST_F(UserManagerTest, ExistingFileOfAnotherCaseIsReplaced)
{
    SaveOnDisk({L"bob"});
    auto manager = Reload();
    // On a file system that tells case apart, a BOB.dat written beside bob.dat would bring the
    // player back twice at the next load.
    manager->SaveUser(Profile(L"BOB", 0));
    ASSERT_EQ(UserFiles().size(), 1u);
    EXPECT_EQ(Reload()->mUsers.at(0).mName, L"BOB");
}

TEST_F(UserManagerTest, FullProfileRoundTripsByteExactlyThroughItsFile)
{
    const SUserInfo user = proffixture::FullProfile();
    std::string bytes;
    ASSERT_TRUE(user.Write(bytes));
    {
        CUserManager manager;
        manager.Load();
        manager.SaveUser(user);
    }
    EXPECT_EQ(ReadBytes(Users() / "Alice.dat"), bytes);

    auto loaded = Reload();
    ASSERT_EQ(loaded->mUsers.size(), 1u);
    std::string again;
    ASSERT_TRUE(loaded->mUsers[0].Write(again));
    EXPECT_EQ(again, bytes);
    // Saving what was just loaded must not change a byte, so a profile does not drift from one run
    // to the next.
    loaded->SaveUser(loaded->mUsers[0]);
    EXPECT_EQ(ReadBytes(Users() / "Alice.dat"), bytes);
}

TEST_F(UserManagerTest, UnsafeNamesNeverReachTheDisk)
{
    // Separators of both kinds, a parent path, a colon, an absolute path, a control character, and
    // two invisible characters: the right-to-left override and the zero-width space.
    const wchar_t* const names[] = {L"a/b",
                                    L"..\\..\\evil",
                                    L"c:d",
                                    L"/abs",
                                    L"x\\",
                                    L"tab\tname",
                                    L"rlo\x202E"
                                    L"txt",
                                    L"zero\x200B"
                                    L"width"};
    {
        CUserManager manager;
        manager.Load();
        for (const wchar_t* name : names)
        {
            // The normal save and the direct file write are both tried, so a check of the name in
            // SaveUser alone would not be enough.
            manager.SaveUser(Profile(name));
            manager.WriteUserFile(Profile(name));
        }
        // Such names are refused for files but not in memory: the profiles are in the list like
        // any others.
        EXPECT_EQ(manager.mUsers.size(), std::size(names));
        manager.SaveAll();
        for (const wchar_t* name : names)
            manager.DeleteUser(name);
        EXPECT_TRUE(manager.mUsers.empty());
    }
    // Searches the whole temporary folder, so a file that climbed out of Users would be found too.
    EXPECT_TRUE(FilesBelow(mTemp.Path()).empty());
}

TEST_F(UserManagerTest, FailedWriteKeepsTheOldFile)
{
    CUserManager manager;
    manager.Load();
    manager.SaveUser(Profile(L"bob", 1));
    const std::string before = ReadBytes(Users() / "bob.dat");
    ASSERT_FALSE(before.empty());

    SUserInfo bigger = Profile(L"bob", 0);
    bigger.mStepName = L"a step that is never saved";
    // Even a profile with empty lists takes 552 bytes, so a limit of 16 breaks the write off near
    // its start.
    WithFileSizeLimit(16, [&] { manager.SaveUser(bigger); });
    EXPECT_EQ(manager.mUsers.at(0).mTips, 0); // the list holds the new state
    EXPECT_EQ(ReadBytes(Users() / "bob.dat"), before);
    // The failed save also has to remove its temporary file.
    EXPECT_EQ(UserFiles(), std::vector<std::string>{"bob.dat"});
    // Loaded while the first manager is still alive. Its destructor writes the list again without
    // the limit, which would put the new state on disk and spoil this check.
    auto loaded = Reload();
    ASSERT_EQ(loaded->mUsers.size(), 1u);
    EXPECT_EQ(loaded->mUsers[0].mTips, 1);
}

// Every way a save can fail leaves the old state on disk and an error that names the file and the reason.
TEST_F(UserManagerTest, FailedSavesAreLoggedWithTheFileAndTheReason)
{
    SaveOnDisk({L"bob"});
    const std::string before = ReadBytes(Users() / "bob.dat");
    sfs::create_directory(Users() / "dir.dat"); // a folder where the profile file should go

    CUserManager manager;
    manager.Load();
    // Load has its own complaint about the dir.dat folder; clearing the log keeps it out of the
    // checks below.
    dvkcore::ClearLogReports();
    // The two saves fail at different steps. The first breaks off while its data is written; the
    // second writes its data in full and fails at the rename, because a folder holds the target
    // name.
    WithFileSizeLimit(16, [&] { manager.SaveUser(Profile(L"bob", 0)); });
    manager.SaveUser(Profile(L"dir"));
    const std::vector<std::wstring> errors = Logged(dvkcore::ELogLevel::Error);
    EXPECT_TRUE(AnyHolds(errors, {L"bob.dat", L"write failed", L"too large"}));
    EXPECT_TRUE(AnyHolds(errors, {L"dir.dat", L"rename failed", L"directory"}));
    EXPECT_EQ(ReadBytes(Users() / "bob.dat"), before);

    // A Users folder that cannot be made: the folder is named.
    sfs::remove_all(Users());
    // The unnamed stream creates the file and closes it at the end of the statement. With the name
    // taken by a file, the folder cannot be created.
    std::ofstream(Users()) << "a file in the way";
    dvkcore::ClearLogReports();
    manager.SaveUser(Profile(L"carl"));
    EXPECT_TRUE(AnyHolds(Logged(dvkcore::ELogLevel::Error), {L"Users", L"Cannot create the folder"}));
}

// A first start killed while the new profile is written leaves no empty profile file beside the temporary
// one: the file appears only by the rename of a complete temporary file.
TEST_F(UserManagerTest, KilledFirstSaveLeavesNoEmptyProfile)
{
    GTEST_FLAG_SET(death_test_style, "fast"); // the child shares this save root
    CUserManager manager;
    manager.Load();
    // The limits and the signal setting are changed in a child process and end with it. Reaching
    // exit(0) would mean that the save got past the limit, and fails the check for SIGXFSZ. The
    // core limit of zero keeps the intended kill from leaving a dump.
    EXPECT_EXIT(
        {
            struct rlimit none
            {
            };
            setrlimit(RLIMIT_CORE, &none);
            struct rlimit small
            {
            };
            getrlimit(RLIMIT_FSIZE, &small);
            small.rlim_cur = 16;
            setrlimit(RLIMIT_FSIZE, &small);
            std::signal(SIGXFSZ, SIG_DFL); // killed by the first write past 16 bytes
            manager.SaveUser(Profile(L"newcomer"));
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGXFSZ), "");
    // What remains is the child's temporary file, whose suffix is not fixed, hence the check of
    // the prefix alone. The parent's own list has no newcomer, since the child worked on a copy of
    // the memory.
    const std::vector<std::string> files = UserFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].rfind("newcomer.dat.tmp-", 0), 0u) << files[0];
    EXPECT_EQ(Reload()->HasUser(L"newcomer"), 0);
    EXPECT_EQ(UserFiles(), files) << "a temporary file written since this start stays";
}

// Temporary files of saves interrupted before this start are removed once the profiles are read; a newer
// one may be another running game's save in progress and stays, as do files of other names.
TEST_F(UserManagerTest, StaleTemporaryFilesAreRemovedAtStart)
{
    SaveOnDisk({L"ann"});
    const std::wstring oldIni = gIniFileName;
    // The settings file needs a known name here, because its temporary files in the save root are
    // cleared by the same load. The old name is put back right after it.
    gIniFileName = L"game.ini";
    const auto longAgo = sfs::file_time_type::clock::now() - std::chrono::hours(1);
    // Three of these must go: the temporary files of ann.dat, of a profile that does not exist,
    // and of game.ini. The other three stay: notes lacks the .dat, short has five characters after
    // the dash instead of six, and game.ini is the settings file itself.
    for (const sfs::path& file :
         {Users() / "ann.dat.tmp-a1B2c3", Users() / "gone.dat.tmp-XXXXXX", Root() / "game.ini.tmp-q9W8e7",
          Users() / "notes.tmp-a1B2c3", Users() / "ann.dat.tmp-short", Root() / "game.ini"})
    {
        // The stream is closed at the end of this statement; a time set before that could be
        // overwritten by the late write.
        std::ofstream(file) << "partial";
        sfs::last_write_time(file, longAgo);
    }
    // Its name fits the pattern as well as the others do, so its recent time is all that keeps it.
    std::ofstream(Users() / "ann.dat.tmp-n0wN0w") << "being written";

    dvkcore::ClearLogReports();
    auto manager = Reload();
    gIniFileName = oldIni;
    EXPECT_EQ(manager->HasUser(L"ann"), 1);
    EXPECT_EQ(UserFiles(), (std::vector<std::string>{"ann.dat", "ann.dat.tmp-n0wN0w", "ann.dat.tmp-short",
                                                     "notes.tmp-a1B2c3"}));
    EXPECT_TRUE(sfs::exists(Root() / "game.ini"));
    EXPECT_FALSE(sfs::exists(Root() / "game.ini.tmp-q9W8e7"));
    const std::vector<std::wstring> infos = Logged(dvkcore::ELogLevel::Info);
    for (const wchar_t* name : {L"ann.dat.tmp-a1B2c3", L"gone.dat.tmp-XXXXXX", L"game.ini.tmp-q9W8e7"})
        EXPECT_TRUE(AnyHolds(infos, {name, L"interrupted save"})) << plat::WideToUtf8(name);
}

TEST_F(UserManagerTest, UnreadableFilesAreSkippedAndKept)
{
    SaveOnDisk({L"good", L"old"});
    std::string good = ReadBytes(Users() / "good.dat");
    std::string old = ReadBytes(Users() / "old.dat");
    // The version is stored lowest byte first, so this turns 5 into 4 and leaves the rest of the
    // file intact.
    old[0] = 4; // an older version
    const std::string truncated = good.substr(0, good.size() - 1);
    const std::string foreign = "<xml>not a profile</xml>";
    std::ofstream(Users() / "old.dat", std::ios::binary) << old;
    std::ofstream(Users() / "cut.dat", std::ios::binary) << truncated;
    std::ofstream(Users() / "foreign.dat", std::ios::binary) << foreign;
    std::ofstream(Users() / "empty.dat", std::ios::binary);
    sfs::create_directory(Users() / "folder.dat");

    {
        // The block ends the manager before the files are compared, so the comparison also covers
        // its closing write: refused files must not be touched by that either.
        dvkcore::ClearLogReports();
        auto manager = Reload();
        std::vector<std::wstring> names;
        manager->GetUserNames(names);
        EXPECT_EQ(names, std::vector<std::wstring>{L"good"});
    }
    const std::vector<std::wstring> warnings = Logged(dvkcore::ELogLevel::Warning);
    for (const wchar_t* file : {L"old.dat", L"cut.dat", L"foreign.dat", L"empty.dat"})
        EXPECT_TRUE(AnyHolds(warnings, {file, L"skipped"})) << plat::WideToUtf8(file);
    EXPECT_FALSE(AnyHolds(warnings, {L"good.dat"}));
    EXPECT_EQ(ReadBytes(Users() / "old.dat"), old);
    EXPECT_EQ(ReadBytes(Users() / "cut.dat"), truncated);
    EXPECT_EQ(ReadBytes(Users() / "foreign.dat"), foreign);
    EXPECT_TRUE(sfs::exists(Users() / "empty.dat"));

    // Saving a profile of the refused file's name replaces it.
    auto manager = Reload();
    // A refused file does not reserve its name. No player called old is in the list, and the new
    // profile takes the file over.
    manager->SaveUser(Profile(L"old"));
    EXPECT_EQ(Reload()->HasUser(L"old"), 1);
}

// A Users folder that is a file loads nothing and says so, naming the path and the reason; saves fail with
// their reason and the file stays.
TEST_F(UserManagerTest, UsersFolderThatIsAFileIsAnErrorNotAFirstStart)
{
    std::ofstream(Users()) << "a file in the way";
    dvkcore::ClearLogReports();
    ::testing::internal::CaptureStderr();
    auto manager = Reload();
    // The load's message is expected on the error stream as well as in the log, so a player who
    // starts from a terminal sees it.
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(manager->mUsers.empty());
    const std::vector<std::wstring> errors = Logged(dvkcore::ELogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(AnyHolds(errors, {plat::Utf8ToWide((Root() / "Users").string()), L"cannot be read",
                                  L"it is a file, not a folder"}));
    EXPECT_NE(said.find("The profile folder"), std::string::npos) << said;
    EXPECT_NE(said.find("it is a file, not a folder"), std::string::npos) << said;

    dvkcore::ClearLogReports();
    // The save must fail without removing what stands in the way, as the unchanged content below
    // shows.
    manager->SaveUser(Profile(L"ann"));
    EXPECT_TRUE(AnyHolds(Logged(dvkcore::ELogLevel::Error), {L"Users", L"it is a file, not a folder"}));
    EXPECT_EQ(ReadBytes(Users()), "a file in the way");
}

// A profile path that is a folder is named in the log; the other profiles load, and the folder stays.
TEST_F(UserManagerTest, ProfilePathThatIsAFolderIsLogged)
{
    SaveOnDisk({L"bob"});
    // The inner folder makes Ann.dat non-empty, and its presence at the end shows that neither the
    // load nor the save cleared it away.
    sfs::create_directories(Users() / "Ann.dat" / "inside");
    dvkcore::ClearLogReports();
    auto manager = Reload();
    std::vector<std::wstring> names;
    manager->GetUserNames(names);
    EXPECT_EQ(names, std::vector<std::wstring>{L"bob"});
    const std::vector<std::wstring> errors = Logged(dvkcore::ELogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(AnyHolds(errors, {L"Users/Ann.dat", L"is a folder"}));

    dvkcore::ClearLogReports();
    // The folder gave no profile, so the name is free in the list; the save goes ahead and is
    // stopped at the rename.
    manager->SaveUser(Profile(L"Ann"));
    EXPECT_TRUE(AnyHolds(Logged(dvkcore::ELogLevel::Error), {L"Ann.dat", L"rename failed"}));
    EXPECT_TRUE(sfs::is_directory(Users() / "Ann.dat" / "inside"));
}

// A Users folder that cannot be listed is not "no players": its files are unknown, so no profile is written
// or deleted there, and a new profile of an existing name never replaces that file.
TEST_F(UserManagerTest, UnlistableUsersFolderIsNeverWrittenInto)
{
    SaveOnDisk({L"ann"});
    const std::string before = ReadBytes(Users() / "ann.dat");
    // Without the read bit the folder cannot be listed, but write and execute still allow a file
    // in it to be opened by name, replaced or deleted. The file system would not stop a save here,
    // so the manager itself has to refuse.
    sfs::permissions(Users(), sfs::perms::owner_write | sfs::perms::owner_exec);
    // Runs in a child, so the dropped permission overrides do not affect the tests that follow.
    // They must go because root may read the folder regardless of its bits. Exit code 2 means that
    // this failed, and 1 that an expected message was absent. _Exit ends the child without running
    // destructors.
    EXPECT_EXIT(
        {
            if (!dvktest::DropFilePermissionOverrides())
                std::_Exit(2);
            dvkcore::ClearLogReports();
            auto manager = Reload();
            manager->SaveUser(Profile(L"ann", 0));
            manager->SaveUser(Profile(L"new"));
            manager->DeleteUser(L"new");
            const std::vector<std::wstring> errors = Logged(dvkcore::ELogLevel::Error);
            const bool told = AnyHolds(errors, {L"Users", L"cannot be read", L"Permission denied"});
            const bool refused = AnyHolds(errors, {L"ann", L"is not saved", L"could not be read"}) &&
                                 AnyHolds(errors, {L"new", L"is not deleted"});
            std::_Exit(told && refused ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "The profile folder .* cannot be read: Permission denied");
    // The permissions come back first, because the listing below needs the read bit.
    sfs::permissions(Users(), sfs::perms::owner_all);
    EXPECT_EQ(UserFiles(), std::vector<std::string>{"ann.dat"});
    EXPECT_EQ(ReadBytes(Users() / "ann.dat"), before);
}

TEST_F(UserManagerTest, StoredNameNotFileNameCounts)
{
    SaveOnDisk({L"carol"});
    // Only the file name changes; the name stored inside is still carol.
    sfs::rename(Users() / "carol.dat", Users() / "renamed.dat");
    auto manager = Reload();
    ASSERT_EQ(manager->HasUser(L"carol"), 1);
    manager->SaveUser(Profile(L"carol", 0));
    // The save goes to the file named after the profile, not back to the one it was loaded from,
    // which stays as it is.
    EXPECT_EQ(UserFiles(), (std::vector<std::string>{"carol.dat", "renamed.dat"}));
}

TEST_F(UserManagerTest, LongNameIsSavedAndLoadedUnderItsStoredForm)
{
    const std::wstring longName(35, L'n');
    const std::wstring stored(30, L'n');
    {
        CUserManager manager;
        manager.Load();
        manager.SaveUser(Profile(longName));
    }
    // The file is named after the 30 units its name field can hold and not after the 35 given, so
    // the name read back later leads to the same file.
    EXPECT_EQ(UserFiles(), std::vector<std::string>{plat::WideToUtf8(stored) + ".dat"});
    auto manager = Reload();
    ASSERT_EQ(manager->mUsers.size(), 1u);
    EXPECT_EQ(manager->mUsers[0].mName, stored);
    manager->SaveUser(manager->mUsers[0]);
    EXPECT_EQ(UserFiles().size(), 1u);
}

// A name longer than the file's name field is the profile its first 30 units name: it is taken, found
// and saved over that profile, never beside it, and a profile read back finds it again.
TEST_F(UserManagerTest, ANameIsComparedAsTheFileStoresIt)
{
    const std::wstring stored = L"Alexandra-Konstantinopolskaya1"; // 30 units
    ASSERT_EQ(stored.size(), 30u);
    const std::wstring longer = stored + L"23";
    {
        CUserManager manager;
        manager.Load();
        manager.SaveUser(Profile(stored));
        EXPECT_EQ(manager.HasUser(longer), 1);
        // The x is the 31st unit and is cut off; the rest matches without regard to case. The next
        // name has 29 units and is a different one, so this is not a comparison by prefix.
        EXPECT_EQ(manager.HasUser(L"ALEXANDRA-KONSTANTINOPOLSKAYA1x"), 1);
        EXPECT_EQ(manager.HasUser(stored.substr(0, 29)), 0);
        SUserInfo found;
        EXPECT_EQ(manager.FindUser(longer, found), 0);
        SUserInfo update = Profile(longer);
        update.mTips = 0;
        // The longer name has to meet the existing entry. As a second entry it would be cut to the
        // same file name, and the two would overwrite each other.
        manager.SaveUser(update);
        EXPECT_EQ(manager.mUsers.size(), 1u);
    }
    EXPECT_EQ(UserFiles(), std::vector<std::string>{plat::WideToUtf8(stored) + ".dat"});
    auto manager = Reload();
    SUserInfo found;
    ASSERT_EQ(manager->FindUser(longer, found), 0); // game.ini's PlayerName may hold the longer name
    EXPECT_EQ(found.mName, stored);
    EXPECT_EQ(found.mTips, 0);
    // Deleting cuts the name in the same way, and takes both the entry and the file.
    manager->DeleteUser(longer);
    EXPECT_TRUE(manager->mUsers.empty());
    EXPECT_TRUE(UserFiles().empty());
}

TEST_F(UserManagerTest, AddDeleteAndSaveFiles)
{
    sfs::create_directories(Root() / "Save");
    std::ofstream(Root() / "Save" / "dave.sav") << "x";
    std::ofstream(Root() / "Save" / "erin.sav") << "x";
    CUserManager manager;
    manager.Load();
    // Adding a player deletes a leftover dave.sav, so the new dave does not start with an earlier
    // player's save.
    EXPECT_EQ(manager.AddUser(Profile(L"dave")), 1);
    EXPECT_FALSE(sfs::exists(Root() / "Save" / "dave.sav"));
    EXPECT_TRUE(UserFiles().empty()); // adding writes no profile file

    // A profile without a name is ignored: neither the list nor the disk gets an entry.
    manager.SaveUser(Profile(L""));
    EXPECT_EQ(manager.mUsers.size(), 1u);
    EXPECT_TRUE(UserFiles().empty());

    manager.SaveUser(Profile(L"erin"));
    manager.SaveUser(Profile(L"dave"));
    EXPECT_EQ(UserFiles(), (std::vector<std::string>{"dave.dat", "erin.dat"}));
    manager.DeleteUser(L"nobody");
    EXPECT_EQ(manager.mUsers.size(), 2u);
    // Written again, so the check after the deletion does not depend on what saving erin did to
    // the first one.
    std::ofstream(Root() / "Save" / "erin.sav") << "x";
    manager.DeleteUser(L"ERIN");
    EXPECT_EQ(UserFiles(), std::vector<std::string>{"dave.dat"});
    EXPECT_FALSE(sfs::exists(Root() / "Save" / "erin.sav"));
    EXPECT_EQ(manager.HasUser(L"erin"), 0);
}

TEST_F(UserManagerTest, DeleteRemovesTheFirstOfTwoSameNamedProfiles)
{
    SaveOnDisk({L"frank"});
    sfs::copy_file(Users() / "frank.dat", Users() / "copy.dat");
    auto manager = Reload();
    // Both files store the name frank, and loading keeps two entries instead of merging them.
    ASSERT_EQ(manager->mUsers.size(), 2u);
    manager->DeleteUser(L"frank");
    // One call removes one entry, so the name is still taken afterwards.
    EXPECT_EQ(manager->mUsers.size(), 1u);
    EXPECT_EQ(manager->HasUser(L"frank"), 1);
}

TEST_F(UserManagerTest, CopyOfAProfileFileNeverPutsOldProgressBackAtExit)
{
    SaveOnDisk({L"alice"});
    for (const char* copy : {"alice-backup.dat", "zz-alice.dat"}) // listed before and after alice.dat
        sfs::copy_file(Users() / "alice.dat", Users() / copy);
    {
        auto manager = Reload();
        ASSERT_EQ(manager->mUsers.size(), 3u);
        // All three files hold alice with tips 1. This sets one entry to 0, while the other two
        // still carry the old state when the list is written at the end of the block. If they went
        // to alice.dat as well, the last one written could bring back 1.
        manager->SaveUser(Profile(L"alice", 0)); // the game's save of its progress
    }                                            // the manager writes every profile once more
    SUserInfo onDisk;
    ASSERT_TRUE(onDisk.Read(ReadBytes(Users() / "alice.dat")));
    EXPECT_EQ(onDisk.mTips, 0);
    EXPECT_EQ(UserFiles(), (std::vector<std::string>{"alice-backup.dat", "alice.dat", "zz-alice.dat"}));
}

TEST_F(UserManagerTest, ProfilesOwnFileWinsOverAnOlderCopy)
{
    SaveOnDisk({L"Alice", L"bob"});
    // The copies keep tips 1 while the saves below put 0 into the players' own files, so the value
    // tells which entry a lookup returned. Being found first must not let a copy win.
    sfs::copy_file(Users() / "Alice.dat", Users() / "0-old.dat"); // found before Alice.dat
    sfs::copy_file(Users() / "bob.dat", Users() / "bob-old.dat"); // found before bob.dat
    {
        CUserManager manager;
        manager.Load();
        manager.SaveUser(Profile(L"alice", 0)); // progress saved into the own files
        manager.SaveUser(Profile(L"bob", 0));
    }
    const std::vector<std::string> files = UserFiles();
    auto manager = Reload();
    std::vector<std::wstring> names;
    manager->GetUserNames(names);
    // The copies stay in the list, two entries for each player; the preference shows in what
    // FindUser returns.
    EXPECT_EQ(names.size(), 4u);
    for (const wchar_t* name : {L"ALICE", L"Bob"})
    {
        SUserInfo out;
        ASSERT_GE(manager->FindUser(name, out), 0);
        EXPECT_EQ(out.mTips, 0) << plat::WideToUtf8(name);
    }
    EXPECT_EQ(UserFiles(), files);
}

TEST_F(UserManagerTest, WithoutASaveRootNoFileIsTouched)
{
    // With an empty root, a path put together without a check would be /Users or /Save. Some
    // systems have such a folder, so the state is compared with the one before instead of being
    // expected absent.
    const bool rootUsers = sfs::exists("/Users"), rootSave = sfs::exists("/Save");
    gSaveRoot.clear();
    {
        CUserManager manager;
        // Load still reports success, and adding, finding and deleting work in memory without a
        // folder.
        EXPECT_EQ(manager.Load(), 1);
        manager.SaveUser(Profile(L"ghost"));
        manager.AddUser(Profile(L"other"));
        EXPECT_EQ(manager.HasUser(L"GHOST"), 1);
        manager.DeleteUser(L"other");
        EXPECT_EQ(manager.mUsers.size(), 1u);
    } // writes every profile once more
    EXPECT_EQ(sfs::exists("/Users"), rootUsers);
    EXPECT_EQ(sfs::exists("/Save"), rootSave);
    EXPECT_TRUE(FilesBelow(mTemp.Path()).empty());
}

TEST_F(UserManagerTest, ManyProfilesAndSaveAllOnDestruction)
{
    {
        CUserManager manager;
        manager.Load();
        for (int i = 0; i < 25; ++i)
            manager.AddUser(Profile(plat::WFormat(L"user%02d", i)));
        // Adding has written nothing so far, so the 25 files counted after the block come from the
        // destructor.
        EXPECT_TRUE(UserFiles().empty());
    }
    EXPECT_EQ(UserFiles().size(), 25u);
    SUserInfo out;
    // 24 is the last valid index of 25 profiles, so every file has been read back.
    EXPECT_EQ(Reload()->GetUser(24, out), 1);
}

} // namespace
