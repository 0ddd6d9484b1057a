// The rays close-up of level 18: its ray speed and style over the shared rays region.
#include "Regions/Level18Region3.h"

CLevel18Region3::CLevel18Region3() : CRaysRegion(0.3f, kRaysStyleB) {}
