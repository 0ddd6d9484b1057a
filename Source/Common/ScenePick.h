// Picking shared by the scenes on the 1024x768 virtual screen: the cursor's point on the scene plane and
// the highest pick mesh under it. Each scene keeps its own rule for which objects take part.
#pragma once

#include <dvkmath/dvkmath.h>

namespace dvkgame
{
class CMouseCursor;
class CTriangleObject3D;
} // namespace dvkgame

// The cursor's point on the world plane and whether the left button went down in this frame.
struct SScenePointer
{
    dvkmath::Vec3f point;
    int clicked = 0;
};

SScenePointer ReadScenePointer(dvkgame::CMouseCursor* cursor);

// The highest of the pick meshes offered that lies under the point; of equal heights the first offered.
class CHighestPick
{
  public:
    explicit CHighestPick(const dvkmath::Vec3f& point) : mPoint(point) {}
    void Offer(dvkgame::CTriangleObject3D& pick, int index);
    int Index() const { return mIndex; } // -1 when nothing lies under the point

  private:
    dvkmath::Vec3f mPoint;
    float mBest = -10000.0f;
    int mIndex = -1;
};
