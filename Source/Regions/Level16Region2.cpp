// The rays close-up of level 16: its ray speed and style over the shared rays region.
#include "Regions/Level16Region2.h"

CLevel16Region2::CLevel16Region2() : CRaysRegion(0.3f, kRaysStyleA) {}
