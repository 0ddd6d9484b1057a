// The origin the scene base's reports carry in the debug log.
#pragma once

inline constexpr const wchar_t* kBaseBackSource = L".\\Source\\Levels\\BaseBack";
