// The right dialog portrait: Alex and Lisa, sliding in from the right edge.
#pragma once

#include "Personages/BasePersonag.h"

class CPersRight : public CBasePersonag
{
  public:
    explicit CPersRight(dvkgame::CGameCore* core);
};
