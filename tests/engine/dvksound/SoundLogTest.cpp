// The sound log keeps early reports and writes them when its file opens.
#include <dvksound/SoundLog.h>

#include <TempDir.h>
#include <gtest/gtest.h>

// Logs one message before the log file is opened and one after, then closes the file and expects
// both texts in it. The reports kept in memory are cleared first, since they are shared by the
// process, and must still hold both messages in order after the release.
TEST(SoundLog, EarlyReportsReachTheFile)
{
    dvktest::TempDir dir;
    dvksound::ClearSoundLogReports();
    dvksound::SoundLog(dvkcore::ELogLevel::Warning, L"before %s", L"open");
    ASSERT_EQ(dvksound::InitDebugSystemSound(dir.Path().wstring().c_str(), L"soundlog.html"), 0);
    dvksound::SoundLog(dvkcore::ELogLevel::Error, L"after %d", 7);
    dvksound::ReleaseDebugSystemSound();

    const std::string html = dir.Read("soundlog.html");
    EXPECT_NE(html.find("before open"), std::string::npos);
    EXPECT_NE(html.find("after 7"), std::string::npos);
    const auto reports = dvksound::GetSoundLogReports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].level, dvkcore::ELogLevel::Error);
}

TEST(SoundLog, UnwritableFolderFails)
{
    dvktest::TempDir dir;
    // Several levels are missing, so opening fails with a negative result.
    const auto folder = (dir.Path() / "no" / "such" / "folder").wstring();
    EXPECT_LT(dvksound::InitDebugSystemSound(folder.c_str(), L"soundlog.html"), 0);
    EXPECT_LT(dvksound::InitDebugSystemSound(nullptr, L"soundlog.html"), 0);
}
