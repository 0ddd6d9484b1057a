// Umbrella header of the engine's math types.
#pragma once
#include <dvkmath/dvkmath.h>
