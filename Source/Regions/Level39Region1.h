// The rays close-up of Back_039_reg_01.xml.
#pragma once

#include "Regions/RaysRegion.h"

class CLevel39Region1 : public CRaysRegion
{
  public:
    CLevel39Region1();
};
