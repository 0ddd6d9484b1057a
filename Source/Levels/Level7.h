// Level 7: on "a_Vorobey" the sparrow plays its click animation.
#pragma once

#include "Levels/BaseLevel.h"

class CLevel7 : public CBaseLevel
{
  public:
    CLevel7();
    ~CLevel7() override;

    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;
};
