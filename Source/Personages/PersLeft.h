// The left dialog portrait: NikiSmall, NikiBig and Arhivarius, sliding in from the left edge.
#pragma once

#include "Personages/BasePersonag.h"

class CPersLeft : public CBasePersonag
{
  public:
    explicit CPersLeft(dvkgame::CGameCore* core);
};
