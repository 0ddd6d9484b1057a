// The rays close-up of level 47: its ray speed and style over the shared rays region.
#include "Regions/Level47Region2.h"

CLevel47Region2::CLevel47Region2() : CRaysRegion(0.3f, kRaysStyleB) {}
