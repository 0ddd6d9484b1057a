// Folders that cannot be read or written, also when the tests run as root: root passes every permission
// check through its capabilities, so a process that drops them meets the permission bits as a user does.
#pragma once

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace dvktest
{

// Drops the capabilities that override file permissions from this process, for good: call it in a child
// (a death test's statement). True when the permission bits now hold for this process.
inline bool DropFilePermissionOverrides()
{
    if (::geteuid() != 0)
        return true;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
    {
        const std::uint32_t bit = 1u << (cap % 32);
        data[cap / 32].effective &= ~bit;
        data[cap / 32].permitted &= ~bit;
        data[cap / 32].inheritable &= ~bit;
    }
    return ::syscall(SYS_capset, &header, data) == 0;
}

// What a shell command line puts before a program to start it without those capabilities: empty when it
// needs nothing (not root), nullopt when it cannot be done here.
inline std::optional<std::string> WithoutFilePermissionOverrides()
{
    if (::geteuid() != 0)
        return std::string();
    if (!std::filesystem::exists("/usr/bin/setpriv"))
        return std::nullopt;
    return std::string("/usr/bin/setpriv --bounding-set -dac_override,-dac_read_search,-fowner "
                       "--inh-caps -dac_override,-dac_read_search,-fowner ");
}

} // namespace dvktest
