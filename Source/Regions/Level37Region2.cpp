// The rays close-up of level 37: its ray speed and style over the shared rays region.
#include "Regions/Level37Region2.h"

CLevel37Region2::CLevel37Region2() : CRaysRegion(0.2f, kRaysStyleC) {}
