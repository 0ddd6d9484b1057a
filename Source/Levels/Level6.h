// Level 6: a scene whose event hook lets every event go on, as the level scene does.
#pragma once

#include "Levels/BaseLevel.h"

class CLevel6 : public CBaseLevel
{
  public:
    CLevel6();
    ~CLevel6() override;

    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;
};
