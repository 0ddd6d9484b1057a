// Process helpers over /proc, getcwd/chdir and flock.
#include <plat/fs.h>
#include <plat/process.h>
#include <plat/wstr.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace plat
{
namespace
{

// Keeps the first quit signal in a flag for the main program to poll, finds the executable and
// working directories, and guards against a second running instance with a lock file. The flag
// stays 0 until InstallQuitSignals has run and a signal has arrived. The lock lasts as long as its
// descriptor is open, so the SingleInstanceLock object must live as long as the claim should.
volatile std::sig_atomic_t gQuitSignal = 0;

extern "C" void OnQuitSignal(int signal)
{
    // _exit may be called inside a signal handler, unlike exit, and it skips destructors and exit
    // handlers. A second SIGINT ends with status 128 + 2 = 130.
    if (gQuitSignal != 0)
        _exit(128 + signal); // the second request: the orderly end is taking too long for the user
    gQuitSignal = signal;
}

// Taken during static initialisation, so it is slightly later than the real start of the process.
const std::filesystem::file_time_type kStartTime = std::filesystem::file_time_type::clock::now();

bool EnvSet(const char* name)
{
    const char* value = std::getenv(name);
    // An empty value and "0" count as not set; other text, even "false", counts as set.
    return value && *value && std::strcmp(value, "0") != 0;
}

// The lock file's name never carries the key's text, so a title cannot steer where the file goes.
std::string LockFileName(std::wstring_view key, std::wstring_view folder)
{
    std::uint64_t hash = 14695981039346656037ull;
    // The line break between the parts keeps "ab" with "c" apart from "a" with "bc". The hash
    // depends on nothing but the two texts, so separate processes arrive at the same name.
    for (const char c : WideToUtf8(key) + '\n' + WideToUtf8(folder))
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char name[40];
    std::snprintf(name, sizeof name, "dvk-%016llx.lock", static_cast<unsigned long long>(hash));
    return name;
}

std::string LockFolder(std::wstring_view folder)
{
    if (!folder.empty())
        return fs::ResolveForWrite(folder).string();
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/')
        return runtime;
    return "/tmp";
}

} // namespace

std::filesystem::file_time_type ProcessStartTime()
{
    return kStartTime;
}

std::wstring GetExePath()
{
    std::vector<char> buffer(4096);
    for (;;)
    {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return {};
        // readlink cuts a long path without an error and adds no terminator. A completely filled
        // buffer may therefore hold a cut path, and the read is repeated with twice the size.
        if (static_cast<size_t>(n) < buffer.size())
            return Utf8ToWide(std::string_view(buffer.data(), static_cast<size_t>(n)));
        buffer.resize(buffer.size() * 2);
    }
}

std::wstring GetExeDir()
{
    const std::wstring path = GetExePath();
    const size_t slash = path.rfind(L'/');
    if (slash == std::wstring::npos)
        return {};
    // The root keeps its slash: "/app" gives "/", while "/opt/x/app" gives "/opt/x".
    return slash == 0 ? std::wstring(L"/") : path.substr(0, slash);
}

bool GetCurrentDirUtf8(std::string& out)
{
    // Starts from the capacity the caller's string already has, so repeated calls with the same
    // string need no new allocation once it is large enough.
    out.resize(std::max<size_t>(out.capacity(), 256));
    while (!::getcwd(out.data(), out.size()))
    {
        if (errno != ERANGE)
        {
            out.clear();
            return false;
        }
        out.resize(out.size() * 2);
    }
    out.resize(std::strlen(out.c_str()));
    return true;
}

std::wstring GetCurrentDir()
{
    // On the stack first: a 4 KB heap block per call makes the allocator consolidate its free lists,
    // which costs more the more small blocks a scene load has freed.
    char local[4096];
    if (::getcwd(local, sizeof local))
        return Utf8ToWide(local);
    std::vector<char> buffer(sizeof local * 2);
    while (!::getcwd(buffer.data(), buffer.size()))
    {
        if (errno != ERANGE)
            return {};
        buffer.resize(buffer.size() * 2);
    }
    return Utf8ToWide(buffer.data());
}

// The working directory belongs to the whole process, so this changes how relative paths resolve
// in other threads too.
bool SetCurrentDir(std::wstring_view dir)
{
    const auto resolved = fs::Resolve(dir);
    return resolved && ::chdir(resolved->c_str()) == 0;
}

void InstallQuitSignals()
{
    struct sigaction action = {};
    action.sa_handler = &OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls that can be restarted carry on instead of failing with EINTR, so
    // the program notices the request by polling QuitSignal.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int QuitSignal()
{
    return gQuitSignal;
}

SingleInstanceLock::SingleInstanceLock(std::wstring_view key, std::wstring_view folder)
{
    if (EnvSet("DVK_ALLOW_MULTI"))
    {
        mState = EState::Acquired;
        return;
    }
    const std::string path = LockFolder(folder) + "/" + LockFileName(key, folder);
    // Close-on-exec keeps a started program from inheriting the descriptor and holding the lock
    // after this process ends. O_NOFOLLOW makes the open fail if the name is a symbolic link.
    mFd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (mFd < 0)
    {
        mReason = std::strerror(errno);
        return;
    }
    // Does not wait for the other holder. The kernel drops the lock when the process ends, even in
    // a crash, so a leftover file blocks nobody.
    if (::flock(mFd, LOCK_EX | LOCK_NB) == 0)
    {
        mState = EState::Acquired;
        return;
    }
    // errno has to be read before close, which may change it.
    if (errno == EWOULDBLOCK)
        mState = EState::HeldElsewhere;
    else
        mReason = std::strerror(errno);
    ::close(mFd);
    mFd = -1;
}

SingleInstanceLock::~SingleInstanceLock()
{
    // Closing releases the lock; the file itself stays on disk.
    if (mFd >= 0)
        ::close(mFd);
}

} // namespace plat
