// A shot's camera: a 2D view over the shot's plane (world x and z) with a position, a zoom per axis and
// an angle about the vertical axis, moved by straight MoveLine keys and recorded MoveTransform paths.
// Every change gives the view matrix to the shot's objects that follow the camera.
#pragma once

#include "KeySpline.h"
#include "KeySpline1D.h"

#include <dvkmath/dvkmath.h>

#include <memory>
#include <vector>

class TiXmlElement;
class RolikActionsManager;
namespace dvkgame
{
class CGameCore;
}

struct SRolikCameraTransform
{
    dvkmath::Vec3f position{0.0f, 0.0f, 0.0f};
    dvkmath::Vec3f zoom{1.0f, 1.0f, 1.0f};
    float angle = 0.0f;
};

struct SRolikCameraKey
{
    float begin = 0.0f, end = 0.0f;
    dvkmath::Vec3f fromZoom, toZoom;
    dvkmath::Vec3f fromPosition, toPosition;
    bool hasFromPosition = false;
    bool hasFromZoom = false;
    int easing = 0;
    float easingParam = 0.5f;
    std::unique_ptr<CKeySpline> positionTrack; // MoveTransform: (x, zoom, z) against time
    std::unique_ptr<CKeySpline1D> angleTrack;
    float trackLength = 0.0f;
};

class CRolikCamera
{
  public:
    CRolikCamera(dvkgame::CGameCore* core, RolikActionsManager* manager);

    // Reads the keys of a Camera element; 0, or E_FAIL when a MoveTransform key fails.
    int Load(TiXmlElement* camera, unsigned long flags);
    void Update(float dt);
    void Reset();
    void SetCamera(float px, float py, float pz, float sx, float sy, float sz, float angle);

    // The view matrix of a transform (row vectors).
    static dvkmath::Mat4f ViewMatrix(const SRolikCameraTransform& t);
    const SRolikCameraTransform& GetCurrent() const { return mCurrent; }
    const SRolikCameraTransform& GetStart() const { return mStart; }
    const std::vector<SRolikCameraKey>& GetKeys() const { return mKeys; }

  private:
    int LoadTransformKey(const TiXmlElement* element, SRolikCameraKey& key, bool smooth, bool earliest);
    bool IsEarliest(float begin) const;

    dvkgame::CGameCore* mCore = nullptr;
    RolikActionsManager* mManager = nullptr;
    SRolikCameraTransform mCurrent;
    SRolikCameraTransform mStart;
    float mClock = 0.0f;
    std::vector<SRolikCameraKey> mKeys;
};
