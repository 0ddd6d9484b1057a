// Cut-scene action "MoveTexture": scrolls a static model's texture at a constant speed; it draws the
// model itself, in the render mode of the model's render entry.
#pragma once

#include "Roliki/RolikActions.h"

namespace dvkgame
{
class CStaticObject3D;
}

class CRAMoveTexture : public RolikActions
{
  public:
    using RolikActions::RolikActions;
    int Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Reset() override;
    int Load(TiXmlElement* element, unsigned long flags) override;
    int LoadWithRenderMode(TiXmlElement* element, unsigned long flags, int renderMode) override;
    dvkgame::CBaseGeometryObject* GetTarget() const override;
    void SetRenderMode(int mode) override { mRenderMode = mode; }

    // The scroll time: elapsed - Start within [0, Length].
    float ScrollTime() const;

    float mVx = 0.0f, mVy = 0.0f;
    int mRenderMode = 0;
    dvkgame::CStaticObject3D* mModel = nullptr;
};
