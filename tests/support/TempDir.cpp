// Temporary folders, working-folder and environment scopes for tests.
#include "TempDir.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace dvktest
{

// Gives tests scratch files and temporary changes to process state, each undone by a destructor.
// The working folder and environment are shared by the whole process, so nested scopes restore
// them correctly only when destroyed in reverse order, as locals are.
TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "dvktest-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so pattern then holds the created folder's real name.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    mPath = pattern;
}

TempDir::~TempDir()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(mPath, ec);
}

std::filesystem::path TempDir::Write(const std::string& relative, const std::string& content) const
{
    const auto full = mPath / relative;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary);
    out << content;
    return full;
}

std::string TempDir::Read(const std::string& relative) const
{
    std::ifstream in(mPath / relative, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

ScopedCwd::ScopedCwd(const std::filesystem::path& dir) : mOld(std::filesystem::current_path())
{
    std::filesystem::current_path(dir);
}

ScopedCwd::~ScopedCwd()
{
    std::error_code ec;
    std::filesystem::current_path(mOld, ec);
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : mName(name)
{
    if (const char* old = getenv(name))
    {
        // Copied before the change below, which may invalidate getenv's pointer.
        mOld = old;
        mHadOld = true;
    }
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

ScopedEnv::~ScopedEnv()
{
    // mHadOld tells a variable that was set but empty from one that was unset.
    if (mHadOld)
        setenv(mName.c_str(), mOld.c_str(), 1);
    else
        unsetenv(mName.c_str());
}

} // namespace dvktest
