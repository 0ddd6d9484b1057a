// Cut-scene action "ChangeAlpha": fades a model's opacity between two values with a quadratic start.
#pragma once

#include "Roliki/RolikActions.h"

class CRAChangeAlpha : public RolikActions
{
  public:
    using RolikActions::RolikActions;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Reset() override;
    int Load(TiXmlElement* element, unsigned long flags) override;

    float mFrom = 1.0f;
    float mTo = 0.0f;
    dvkgame::CBaseGeometryObject* mModel = nullptr;
};
