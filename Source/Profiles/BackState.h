// The progress of one level in the episode state: its End and Beg counters and those of its regions.
#pragma once

#include <plat/wstr.h>

#include <cstdint>
#include <map>
#include <string>

class BinaryWriter;
class BinaryReader;

struct SBackState
{
    using CounterMap = std::map<std::wstring, int32_t, plat::Utf16LessFn>;

    int32_t mEnd = 0;      // the level is done when below 1
    int32_t mBeg = 0;      // the first visit is still ahead while above 0
    CounterMap mRegionEnd; // End counter per region
    CounterMap mRegionBeg; // Beg counter per region

    // End, Beg, then each counter map as a count and (50-unit name, counter) pairs in name order.
    // Read empties both maps first; a name met twice keeps its first counter.
    bool Write(BinaryWriter& out) const;
    bool Read(BinaryReader& in);
};
