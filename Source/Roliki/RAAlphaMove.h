// Cut-scene action "AlphaMove": a stepped move between two points (optionally scaling), drawn as a
// cross-fade of the two neighbouring steps.
#pragma once

#include "Roliki/RolikActions.h"

#include <dvkmath/dvkmath.h>

class CRAAlphaMove : public RolikActions
{
  public:
    using RolikActions::RolikActions;
    int Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Reset() override;
    int Load(TiXmlElement* element, unsigned long flags) override;
    dvkgame::CBaseGeometryObject* GetTarget() const override { return mModel; }

    dvkmath::Vec3f mFrom, mTo, mBase;
    bool mRelative = false;
    bool mCaptured = false;
    int mSteps = 2; // N: the number of steps between the end points
    float mFromScale = -500.0f;
    float mToScale = 500.0f;
    dvkgame::CBaseGeometryObject* mModel = nullptr;

  private:
    bool ScaleActive() const { return mFromScale != -500.0f || mToScale != 500.0f; }
    void DrawStep(float share, float alpha);
};
