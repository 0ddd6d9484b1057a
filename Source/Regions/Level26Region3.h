// The rays close-up of Back_026_reg_03.xml.
#pragma once

#include "Regions/RaysRegion.h"

class CLevel26Region3 : public CRaysRegion
{
  public:
    CLevel26Region3();
};
