// The rays close-up of Back_030_reg_02.xml.
#pragma once

#include "Regions/RaysRegion.h"

class CLevel30Region2 : public CRaysRegion
{
  public:
    CLevel30Region2();
};
