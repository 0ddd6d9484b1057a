// The brush on a path: "a_kist" runs the brush once along its path, drawn below
// its mask.
#pragma once

#include "Regions/BaseRegion.h"

class CLevel5Region2 : public CBaseRegion
{
  public:
    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;
    void DrawObject(SBackObject& object) override;
};
