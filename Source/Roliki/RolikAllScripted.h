// The data-driven shot: everything it shows comes from its shot file; it fades in from the file's
// InitColor and out to its EndColor.
#pragma once

#include "Roliki/BaseRolik.h"

class CRolikAllScripted : public CBaseRolik
{
  public:
    using CBaseRolik::CBaseRolik;
    void Render() override { RenderShot(); }
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int LoadShot(unsigned long flags, const std::wstring& file) override;
    int Start() override;
};
