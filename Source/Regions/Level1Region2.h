// The sharpener and its steam: the steam's mask over the region's picture, the
// sharpener in front.
#pragma once

#include "Regions/BaseRegion.h"

class CLevel1Region2 : public CBaseRegion
{
  public:
    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;
    void DrawObject(SBackObject& object) override;
};
