// Cut-scene action "AlphaSin": makes a model's opacity pulse on a sine of the shot's clock.
#pragma once

#include "Roliki/RolikActions.h"

class CRAAlphaSin : public RolikActions
{
  public:
    CRAAlphaSin(dvkgame::CGameCore* core, TRolikModelMap* models);
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Reset() override;
    int Load(TiXmlElement* element, unsigned long flags) override;

    // The opacity at a time of the action's clock.
    float ValueAt(float time) const;

    float mA = 0.5f, mB = 0.5f, mW = 1.0f, mPhi = 0.0f;
    dvkgame::CBaseGeometryObject* mModel = nullptr;
};
