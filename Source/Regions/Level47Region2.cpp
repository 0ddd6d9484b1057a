#include "Regions/Level47Region2.h"

CLevel47Region2::CLevel47Region2() : CRaysRegion(0.3f, kRaysStyleB) {}
