// Cut-scene action "2PointMove": moves a model in its X-Z plane between two points, eased, optionally
// relative to where the model stood when the action began.
#pragma once

#include "Roliki/RolikActions.h"

#include <dvkmath/dvkmath.h>

class CRA2PointMove : public RolikActions
{
  public:
    using RolikActions::RolikActions;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Reset() override;
    int Load(TiXmlElement* element, unsigned long flags) override;

    dvkmath::Vec3f mFrom, mTo, mBase;
    bool mRelative = false;
    bool mCaptured = false;
    int mEasing = 2;
    float mEasingParam = 0.5f;
    dvkgame::CBaseGeometryObject* mModel = nullptr;
};

// The end points of the X/Y pairs of a move element (X and Z of the model) at a height.
void ReadPlanePoints(const TiXmlElement* element, float height, dvkmath::Vec3f& from, dvkmath::Vec3f& to);
