// The scenes' composite fire: a procedural fire with two particle pools, animated flame sprites rising
// from its base and soft glow spots drawn over it.
#pragma once

#include "Objects/Points.h"

#include <dvkgame/BaseGeometryObject.h>
#include <dvkmath/dvkmath.h>

#include <memory>
#include <string>

class CFire;

// How one pool emits: spread and speeds about the emitter, and the emission period.
struct SFirePartEmitter
{
    float mDx = 0.0f, mDz = 0.0f;
    float mDVx = 0.0f, mDVz = 0.0f;
    float mPeriod = 0.1f;
    std::wstring mTexture;
};

class CFirePart : public dvkgame::CBaseGeometryObject
{
  public:
    explicit CFirePart(dvkgame::CGameCore* core);
    ~CFirePart() override;

    int Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags) override;
    int Load(unsigned long flags) override;
    using CBaseGeometryObject::Load;
    int UnLoad(unsigned long flags) override;
    void Render() override;
    int Update(float seconds, dvkgame::CMouseCursor* cursor) override;
    int Release(int flags = 0) override;
    void SetAlpha(float alpha) override;
    void UpdateTempMatrix() override;
    void LoadTransformForMesh() override;

    CFire* GetFire() const { return mFire.get(); }
    PointsSystem* GetFlames() const { return mFlames.get(); }
    PointsSystem* GetGlow() const { return mGlow.get(); }
    const dvkmath::Vec3f& GetEmitterPosition() const { return mPosition; }

    // The emission accumulators shared by every fire part of the program.
    static float sFlameTime;
    static float sGlowTime;

  private:
    void Emit(PointsSystem& pool, const SFirePartEmitter& e, float spreadZ);
    void EmitDue(PointsSystem& pool, const SFirePartEmitter& e, float spreadZ, float& accumulator);

    dvkgame::CGameCore* mGameCore = nullptr;
    std::unique_ptr<CFire> mFire;
    std::unique_ptr<PointsSystem> mFlames;
    std::unique_ptr<PointsSystem> mGlow;
    SPointsSystemDesc mFlameDesc;
    dvkmath::Vec3f mForce{0.0f, 0.0f, 20.0f};
    float mDrag = 0.01f;
    SFirePartEmitter mFlame{20.0f, 10.0f, 5.0f, 20.0f, 0.1f, L"FX_part_fire_x32_2.tga"};
    SFirePartEmitter mGlowEmitter{12.0f, 0.0f, 20.0f, 50.0f, 0.15f, L"spot_part.tga"};
    dvkmath::Vec3f mPosition;
};

// The pools' particle callbacks (t: life fraction).
float FirePartFlameSize(float t);
uint32_t FirePartFlameColor(float t);
int FirePartFlameFrame(float t);
float FirePartGlowSize(float t);
uint32_t FirePartGlowColor(float t);
