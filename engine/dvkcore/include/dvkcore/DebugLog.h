// The engine's debug log: a report is prepared with InitError (format, arguments), given its origin with
// ErrorAddFileAndLine, and written at a level by AddDebugError, AddDebugWarning or AddDebugInfo.
// The log is an HTML table (time, level, message, source, line), flushed at every report; reports made
// before InitDebugSystem are kept and written when it opens. DVK_LOG_STDERR=1 mirrors reports to stderr.
// A log that cannot be opened or written is said once on stderr; errors then go to stderr as well.
#pragma once

#include <string>
#include <vector>

namespace dvkcore
{

enum class ELogLevel
{
    Error,
    Warning,
    Info
};

struct SLogReport
{
    double time = 0.0; // seconds since the program started
    ELogLevel level = ELogLevel::Info;
    std::wstring message;
    std::wstring source;
    int line = 0;
};

// Opens <folder>/<file> (folder may be written with backslashes); negative on failure.
int InitDebugSystem(const wchar_t* folder, const wchar_t* file);
// Closes the log file; later reports are kept in memory again.
void ReleaseDebugSystem();

// Formats with the Windows wide printf meaning (%s takes a wide string).
void InitError(const wchar_t* format, ...);
void ErrorAddFileAndLine(const wchar_t* source, int line);
void ErrorAddFileAndLine(const char* source, int line);
void AddDebugError();
void AddDebugWarning();
void AddDebugInfo();

// The engine's own one-call form of the three calls.
void Report(ELogLevel level, const wchar_t* source, int line, const wchar_t* format, ...);

void SetLogMirrorToStderr(bool mirror);
// The reports written so far in this process (for tests and the developer console).
std::vector<SLogReport> GetLogReports();
void ClearLogReports();

// An HTML log file: used by the debug log and by the sound log.
class CHtmlLogFile
{
  public:
    CHtmlLogFile() = default;
    ~CHtmlLogFile();
    CHtmlLogFile(const CHtmlLogFile&) = delete;
    CHtmlLogFile& operator=(const CHtmlLogFile&) = delete;

    bool Open(const std::wstring& folder, const std::wstring& file, const std::wstring& title);
    bool IsOpen() const { return mFile != nullptr; }
    // False when the row did not reach the file.
    bool Write(const SLogReport& report);
    void Close();
    const std::wstring& GetPath() const { return mPath; }

  private:
    struct FileCloser;
    void* mFile = nullptr;
    std::wstring mPath;
};

} // namespace dvkcore
