// The rays close-up of Back_044_reg_03.xml.
#pragma once

#include "Regions/RaysRegion.h"

class CLevel44Region3 : public CRaysRegion
{
  public:
    CLevel44Region3();
};
