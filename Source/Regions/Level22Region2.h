// The smoke behind a mask: three smoke clouds drawn far below the mask in the
// first cloud's turn.
#pragma once

#include "Regions/BaseRegion.h"

class CLevel22Region2 : public CBaseRegion
{
  public:
    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;
    void DrawObject(SBackObject& object) override;
};
