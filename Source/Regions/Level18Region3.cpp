#include "Regions/Level18Region3.h"

CLevel18Region3::CLevel18Region3() : CRaysRegion(0.3f, kRaysStyleB) {}
