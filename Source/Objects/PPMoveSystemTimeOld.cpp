// The keyframed value track.
#include "Objects/PPMoveSystemTimeOld.h"

#include <algorithm>

namespace dvkgame
{

// Plays a list of timed keys as a changing value, with a separate clock for each play. In each
// step SetDeltaTime stores the time to spend, UpdatePlay spends it across key boundaries by way of
// StartKey, and GetValue then reads the held or blended value. Plays share the keys but have their
// own times, targets and loop counts.
CPPMoveSystemTimeOld<CPPValue<float>, float>::CPPMoveSystemTimeOld()
{
    mPlays.reserve(10);
}

void CPPMoveSystemTimeOld<CPPValue<float>, float>::AddPlay()
{
    SPPMovePlay play;
    play.mLoops = mLoops;
    mPlays.push_back(play);
    // Per-play channels gain their slot together with the play, so the play's index also serves as
    // the slot index.
    for (SPPMoveKey& key : mKeys)
    {
        key.mValue.AddPlaySlot();
        key.mDuration.AddPlaySlot();
    }
}

void CPPMoveSystemTimeOld<CPPValue<float>, float>::SetDeltaTime(int play, float dt)
{
    if (mKeys.empty() || !HasPlay(play))
        return;
    SPPMovePlay& p = mPlays[size_t(play)];
    if (p.mKey < int(mKeys.size()))
    {
        p.mDelta = dt;
        p.mTargetTime = p.mTime + dt;
    }
}

void CPPMoveSystemTimeOld<CPPValue<float>, float>::StartKey(SPPMovePlay& p, int play)
{
    SPPMoveKey& key = mKeys[size_t(p.mKey)];
    key.mDuration.ResetPhase(play);
    key.mDuration.NextValue(play);
    // The key begins at the old end, not at the current time, so no time is lost at a boundary;
    // the value likewise continues from the last target.
    p.mKeyStart = p.mKeyEnd;
    p.mKeyEnd += key.mDuration.GetValue(play);
    p.mValueStart = p.mValueEnd;
    key.mValue.ResetPhase(play);
    key.mValue.NextValue(play);
    p.mValueEnd = key.mValue.GetValue(play);
}

int CPPMoveSystemTimeOld<CPPValue<float>, float>::UpdatePlay(int play)
{
    if (mKeys.empty() || !HasPlay(play))
        return -1;
    SPPMovePlay& p = mPlays[size_t(play)];
    const int keys = int(mKeys.size());
    if (p.mKey >= keys)
        return -2;
    bool started = false;
    int wraps = 0;
    while (p.mDelta > 0.0f)
    {
        if (p.mKeyEnd <= p.mTime + p.mDelta)
        {
            p.mKey += 1;
            p.mDelta -= p.mKeyEnd - p.mTime;
            p.mTime = p.mKeyEnd;
            if (p.mKey >= keys)
            {
                if (p.mLoops == 0)
                    return -1;
                p.mKey = 0;
                // Keys of zero length use up no time, so without this cap an endless play of such
                // keys would never leave the loop.
                if (++wraps > kMaxWraps)
                    p.mDelta = 0.0f;
                if (p.mLoops > 0)
                    --p.mLoops;
            }
            StartKey(p, play);
            started = true;
        }
        else
        {
            p.mTime += p.mDelta;
            p.mDelta = 0.0f;
        }
    }
    return started ? 1 : 0;
}

float CPPMoveSystemTimeOld<CPPValue<float>, float>::GetValue(int play)
{
    if (mKeys.empty() || !HasPlay(play))
        return 0.0f;
    const SPPMovePlay& p = mPlays[size_t(play)];
    if (p.mKey >= int(mKeys.size()))
        return p.mValueEnd;
    // A held key shows the value it started from; its own target appears once the key is over.
    if (!mKeys[size_t(p.mKey)].mInterpolate)
        return p.mValueStart;
    const float length = p.mKeyEnd - p.mKeyStart;
    // A key without length counts as finished, which also avoids a division by zero. Going from 2
    // to 6 over times 1 to 3, time 1.5 gives f = 0.25 and the value 3.
    const float f = length <= 0.0f ? 1.0f : std::clamp((p.mTime - p.mKeyStart) / length, 0.0f, 1.0f);
    return p.mValueStart * (1.0f - f) + p.mValueEnd * f;
}

} // namespace dvkgame
