// Cut-scene action "Visible": shows or hides a model at one moment.
#pragma once

#include "Roliki/RolikActions.h"

class CRAVisible : public RolikActions
{
  public:
    using RolikActions::RolikActions;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Reset() override;
    int Load(TiXmlElement* element, unsigned long flags) override;

    bool mShow = false;
    dvkgame::CBaseGeometryObject* mModel = nullptr;
};

// Whether a one-shot action at `start` fires in the step from `before` to `before` + dt.
inline bool FiresInStep(float before, float dt, float start)
{
    return before <= start && start < before + dt;
}
