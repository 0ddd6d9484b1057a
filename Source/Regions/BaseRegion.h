// The region base: a zoomed close-up of a level shown in the shared region frame, kept in gRegions.
#pragma once

#include "Levels/BaseBack.h"

class CBaseRegion : public CBaseBack
{
public:
    CBaseRegion();
    ~CBaseRegion() override;
};
