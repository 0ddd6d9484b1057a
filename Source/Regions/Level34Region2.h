// The rays close-up of Back_034_reg_02.xml.
#pragma once

#include "Regions/RaysRegion.h"

class CLevel34Region2 : public CRaysRegion
{
  public:
    CLevel34Region2();
};
