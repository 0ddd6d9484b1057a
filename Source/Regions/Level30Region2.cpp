#include "Regions/Level30Region2.h"

CLevel30Region2::CLevel30Region2() : CRaysRegion(0.2f, kRaysStyleC) {}
