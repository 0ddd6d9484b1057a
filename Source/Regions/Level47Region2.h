// The rays close-up of Back_047_reg_02.xml.
#pragma once

#include "Regions/RaysRegion.h"

class CLevel47Region2 : public CRaysRegion
{
  public:
    CLevel47Region2();
};
