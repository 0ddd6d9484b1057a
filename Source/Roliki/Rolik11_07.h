// Hand-scripted shot "11_07": 38 fragments of the picture appear in three waves, the view shakes, and
// the fragments fly apart and fall.
#pragma once

#include "Roliki/BaseRolik.h"

#include <dvkmath/dvkmath.h>

#include <array>

namespace dvkgame
{
class CBaseGeometryObject;
}

class CRolik11_07 : public CBaseRolik
{
  public:
    using CBaseRolik::CBaseRolik;
    void Render() override { RenderShot(); }
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int LoadShot(unsigned long flags, const std::wstring& file) override;
    int Start() override;

    struct SFragment
    {
        dvkgame::CBaseGeometryObject* object = nullptr;
        dvkmath::Vec3f start, position, velocity;
        bool released = false;
        float spin = 0.0f;
    };
    static constexpr int kFragments = 38;
    const std::array<SFragment, kFragments>& GetFragments() const { return mFragments; }
    int GetShakeCount() const { return mShakes; }

    float mClock = 0.0f;

  private:
    // Releases the first unreleased fragment numbered first..last (1-based).
    void ReleaseFirst(int first, int last);
    void Shake();

    const dvkmath::Vec3f mGravity{0.0f, 0.0f, -1300.0f};
    float mReleaseTimer = 0.0f;
    float mShakeTimer = 0.0f;
    int mShakes = 0;
    float mShakeX = 0.0f, mShakeZ = 0.0f;
    std::array<SFragment, kFragments> mFragments{};
};
