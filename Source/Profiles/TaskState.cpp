// One complex task of the episode state: an object collected in pieces, with the pieces still to find.
#include "Profiles/TaskState.h"

#include "Profiles/SaveForm.h"

// Stores and restores one complex task as a record of varying length: the piece count goes before
// the piece numbers, so Read knows where the closing text begins. With two pieces left the record
// takes 100 + 4 + 4 + 4 + 8 + 100 = 220 bytes.
bool STaskState::Write(BinaryWriter& out) const
{
    if (!out.Name(mName, kSaveNameUnits) || !out.Int32(mState) || !out.Int32(mOpen) ||
        !out.Int32(static_cast<int32_t>(mPieces.size())))
        return false;
    for (int32_t piece : mPieces)
        if (!out.Int32(piece))
            return false;
    return out.Name(mText, kSaveNameUnits);
}

bool STaskState::Read(BinaryReader& in)
{
    // The loop below appends, so pieces of an earlier state have to go first.
    mPieces.clear();
    if (!in.Name(mName, kSaveNameUnits) || !in.Int32(mState) || !in.Int32(mOpen))
        return false;
    const bool pieces = ReadCount(in,
                                  [&]
                                  {
                                      int32_t piece = 0;
                                      const bool ok = in.Int32(piece);
                                      if (ok)
                                          mPieces.push_back(piece);
                                      return ok;
                                  });
    return pieces && in.Name(mText, kSaveNameUnits);
}
