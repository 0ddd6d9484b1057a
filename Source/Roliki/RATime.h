// Cut-scene action "Time": the time warp; while active, its value scales the time step of the actions
// after it, of the shot's objects and of its camera.
#pragma once

#include "Roliki/RolikActions.h"

class CRATime : public RolikActions
{
  public:
    using RolikActions::RolikActions;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Reset() override;
    int Load(TiXmlElement* element, unsigned long flags) override;

    float mFrom = 1.0f;
    float mTo = 0.0f;
};
