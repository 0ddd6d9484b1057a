// The engine sound layer: every public header of dvksound.
#pragma once

#include <dvksound/SoundBackend.h>
#include <dvksound/SoundFile.h>
#include <dvksound/SoundLog.h>
