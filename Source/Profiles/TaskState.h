// One complex task of the episode state: an object collected in pieces, with the pieces still to find.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class BinaryWriter;
class BinaryReader;

struct STaskState
{
    std::wstring mName;
    int32_t mState = 0;           // 1 open, 3 done
    int32_t mOpen = 0;            // 1 while the episode controller has the task open
    std::vector<int32_t> mPieces; // numbers of the pieces still to be found
    std::wstring mText;           // tip text key

    // Name (50 units), state, open flag, piece count and pieces, text (50 units).
    bool Write(BinaryWriter& out) const;
    bool Read(BinaryReader& in);
};
