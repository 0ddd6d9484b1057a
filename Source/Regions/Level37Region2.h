// The rays close-up of Back_037_reg_02.xml.
#pragma once

#include "Regions/RaysRegion.h"

class CLevel37Region2 : public CRaysRegion
{
  public:
    CLevel37Region2();
};
