// Level 45: the creature show of level 27; the anchor is drawn by the scene until the first show starts.
#pragma once

#include "Levels/Level27.h"

class CLevel45 : public CLevel27
{
  public:
    CLevel45();
    ~CLevel45() override;

    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;
};
