// The rays close-up of level 30: its ray speed and style over the shared rays region.
#include "Regions/Level30Region2.h"

CLevel30Region2::CLevel30Region2() : CRaysRegion(0.2f, kRaysStyleC) {}
