// The progress of the episode being played: life cycle and file form.
#include "Profiles/EpisodState.h"

#include "Profiles/SaveForm.h"

// Resets, copies and stores the progress of an episode. Clear gives the empty starting point that
// Read builds on, while CopyState replaces the progress but passes only run counters between the
// logic tables. Write and Read go through the same parts in the same order and stop at the first
// one that fails, so a change to one must be made in the other.
void SEpisodState::Clear()
{
    mActions.Clear();
    mBacks.clear();
    mSimpleTasks.clear();
    mComplexTasks.clear();
    mBackName.clear();
    mEnd = 1;
}

void SEpisodState::CopyState(const SEpisodState& other)
{
    if (&other == this)
        return;
    mName = other.mName;
    mBackName = other.mBackName;
    mEnd = other.mEnd;
    mHintTime = other.mHintTime;
    mHintReady = other.mHintReady;
    mBacks = other.mBacks;
    mSimpleTasks = other.mSimpleTasks;
    mComplexTasks = other.mComplexTasks;
    mActions.TakeRunCounters(other.mActions);
}

bool SEpisodState::Write(BinaryWriter& out) const
{
    const bool head = out.Name(mName, kSaveNameUnits) && out.Name(mBackName, kSaveNameUnits) &&
                      out.Int32(mHintReady) && out.Float(mHintTime) && out.Int32(mEnd);
    return head &&
           WriteNamedMap(out, mBacks, kSaveNameUnits,
                         [&](const SBackState& back) { return back.Write(out); }) &&
           WriteNamedMap(out, mSimpleTasks, kSaveNameUnits,
                         [&](const auto& list) { return WriteList(out, list); }) &&
           WriteNamedMap(out, mComplexTasks, kSaveNameUnits,
                         [&](const auto& list) { return WriteList(out, list); }) &&
           mActions.Write(out);
}

bool SEpisodState::Read(BinaryReader& in)
{
    // Emptying first keeps entries of an earlier state from mixing with those read. If the read
    // fails before End is reached, End stays at the 1 that Clear set, and the parts already read
    // remain.
    Clear();
    const bool head = in.Name(mName, kSaveNameUnits) && in.Name(mBackName, kSaveNameUnits) &&
                      in.Int32(mHintReady) && in.Float(mHintTime) && in.Int32(mEnd);
    return head &&
           ReadNamedMap(in, mBacks, kSaveNameUnits, [&](SBackState& back) { return back.Read(in); }) &&
           ReadNamedMap(in, mSimpleTasks, kSaveNameUnits, [&](auto& list) { return ReadList(in, list); }) &&
           ReadNamedMap(in, mComplexTasks, kSaveNameUnits, [&](auto& list) { return ReadList(in, list); }) &&
           mActions.Read(in);
}
