// Level 2: at the start of a visit the rope and the backpack are drawn with the depth test, the backpack
// with a truncated alpha and lifted a little.
#pragma once

#include "Levels/BaseLevel.h"

class CLevel2 : public CBaseLevel
{
  public:
    CLevel2();
    ~CLevel2() override;

    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;
};
