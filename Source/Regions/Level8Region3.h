// The stained table: the sponge rubbed over it (moved more than five units each tenth of a second with the
// button down) fades the stains; below a fifth of their strength "del_pyatno" is raised and they fade out.
#pragma once

#include "Regions/ItemUseRegion.h"

#include <dvkmath/dvkmath.h>

class CLevel8Region3 : public CItemUseRegion
{
  public:
    bool OnItemDrag(const std::wstring& item, const dvkmath::Vec3f& point) override;
    void UpdateRegionEffects(float dt, dvkgame::CMouseCursor* cursor) override;
    void DrawObject(SBackObject& object) override;

    float GetStainAlpha() const { return mStainAlpha; }

  protected:
    // Marks the objects and takes the stains' strength from the saved state (1 when none is saved).
    void StartVisit() override;
    // One sample of the sponge's movement; true when it rubbed.
    bool Rub();

    float mSampleTime = 0.0f;
    dvkmath::Vec3f mSpongePos;
    dvkmath::Vec3f mSpongePrevPos;
    float mStainAlpha = 1.0f;
};
