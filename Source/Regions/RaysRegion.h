// The magic close-up that nine regions share: two ray pictures that turn slowly in opposite directions
// and pulse, a tile that drifts and sways, a pulsing overlay of a face and two stripes whose textures
// scroll. The regions differ only in the ray speed and the drawing style.
#pragma once

#include "Regions/BaseRegion.h"

namespace dvkgame
{
class CStaticObject3D;
}

// The drift and sway amplitudes of the drawn objects and the pulse frequencies of the two rays.
struct SRaysStyle
{
    float drift;
    float sway; // radians
    float pulse1;
    float pulse2;
};

inline constexpr SRaysStyle kRaysStyleA{3.0f, 0.03f, 3.0f, 5.0f};
inline constexpr SRaysStyle kRaysStyleB{3.0f, 0.03f, 3.0f, 3.0f};
inline constexpr SRaysStyle kRaysStyleC{2.0f, 0.02f, 2.0f, 2.0f};

// Where the floating objects are at time t: their offset from their place and their sway direction.
struct SRaysMotion
{
    dvkmath::Vec3f offset;
    dvkmath::Vec3f sway;
};
SRaysMotion RaysMotion(float t, float drift, float sway);

// The model as a flat-shaded 3D static model, ready for drawing; null when it is missing or of another
// kind.
dvkgame::CStaticObject3D* PrepareFloating(dvkgame::CBaseGeometryObject* model);
// A ray at pulse q: faint at its own size, then as an overlay, then back to scale 1.
void DrawPulsingRay(dvkgame::CStaticObject3D& ray, float q);
// The two rays' turn in one frame: the first by dt k, the second back by 1.2 dt k; a missing ray is
// skipped.
void TurnRays(dvkgame::CBaseGeometryObject* first, dvkgame::CBaseGeometryObject* second, float dt, float k);

class CRaysRegion : public CBaseRegion
{
  public:
    CRaysRegion(float raySpeed, const SRaysStyle& style);

    // "a_back_start" marks the animated objects and restarts the clock; every event answers 1.
    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;
    // Turns the rays, then the region's frame.
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    void DrawObject(SBackObject& object) override;

    // Read access for the tests.
    float GetTime() const { return mTime; }
    float GetRaySpeed() const { return mRaySpeed; }
    const SRaysStyle& GetStyle() const { return mStyle; }

  private:
    void DrawTile(dvkgame::CStaticObject3D& tile, const SRaysMotion& motion);
    void DrawFace(dvkgame::CStaticObject3D& face, const SRaysMotion& motion);
    void DrawStripe(dvkgame::CStaticObject3D& stripe, const SRaysMotion& motion, float u, float v);

    float mTime = 0.0f;
    float mRaySpeed;
    SRaysStyle mStyle;
};
