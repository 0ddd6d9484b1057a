// A scene model for the scripted level tests that records its draws instead of drawing: how often,
// and the alpha, scale, position and direction of the last one.
#pragma once

#include "ScriptedSceneFixture.h"

namespace scripted
{

class CCountingModel : public dvkgame::CStaticObject3D
{
  public:
    void Render() override { Record(); }
    int mRenders = 0;
    float mAlpha = 0.0f, mMeshAlpha = 0.0f;
    dvkmath::Vec3f mScale{}, mAt{}, mDirection{};

  private:
    void Record()
    {
        ++mRenders;
        mAlpha = GetAlpha();
        mMeshAlpha = GetMesh().GetAlphaAll();
        mScale = GetScale();
        mAt = GetPosition3D();
        mDirection = GetDirection3D();
    }
};

// Gives the level an object `name` whose model is a counting model at the point.
template <class Level>
CCountingModel& AddCountingObject(Level& level, const std::wstring& name, dvkmath::Vec3f at)
{
    level.AddObject(name, {}, false);
    auto* model = new CCountingModel(); // the scene base frees it
    model->SetPosition3D(at);
    level.Object(name).mVisual = model;
    return *model;
}

} // namespace scripted
