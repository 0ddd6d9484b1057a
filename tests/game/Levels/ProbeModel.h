// A static model that records how it is drawn: each Render with the placement and alpha it had then, and
// every scale set on it.
#pragma once

#include <dvkgame/StaticObject3D.h>
#include <dvkmath/dvkmath.h>

#include <vector>

namespace scripted
{

class CProbeModel : public dvkgame::CStaticObject3D
{
  public:
    struct SDraw
    {
        dvkmath::Vec3f position, direction, scale;
        float alpha;
    };

    void Render() override { mDraws.push_back({GetPosition3D(), GetDirection3D(), GetScale(), GetAlpha()}); }
    void SetScale(const dvkmath::Vec3f& scale) override
    {
        mScales.push_back(scale);
        CStaticObject3D::SetScale(scale);
    }
    using CStaticObject3D::SetScale;
    void Clear()
    {
        mDraws.clear();
        mScales.clear();
    }

    std::vector<SDraw> mDraws;
    std::vector<dvkmath::Vec3f> mScales;
};

// The scene object's model replaced by a probe at the point (the scene base frees it).
template <class Level>
CProbeModel& AddProbe(Level& level, const std::wstring& name, const dvkmath::Vec3f& at = {})
{
    level.AddObject(name, {}, false);
    auto* probe = new CProbeModel();
    probe->SetPosition3D(at);
    level.Object(name).mVisual = probe;
    return *probe;
}

} // namespace scripted
