// Level 4: a scene with no hand-written behaviour of its own; the class gives its scene file a class.
#pragma once

#include "Levels/BaseLevel.h"

class CLevel4 : public CBaseLevel
{
  public:
    CLevel4();
    ~CLevel4() override;
};
