// Cut-scene action "StopAnim": at its Start stops an animated model.
#pragma once

#include "Roliki/RolikActions.h"

namespace dvkgame
{
class CModelAnimation3D;
}

class CRAStopAnim : public RolikActions
{
  public:
    using RolikActions::RolikActions;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Reset() override;
    int Load(TiXmlElement* element, unsigned long flags) override;

    dvkgame::CModelAnimation3D* mModel = nullptr;
};
