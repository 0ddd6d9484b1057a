// The engine game layer: every public header of dvkgame (and the core it builds on).
#pragma once

#include "dvkcore.h"

#include "dvkgame/GManagerAmbientSound.h"
#include "dvkgame/GManagerSound.h"
#include "dvkgame/GameSoundSystem.h"
#include "dvkgame/TextManager.h"
