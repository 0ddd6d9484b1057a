// The midge region: the aerosol sprayed on the midges for more than four seconds in one visit drives
// them away ("del_Moshki").
#pragma once

#include "Regions/SprayRegion.h"

class CLevel16Region3 : public CSprayRegion
{
  public:
    CLevel16Region3();

    // The particle callbacks of life fraction f: size 120 f + 50; a green haze fading in and out.
    static float ParticleSize(float f);
    static uint32_t ParticleColor(float f);

  protected:
    void DescribePool(SPointsSystemDesc& desc) const override;
    float JetAngle(float r) const override;
    float JetSpeed(float r) const override;
    float& EmissionClock() override;
    void MarkVisitObjects() override;
};
