// Level 11: the bees on their paths: flying in a loop from the start of a visit (hidden while the leaves'
// shadow is shown), stopped at the end of a last round, and the swarm on the bridge sent off once.
#pragma once

#include "Levels/BaseLevel.h"

class CROMoveSpline;

class CLevel11 : public CBaseLevel
{
  public:
    CLevel11();
    ~CLevel11() override;

    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;

  private:
    // The path mover of the scene object, null when the object is missing or not a mover.
    CROMoveSpline* Mover(const std::wstring& name);
};
