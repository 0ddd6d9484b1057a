// Cut-scene action "FlySpline": flies one or more models along the points of a point set, optionally
// scaled by the path's height.
#pragma once

#include "KeySpline.h"
#include "Roliki/RolikActions.h"

#include <vector>

class CRAFlySpline : public RolikActions
{
  public:
    CRAFlySpline(dvkgame::CGameCore* core, TRolikModelMap* models);
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Reset() override;
    int Load(TiXmlElement* element, unsigned long flags) override;
    void Init() override { mTargets.clear(); }

    std::vector<dvkgame::CBaseGeometryObject*> mTargets;
    CKeySpline mPath;
    CKeySpline mScaleCurve;
    float mScaleCoeff = 0.01f;
    bool mAddPos = false;
    bool mScaleZ = false;
    int mEasing = 0;
    float mEasingParam = 0.5f;

  private:
    void AddTarget(const TiXmlElement* element);
    void LoadPath(const std::wstring& file, const std::wstring& pointSet);
};
