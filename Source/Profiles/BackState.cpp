// The progress of one level in the episode state: its End and Beg counters and those of its regions.
#include "Profiles/BackState.h"

#include "Profiles/SaveForm.h"

static bool WriteCounters(BinaryWriter& out, const SBackState::CounterMap& counters)
{
    return WriteNamedMap(out, counters, kSaveNameUnits, [&](int32_t value) { return out.Int32(value); });
}

static bool ReadCounters(BinaryReader& in, SBackState::CounterMap& counters)
{
    return ReadNamedMap(in, counters, kSaveNameUnits, [&](int32_t& value) { return in.Int32(value); });
}

bool SBackState::Write(BinaryWriter& out) const
{
    return out.Int32(mEnd) && out.Int32(mBeg) && WriteCounters(out, mRegionEnd) &&
           WriteCounters(out, mRegionBeg);
}

bool SBackState::Read(BinaryReader& in)
{
    mRegionEnd.clear();
    mRegionBeg.clear();
    return in.Int32(mEnd) && in.Int32(mBeg) && ReadCounters(in, mRegionEnd) && ReadCounters(in, mRegionBeg);
}
