// A keyframed value track: keys with a duration and a target value (each constant, drawn at random or
// stepped), played in order, looping a set number of times or for ever, the value blended across a key
// or held. Plays are addressed by index; a frame's update allocates nothing.
#pragma once

#include "Objects/PPValue.h"

#include <vector>

namespace dvkgame
{

struct SPPMoveKey
{
    CPPValue<float> mDuration;
    CPPValue<float> mValue;
    int mInterpolate = 0;
};

struct SPPMovePlay
{
    float mTime = 0.0f;
    float mKeyStart = 0.0f;
    float mKeyEnd = 0.0f;
    float mDelta = 0.0f;
    float mTargetTime = 0.0f;
    float mValueStart = 0.0f;
    float mValueEnd = 0.0f;
    int mKey = 0;
    int mLoops = 0;
};
static_assert(sizeof(SPPMovePlay) == 36);

template <class Channel, class T> class CPPMoveSystemTimeOld;

template <> class CPPMoveSystemTimeOld<CPPValue<float>, float>
{
  public:
    // More wraps than this within one step drop the rest of the step.
    static constexpr int kMaxWraps = 10;

    CPPMoveSystemTimeOld();
    virtual ~CPPMoveSystemTimeOld() = default;
    CPPMoveSystemTimeOld(const CPPMoveSystemTimeOld&) = default;
    CPPMoveSystemTimeOld& operator=(const CPPMoveSystemTimeOld&) = default;

    // The value of play i: 0 without keys or for a bad index; the last target once the play ended.
    virtual float GetValue(int play);

    // Starts a play (its index is the number of plays before); keys and mLoops must be set first.
    void AddPlay();
    void SetDeltaTime(int play, float dt);
    // 1 when a key started during the step, 0 when none did; -1 without keys, for a bad index or when
    // the play ended in this call; -2 when it had already ended.
    int UpdatePlay(int play);

    std::vector<SPPMoveKey> mKeys;
    std::vector<SPPMovePlay> mPlays;
    // Passes a new play takes: negative endless, 0 once, n further passes.
    int mLoops = 0;

  private:
    bool HasPlay(int play) const { return play >= 0 && play < int(mPlays.size()); }
    void StartKey(SPPMovePlay& p, int play);
};

using CPPFloatTrack = CPPMoveSystemTimeOld<CPPValue<float>, float>;

} // namespace dvkgame
