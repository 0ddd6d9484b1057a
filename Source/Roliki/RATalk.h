// Cut-scene action "Talk": a talking mouth; mouth models drawn over a face are switched at a fixed period
// in random order, and the closed mouth shows when the talk ends.
#pragma once

#include "Roliki/RolikActions.h"

#include <vector>

class CRATalk : public RolikActions
{
  public:
    using RolikActions::RolikActions;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Reset() override;
    int Load(TiXmlElement* element, unsigned long flags) override;
    void Init() override;

    float mChange = 0.7f;
    float mPhase = 0.0f;
    dvkgame::CBaseGeometryObject* mIdle = nullptr;
    std::vector<dvkgame::CBaseGeometryObject*> mMouths; // null where the name was not found
    int mCount = 0;
    dvkgame::CBaseGeometryObject* mShown = nullptr;
    dvkgame::CBaseGeometryObject* mNext = nullptr;

  private:
    dvkgame::CBaseGeometryObject* RandomMouth() const;
};
