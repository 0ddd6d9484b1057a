// One simple task of the episode state: the task object's name, its state and the key of its tip text.
#include "Profiles/SimpleTaskState.h"

#include "Profiles/SaveForm.h"

bool SSimpleTaskState::Write(BinaryWriter& out) const
{
    return out.Name(mName, kSaveNameUnits) && out.Int32(mState) && out.Name(mText, kSaveNameUnits);
}

bool SSimpleTaskState::Read(BinaryReader& in)
{
    return in.Name(mName, kSaveNameUnits) && in.Int32(mState) && in.Name(mText, kSaveNameUnits);
}
