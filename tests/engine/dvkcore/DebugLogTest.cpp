// The debug log: the three-call report, the HTML rows, reports made before the log opens, the mirror.
#include "TempDir.h"

#include <dvkcore/DebugLog.h>
#include <plat/fs.h>
#include <plat/wstr.h>

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <thread>

using namespace dvkcore;
using dvktest::TempDir;

namespace
{

class DebugLogTest : public ::testing::Test
{
  protected:
    // The reports outlive a test within one process, so each test starts by dropping those of the
    // one before.
    void SetUp() override { ClearLogReports(); }
    // Runs before mDir is destroyed, so the log is closed while its folder still exists. The
    // mirror is switched off lest it add lines to the stderr that a later test captures.
    void TearDown() override
    {
        ReleaseDebugSystem();
        SetLogMirrorToStderr(false);
    }

    // Returns the file as it stands right after opening, which includes the rows kept from before.
    // A second call in the same test starts the file afresh.
    std::string OpenLog()
    {
        const std::wstring folder = plat::Utf8ToWide(mDir.Path().string());
        EXPECT_EQ(InitDebugSystem(folder.c_str(), L"log.html"), 0);
        return mDir.Read("log.html");
    }

    TempDir mDir;
};

// The search resumes one character after each hit, so overlapping hits would count too; the texts
// sought here cannot overlap themselves.
size_t Count(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

} // namespace

TEST_F(DebugLogTest, ThreeCallReportIsWrittenWithLevelAndSourcePosition)
{
    OpenLog();
    // The message is formatted first, the source position is added to it, and the last call sets
    // the level and files the report. The second report below gives its path as a narrow string,
    // the first as a wide one.
    InitError(L"No find xml file %s.", L"Data\\Level\\Back_001.xml");
    ErrorAddFileAndLine(L".\\Source\\Levels\\BaseBack.cpp", 91);
    AddDebugError();
    InitError(L"Count %d", 7);
    ErrorAddFileAndLine(".\\Source\\main.cpp", 12);
    AddDebugWarning();
    // Each row is flushed: the file holds it while the log is still open.
    const std::string log = mDir.Read("log.html");
    EXPECT_NE(log.find("<tr class=\"Error\">"), std::string::npos);
    EXPECT_NE(log.find("<td>No find xml file Data\\Level\\Back_001.xml.</td>"), std::string::npos);
    EXPECT_NE(log.find("<td>.\\Source\\Levels\\BaseBack.cpp</td><td>91</td>"), std::string::npos);
    EXPECT_NE(log.find("<tr class=\"Warning\">"), std::string::npos);
    EXPECT_NE(log.find("<td>Count 7</td>"), std::string::npos);

    // The reports are also kept in memory, in the order made, with the narrow path widened.
    const auto reports = GetLogReports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].level, ELogLevel::Error);
    EXPECT_EQ(reports[0].line, 91);
    EXPECT_EQ(reports[1].source, L".\\Source\\main.cpp");
}

TEST_F(DebugLogTest, ReportsBeforeTheLogOpensAreWrittenWhenItOpens)
{
    // Makes sure that no log is open, so that the reports below have to be held back until one is.
    ReleaseDebugSystem();
    // One call that does the work of the three below: level, position and formatted message
    // together.
    Report(ELogLevel::Info, L"early.cpp", 3, L"early %s", L"bird");
    // The game's own three calls, made while the program still looks for its save root.
    InitError(L"No find file %s.", L"Data\\config.xml");
    ErrorAddFileAndLine(L".\\Source\\main", 40);
    AddDebugError();
    const std::string log = OpenLog();
    EXPECT_NE(log.find("<td>early bird</td>"), std::string::npos);
    EXPECT_NE(log.find("<tr class=\"Info\">"), std::string::npos);
    EXPECT_NE(log.find("<tr class=\"Error\">"), std::string::npos);
    EXPECT_NE(log.find("<td>No find file Data\\config.xml.</td>"), std::string::npos);
    EXPECT_NE(log.find("<td>.\\Source\\main</td><td>40</td>"), std::string::npos);
    EXPECT_LT(log.find("early bird"), log.find("No find file")) << "kept in the order made";
    // Written once: a second opening does not repeat it, and the first log's end does not land in it.
    const std::string again = OpenLog();
    EXPECT_EQ(again.find("early bird"), std::string::npos);
    EXPECT_EQ(again.find("</table>"), std::string::npos);
    ReleaseDebugSystem();
    const std::string closed = mDir.Read("log.html");
    // Closing the log ends its table. When the first and the last hit are at the same place, there
    // is no second end tag.
    EXPECT_EQ(closed.find("</table>"), closed.rfind("</table>"));
}

TEST_F(DebugLogTest, ResolverWarningsReachTheLog)
{
    // Two files whose names differ only in case, which takes a case-sensitive file system.
    mDir.Write("Amb/x.txt", "");
    mDir.Write("Amb/X.txt", "");
    OpenLog();
    dvktest::ScopedCwd cwd(mDir.Path());
    // The spelling asked for matches neither file exactly, so the resolver has to choose and warns
    // of it.
    EXPECT_TRUE(plat::fs::Resolve(L"amb\\x.TXT"));
    const std::string log = mDir.Read("log.html");
    EXPECT_NE(log.find("differ only in case"), std::string::npos);
    EXPECT_NE(log.find("<tr class=\"Warning\">"), std::string::npos);
}

TEST_F(DebugLogTest, MessagesAreHtmlEscaped)
{
    OpenLog();
    // The markup comes in through an argument and through the source path, so both cells are
    // checked for escaping.
    Report(ELogLevel::Error, L"<src>", 1, L"%s", L"<script>&\"x\"");
    const std::string log = mDir.Read("log.html");
    EXPECT_EQ(log.find("<script>"), std::string::npos);
    EXPECT_NE(log.find("&lt;script&gt;&amp;&quot;x&quot;"), std::string::npos);
    EXPECT_NE(log.find("&lt;src&gt;"), std::string::npos);
}

TEST_F(DebugLogTest, OpeningInAMissingFolderFailsAndKeepsTheReports)
{
    // A missing folder and a null one both give a negative result.
    EXPECT_LT(InitDebugSystem(L"/nonexistent-folder\\sub", L"log.html"), 0);
    EXPECT_LT(InitDebugSystem(nullptr, L"log.html"), 0);
    Report(ELogLevel::Warning, L"kept.cpp", 1, L"kept");
    // The failed openings must not end the keeping of reports: the next good opening still writes
    // this one.
    EXPECT_NE(OpenLog().find("<td>kept</td>"), std::string::npos);
}

// A log that cannot be opened, or fills up, is said once on stderr, and the errors then follow it there.
TEST_F(DebugLogTest, AnUnwritableLogIsSaidOnceAndErrorsGoToStderr)
{
    ::testing::internal::CaptureStderr();
    EXPECT_LT(InitDebugSystem(L"/nonexistent-folder\\sub", L"log.html"), 0);
    Report(ELogLevel::Error, L"a.cpp", 1, L"Cannot save the profile file %s.", L"bob.dat");
    Report(ELogLevel::Warning, L"a.cpp", 2, L"only a warning");
    Report(ELogLevel::Error, L"a.cpp", 3, L"second error");
    std::string err = ::testing::internal::GetCapturedStderr();
    // The capture spans the failed opening and the three reports after it, so the notice must not
    // be repeated for each report.
    EXPECT_EQ(Count(err, "cannot be written"), 1u) << err;
    EXPECT_NE(err.find("nonexistent-folder\\sub\\log.html"), std::string::npos) << err;
    EXPECT_NE(err.find("Cannot save the profile file bob.dat."), std::string::npos) << err;
    EXPECT_NE(err.find("second error"), std::string::npos) << err;
    // With no log to write to, only errors go to stderr; warnings are left out.
    EXPECT_EQ(err.find("only a warning"), std::string::npos) << err;

    // An open log whose file can grow no further (also as root).
    OpenLog();
    struct rlimit old
    {
    };
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default this signal ends the process when a write passes the size limit. Ignored, it lets
    // the write fail with an error that the log can notice.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit full = old;
    // The limit is the file's present size, so the next row cannot be added. Only the soft limit
    // is lowered, which lets the process raise it again without privileges.
    full.rlim_cur = static_cast<rlim_t>(mDir.Read("log.html").size());
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    ::testing::internal::CaptureStderr();
    Report(ELogLevel::Error, L"a.cpp", 4, L"lost row");
    Report(ELogLevel::Error, L"a.cpp", 5, L"another lost row");
    err = ::testing::internal::GetCapturedStderr();
    // The limit holds for the whole process, including the temporary file in which gtest captures
    // stderr, so it is lifted before the checks print anything. The signal handler comes back only
    // after that.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    // The log opened since then gets a notice of its own, again just one for two lost rows.
    EXPECT_EQ(Count(err, "cannot be written"), 1u) << err;
    EXPECT_NE(err.find("lost row"), std::string::npos) << err;
    EXPECT_NE(err.find("another lost row"), std::string::npos) << err;
}

TEST_F(DebugLogTest, MirrorWritesOneLinePerReportToStderr)
{
    SetLogMirrorToStderr(true);
    ::testing::internal::CaptureStderr();
    Report(ELogLevel::Error, L".\\Source\\Levels\\BaseBack", 91, L"No find xml file %s.", L"a.xml");
    const std::string err = ::testing::internal::GetCapturedStderr();
    // The whole text is compared: the level's letter, path and line, then the message. No log is
    // open here, so the mirror does not depend on one.
    EXPECT_EQ(err, "E .\\Source\\Levels\\BaseBack:91 No find xml file a.xml.\n");
}

TEST_F(DebugLogTest, ReportsFromSeveralThreadsStayWhole)
{
    OpenLog();
    // Both threads build reports with the three separate calls at once, and each uses its name as
    // message start and as source. If the unfinished report were shared, one thread's message
    // could end up with the other's source.
    auto worker = [](const wchar_t* who)
    {
        for (int i = 0; i < 200; ++i)
        {
            InitError(L"%s %d", who, i);
            ErrorAddFileAndLine(who, i);
            AddDebugInfo();
        }
    };
    std::thread a(worker, L"alpha");
    std::thread b(worker, L"beta");
    a.join();
    b.join();
    const std::string log = mDir.Read("log.html");
    // The space after the name picks the message cell, as in "alpha 12"; the source cell holds the
    // name alone and is not counted.
    EXPECT_EQ(Count(log, "<td>alpha "), 200u);
    EXPECT_EQ(Count(log, "<td>beta "), 200u);
    // Checks each pair: a message must begin with its own source, so "alpha 12" filed under beta
    // would fail.
    for (const SLogReport& report : GetLogReports())
        EXPECT_EQ(report.message.substr(0, report.source.size()), report.source);
}
