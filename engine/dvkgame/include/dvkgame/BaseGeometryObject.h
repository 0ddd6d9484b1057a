// An object placed in the world: position, forward axis, up axis and scale make its location matrix
// L = S x R x T; the world matrix W (a scene's zoom, a form) comes after it; the temp matrix L x W is
// what it is drawn and picked with. World units: x right, z up the screen, y towards the viewer.
#pragma once

#include <dvkgame/BaseObject.h>
#include <dvkmath/dvkmath.h>

namespace dvkgame
{

class CBaseGeometryObject : public CBaseObject
{
  public:
    explicit CBaseGeometryObject(CGameCore* core = nullptr, CBaseObject* parent = nullptr);

    // Runs after any change of the location or world matrix; the temp matrix is up to date then.
    virtual void UpdateTempMatrix();
    virtual void SetWorldMatrix3D(const dvkmath::Mat4f& world);
    virtual const dvkmath::Mat4f& GetWorldMatrix3D() const;
    // Sets the placement from a matrix (translation row 3, rows 1 and 2 the up and forward axes, row
    // lengths the scale).
    virtual void SetLocationMatrix3D(const dvkmath::Mat4f& location);
    virtual const dvkmath::Mat4f& GetLocationMatrix3D() const;
    // Orientation only: the forward and up axes from rows 2 and 1.
    virtual void SetOrientationMatrix3D(const dvkmath::Mat4f& orientation);
    virtual void SetPosition3D(const dvkmath::Vec3f& position);
    virtual dvkmath::Vec3f GetPosition3D() const;
    virtual void AddPosition3D(const dvkmath::Vec3f& offset);
    virtual void SetPositionX3D(float x);
    virtual void SetPositionY3D(float y);
    virtual void SetPositionZ3D(float z);
    virtual void AddPositionX3D(float dx);
    virtual void AddPositionY3D(float dy);
    virtual void AddPositionZ3D(float dz);
    virtual void SetDirection3D(const dvkmath::Vec3f& direction);
    virtual dvkmath::Vec3f GetDirection3D() const;
    virtual void SetUp3D(const dvkmath::Vec3f& up);
    virtual dvkmath::Vec3f GetUp3D() const;
    // Absolute turn about y, in radians: forward = (-sin a, 0, cos a), up = (0, 1, 0), so +x turns
    // towards +z by a.
    virtual void SetAngleAxisY(float angle);
    // Relative turns, in the same sense, about the world y axis or any axis.
    virtual void RotateAxisY(float angle);
    virtual void RotateAxis(const dvkmath::Vec3f& axis, float angle);
    virtual void SetScale(const dvkmath::Vec3f& scale);
    void SetScale(float x, float y, float z) { SetScale(dvkmath::Vec3f{x, y, z}); }
    virtual void SetScaleX(float x);
    virtual void SetScaleY(float y);
    virtual void SetScaleZ(float z);
    virtual dvkmath::Vec3f GetScale() const;
    // Position on the virtual 2D screen (1024 x 768 units, origin top left, y down): x and z of the
    // world position; the world height is kept.
    virtual void SetPosition2D(const dvkmath::Vec3f& point, int flags = 1);
    // Direction on the virtual 2D screen (x right, y down).
    virtual void SetDirection2D(const dvkmath::Vec3f& direction);
    // The combined transform L x W.
    virtual const dvkmath::Mat4f& GetTempMatrix3D() const;
    // The same placement in back-buffer pixels (x right, y down, origin top left), as the 2D set-up
    // shows the virtual screen.
    virtual dvkmath::Mat4f GetTempMatrix2D() const;
    // Rebuilds device resources after a device reset; 1 on success.
    virtual int ReInit();
    // 1: drawn with the fixed 2D set-up of the virtual screen; 0: with the camera's set-up.
    virtual void SetRender2D(int render2D);
    int GetRender2D() const { return mRender2D; }

  protected:
    // Recomputes L from position, axes and scale, then the temp matrix.
    void RebuildLocation();

    dvkmath::Vec3f mPosition;
    dvkmath::Vec3f mDirection{0.0f, 0.0f, 1.0f};
    dvkmath::Vec3f mUp{0.0f, 1.0f, 0.0f};
    dvkmath::Vec3f mScale{1.0f, 1.0f, 1.0f};
    dvkmath::Mat4f mWorld = dvkmath::Mat4f::Identity();
    dvkmath::Mat4f mLocation = dvkmath::Mat4f::Identity();
    dvkmath::Mat4f mTemp = dvkmath::Mat4f::Identity();
    int mRender2D = 1;
};

} // namespace dvkgame
