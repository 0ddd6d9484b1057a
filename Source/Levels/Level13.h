// Level 13: a level of its own class with no reaction beyond the episode's logic.
#pragma once

#include "Levels/BaseLevel.h"

class CLevel13 : public CBaseLevel
{
  public:
    CLevel13();
    ~CLevel13() override;

    // Every event passes on (1).
    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;
};
