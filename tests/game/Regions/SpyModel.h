// A static model that notes what a scripted drawing did with it: its state at each Render, the positions
// and directions set and the turns about the vertical axis.
#pragma once

#include "EngineGlobals.h"

#include <dvkcore/RenderSystem.h>
#include <dvkgame/StaticObject3D.h>

#include <vector>

namespace regiontest
{

class CSpyModel : public dvkgame::CStaticObject3D
{
  public:
    struct SDrawn
    {
        dvkmath::Vec3f position;
        dvkmath::Vec3f direction;
        dvkmath::Vec3f scale;
        float alpha;
        dvkmath::Mat4f texture; // the texture matrix of stage 0, with a render system
        int zEnable;            // the depth-test state, with a render system
    };

    void Render() override
    {
        SDrawn d{GetPosition3D(), GetDirection3D(), GetScale(), GetAlpha(), dvkmath::Mat4f::Identity(), -1};
        if (gRenderSystem)
        {
            d.texture = gRenderSystem->GetTransform(16);
            d.zEnable = int(gRenderSystem->GetRenderState(7));
        }
        mDrawn.push_back(d);
        dvkgame::CStaticObject3D::Render();
    }
    void RotateAxisY(float angle) override
    {
        mTurned += angle;
        dvkgame::CStaticObject3D::RotateAxisY(angle);
    }

    void SetPosition3D(const dvkmath::Vec3f& position) override
    {
        mPlaced.push_back(position);
        dvkgame::CStaticObject3D::SetPosition3D(position);
    }
    void SetDirection3D(const dvkmath::Vec3f& direction) override
    {
        mTurnedTo.push_back(direction);
        dvkgame::CStaticObject3D::SetDirection3D(direction);
    }

    std::vector<SDrawn> mDrawn;
    std::vector<dvkmath::Vec3f> mPlaced;   // every position set, in order
    std::vector<dvkmath::Vec3f> mTurnedTo; // every direction set, in order
    float mTurned = 0.0f;
};

} // namespace regiontest
