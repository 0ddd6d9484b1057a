// The rays close-up of level 26: its ray speed and style over the shared rays region.
#include "Regions/Level26Region3.h"

CLevel26Region3::CLevel26Region3() : CRaysRegion(0.3f, kRaysStyleB) {}
