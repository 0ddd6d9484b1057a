// Sparkles over the key points of a path in a cut-scene: at random intervals one short-lived sparkle at a
// randomly chosen point, sized by the point's height and slowly turning; a textured quad of a particle
// pool, or a small model drawn in its place.
#pragma once

#include "KeySpline.h"
#include "Objects/Points.h"

#include <dvkgame/BaseGeometryObject.h>

#include <memory>
#include <string>

namespace dvkgame
{
class CStaticObject3D;
}

class CShineZ : public dvkgame::CBaseGeometryObject
{
  public:
    // The pool of the sparkles: quads as large as each record's size, in the record's own colour.
    class customPoints : public PointsSystem
    {
      public:
        customPoints();
        void UpdatePoints(float dt);
        void FillVertexBuffer();

      protected:
        void QuadOf(const SPointParticle& p, float t, float& w, float& h, uint32_t& colour) const override;
    };

    // More sparkles than this would only exhaust memory.
    static constexpr int kMaxSparkles = 100000;

    explicit CShineZ(dvkgame::CGameCore* core);
    ~CShineZ() override;

    // E_FAIL when there is no texture and the sparkle model is missing.
    int Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags) override;
    // Rebuilds the pool.
    int Load(unsigned long flags) override;
    using CBaseGeometryObject::Load;
    int UnLoad(unsigned long flags) override;
    void Render() override;
    int Update(float seconds, dvkgame::CMouseCursor* cursor) override;
    int Release(int flags = 0) override;
    // Applies to sparkles emitted from then on.
    void SetAlpha(float alpha) override;
    float GetAlpha() const override { return mAlpha; }
    void SetWorldMatrix3D(const dvkmath::Mat4f& world) override;
    void UpdateTempMatrix() override;

    // The sparkles' size over their life fraction, for the pools built from then on (null: constant).
    void SetSizeCallback(float (*size)(float lifeFraction)) { mDesc.mSize = size; }

    customPoints* GetPool() const { return mPool.get(); }
    const SPointsSystemDesc& GetDesc() const { return mDesc; }
    int GetPointCount() const { return mPointCount; }
    float GetDtMin() const { return mDtMin; }
    float GetDtRand() const { return mDtRand; }
    float GetTimer() const { return mTimer; }
    dvkgame::CStaticObject3D* GetModel() const { return mModel.get(); }

  private:
    void EmitSparkle();

    std::unique_ptr<dvkgame::CStaticObject3D> mModel;
    dvkgame::CGameCore* mGameCore = nullptr;
    std::unique_ptr<customPoints> mPool;
    float mTimer = 0.0f;
    CKeySpline mPath;
    int mPointCount = 0;
    float mDtMin = 0.0f;
    float mDtRand = 0.1f;
    float mRotation = 0.0f;
    float mSize = 32.0f;
    float mAlpha = 1.0f;
    SPointsSystemDesc mDesc;
};
