// The smoke puffs: the smoke is drawn far below a mask, so the mask's solid
// parts hide it.
#pragma once

#include "Regions/BaseRegion.h"

class CLevel17Region2 : public CBaseRegion
{
  public:
    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;
    void DrawObject(SBackObject& object) override;
};
