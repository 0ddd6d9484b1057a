// Little-endian binary forms of the profile files: an appending writer and a bounded reader.
#pragma once

#include <dvkmath/dvkmath.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

// Appends little-endian values and fixed UTF-16LE fields to a byte string. A part that would take the
// output past its limit is not written and fails, as a short write to a full disk would.
class BinaryWriter
{
  public:
    explicit BinaryWriter(std::string& out, size_t limit = std::numeric_limits<size_t>::max());

    bool Int32(int32_t value);
    bool UInt32(uint32_t value);
    bool Float(float value);
    // x, y, z as one 12-byte part.
    bool Vec3(const dvkmath::Vec3f& value);
    // A field of exactly `units` UTF-16 units; a text of `units` units or more fills it with no terminator.
    bool Field(std::wstring_view text, size_t units);
    // A name field of `units` units that always ends in a zero unit: the name is cut to `units` - 1 units.
    bool Name(std::wstring_view text, size_t units);

  private:
    bool Append(const std::string& bytes);
    static void PutUInt32(std::string& bytes, uint32_t value);

    std::string& mOut;
    size_t mLimit;
};

// Reads little-endian values and fixed UTF-16LE fields from a byte range. A read that the remaining
// bytes cannot satisfy fails, consumes nothing and leaves the output unchanged.
class BinaryReader
{
  public:
    explicit BinaryReader(std::string_view data) : mData(data) {}

    bool Int32(int32_t& value);
    bool UInt32(uint32_t& value);
    bool Float(float& value);
    bool Vec3(dvkmath::Vec3f& value);
    // The units of a `units`-unit field before its first zero unit (all of them when it has none).
    bool Field(std::wstring& text, size_t units);
    // A name field as the writer's Name makes it: the last unit is the terminator's place, so a
    // field with no zero unit reads as its first `units` - 1 units. Read and written again, a name
    // stays the same, and two names the writer would cut alike read alike.
    bool Name(std::wstring& text, size_t units);

    size_t Remaining() const { return mData.size() - mPos; }

  private:
    const char* Take(size_t bytes);
    static uint32_t GetUInt32(const char* at);

    std::string_view mData;
    size_t mPos = 0;
};
