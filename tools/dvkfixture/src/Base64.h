// Base64 of the data: URIs that embed model files' buffers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dvkfixture::internal
{

// Turns bytes into padded base64 text and such text back into bytes. Encoding takes three bytes at
// a time as one 24-bit number and writes four characters from it. Decoding gathers six bits per
// character and releases a byte whenever eight are waiting.
inline std::string Base64(const std::vector<uint8_t>& bytes)
{
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3)
    {
        // Missing bytes at the end count as zero, and '=' then stands in for the characters that
        // hold none of the input: the single byte 0xFF gives "/w==".
        const uint32_t n = (uint32_t(bytes[i]) << 16) |
                           (i + 1 < bytes.size() ? uint32_t(bytes[i + 1]) << 8 : 0) |
                           (i + 2 < bytes.size() ? uint32_t(bytes[i + 2]) : 0);
        out += table[(n >> 18) & 63];
        out += table[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? table[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? table[n & 63] : '=';
    }
    return out;
}

// False on a character outside the alphabet (padding and everything after it end the data).
inline bool FromBase64(std::string_view text, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    uint32_t bits = 0;
    int count = 0;
    for (const char c : text)
    {
        int value;
        if (c >= 'A' && c <= 'Z')
            value = c - 'A';
        else if (c >= 'a' && c <= 'z')
            value = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            value = c - '0' + 52;
        else if (c == '+')
            value = 62;
        else if (c == '/')
            value = 63;
        else if (c == '=')
            break;
        else
            return false;
        bits = (bits << 6) | uint32_t(value);
        count += 6;
        // At most 12 bits wait here, so one byte per character is enough. Bits left over at the
        // end are dropped.
        if (count >= 8)
        {
            count -= 8;
            bytes.push_back(uint8_t(bits >> count));
        }
    }
    return true;
}

} // namespace dvkfixture::internal
