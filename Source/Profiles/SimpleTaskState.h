// One simple task of the episode state: the task object's name, its state and the key of its tip text.
#pragma once

#include <cstdint>
#include <string>

class BinaryWriter;
class BinaryReader;

struct SSimpleTaskState
{
    std::wstring mName;
    int32_t mState = 0; // 1 open, 3 done
    std::wstring mText; // tip text key, may be empty

    // 204 bytes: name (50 units), state, text (50 units).
    bool Write(BinaryWriter& out) const;
    bool Read(BinaryReader& in);
};
