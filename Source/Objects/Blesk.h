// Glints on a point set: one small glint model drawn at each point, each glint cycling through waiting,
// appearing (growing, brightening, turning), shining and fading with random times, sizes and spins.
#pragma once

#include <dvkcore/Mesh.h>
#include <dvkgame/BaseGeometryObject.h>
#include <dvkmath/dvkmath.h>

#include <string>
#include <vector>

namespace dvkcore
{
class CRenderSystem;
}

enum class EBleskState
{
    Start = 0,
    Wait,
    Appear,
    AppearEnd, // the last tenth of the appear phase
    Shine,
    FadeStart, // the first tenth of the fade
    Fade
};

struct SBleskGlint
{
    EBleskState mState = EBleskState::Start;
    dvkmath::Mat4f mLocal = dvkmath::Mat4f::Identity();
    dvkmath::Mat4f mFinal = dvkmath::Mat4f::Identity();
    dvkmath::Mat4f mSpinScale = dvkmath::Mat4f::Identity();
    float mTimer = 0.0f, mDuration = 0.0f;
    float mAlpha = 0.0f, mAlphaFrom = 0.0f, mAlphaTo = 0.0f;
    float mSpeedFrom = 0.0f, mSpeedTo = 0.0f;
    float mScaleFrom = 0.0f, mScaleTo = 0.0f, mScale = 0.0f;
    float mSpin = 0.0f, mAngle = 0.0f;
};

// A range min..max: random when the flag is set, else min.
struct SBleskRange
{
    float mMin = 0.0f, mMax = 0.0f;
    bool mRandom = false;
    float Draw() const;
};

// One phase of the cycle: its duration and spin ranges and, for Begin and End, the scale mode.
struct SBleskPhase
{
    SBleskRange mTime;
    SBleskRange mSpeed{1.0f, 1.0f, false};
    int mScaleMode = 0;
};

class CBlesk : public dvkgame::CBaseGeometryObject
{
  public:
    explicit CBlesk(dvkgame::CGameCore* core);
    ~CBlesk() override;

    int Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags) override;
    int Load(unsigned long flags) override;
    using CBaseGeometryObject::Load;
    int UnLoad(unsigned long flags) override;
    void Render() override;
    int Update(float seconds, dvkgame::CMouseCursor* cursor) override;
    int Release(int flags = 0) override;
    void UpdateTempMatrix() override;
    void SetAlpha(float alpha) override;
    float GetAlpha() const override { return mOverallAlpha; }

    const std::vector<SBleskGlint>& GetGlints() const { return mGlints; }
    const SBleskRange& GetScaleRange() const { return mScale; }
    const SBleskRange& GetWait() const { return mWait; }
    const SBleskRange& GetAlphaRange() const { return mAlphaRange; }
    float GetBaseScale() const { return mBaseScale; }
    float GetBaseAlpha() const { return mBaseAlpha; }

  private:
    void Defaults();
    bool ReadPoint(const TiXmlElement* point);
    void ReadPhase(const TiXmlElement* element, SBleskPhase& phase, bool withScale);
    void StepGlint(SBleskGlint& g, float dt);
    void Ramp(SBleskGlint& g, float f);
    void Place(SBleskGlint& g);

    dvkcore::CRenderSystem* mRenderSystem = nullptr;
    dvkcore::CMesh mModel;
    std::vector<SBleskGlint> mGlints;
    SBleskRange mScale{1.0f, 1.0f, false};
    SBleskRange mWait;
    SBleskRange mAlphaRange{1.0f, 1.0f, false};
    SBleskPhase mBegin, mCenter, mEnd;
    float mBaseAlpha = 0.0f;
    float mBaseScale = 0.1f;
    float mOverallAlpha = 1.0f;
};
