// Level 25: the rat leaves (its turning stops) and comes back along its paths.
#pragma once

#include "Levels/BaseLevel.h"

class CLevel25 : public CBaseLevel
{
  public:
    CLevel25();
    ~CLevel25() override;

    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;
};
