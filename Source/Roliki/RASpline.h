// Cut-scene action "Spline": up to five scalar tracks of one model (position X, Y, Z, opacity, uniform
// scale), each keyed in the action element itself.
#pragma once

#include "KeySpline1D.h"
#include "Roliki/RolikActions.h"

class CRASpline : public RolikActions
{
  public:
    using RolikActions::RolikActions;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Reset() override;
    int Load(TiXmlElement* element, unsigned long flags) override;
    void Init() override;

    // The track time at the action's clock.
    float TrackTime() const;

    enum ETrack
    {
        kX,
        kY,
        kZ,
        kA,
        kScale,
        kTrackCount
    };
    CKeySpline1D mTracks[kTrackCount];
    bool mPresent[kTrackCount] = {};
    float mCps = 30.0f;
    float mMaxT = 0.0f;
    dvkgame::CBaseGeometryObject* mModel = nullptr;

  private:
    void ReadTrack(const TiXmlElement* element, const char* tag, ETrack track);
    void Apply(float u);
};
