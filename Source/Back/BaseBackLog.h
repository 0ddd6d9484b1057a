// The origin the scene base's reports carry in the debug log (the name the logs have always shown).
#pragma once

inline constexpr const wchar_t* kBaseBackSource = L".\\Source\\Levels\\BaseBack";
