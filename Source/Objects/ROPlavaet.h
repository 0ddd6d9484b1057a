// A floating object that bobs: the model sways around its place on two independent sines, one sideways
// and one in depth.
#pragma once

#include "Objects/SingleModelEffect.h"

#include <dvkmath/dvkmath.h>

#include <memory>
#include <string>

class CROPlavaet : public CSingleModelEffect
{
  public:
    explicit CROPlavaet(dvkgame::CGameCore* core);
    ~CROPlavaet() override;

    int Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags) override;
    using CSingleModelEffect::Load;
    void Render() override;
    int Update(float seconds, dvkgame::CMouseCursor* cursor) override;
    void SetAlpha(float alpha) override;
    void LoadTransformForMesh() override;

    const dvkmath::Vec3f& GetOffset() const { return mOffset; }
    float GetStartPhaseX() const { return mPhaseX; }
    float GetStartPhaseZ() const { return mPhaseZ; }

  private:
    // One axis of a child: amplitude, speed and start phase (a new speed draws a new phase).
    static void ReadAxis(const TiXmlElement* axis, float& amplitude, float& speed, float& phase);
    void TakeLocation();

    float mAmplitudeX = 4.0f, mAmplitudeZ = 1.0f;
    float mSpeedX = 0.5f, mSpeedZ = 0.7f;
    float mPhaseX = 0.0f, mPhaseZ = 0.0f;
    float mAngleX = 0.0f, mAngleZ = 0.0f;
    dvkmath::Vec3f mBase;
    dvkmath::Vec3f mOffset;
};
