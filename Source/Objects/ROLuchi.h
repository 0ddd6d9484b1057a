// A bundle of light rays whose opacity drifts without end between random levels over random times; an
// optional second pass draws the model once more additively with an opacity of its own. Each opacity is
// the output of a keyframed value track with one random key looping for ever.
#pragma once

#include "Objects/PPMoveSystemTimeOld.h"
#include "Objects/SingleModelEffect.h"

#include <memory>
#include <string>

class CROLuchi : public CSingleModelEffect
{
  public:
    explicit CROLuchi(dvkgame::CGameCore* core);
    ~CROLuchi() override;

    int Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags) override;
    using CSingleModelEffect::Load;
    void Render() override;
    int Update(float seconds, dvkgame::CMouseCursor* cursor) override;
    void SetAlpha(float alpha) override;
    float GetAlpha() const override { return mObjectAlpha; }

    float GetMainAlpha() const { return mMainAlpha; }
    float GetOverlayAlpha() const { return mOverlayAlpha; }
    float GetTime1Overlay() const { return mTime1Overlay; }
    float GetTime2Overlay() const { return mTime2Overlay; }
    // Whether the last Render drew the overlay pass.
    bool DrewOverlay() const { return mDrewOverlay; }

  private:
    // One random key between the bounds, blended, looping for ever.
    static void BuildTrack(dvkgame::CPPFloatTrack& track, float time1, float time2, float alpha1,
                           float alpha2);
    static void Step(dvkgame::CPPFloatTrack& track, float seconds, float& alpha);

    float mTime1 = 1.0f, mTime2 = 2.0f;
    float mAlpha1 = 0.1f, mAlpha2 = 0.7f;
    float mMainAlpha = 1.0f;
    float mTime1Overlay = 1.0f, mTime2Overlay = 2.0f;
    float mAlpha1Overlay = 0.0f, mAlpha2Overlay = 0.0f;
    float mOverlayAlpha = 0.0f;
    float mObjectAlpha = 1.0f;
    int mOverlay = 0;
    dvkgame::CPPFloatTrack mMainTrack;
    dvkgame::CPPFloatTrack mOverlayTrack;
    bool mDrewOverlay = false;
};
