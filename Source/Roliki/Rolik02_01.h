// Hand-scripted shots "02_01" and "02_06": their shot file with the fade colour the shot before left;
// "02_06" gives its foam particles ("P_Pena") a grow-and-shrink size envelope.
#pragma once

#include "Roliki/BaseRolik.h"

class CRolik02_01 : public CBaseRolik
{
  public:
    using CBaseRolik::CBaseRolik;
    void Render() override { RenderShot(); }
    int Update(float dt, dvkgame::CMouseCursor* cursor) override { return UpdateShot(dt, cursor); }
    int LoadShot(unsigned long flags, const std::wstring& file) override;
    int Start() override;
};

class CRolik02_06 : public CRolik02_01
{
  public:
    using CRolik02_01::CRolik02_01;
    int LoadShot(unsigned long flags, const std::wstring& file) override;

    // The foam's size over its life fraction: up in the first 30 %, down in the last 30 %.
    static float FoamSize(float lifeFraction);
};
