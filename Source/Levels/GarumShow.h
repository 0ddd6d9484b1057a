// The creature Garum's appearance, shown by levels 1 and 30: a fan of thirteen rays fades in and shimmers,
// the body runs through eight frames and back, then a light disc bursts out in four rings while a flash flies
// to the centre, grows and fades; the view jolts once as the disc starts.
#pragma once

#include <dvkmath/dvkmath.h>

class CBaseBack;

class CGarumShow
{
  public:
    static constexpr int kRays = 13;
    static constexpr int kFrames = 8;

    // Everything off and at 0.
    void Reset();
    // The show from its beginning (also while it runs).
    void Start();
    // One frame: the show's clock; while the disc runs, the jolt on the Z translation of the scene matrix
    // (applied to the scene) and the disc's clock. True in the frame the show ends.
    bool Step(float dt, CBaseBack& scene, dvkmath::Mat4f& sceneMatrix);
    // The rays, the body and its glow; the disc phase begins once the body has closed.
    void DrawCreature(CBaseBack& scene);
    // The four rings of the disc and the flash.
    void DrawDisc(CBaseBack& scene);

    // The body frame (0 .. 7) at show time t; `closed` once it has closed again after opening.
    static int BodyFrame(float t, bool& closed);

    bool IsActive() const { return mGarumActive != 0; }
    bool IsDiscActive() const { return mDiscActive != 0; }
    float GetTime() const { return mGarumTime; }
    float GetDiscTime() const { return mDiscTime; }

  private:
    void DrawFlash(CBaseBack& scene);

    float mGarumTime = 0.0f;
    int mGarumActive = 0;
    int mDiscActive = 0;
    float mDiscTime = 0.0f;
};
