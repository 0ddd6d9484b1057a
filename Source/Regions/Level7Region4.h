// The fire region: the extinguisher held on the fire for more than two seconds in one visit puts it out
// ("del_ogon").
#pragma once

#include "Regions/SprayRegion.h"

class CLevel7Region4 : public CSprayRegion
{
  public:
    CLevel7Region4();

    // The particle callbacks of life fraction f: size 260 f + 70; white foam fading out.
    static float ParticleSize(float f);
    static uint32_t ParticleColor(float f);

  protected:
    void DescribePool(SPointsSystemDesc& desc) const override;
    float JetAngle(float r) const override;
    float JetSpeed(float r) const override;
    float& EmissionClock() override;
    void MarkVisitObjects() override;
    // "A_Dim_01": the smoke model low under the scene, then the pool; "A_Par" is never drawn.
    void DrawPoolObject(SBackObject& object) override;
    void DrawObject(SBackObject& object) override;
};
