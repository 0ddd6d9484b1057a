// The cut-scene action classes by the `Type` of an Action element.
#pragma once

#include "Roliki/RolikActions.h"

#include <memory>
#include <string>

// A new action of the type (exact name), null for an unknown type.
std::unique_ptr<RolikActions> CreateRolikAction(const std::wstring& type, dvkgame::CGameCore* core,
                                                TRolikModelMap* models);
