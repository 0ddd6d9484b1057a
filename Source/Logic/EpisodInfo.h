// One episode description as its episode file gives it.
#pragma once

#include "Profiles/EpisodState.h"

#include <string>

struct SEpisodInfo
{
    std::wstring Name;  // the root's "Name"; the key in CLogic::mEpisodes
    SEpisodState State; // the initial episode state
};
