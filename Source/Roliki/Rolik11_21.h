// Hand-scripted shots "11_02" and "11_05": three glow objects turn one full turn every 2/3 s.
#pragma once

#include "Roliki/BaseRolik.h"

namespace dvkgame
{
class CBaseGeometryObject;
}

class CRolik11_21 : public CBaseRolik
{
  public:
    using CBaseRolik::CBaseRolik;
    void Render() override { RenderShot(); }
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int LoadShot(unsigned long flags, const std::wstring& file) override;
    int Start() override;

    float mPhase = 0.0f;
    dvkgame::CBaseGeometryObject* mObjects[3] = {};
};
