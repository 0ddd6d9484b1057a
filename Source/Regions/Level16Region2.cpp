#include "Regions/Level16Region2.h"

CLevel16Region2::CLevel16Region2() : CRaysRegion(0.3f, kRaysStyleA) {}
