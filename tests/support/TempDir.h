// A temporary folder for one test, removed with everything in it when the test ends.
#pragma once

#include <filesystem>
#include <string>

namespace dvktest
{

class TempDir
{
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return mPath; }
    // Writes a file below the folder (creating its parent folders) and returns its full path.
    std::filesystem::path Write(const std::string& relative, const std::string& content) const;
    std::string Read(const std::string& relative) const;

  private:
    std::filesystem::path mPath;
};

// Runs a scope with the working folder switched, restoring it afterwards.
class ScopedCwd
{
  public:
    explicit ScopedCwd(const std::filesystem::path& dir);
    ~ScopedCwd();

  private:
    std::filesystem::path mOld;
};

// Sets an environment variable for a scope, restoring the old value afterwards.
class ScopedEnv
{
  public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();

  private:
    std::string mName;
    std::string mOld;
    bool mHadOld = false;
};

} // namespace dvktest
