// Fuzz target: a profile file read from arbitrary bytes never crashes, leaks or reads out of bounds, and
// a profile that reads back is stable after one write and read.
#include "Profiles/UserInfo.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SUserInfo user;
    if (!user.Read(std::string_view(reinterpret_cast<const char*>(data), size)) || user.mName.empty())
        return 0;
    std::string first;
    if (!user.Write(first))
        __builtin_trap();
    SUserInfo again;
    std::string second;
    if (!again.Read(std::string_view(first)) || !again.Write(second) || first != second)
        __builtin_trap();
    return 0;
}
