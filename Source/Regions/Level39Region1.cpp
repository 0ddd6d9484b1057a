// The rays close-up of level 39: its ray speed and style over the shared rays region.
#include "Regions/Level39Region1.h"

CLevel39Region1::CLevel39Region1() : CRaysRegion(0.2f, kRaysStyleC) {}
