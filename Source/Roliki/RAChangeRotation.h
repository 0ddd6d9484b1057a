// Cut-scene action "ChangeRotation": turns a static model about the vertical axis between two angles.
#pragma once

#include "Roliki/RolikActions.h"

class CRAChangeRotation : public RolikActions
{
  public:
    using RolikActions::RolikActions;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Reset() override;
    int Load(TiXmlElement* element, unsigned long flags) override;

    float mFrom = 1.0f;
    float mTo = 0.0f;
    int mEasing = 2;
    float mEasingParam = 0.5f;
    dvkgame::CBaseGeometryObject* mModel = nullptr;
};
