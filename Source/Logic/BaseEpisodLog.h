// The origin the episode controller's reports carry in the debug log.
#pragma once

inline constexpr const wchar_t* kBaseEpisodSource = L".\\Source\\Logic\\BaseEpisod";
