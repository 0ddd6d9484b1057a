// The value channel of the keyframed value track.
#include "Objects/PPValue.h"

#include "Utilities.h"

namespace dvkgame
{

namespace
{
// Supplies the durations and targets of a track's keys, with values and phases held in parallel
// arrays by slot. AddPlaySlot makes a slot; at a key start ResetPhase runs before NextValue, which
// stores the value that GetValue later reads.
constexpr size_t kReserved = 10;
}

CPPValue<float>::CPPValue()
{
    mValues.reserve(kReserved);
    mPhases.reserve(kReserved);
}

float CPPValue<float>::GetValue(int play) const
{
    if (!IsPerPlay())
        return mFrom;
    if (play < 0 || play >= int(mValues.size()))
        return mFrom;
    return mValues[size_t(play)];
}

int CPPValue<float>::SlotOf(int play) const
{
    if (!IsPerPlay())
        return mValues.empty() ? -1 : 0;
    return play >= 0 && play < int(mValues.size()) && play < int(mPhases.size()) ? play : -1;
}

void CPPValue<float>::ResetPhase(int play)
{
    // With mResetPhase at 0 the phase carries over from one key start to the next, so the steps
    // add up.
    if (mResetPhase == 0 || mPhases.empty())
        return;
    if (!IsPerPlay())
        mPhases[0] = 0.0f;
    else if (play >= 0 && play < int(mPhases.size()))
        mPhases[size_t(play)] = 0.0f;
}

void CPPValue<float>::NextValue(int play)
{
    if (mPhases.empty())
        return;
    const int slot = SlotOf(play);
    if (slot < 0)
        return;
    float& value = mValues[size_t(slot)];
    float& phase = mPhases[size_t(slot)];
    if (mSpeed == 0.0f)
        value = mRandom ? mFrom + RandomFloat() * (mTo - mFrom) : mFrom;
    else if (mRandom)
    {
        // With mFrom 0, mTo 10, mSpeed 0.5 and no reset between, the values run 0, 5, 10 and then
        // 0 again: a phase of exactly 1 is still used.
        value = mTo * phase + mFrom * (1.0f - phase);
        phase += mSpeed;
        if (phase > 1.0f)
            phase = 0.0f;
    }
    else
    {
        // Here the phase is an offset in the value's own units, with no wrap and no use of mTo.
        value = mFrom + phase;
        phase += mSpeed;
    }
}

void CPPValue<float>::AddPlaySlot()
{
    if (IsPerPlay() || mValues.empty())
    {
        mValues.push_back(mFrom);
        mPhases.push_back(0.0f);
    }
}

} // namespace dvkgame
