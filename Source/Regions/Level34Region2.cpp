// The rays close-up of level 34: its ray speed and style over the shared rays region.
#include "Regions/Level34Region2.h"

CLevel34Region2::CLevel34Region2() : CRaysRegion(0.2f, kRaysStyleC) {}
