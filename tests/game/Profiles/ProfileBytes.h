// Hand-made byte strings for the profile-file tests: little-endian values and UTF-16LE fields.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace profbytes
{

inline std::string I32(int32_t value)
{
    std::string bytes;
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((bits >> (8 * i)) & 0xFF);
    return bytes;
}

inline std::string F32(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    return I32(static_cast<int32_t>(bits));
}

// An ASCII text as `units` UTF-16LE units, zero-padded.
inline std::string Text(const char* ascii, size_t units)
{
    std::string bytes;
    for (size_t i = 0; i < units; ++i)
    {
        const char c = i < std::strlen(ascii) ? ascii[i] : '\0';
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// Reads the int32 at a byte offset.
inline int32_t At(const std::string& bytes, size_t offset)
{
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<uint32_t>(static_cast<unsigned char>(bytes.at(offset + i))) << (8 * i);
    return static_cast<int32_t>(bits);
}

} // namespace profbytes
