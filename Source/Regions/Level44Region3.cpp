// The rays close-up of level 44: its ray speed and style over the shared rays region.
#include "Regions/Level44Region3.h"

CLevel44Region3::CLevel44Region3() : CRaysRegion(0.3f, kRaysStyleB) {}
