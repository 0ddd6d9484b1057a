// One channel of a keyframed value track: a constant, a random draw between two bounds, or a value that
// steps through a phase at every key start; per-play channels keep one value and phase per play.
#pragma once

#include <vector>

namespace dvkgame
{

template <class T> class CPPValue;

template <> class CPPValue<float>
{
  public:
    CPPValue();

    // Constant when it neither steps nor draws: one slot shared by every play.
    bool IsPerPlay() const { return mSpeed != 0.0f || mRandom != 0; }
    // The value of play i; mFrom for a constant channel or an index without a slot.
    float GetValue(int play) const;
    void ResetPhase(int play);
    // Run at every key start: the next value of play i.
    void NextValue(int play);
    // Gives a new play its slot (a constant channel only its first).
    void AddPlaySlot();

    std::vector<float> mValues;
    std::vector<float> mPhases;
    float mFrom = 0.0f;
    float mTo = 0.0f;
    float mSpeed = 0.0f;
    int mRandom = 0;
    int mResetPhase = 1;

  private:
    // The slot NextValue works on for play i, -1 for none.
    int SlotOf(int play) const;
};

} // namespace dvkgame
