// Starting a child program for the runs that drive the real game or a server beside it (Xvfb, a window
// manager): its output appended to a file, its settings and working folder its own.
#pragma once

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace dvktest
{

// Runs argv in `folder` with the extra "NAME=value" settings ("NAME" alone unsets it), its output in
// `output`; returns the child's id (the child exits 90 when the folder is missing, 91 when argv[0] cannot
// be started).
inline pid_t Spawn(std::vector<std::string> argv, const std::filesystem::path& output,
                   const std::vector<std::string>& env = {}, const std::filesystem::path& folder = {})
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    if (!folder.empty() && chdir(folder.c_str()) != 0)
        _exit(90);
    for (const std::string& entry : env)
    {
        const size_t equals = entry.find('=');
        if (equals == std::string::npos)
            unsetenv(entry.c_str());
        else
            setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
    }
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    dup2(out, 1);
    dup2(out, 2);
    std::vector<char*> raw;
    for (std::string& arg : argv)
        raw.push_back(arg.data());
    raw.push_back(nullptr);
    execvp(raw[0], raw.data());
    _exit(91);
}

} // namespace dvktest
