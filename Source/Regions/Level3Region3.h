// The sheet of paper: an animated sheet that unfolds when the region starts and
// at "a_list", drawn with the depth test and face culling.
#pragma once

#include "Regions/BaseRegion.h"

class CLevel3Region3 : public CBaseRegion
{
  public:
    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;
    void DrawObject(SBackObject& object) override;

  private:
    void PlaySheet();
};
