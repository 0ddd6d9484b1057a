// The game camera: orthographic (type 0) or perspective (type 1), placed by position, direction and up;
// Update builds its Direct3D view and projection; screen points map to the world plane and back.
#pragma once

#include <dvkmath/dvkmath.h>

namespace dvkcore
{
class CRenderSystem;
}

namespace dvkgame
{

class CGameCore;

class CCamera
{
  public:
    enum : int
    {
        kOrtho = 0,
        kPerspective = 1,
    };

    CCamera() : CCamera(static_cast<dvkcore::CRenderSystem*>(nullptr)) {}
    // The render system (the core's) gives the one-argument screen mappings their 2D set-up; may be null.
    explicit CCamera(dvkcore::CRenderSystem* render);
    explicit CCamera(CGameCore* core);

    void SetProjectionType(int type) { mType = type; }
    int GetProjectionType() const { return mType; }
    // World units for the orthographic camera, full angles in degrees for the perspective one.
    void SetFovX(float fov) { mFovX = fov; }
    void SetFovY(float fov) { mFovY = fov; }
    float GetFovX() const { return mFovX; }
    float GetFovY() const { return mFovY; }
    void SetNearDist(float d) { mNear = d; }
    void SetFarDist(float d) { mFar = d; }
    float GetNearDist() const { return mNear; }
    float GetFarDist() const { return mFar; }
    void SetPosition(const dvkmath::Vec3f& p) { mPosition = p; }
    const dvkmath::Vec3f& GetPosition() const { return mPosition; }
    void SetDirection(const dvkmath::Vec3f& direction, const dvkmath::Vec3f& up);
    void SetDirection(const dvkmath::Vec3f& direction) { SetDirection(direction, mUp); }
    const dvkmath::Vec3f& GetDirection() const { return mDirection; }
    const dvkmath::Vec3f& GetUp() const { return mUp; }

    // Rebuilds the view and projection matrices from the settings.
    void Update(float dt);
    const dvkmath::Mat4f& GetViewMatrix() const { return mView; }
    const dvkmath::Mat4f& GetProjectionMatrix() const { return mProjection; }

    // A point of a screen `w` x `h` units large (origin top left, y down) that spans the camera's whole
    // view, turned into the point of the world plane y = 0 under it (orthographic: the point on the
    // camera's plane shifted to y = 0 along the view; perspective: where the ray meets y = 0). With a
    // render system the point is a back-buffer pixel (as the cursor reports it) and the back buffer is
    // that screen, so (1024, 768, cursor) is right at every display size.
    dvkmath::Vec3f OrthoScreenToWorld(float w, float h, const dvkmath::Vec3f& screen) const;
    dvkmath::Vec3f OrthoScreenToWorld(const dvkmath::Vec3f& screen, float w, float h) const;
    void OrthoScreenToWorld(dvkmath::Vec3f& out, float w, float h, const dvkmath::Vec3f& screen) const;
    // The same on the renderer's 2D set-up: a back-buffer pixel onto the 1024 x 768 virtual screen
    // widened by the wide factor (1024 x 768 pixels without a render system).
    dvkmath::Vec3f OrthoScreenToWorld(const dvkmath::Vec3f& screen) const;

    // The inverse: the screen point (of a `w` x `h` screen, 1024 x 768 when not given; a back-buffer
    // pixel with a render system) of a world point.
    dvkmath::Vec3f WorldToOrthoScreen(float w, float h, const dvkmath::Vec3f& world) const;
    dvkmath::Vec3f WorldToOrthoScreen(const dvkmath::Vec3f& world) const
    {
        return WorldToOrthoScreen(1024, 768, world);
    }
    void WorldToOrthoScreen(dvkmath::Vec3f& out, const dvkmath::Vec3f& world) const
    {
        out = WorldToOrthoScreen(world);
    }

  private:
    // The render system's back-buffer size in pixels; false (and w, h untouched) without one.
    bool BackBufferSize(float& w, float& h) const;
    dvkmath::Vec3f Right() const;
    dvkmath::Vec3f TrueUp() const;

    dvkcore::CRenderSystem* mRender = nullptr;
    int mType = kOrtho;
    float mFovX = 1024.0f;
    float mFovY = 768.0f;
    float mNear = 0.1f;
    float mFar = 1110.0f;
    dvkmath::Vec3f mPosition{0, 1000, 0};
    dvkmath::Vec3f mDirection{0, -1, 0};
    dvkmath::Vec3f mUp{0, 0, 1};
    dvkmath::Mat4f mView = dvkmath::Mat4f::Identity();
    dvkmath::Mat4f mProjection = dvkmath::Mat4f::Identity();
};

} // namespace dvkgame
