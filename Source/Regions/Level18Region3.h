// The rays close-up of Back_018_reg_03.xml.
#pragma once

#include "Regions/RaysRegion.h"

class CLevel18Region3 : public CRaysRegion
{
  public:
    CLevel18Region3();
};
