// One step of the story sequence and its kind.
#pragma once

#include <cstdint>
#include <string>

enum class EStepKind : int32_t
{
    Map = 0,
    Level = 1,
    Rolik = 2,
    Dialog = 3,
    MiniGame = 4,
    All = -1 // navigation filter that matches every kind
};

struct SStepInfo
{
    EStepKind kind = EStepKind::Map;
    std::wstring NameStep;  // identity, saved in the profile
    std::wstring Name;      // kept, read by nothing
    std::wstring NameState; // Level steps: "InitEpisod" or "CalculateEpisod"
    std::wstring Value;     // what the step starts
    std::wstring Value2;    // kept, read by nothing
};
