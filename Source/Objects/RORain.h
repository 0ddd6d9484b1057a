// Rain: drops emitted one by one at a fixed interval along a line, falling at a random speed with a
// sideways drift that sways on a 10-second wind cycle and leans towards the middle, drawn through a
// particle pool as quads stretched along their motion.
#pragma once

#include "Objects/Points.h"

#include <dvkgame/BaseGeometryObject.h>

#include <memory>
#include <string>
#include <vector>

class CRORain : public dvkgame::CBaseGeometryObject
{
  public:
    // More drops than this would only exhaust memory; a picture holds far fewer.
    static constexpr int kMaxDrops = 100000;

    explicit CRORain(dvkgame::CGameCore* core);
    ~CRORain() override;

    // Builds the pool at once only with bit 2 of the flags; otherwise Load (flags) builds it.
    int Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags) override;
    // Rebuilds the pool.
    int Load(unsigned long flags) override;
    using CBaseGeometryObject::Load;
    int UnLoad(unsigned long flags) override;
    void Render() override;
    int Update(float seconds, dvkgame::CMouseCursor* cursor) override;
    int Release(int flags = 0) override;
    // Applies to drops emitted from then on.
    void SetAlpha(float alpha) override;
    float GetAlpha() const override { return mObjectAlpha; }
    void UpdateTempMatrix() override;
    // The boxes of the rain's plane (x and z, at most PointsSystem::kMaxClipBoxes) outside which
    // nothing of it shows, for the pools built from then on and the one there is; none: everywhere.
    void SetClip(const std::vector<PointsSystem::SClipBox>& boxes);

    PointsSystem* GetPool() const { return mPool.get(); }
    const SPointsSystemDesc& GetDesc() const { return mDesc; }
    float GetInterval() const { return mDt; }
    float GetTimer() const { return mTimer; }
    float GetWindPhase() const { return mWind; }

  private:
    void BuildPool();
    void EmitDrop();

    std::unique_ptr<PointsSystem> mPool;
    float mTimer = 0.0f;
    float mWind = 0.0f;
    SPointsSystemDesc mDesc;
    float mDt = 0.1f;
    float mVzMin = 800.0f, mVzMax = 1200.0f;
    float mVxMin = 50.0f, mVxMax = 200.0f;
    float mSize = 32.0f;
    float mDropAlpha = 0.15f;
    float mObjectAlpha = 1.0f;
    float mXmin = -650.0f, mXmax = 650.0f;
    std::vector<PointsSystem::SClipBox> mClip;
};
