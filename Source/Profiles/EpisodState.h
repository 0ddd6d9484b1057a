// The progress of the episode being played: level and region counters, task states, hint charge and
// the episode's logic tables with their run counters.
#pragma once

#include "Profiles/BackState.h"
#include "Profiles/EpisodActions.h"
#include "Profiles/SimpleTaskState.h"
#include "Profiles/TaskState.h"

#include <vector>

struct SEpisodState
{
    using BackMap = std::map<std::wstring, SBackState, plat::Utf16LessFn>;
    using SimpleTaskMap = std::map<std::wstring, std::vector<SSimpleTaskState>, plat::Utf16LessFn>;
    using ComplexTaskMap = std::map<std::wstring, std::vector<STaskState>, plat::Utf16LessFn>;

    std::wstring mName;
    std::wstring mBackName;       // the level the episode last entered; empty when none
    int32_t mHintReady = 0;       // the panel's hint button is charged
    float mHintTime = 0.0f;       // seconds of hint recharge left
    SEpisodActions mActions;      // the episode's logic tables
    BackMap mBacks;               // level name -> progress
    SimpleTaskMap mSimpleTasks;   // task kind -> simple tasks
    ComplexTaskMap mComplexTasks; // task kind -> complex tasks
    int32_t mEnd = 0;             // the episode's End counter

    // Empties the tables and maps and the level name and sets End to 1; name and hint fields stay.
    void Clear();
    // Takes the other state's progress (names, End, hint fields, the three maps) and the run counters of
    // the entries both logic tables hold; this state's logic tables stay otherwise.
    void CopyState(const SEpisodState& other);

    // Level and region counters. A missing level is done and still to begin; nothing is created.
    bool FindBack(const wchar_t* level, SBackState*& out);
    void DecBackEnd(const wchar_t* level);
    bool IsBackDone(const wchar_t* level);
    void DecBackBeg(const wchar_t* level);
    bool IsBackBeg(const wchar_t* level);
    // Stores the value, a negative one as 0; nothing when the level or the region is missing.
    void SetRegionEnd(const wchar_t* level, const wchar_t* region, int32_t value);
    void DecRegionEnd(const wchar_t* level, const wchar_t* region);
    bool IsRegionDone(const wchar_t* level, const wchar_t* region);
    void DecRegionBeg(const wchar_t* level, const wchar_t* region);
    // True when the region's first visit is still ahead: the level or the region is not listed, or its
    // Beg counter is above 0.
    bool IsRegionBeg(const wchar_t* level, const wchar_t* region);

    // Simple tasks, by group and first task of a name. Set and Put create a missing group.
    bool FindSimple(const wchar_t* group, const wchar_t* name, SSimpleTaskState*& out);
    int32_t GetSimpleState(const wchar_t* group, const wchar_t* name);
    // True when the task existed; otherwise it is appended with an empty text and false returned.
    bool SetSimpleState(const wchar_t* group, const wchar_t* name, int32_t state);
    void PutSimple(const wchar_t* group, const SSimpleTaskState& task);
    void SetSimpleText(const wchar_t* group, const wchar_t* name, const wchar_t* text);
    bool RemoveSimple(const wchar_t* group, const wchar_t* name);
    // Of the open tasks (state 1), the last one in list order (with a text, for the text).
    bool GetLastSimpleText(const wchar_t* group, std::wstring& outText);
    bool GetLastSimpleName(const wchar_t* group, std::wstring& outName);

    // Complex tasks, by group and first task of a name. Set and Put create a missing group.
    bool FindComplex(const wchar_t* group, const wchar_t* name, STaskState*& out);
    int32_t GetComplexState(const wchar_t* group, const wchar_t* name);
    // False, appending nothing, when the task is missing.
    bool SetComplexState(const wchar_t* group, const wchar_t* name, int32_t state);
    void PutComplex(const wchar_t* group, const STaskState& task);
    void SetComplexText(const wchar_t* group, const wchar_t* name, const wchar_t* text);
    bool RemoveComplex(const wchar_t* group, const wchar_t* name);
    bool RemoveComplexPiece(const wchar_t* group, const wchar_t* name, int32_t piece);
    // True when no piece is left, or only this one.
    bool IsComplexPieceLeft(const wchar_t* group, const wchar_t* name, int32_t piece);
    bool IsComplexCollected(const wchar_t* group, const wchar_t* name);
    int32_t GetComplexPieceCount(const wchar_t* group, const wchar_t* name);

    // The file form: names, hint fields, End, levels, simple and complex task groups, logic tables.
    // Read starts with Clear; a key met twice keeps its first value.
    bool Write(BinaryWriter& out) const;
    bool Read(BinaryReader& in);
};
