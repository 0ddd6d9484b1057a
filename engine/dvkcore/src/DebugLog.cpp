// The debug log: reports prepared per thread, kept in memory and written as rows of an HTML table.
#include <dvkcore/DebugLog.h>
#include <plat/fs.h>
#include <plat/win32types.h>
#include <plat/wstr.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>

namespace dvkcore
{
namespace
{

// Reports kept for GetLogReports and for a log that is not open yet; the oldest go beyond these.
constexpr size_t kMaxKeptReports = 20000;

// The static is set by the first call and later calls measure from it, so report times are seconds
// on a steady clock, which a change of the system time cannot shift.
double SecondsSinceStart()
{
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Takes the start time while the program starts, not at the first report.
[[maybe_unused]] const double kStartTaken = SecondsSinceStart();

struct SPending
{
    std::wstring message;
    std::wstring source;
    int line = 0;
};

// Each thread prepares its own report, so a report of the sound thread never mixes with the game's.
thread_local SPending tPending;

// Unset, empty and exactly "0" mean off; another value, such as "1" or "00", turns the mirror on.
bool MirrorFromEnvironment()
{
    const char* value = std::getenv("DVK_LOG_STDERR");
    return value && *value && std::strcmp(value, "0") != 0;
}

// The mutex guards the other fields. The two queues differ: reports is what GetLogReports returns,
// whether or not a file is open, while unwritten grows only without a file and is emptied by
// WriteUnwritten.
struct SLogState
{
    std::mutex mutex;
    std::unique_ptr<CHtmlLogFile> file;
    std::deque<SLogReport> reports;
    std::deque<SLogReport> unwritten;
    size_t droppedUnwritten = 0;
    bool mirror = MirrorFromEnvironment();
    // The log file cannot be opened or written: said once on stderr, and errors then go there too.
    bool unwritable = false;
};

// Built on first use, because the resolver's sink is set during static initialisation and a report
// may come before the other statics of the program exist.
SLogState& State()
{
    static SLogState state;
    return state;
}

// These names also serve as the CSS classes of the table rows, and MirrorToStderr prints their
// first letter, so a changed name needs the style sheet in CHtmlLogFile::Open changed with it.
const wchar_t* LevelName(ELogLevel level)
{
    switch (level)
    {
    case ELogLevel::Error:
        return L"Error";
    case ELogLevel::Warning:
        return L"Warning";
    default:
        return L"Info";
    }
}

// Works on UTF-8 bytes: the bytes of a multi-byte character are 0x80 or more, match no case and
// are copied unchanged. Dropping the carriage return makes "\r\n" a single <br>.
std::string HtmlEscape(std::wstring_view text)
{
    std::string out;
    for (const char c : plat::WideToUtf8(text))
    {
        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        case '\n':
            out += "<br>";
            break;
        case '\r':
            break;
        default:
            out += c;
        }
    }
    return out;
}

void MirrorToStderr(const SLogReport& report)
{
    const std::string line =
        plat::WideToUtf8(plat::WFormat(L"%c %s:%d %s\n", LevelName(report.level)[0], report.source.c_str(),
                                       report.line, report.message.c_str()));
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

// Says once on stderr that the log cannot be written, so that errors are not lost without a word.
void MarkUnwritable(SLogState& state, const std::string& what)
{
    // A later successful InitDebugSystem clears the flag, so a new failure is announced again.
    if (state.unwritable)
        return;
    state.unwritable = true;
    std::fprintf(stderr, "The debug log %s cannot be written (%s); errors are written here instead.\n",
                 what.c_str(), std::strerror(errno));
    std::fflush(stderr);
}

// Takes this thread's prepared report and hands it to the file, stderr and the kept queues. The
// lock is held over the writes, so rows of different threads do not mix; nothing called under it
// may report in turn, as the mutex is not recursive.
void Commit(ELogLevel level)
{
    SLogReport report;
    report.time = SecondsSinceStart();
    report.level = level;
    report.message = std::move(tPending.message);
    report.source = std::move(tPending.source);
    report.line = tPending.line;
    // Moved-from strings have unspecified contents, so the pending report is replaced as a whole.
    tPending = SPending();

    SLogState& state = State();
    std::lock_guard lock(state.mutex);
    // A failed write leaves the file open, and the next report tries it again.
    if (state.file && !state.file->Write(report))
        MarkUnwritable(state, plat::WideToUtf8(state.file->GetPath()));
    if (state.mirror || (state.unwritable && level == ELogLevel::Error))
        MirrorToStderr(report);
    // Without a file a copy waits for the next successful open. The copy has to be taken before
    // the move below. With report 20001 the oldest goes and is counted.
    if (!state.file)
    {
        state.unwritten.push_back(report);
        if (state.unwritten.size() > kMaxKeptReports)
        {
            state.unwritten.pop_front();
            ++state.droppedUnwritten;
        }
    }
    state.reports.push_back(std::move(report));
    if (state.reports.size() > kMaxKeptReports)
        state.reports.pop_front();
}

// The caller holds the lock and has set the file. The note on dropped reports goes first, since
// those were older than the ones still waiting.
void WriteUnwritten(SLogState& state)
{
    if (state.droppedUnwritten > 0)
    {
        SLogReport note;
        note.time = SecondsSinceStart();
        note.level = ELogLevel::Warning;
        note.message = plat::WFormat(L"%u earlier reports were dropped before the log opened.",
                                     static_cast<unsigned>(state.droppedUnwritten));
        state.file->Write(note);
        state.droppedUnwritten = 0;
    }
    for (const SLogReport& report : state.unwritten)
        state.file->Write(report);
    state.unwritten.clear();
}

// The message goes through "%s" and not as the format itself, so a percent sign in a path is
// printed as it stands.
void ResolverWarning(const std::wstring& message)
{
    Report(ELogLevel::Warning, L".\\engine\\dvkplat\\fs.cpp", 0, L"%s", message.c_str());
}

// The resolver's warnings reach the log from the start of the program.
[[maybe_unused]] const bool kResolverWarningsLogged = (plat::fs::SetWarningSink(&ResolverWarning), true);

} // namespace

// Returns 0, or E_FAIL for a null folder, a null or empty file name, or a file that cannot be
// opened. An empty folder is allowed and means the file name alone. Reports made by other threads
// between the two locks find no file, wait in unwritten and are written once the new log is in
// place.
int InitDebugSystem(const wchar_t* folder, const wchar_t* file)
{
    if (!folder || !file || !*file)
        return E_FAIL;
    SLogState& state = State();
    {
        // The previous log is closed first: it may be the same file.
        std::lock_guard lock(state.mutex);
        state.file.reset();
    }
    // Opened outside the lock: resolving the path may itself report.
    auto log = std::make_unique<CHtmlLogFile>();
    const bool opened = log->Open(folder, file, L"Debug log");
    std::lock_guard lock(state.mutex);
    if (!opened)
    {
        // Open sets the path before it tries the file, so the path is known here although the open
        // failed.
        MarkUnwritable(state, plat::WideToUtf8(log->GetPath()));
        return E_FAIL;
    }
    state.unwritable = false;
    state.file = std::move(log);
    WriteUnwritten(state);
    return 0;
}

// Destroying the file object writes the closing tags. Later reports gather in unwritten until the
// next InitDebugSystem.
void ReleaseDebugSystem()
{
    SLogState& state = State();
    std::lock_guard lock(state.mutex);
    state.file.reset();
}

// First step of a report made in pieces: InitError, ErrorAddFileAndLine, then one of the AddDebug
// calls, all on the same thread. A null format leaves an empty message.
void InitError(const wchar_t* format, ...)
{
    if (!format)
    {
        tPending.message.clear();
        return;
    }
    va_list args;
    va_start(args, format);
    tPending.message = plat::VWFormat(format, args);
    va_end(args);
}

void ErrorAddFileAndLine(const wchar_t* source, int line)
{
    tPending.source = source ? source : L"";
    tPending.line = line;
}

void ErrorAddFileAndLine(const char* source, int line)
{
    tPending.source = source ? plat::Utf8ToWide(source) : std::wstring();
    tPending.line = line;
}

void AddDebugError()
{
    Commit(ELogLevel::Error);
}

void AddDebugWarning()
{
    Commit(ELogLevel::Warning);
}

void AddDebugInfo()
{
    Commit(ELogLevel::Info);
}

// The one-call form. It overwrites what InitError or ErrorAddFileAndLine had prepared on this
// thread, and the text is formatted before the log's lock is taken.
void Report(ELogLevel level, const wchar_t* source, int line, const wchar_t* format, ...)
{
    tPending.message.clear();
    if (format)
    {
        va_list args;
        va_start(args, format);
        tPending.message = plat::VWFormat(format, args);
        va_end(args);
    }
    ErrorAddFileAndLine(source, line);
    Commit(level);
}

void SetLogMirrorToStderr(bool mirror)
{
    SLogState& state = State();
    std::lock_guard lock(state.mutex);
    state.mirror = mirror;
}

// A copy made under the lock, so the caller can walk it while other threads report.
std::vector<SLogReport> GetLogReports()
{
    SLogState& state = State();
    std::lock_guard lock(state.mutex);
    return {state.reports.begin(), state.reports.end()};
}

// Empties only the list for GetLogReports; reports waiting for a file are still written when it
// opens.
void ClearLogReports()
{
    SLogState& state = State();
    std::lock_guard lock(state.mutex);
    state.reports.clear();
}

struct CHtmlLogFile::FileCloser
{
    static void Close(void* file) { std::fclose(static_cast<FILE*>(file)); }
};

CHtmlLogFile::~CHtmlLogFile()
{
    Close();
}

// Replaces an existing file. mFile is set only after the page head has been written and flushed,
// so an open log is one that accepted at least that much.
bool CHtmlLogFile::Open(const std::wstring& folder, const std::wstring& file, const std::wstring& title)
{
    Close();
    mPath = folder.empty() ? file : folder + L"\\" + file;
    FILE* handle = plat::fs::fopen(mPath.c_str(), L"wb");
    if (!handle)
        return false;
    const std::string head =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + HtmlEscape(title) +
        "</title>\n<style>body{font-family:monospace}td{padding:0 6px;vertical-align:top}"
        "tr.Error{color:#c00}tr.Warning{color:#a60}tr.Info{color:#333}</style></head><body>\n"
        "<table>\n<tr><th>Time</th><th>Level</th><th>Message</th><th>Source</th><th>Line</th></tr>\n";
    if (std::fputs(head.c_str(), handle) < 0 || std::fflush(handle) != 0)
    {
        std::fclose(handle);
        return false;
    }
    mFile = handle;
    return true;
}

// Flushes after each row, so that rows already reported are in the file if the program dies. False
// means not open or not written.
bool CHtmlLogFile::Write(const SLogReport& report)
{
    if (!mFile)
        return false;
    const std::string level = plat::WideToUtf8(LevelName(report.level));
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", report.time);
    const std::string row = "<tr class=\"" + level + "\"><td>" + time + "</td><td>" + level + "</td><td>" +
                            HtmlEscape(report.message) + "</td><td>" + HtmlEscape(report.source) +
                            "</td><td>" + std::to_string(report.line) + "</td></tr>\n";
    FILE* handle = static_cast<FILE*>(mFile);
    const bool written = std::fputs(row.c_str(), handle) >= 0 && std::fflush(handle) == 0;
    // Clears the stream's sticky error flag, so the next row starts anew.
    if (!written)
        std::clearerr(handle);
    return written;
}

// Completes the HTML. A second call finds mFile null and does nothing, which lets both Open and
// the destructor call it.
void CHtmlLogFile::Close()
{
    if (!mFile)
        return;
    std::fputs("</table>\n</body></html>\n", static_cast<FILE*>(mFile));
    FileCloser::Close(mFile);
    mFile = nullptr;
}

} // namespace dvkcore
