#include "Regions/Level39Region1.h"

CLevel39Region1::CLevel39Region1() : CRaysRegion(0.2f, kRaysStyleC) {}
