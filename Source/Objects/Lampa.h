// A scene model (a lamp's light, a glowing window) whose opacity switches between an off and an on
// level on timers, directly, through short fades, or through smoothing ramps, optionally at random.
#pragma once

#include <dvkcore/Mesh.h>
#include <dvkgame/BaseGeometryObject.h>

#include <string>

namespace dvkcore
{
class CRenderSystem;
}

// The numbers matter: Load converts the TVisible attribute straight to this type. Switch goes
// round in this order, skipping a Turning state when no fade time is set.
enum class ELampaState
{
    Off = 0,
    TurningOn,
    On,
    TurningOff
};

// Load fills the settings, Update advances the timers and calls Switch when a period ends, and
// Show passes the resulting opacity to the mesh.
class CLampa : public dvkgame::CBaseGeometryObject
{
  public:
    static constexpr int kMaxSwitchesPerFrame = 1000;

    explicit CLampa(dvkgame::CGameCore* core);
    ~CLampa() override;

    int Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags) override;
    int Load(unsigned long flags) override;
    using CBaseGeometryObject::Load;
    int UnLoad(unsigned long flags) override;
    void Render() override;
    int Update(float seconds, dvkgame::CMouseCursor* cursor) override;
    int Release(int flags = 0) override;
    void SetRender2D(int render2D) override;
    void SetAlpha(float alpha) override;
    float GetAlpha() const override { return mOverallAlpha; }
    void LoadTransformForMesh() override;

    ELampaState GetState() const { return mState; }
    float GetCurrentAlpha() const { return mCurrent; }
    float GetPeriod() const { return mPeriod; }
    float GetOnRampLength() const { return mOnRamp; }
    int GetSwitches() const { return mSwitches; }
    const dvkcore::CMesh& GetMesh() const { return mModel; }

  private:
    void Defaults();
    void Switch();
    float OnTime();
    float OffTime();
    float OnLevel();
    float OffLevel();
    void Show();

    dvkcore::CRenderSystem* mRenderSystem = nullptr;
    dvkcore::CMesh mModel;
    // Seconds spent on and off, or the upper bound when the matching random flag is set.
    float mTimeVis = 0.0f, mTimeUnVis = 0.0f;
    float mMinAlpha = 0.0f, mMaxAlpha = 0.0f;
    // Any value other than 0 turns the random choice on.
    int mRandTVis = 0, mRandTUnVis = 0, mRandAlphaV = 0, mRandAlphaUnV = 0;
    float mTimeAddAlpha = 0.0f, mTimeSubAlpha = 0.0f;
    // Length of the fade in. With both at 0 there is no fade and the switch is direct.
    float mMinTimeVis = 0.0f, mMaxTimeVis = 0.0f;
    bool mRandTurnOn = false;
    float mMinTimeUnVis = 0.0f, mMaxTimeUnVis = 0.0f;
    bool mRandTurnOff = false;
    ELampaState mState = ELampaState::Off;
    // Time spent in the present state, measured against mPeriod.
    float mTimer = 0.0f;
    float mPeriod = 0.0f;
    // Start and end of the running fade or ramp, and the level now shown, before mOverallAlpha.
    float mFrom = 0.0f, mTarget = 0.0f, mCurrent = 0.0f;
    // A ramp length of 0 means that no ramp is applied.
    float mOnRamp = 0.0f, mOffRamp = 0.0f, mOnRampTimer = 0.0f, mOffRampTimer = 0.0f;
    float mOverallAlpha = 1.0f;
    int mSwitches = 0;
};
