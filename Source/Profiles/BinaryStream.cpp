// Little-endian binary forms of the profile files: an appending writer and a bounded reader.
#include "Profiles/BinaryStream.h"

#include <plat/wstr.h>

#include <cstring>

// Turns integers, floats, vectors and fixed-width text into little-endian bytes and back. On the
// writing side a value is first built as a separate byte string and then handed to Append, which
// alone checks the limit and touches the output. On the reading side Take alone checks the bytes
// left and moves the position. A value is therefore handled whole or not at all. The writer holds
// a reference to the caller's string and the reader only a view of its data, so both sources must
// outlive them.
BinaryWriter::BinaryWriter(std::string& out, size_t limit) : mOut(out), mLimit(limit) {}

bool BinaryWriter::Append(const std::string& bytes)
{
    // The first test keeps the unsigned subtraction from wrapping to a huge allowance when the
    // string is already past the limit. With a limit of 10 and 8 bytes held, 2 more fit and 3 are
    // refused.
    if (mOut.size() > mLimit || bytes.size() > mLimit - mOut.size())
        return false;
    mOut += bytes;
    return true;
}

void BinaryWriter::PutUInt32(std::string& bytes, uint32_t value)
{
    // Shifting fixes the byte order whatever the host uses: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

static uint32_t FloatBits(float value)
{
    uint32_t bits = 0;
    static_assert(sizeof(bits) == sizeof(value));
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

static float BitsFloat(uint32_t bits)
{
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

bool BinaryWriter::UInt32(uint32_t value)
{
    std::string bytes;
    PutUInt32(bytes, value);
    return Append(bytes);
}

bool BinaryWriter::Int32(int32_t value)
{
    return UInt32(static_cast<uint32_t>(value));
}

bool BinaryWriter::Float(float value)
{
    return UInt32(FloatBits(value));
}

bool BinaryWriter::Vec3(const dvkmath::Vec3f& value)
{
    std::string bytes;
    PutUInt32(bytes, FloatBits(value.x));
    PutUInt32(bytes, FloatBits(value.y));
    PutUInt32(bytes, FloatBits(value.z));
    return Append(bytes);
}

bool BinaryWriter::Field(std::wstring_view text, size_t units)
{
    std::string bytes;
    plat::AppendUtf16Field(bytes, text, units);
    return Append(bytes);
}

bool BinaryWriter::Name(std::wstring_view text, size_t units)
{
    // A field of no units takes no bytes and succeeds; without this, units - 1 would wrap.
    if (units == 0)
        return true;
    std::string bytes;
    plat::AppendUtf16Field(bytes, text, units - 1);
    bytes.append(2, '\0');
    return Append(bytes);
}

const char* BinaryReader::Take(size_t bytes)
{
    if (bytes > Remaining())
        return nullptr;
    const char* at = mData.data() + mPos;
    mPos += bytes;
    return at;
}

uint32_t BinaryReader::GetUInt32(const char* at)
{
    // Read as signed chars, bytes from 0x80 up would be sign-extended and spill ones into the
    // higher bytes.
    const auto* b = reinterpret_cast<const unsigned char*>(at);
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
           (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

bool BinaryReader::UInt32(uint32_t& value)
{
    const char* at = Take(4);
    if (!at)
        return false;
    value = GetUInt32(at);
    return true;
}

bool BinaryReader::Int32(int32_t& value)
{
    uint32_t bits = 0;
    if (!UInt32(bits))
        return false;
    value = static_cast<int32_t>(bits);
    return true;
}

bool BinaryReader::Float(float& value)
{
    uint32_t bits = 0;
    if (!UInt32(bits))
        return false;
    value = BitsFloat(bits);
    return true;
}

bool BinaryReader::Vec3(dvkmath::Vec3f& value)
{
    const char* at = Take(12);
    if (!at)
        return false;
    value =
        dvkmath::Vec3f(BitsFloat(GetUInt32(at)), BitsFloat(GetUInt32(at + 4)), BitsFloat(GetUInt32(at + 8)));
    return true;
}

bool BinaryReader::Field(std::wstring& text, size_t units)
{
    const char* at = Take(2 * units);
    if (!at)
        return false;
    text = plat::DecodeUtf16Field(at, units);
    return true;
}

bool BinaryReader::Name(std::wstring& text, size_t units)
{
    const char* at = Take(2 * units);
    if (!at)
        return false;
    text = units == 0 ? std::wstring() : plat::DecodeUtf16Field(at, units - 1);
    return true;
}
