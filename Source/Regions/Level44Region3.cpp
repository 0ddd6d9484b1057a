#include "Regions/Level44Region3.h"

CLevel44Region3::CLevel44Region3() : CRaysRegion(0.3f, kRaysStyleB) {}
