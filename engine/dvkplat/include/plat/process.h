// Process helpers: the executable's path, the working folder and the one-instance lock.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace plat
{

// When the program started (taken while it loads), on the clock of file times.
std::filesystem::file_time_type ProcessStartTime();

std::wstring GetExePath();
std::wstring GetExeDir();
std::wstring GetCurrentDir();
// The working folder as the system gives it (UTF-8), into `out`, whose storage is reused: for callers
// that only compare it, many times over. False (and `out` empty) when it can not be read.
bool GetCurrentDirUtf8(std::string& out);
bool SetCurrentDir(std::wstring_view dir);

// SIGINT and SIGTERM ask the program to end: the first one is only noted (QuitSignal answers it and the
// program quits its own orderly way), a second one ends the process at once with status 128 + signal.
// Installed before SDL starts, so SDL leaves these two signals alone.
void InstallQuitSignals();
// The number of the first quit signal received; 0 while none came.
int QuitSignal();

// An flock on a lock file named after a hash of `key`, in `folder` (a game path) or, when that is empty,
// in $XDG_RUNTIME_DIR (else /tmp); a second holder fails until the first is destroyed.
// DVK_ALLOW_MULTI=1 always succeeds without a file.
class SingleInstanceLock
{
  public:
    enum class EState
    {
        Acquired,
        HeldElsewhere, // another holder has it
        Unavailable    // the lock file cannot be made or locked (Reason says why): nobody holds it
    };

    explicit SingleInstanceLock(std::wstring_view key, std::wstring_view folder = {});
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    bool Acquired() const { return mState == EState::Acquired; }
    EState State() const { return mState; }
    const std::string& Reason() const { return mReason; }

  private:
    int mFd = -1;
    EState mState = EState::Unavailable;
    std::string mReason;
};

} // namespace plat
