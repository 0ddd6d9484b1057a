// Hand-scripted shot "03_06": a portal opens while rays and glows pulse; 320 motes rise from two
// characters' light areas, drift, and are pulled into the portal at the world origin, where they vanish.
#pragma once

#include "Roliki/BaseRolik.h"

#include <dvkmath/dvkmath.h>

#include <array>

namespace dvkgame
{
class CBaseGeometryObject;
}

class CRolik03_06 : public CBaseRolik
{
  public:
    using CBaseRolik::CBaseRolik;
    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int LoadShot(unsigned long flags, const std::wstring& file) override;
    int Start() override;

    struct SMote
    {
        dvkmath::Vec3f position;
        dvkmath::Vec3f velocity;
        float spin = 0.0f;
        bool swallowed = false;
    };
    static constexpr int kMotes = 320;

    // The portal's flare envelope G(k).
    static float Flare(float k);
    // One step of a mote at shot clock c (after the step).
    static void StepMote(SMote& mote, float c, float dt);
    std::array<SMote, kMotes>& GetMotes() { return mMotes; }

    float mClock = 0.0f;

  private:
    int PlaceHalf(int half, const wchar_t* pickModel, float c);
    void SetAlphaOf(dvkgame::CBaseGeometryObject* object, float alpha);

    std::array<SMote, kMotes> mMotes{};
    dvkgame::CBaseGeometryObject* mMote = nullptr;
    dvkgame::CBaseGeometryObject* mRays[8] = {};
    dvkgame::CBaseGeometryObject* mGlow = nullptr;
    dvkgame::CBaseGeometryObject* mPortal = nullptr;
    dvkgame::CBaseGeometryObject* mPortal1 = nullptr;
    dvkgame::CBaseGeometryObject* mPortal2 = nullptr;
    dvkgame::CBaseGeometryObject* mPortalOverlay = nullptr;
};
