// Cut-scene action "Scale": scales a model in X and Z between two values, eased.
#pragma once

#include "Roliki/RolikActions.h"

#include <dvkmath/dvkmath.h>

class CRAScale : public RolikActions
{
  public:
    using RolikActions::RolikActions;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Reset() override;
    int Load(TiXmlElement* element, unsigned long flags) override;

    dvkmath::Vec3f mFrom{1.0f, 1.0f, 1.0f}, mTo{1.0f, 1.0f, 1.0f};
    int mEasing = 2;
    float mEasingParam = 0.5f;
    dvkgame::CBaseGeometryObject* mModel = nullptr;
};
