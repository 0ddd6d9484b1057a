// The rays close-up of Back_016_reg_02.xml.
#pragma once

#include "Regions/RaysRegion.h"

class CLevel16Region2 : public CRaysRegion
{
  public:
    CLevel16Region2();
};
