// Cut-scene action "SwitchPart": at its Start switches a particle system on or off.
#pragma once

#include "Roliki/RolikActions.h"

namespace dvkgame
{
class CParticleSystem;
}

class CRASwitchParticle : public RolikActions
{
  public:
    using RolikActions::RolikActions;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Reset() override;
    int Load(TiXmlElement* element, unsigned long flags) override;
    void Init() override { mModel = nullptr; }

    bool mOn = false;
    dvkgame::CParticleSystem* mModel = nullptr;
};
