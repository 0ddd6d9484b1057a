// The sound log: reports kept in memory and written to soundlog.html once it is open.
#include <dvksound/SoundLog.h>
#include <plat/wstr.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>

namespace dvksound
{
namespace
{

// Keeps the latest reports in memory and passes them on to an HTML file while one is open.
// SoundLog stamps and stores a report and counts it as unwritten when the file is closed;
// InitDebugSystemSound writes that tail once a file opens. The public functions share one state
// and take its mutex, so calls from several threads run one after another.
constexpr size_t kKeptReports = 4000;

struct SSoundLogState
{
    std::mutex mutex;
    dvkcore::CHtmlLogFile file;
    std::deque<dvkcore::SLogReport> reports; // newest last
    size_t unwritten = 0;                    // trailing reports not yet in the file
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

// Built on first use, so even reports made while other static objects are set up find it ready.
// Report times count from that moment.
SSoundLogState& State()
{
    static SSoundLogState state;
    return state;
}

bool MirrorToStderr()
{
    // Only the first character counts, and it is looked up again for each report.
    const char* value = std::getenv("DVK_LOG_STDERR");
    return value && value[0] == '1';
}

char LevelLetter(dvkcore::ELogLevel level)
{
    switch (level)
    {
    case dvkcore::ELogLevel::Error:
        return 'E';
    case dvkcore::ELogLevel::Warning:
        return 'W';
    default:
        return 'I';
    }
}

} // namespace

int InitDebugSystemSound(const wchar_t* folder, const wchar_t* file)
{
    SSoundLogState& state = State();
    std::lock_guard lock(state.mutex);
    // An open log is closed first, so after a failed call reports gather in memory.
    state.file.Close();
    if (!folder || !file || !state.file.Open(folder, file, L"Sound log"))
        return -1;
    // With 10 reports and 3 unwritten, writing starts at index 7.
    const size_t first = state.reports.size() - std::min(state.unwritten, state.reports.size());
    for (size_t i = first; i < state.reports.size(); ++i)
        state.file.Write(state.reports[i]);
    state.unwritten = 0;
    return 0;
}

void ReleaseDebugSystemSound()
{
    SSoundLogState& state = State();
    std::lock_guard lock(state.mutex);
    state.file.Close();
}

void SoundLog(dvkcore::ELogLevel level, const wchar_t* format, ...)
{
    dvkcore::SLogReport report;
    va_list args;
    va_start(args, format);
    report.message = plat::VWFormat(format, args);
    va_end(args);
    report.level = level;
    report.source = L"dvksound";

    SSoundLogState& state = State();
    std::lock_guard lock(state.mutex);
    // Taken under the lock, so reports are stored in order of time.
    report.time = std::chrono::duration<double>(std::chrono::steady_clock::now() - state.start).count();
    if (MirrorToStderr())
        std::fprintf(stderr, "%c sound %s\n", LevelLetter(level), plat::WideToUtf8(report.message).c_str());
    if (state.file.IsOpen())
        state.file.Write(report);
    else
        ++state.unwritten;
    // The report is moved from here, so it has to be printed and written before.
    state.reports.push_back(std::move(report));
    if (state.reports.size() > kKeptReports)
        state.reports.pop_front();
    // With the file closed and the queue full, the report just dropped was an unwritten one, so
    // 4001 goes back to 4000.
    state.unwritten = std::min(state.unwritten, state.reports.size());
}

std::vector<dvkcore::SLogReport> GetSoundLogReports()
{
    SSoundLogState& state = State();
    std::lock_guard lock(state.mutex);
    return {state.reports.begin(), state.reports.end()};
}

void ClearSoundLogReports()
{
    SSoundLogState& state = State();
    std::lock_guard lock(state.mutex);
    state.reports.clear();
    // Cleared reports that were still unwritten will not reach the file.
    state.unwritten = 0;
}

} // namespace dvksound
