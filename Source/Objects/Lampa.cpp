// The flickering lamp.
#include "Objects/Lampa.h"

#include "Objects/EffectXml.h"
#include "Utilities.h"

#include <dvkcore/RenderSystem.h>
#include <dvkgame/GameCore.h>
#include <plat/win32types.h>

#include <algorithm>

namespace
{
constexpr const wchar_t* kSource = L".\\Source\\Objects\\Lampa";

// A fade range: negatives become 0, the maximum rises to the minimum; random when Max > Min.
void FadeRange(const TiXmlElement* props, const char* minName, const char* maxName, float& lo, float& hi,
               bool& random)
{
    // Min 0.5 with Max 0.2 becomes a fixed 0.5; Min 0.5 with Max 0.8 stays a range and turns
    // random on.
    ReadAttributeUpper(props, minName, lo);
    ReadAttributeUpper(props, maxName, hi);
    lo = std::max(lo, 0.0f);
    hi = std::max(std::max(hi, 0.0f), lo);
    random = hi > lo;
}
} // namespace

CLampa::CLampa(dvkgame::CGameCore* core)
    : CBaseGeometryObject(core, nullptr), mRenderSystem(core ? core->GetRender() : nullptr)
{
}

CLampa::~CLampa()
{
    CLampa::Release(0);
}

// Puts settings and running state back to their starting values. Load depends on this for
// attributes the XML leaves out.
void CLampa::Defaults()
{
    mTimeVis = mTimeUnVis = mMinAlpha = mMaxAlpha = 0.0f;
    mRandTVis = mRandTUnVis = mRandAlphaV = mRandAlphaUnV = 0;
    mTimeAddAlpha = mTimeSubAlpha = 0.0f;
    mMinTimeVis = mMaxTimeVis = mMinTimeUnVis = mMaxTimeUnVis = 0.0f;
    mRandTurnOn = mRandTurnOff = false;
    mState = ELampaState::Off;
    mTimer = mPeriod = mFrom = mTarget = mCurrent = 0.0f;
    mOnRamp = mOffRamp = mOnRampTimer = mOffRampTimer = 0.0f;
    mOverallAlpha = 1.0f;
    mSwitches = 0;
}

int CLampa::Release(int flags)
{
    mModel.Release();
    Defaults();
    return CBaseGeometryObject::Release(flags);
}

int CLampa::Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags)
{
    // Clears the previous lamp first, so none of its settings or timers carry over.
    Release(0);
    if (!EffectLoadReady(kSource, mRenderSystem, props))
        return E_FAIL;
    const std::wstring file = EffectModelFile(props, modelFile);
    std::wstring nameModel;
    if (!EffectName(props, "NameModel", nameModel))
    {
        EFFECT_ERROR(kSource, L"No find attribute  NameModel");
        return E_FAIL;
    }
    if (mRenderSystem->LoadMesh(file.c_str(), mModel, nameModel.c_str(), flags, 0) < 0)
    {
        // A mesh that cannot be loaded is logged and 0 is returned. Both times are still 0 at this
        // point, so Update returns at once.
        EFFECT_ERROR(kSource, L"Load lampa model.");
        return 0;
    }
    ReadAttributeUpper(props, "TimeVis", mTimeVis);
    ReadAttributeUpper(props, "TimeUnVis", mTimeUnVis);
    // A negative time would never be used up by the switching loop: it counts as 0, like the ramps.
    mTimeVis = std::max(mTimeVis, 0.0f);
    mTimeUnVis = std::max(mTimeUnVis, 0.0f);
    ReadAttributeUpper(props, "MinAlpha", mMinAlpha);
    ReadAttributeUpper(props, "MaxAlpha", mMaxAlpha);
    ReadAttributeUpper(props, "fRandTVis", mRandTVis);
    ReadAttributeUpper(props, "fRandTUnVis", mRandTUnVis);
    ReadAttributeUpper(props, "fRandAlphaV", mRandAlphaV);
    ReadAttributeUpper(props, "fRandAlphaUnV", mRandAlphaUnV);
    ReadAttributeUpper(props, "TimeAddAlpha", mTimeAddAlpha);
    ReadAttributeUpper(props, "TimeSubAlpha", mTimeSubAlpha);
    mTimeAddAlpha = std::max(mTimeAddAlpha, 0.0f);
    mTimeSubAlpha = std::max(mTimeSubAlpha, 0.0f);
    FadeRange(props, "MinTimeVis", "MaxTimeVis", mMinTimeVis, mMaxTimeVis, mRandTurnOn);
    FadeRange(props, "MinTimeUnVis", "MaxTimeUnVis", mMinTimeUnVis, mMaxTimeUnVis, mRandTurnOff);
    int state = 0;
    ReadAttributeUpper(props, "TVisible", state);
    // 1 and 2 both start fully on, because a fade in needs a start and a target that only Switch
    // sets. Negative values become Off and values above 3 become TurningOff.
    mState = state == 1 || state == 2 ? ELampaState::On : ELampaState(std::clamp(state, 0, 3));
    // Lets the lamp start part of the way through its first period.
    ReadAttributeUpper(props, "TempTime", mTimer);
    std::wstring renderName;
    if (ReadAttributeUpper(props, "RenderName", renderName) && !renderName.empty())
        mModel.SetRenderSeting(0, mRenderSystem->GetRenderSetingID(renderName.c_str()));
    // The first level and period are the plain settings; random choices begin with the first
    // switch.
    if (mState == ELampaState::On)
    {
        mCurrent = mMaxAlpha;
        mPeriod = mTimeVis;
    }
    else
    {
        mCurrent = mMinAlpha;
        mPeriod = mTimeUnVis;
    }
    Show();
    SetLocationMatrix3D(mModel.GetTransform());
    return 0;
}

// When random, TimeVis is the upper bound: 4 seconds with a draw of 0.25 lasts 1 second.
float CLampa::OnTime()
{
    return mRandTVis ? RandomFloat() * mTimeVis : mTimeVis;
}

float CLampa::OffTime()
{
    return mRandTUnVis ? RandomFloat() * mTimeUnVis : mTimeUnVis;
}

// Random levels move inwards from their own end of the range. With a minimum of 0.2, a maximum of
// 1 and a draw of 0.25, the on level is 0.8 and the off level 0.4.
float CLampa::OnLevel()
{
    return mRandAlphaV ? mMaxAlpha - RandomFloat() * (mMaxAlpha - mMinAlpha) : mMaxAlpha;
}

float CLampa::OffLevel()
{
    return mRandAlphaUnV ? mMinAlpha + RandomFloat() * (mMaxAlpha - mMinAlpha) : mMinAlpha;
}

// Multiplies the owner's opacity by the lamp's own level, so SetAlpha does not disturb the
// switching. It must follow every change to either.
void CLampa::Show()
{
    mModel.SetAlphaAll(mOverallAlpha * mCurrent);
}

// Moves to the next state and sets its period; Update has already taken the old period off mTimer.
// A fade is a state with its own time, whereas a ramp runs inside the On or Off time.
void CLampa::Switch()
{
    ++mSwitches;
    switch (mState)
    {
    case ELampaState::Off:
        if (mMinTimeVis != 0.0f || mRandTurnOn)
        {
            mState = ELampaState::TurningOn;
            mFrom = mCurrent;
            mTarget = OnLevel();
            mPeriod = mRandTurnOn ? mMinTimeVis + RandomFloat() * (mMaxTimeVis - mMinTimeVis) : mMinTimeVis;
        }
        else
        {
            mState = ELampaState::On;
            mPeriod = OnTime();
            // The old level must be saved before mCurrent is overwritten, because the ramp starts
            // from it.
            mFrom = mCurrent;
            mCurrent = mTarget = OnLevel();
            if (mTimeAddAlpha > 0.0f)
            {
                // Capped at the period so that the ramp ends before the next switch: 0.5 in a
                // period of 0.2 becomes 0.2.
                mOnRamp = std::min(mTimeAddAlpha, mPeriod);
                mOnRampTimer = 0.0f;
            }
        }
        break;
    case ELampaState::TurningOn:
        // Lands exactly on the target, which the last frame of the fade may not have reached.
        // mOnRamp is still 0 on this path, so Update leaves the level alone.
        mCurrent = mTarget;
        mPeriod = OnTime();
        mState = ELampaState::On;
        break;
    // Mirrors the Off case, with the off times, levels and ramp.
    case ELampaState::On:
        if (mMinTimeUnVis != 0.0f || mRandTurnOff)
        {
            mState = ELampaState::TurningOff;
            mFrom = mCurrent;
            mTarget = OffLevel();
            mPeriod = mRandTurnOff ? mMinTimeUnVis + RandomFloat() * (mMaxTimeUnVis - mMinTimeUnVis)
                                   : mMinTimeUnVis;
        }
        else
        {
            mFrom = mCurrent;
            mState = ELampaState::Off;
            mPeriod = OffTime();
            mCurrent = mTarget = OffLevel();
            if (mTimeSubAlpha > 0.0f)
            {
                mOffRamp = std::min(mTimeSubAlpha, mPeriod);
                mOffRampTimer = 0.0f;
            }
        }
        break;
    case ELampaState::TurningOff:
        mCurrent = mTarget;
        mState = ELampaState::Off;
        mPeriod = OffTime();
        break;
    }
    Show();
}

int CLampa::Update(float seconds, dvkgame::CMouseCursor*)
{
    // With both times 0 the lamp does not switch and keeps its starting level.
    if (mTimeVis == 0.0f && mTimeUnVis == 0.0f)
        return 0;
    mTimer += seconds;
    mOnRampTimer += seconds;
    mOffRampTimer += seconds;
    // A frame makes every switch its time covers, up to a bound that only absurdly short times reach
    // (they would otherwise keep the frame switching for ever).
    for (int switches = 0; mPeriod <= mTimer; ++switches)
    {
        if (switches == kMaxSwitchesPerFrame)
        {
            // Drops the excess but leaves the timer at the period, so the next update switches
            // again at once.
            mTimer = std::min(mTimer, mPeriod);
            break;
        }
        mTimer -= mPeriod;
        Switch();
    }
    auto mix = [this](float e) { mCurrent = mFrom * (1.0f - e) + mTarget * e; };
    switch (mState)
    {
    case ELampaState::Off:
        // Ramps have their own timers and hold at the target once done. From 0.2 to 1 over 0.5
        // seconds, the level after 0.25 is 0.6.
        if (mOffRamp > 0.0f)
            mix(std::min(1.0f, mOffRampTimer / mOffRamp));
        break;
    case ELampaState::On:
        if (mOnRamp > 0.0f)
            mix(std::min(1.0f, mOnRampTimer / mOnRamp));
        break;
    case ELampaState::TurningOn:
    case ELampaState::TurningOff:
        // After the loop mTimer does not exceed mPeriod, so the share needs no upper limit. The
        // test avoids dividing by a period of 0.
        mix(mPeriod > 0.0f ? mTimer / mPeriod : 1.0f);
        break;
    }
    Show();
    return 0;
}

void CLampa::Render()
{
    if (!mRenderSystem)
        return;
    if (mRender2D)
        mRenderSystem->SetTransform3DWorld2D(GetTempMatrix3D(), 1);
    else
        mRenderSystem->SetTransform(D3DTS_WORLD, GetTempMatrix3D());
    mRenderSystem->RenderMesh(mModel, 0, 1);
}

void CLampa::SetRender2D(int render2D)
{
    mModel.SetAllSmooth(render2D != 0);
    mRender2D = render2D != 0;
}

void CLampa::SetAlpha(float alpha)
{
    mOverallAlpha = alpha;
    Show();
}

void CLampa::LoadTransformForMesh()
{
    CBaseGeometryObject::LoadTransformForMesh();
    // The mesh stays loaded, so its transform is at hand without reading the file again.
    if (!mModel.IsEmpty())
        SetLocationMatrix3D(mModel.GetTransform());
}

int CLampa::Load(unsigned long flags)
{
    // Only the mesh is passed the call; settings, state and timers stay, so the lamp resumes where
    // it stopped.
    mModel.Load(flags);
    return 1;
}

int CLampa::UnLoad(unsigned long flags)
{
    mModel.UnLoad(flags);
    return 1;
}
