#include "Regions/Level37Region2.h"

CLevel37Region2::CLevel37Region2() : CRaysRegion(0.2f, kRaysStyleC) {}
