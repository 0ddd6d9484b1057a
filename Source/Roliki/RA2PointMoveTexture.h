// Cut-scene action "2PointMoveTexture": scrolls a static model's texture between two offsets, eased, with
// an optional shake; it draws the model itself while it acts.
#pragma once

#include "Roliki/RolikActions.h"

#include <functional>

namespace dvkgame
{
class CStaticObject3D;
}

class CRA2PointMoveTexture : public RolikActions
{
  public:
    using RolikActions::RolikActions;
    int Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Reset() override;
    int Load(TiXmlElement* element, unsigned long flags) override;
    dvkgame::CBaseGeometryObject* GetTarget() const override;

    // The texture offset (u, v) at the action's clock.
    void Offset(float& u, float& v) const;

    float mFromX = 0.0f, mFromY = 0.0f, mToX = 0.0f, mToY = 0.0f;
    float mAmpX = 0.0f, mAmpY = 0.0f, mShakeSpeed = 0.0f, mK1 = 5.0f, mK2 = 6.0f;
    int mEasing = 2;
    float mEasingParam = 0.5f;
    dvkgame::CStaticObject3D* mModel = nullptr;
};

// A static model of a shot drawn with its stage-0 texture coordinates moved by (u, v).
void RenderWithTextureOffset(dvkgame::CGameCore* core, float u, float v, const std::function<void()>& draw);
