// The level base: a full-screen scene kept in gLevels for the whole run.
#pragma once

#include "Levels/BaseBack.h"

class CBaseLevel : public CBaseBack
{
public:
    CBaseLevel();
    ~CBaseLevel() override;
};
