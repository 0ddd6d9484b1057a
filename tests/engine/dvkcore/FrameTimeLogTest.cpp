// The frame-time log: written only on request, one line per frame, a summary per tag in the debug log.
#include <dvkcore/DebugLog.h>
#include <dvkcore/FrameTimeLog.h>

#include <TempDir.h>
#include <gtest/gtest.h>

#include <ctime>
#include <sstream>

namespace
{

bool LogHas(const std::wstring& text)
{
    for (const dvkcore::SLogReport& r : dvkcore::GetLogReports())
        if (r.message.find(text) != std::wstring::npos)
            return true;
    return false;
}

TEST(FrameTimeLog, WritesOneLinePerFrameAndASummaryPerTagOnlyWhenAskedFor)
{
    dvktest::TempDir dir;
    dvktest::ScopedCwd cwd(dir.Path());
    {
        dvktest::ScopedEnv off("DVK_FRAME_LOG", "0");
        dvkcore::CFrameTimeLog log;
        EXPECT_FALSE(log.OpenIfRequested(L"frames.txt"));
        log.Frame(1, 0.001);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "frames.txt"));

    dvkcore::ClearLogReports();
    dvktest::ScopedEnv on("DVK_FRAME_LOG", "1");
    {
        dvkcore::CFrameTimeLog log;
        ASSERT_TRUE(log.OpenIfRequested(L"frames.txt"));
        log.Frame(7, 0.002);
        // The second frame burns some CPU: the process's CPU time grows by it.
        const std::clock_t start = std::clock();
        volatile double sink = 0.0;
        while (std::clock() - start < CLOCKS_PER_SEC / 20)
            sink = sink + 1.0;
        log.Frame(7, 0.004);
        log.Frame(9, 0.060);
    }
    std::istringstream lines(dir.Read("frames.txt"));
    std::string header;
    std::getline(lines, header);
    int tags[3] = {};
    double interval = 0, work[3] = {}, cpu[3] = {};
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(lines >> tags[i] >> interval >> work[i] >> cpu[i]) << i;
    EXPECT_EQ(tags[0], 7);
    EXPECT_EQ(tags[2], 9);
    EXPECT_DOUBLE_EQ(work[1], 4.0);
    EXPECT_GE(cpu[1] - cpu[0], 45.0);
    EXPECT_GE(cpu[2], cpu[1]);
    EXPECT_TRUE(LogHas(L"Frames of 7: 2,"));
    EXPECT_TRUE(LogHas(L"Frames of 9: 1,"));

    // A folder that cannot be written is a warning, not a failure of the game.
    dvkcore::CFrameTimeLog unwritable;
    EXPECT_FALSE(unwritable.OpenIfRequested(L"no\\such\\folder\\frames.txt"));
    EXPECT_TRUE(LogHas(L"can not be written"));
}

} // namespace
