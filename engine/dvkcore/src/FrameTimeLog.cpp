// Frame-time log: per-frame lines, each flushed at once, so a killed run keeps them all and a watcher
// (the real-window tests) can count the frames drawn so far.
#include <dvkcore/DebugLog.h>
#include <dvkcore/FrameTimeLog.h>
#include <plat/fs.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace dvkcore
{

namespace
{
const wchar_t* kSource = L".\\engine\\dvkcore\\FrameTimeLog";

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

CFrameTimeLog::~CFrameTimeLog()
{
    Close();
}

bool CFrameTimeLog::OpenIfRequested(const std::wstring& path)
{
    const char* request = std::getenv("DVK_FRAME_LOG");
    if (!request || std::strcmp(request, "1") != 0 || mFile)
        return false;
    mFile = plat::fs::fopen(path.c_str(), L"w");
    if (!mFile)
    {
        Report(ELogLevel::Warning, kSource, __LINE__, L"Frame-time log %s can not be written.", path.c_str());
        return false;
    }
    std::fputs("# tag interval_ms work_ms process_cpu_ms\n", mFile);
    return true;
}

void CFrameTimeLog::Frame(int tag, double workSeconds)
{
    if (!mFile)
        return;
    const double now = Now();
    const double interval = mLast < 0.0 ? workSeconds : now - mLast;
    mLast = now;
    // The CPU time of every thread (the GL rasteriser's too): a reader takes the difference over frames.
    const double cpuMs = 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
    std::fprintf(mFile, "%d %.3f %.3f %.3f\n", tag, interval * 1000.0, workSeconds * 1000.0, cpuMs);
    mIntervals[tag].push_back(static_cast<float>(interval * 1000.0));
    std::fflush(mFile);
}

void CFrameTimeLog::Close()
{
    if (!mFile)
        return;
    std::fclose(mFile);
    mFile = nullptr;
    for (auto& [tag, times] : mIntervals)
    {
        std::sort(times.begin(), times.end());
        const auto over = std::count_if(times.begin(), times.end(), [](float t) { return t > 50.0f; });
        Report(ELogLevel::Info, kSource, __LINE__,
               L"Frames of %d: %d, median %.1f ms, slowest %.1f ms, %d over 50 ms.", tag,
               static_cast<int>(times.size()), times[times.size() / 2], times.back(), static_cast<int>(over));
    }
    mIntervals.clear();
}

} // namespace dvkcore
