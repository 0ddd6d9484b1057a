// Placement of an object: position, axes and scale to the location matrix, then the world matrix.
#include <dvkcore/RenderSystem.h>
#include <dvkgame/BaseGeometryObject.h>

#include <cmath>

namespace dvkgame
{
namespace
{

using dvkmath::Mat4f;
using dvkmath::Vec3f;

using dvkmath::Cross;
using dvkmath::Length;
using dvkmath::Normalized;

// Rows 0 to 2 of a placement matrix are the object's x, up and forward axes with their scale, row
// 3 its position; the fourth column is left out.
Vec3f Row(const Mat4f& m, int i)
{
    return {m.m[i][0], m.m[i][1], m.m[i][2]};
}

// Turns v about the world y axis so that +x goes towards +z by `angle`.
Vec3f TurnY(const Vec3f& v, float angle)
{
    // For example, a quarter turn takes (1, 0, 0) to (0, 0, 1) and (0, 0, 1) to (-1, 0, 0); y is
    // untouched.
    const float c = std::cos(angle), s = std::sin(angle);
    return {v.x * c - v.z * s, v.y, v.x * s + v.z * c};
}

// The same sense about any axis (Rodrigues' formula with the angle negated, which matches TurnY).
Vec3f TurnAxis(const Vec3f& v, const Vec3f& axis, float angle)
{
    const Vec3f k = Normalized(axis, {0, 1, 0});
    const float c = std::cos(-angle), s = std::sin(-angle);
    const float kv = k.x * v.x + k.y * v.y + k.z * v.z;
    // The last term keeps the part of v along the axis, so a vector parallel to the axis comes
    // back unchanged.
    return v * c + Cross(k, v) * s + k * (kv * (1.0f - c));
}

} // namespace

CBaseGeometryObject::CBaseGeometryObject(CGameCore* core, CBaseObject* parent) : CBaseObject(core, parent) {}

// Builds the axes from mDirection, mUp and mScale. The direction is kept exactly and the up vector
// only fixes the roll: the real up axis is recomputed at right angles to the direction, while mUp
// itself stays as it was given.
void CBaseGeometryObject::RebuildLocation()
{
    const Vec3f d = Normalized(mDirection, {0, 0, 1});
    Vec3f x = Cross(Normalized(mUp, {0, 1, 0}), d);
    // With up parallel to the direction the cross product vanishes, so another helper axis is
    // taken. Direction and up both (0, 1, 0) give x = (0, 0, 1) and u = (1, 0, 0).
    if (Length(x) < 1e-6f)
        x = Cross(std::fabs(d.y) < 0.9f ? Vec3f{0, 1, 0} : Vec3f{1, 0, 0}, d);
    x = Normalized(x, {1, 0, 0});
    const Vec3f u = Cross(d, x);
    const Vec3f rows[3] = {x * mScale.x, u * mScale.y, d * mScale.z};
    // The loop and the position fill only three columns; the identity supplies the fourth.
    mLocation = Mat4f::Identity();
    for (int i = 0; i < 3; ++i)
    {
        mLocation.m[i][0] = rows[i].x;
        mLocation.m[i][1] = rows[i].y;
        mLocation.m[i][2] = rows[i].z;
    }
    mLocation.m[3][0] = mPosition.x;
    mLocation.m[3][1] = mPosition.y;
    mLocation.m[3][2] = mPosition.z;
    UpdateTempMatrix();
}

// The setters that change the placement end here, so an override can refresh what it derives from
// the matrix.
void CBaseGeometryObject::UpdateTempMatrix()
{
    // Vectors are rows: the location applies first, then the world matrix.
    mTemp = mLocation * mWorld;
}

void CBaseGeometryObject::SetWorldMatrix3D(const Mat4f& world)
{
    mWorld = world;
    UpdateTempMatrix();
}

const Mat4f& CBaseGeometryObject::GetWorldMatrix3D() const
{
    return mWorld;
}

// Splits the matrix into position, scale, up and direction, so that later calls to single setters
// start from this placement.
void CBaseGeometryObject::SetLocationMatrix3D(const Mat4f& location)
{
    mPosition = Row(location, 3);
    const Vec3f up = Row(location, 1), forward = Row(location, 2);
    mScale = {Length(Row(location, 0)), Length(up), Length(forward)};
    mUp = Normalized(up, {0, 1, 0});
    mDirection = Normalized(forward, {0, 0, 1});
    // A mirrored placement keeps its mirror in the x scale.
    const Vec3f x = Row(location, 0), expected = Cross(mUp, mDirection);
    // A negative dot product means a left-over mirror, since lengths carry no sign. An x row of
    // (-2, 0, 0) with plain up and forward axes gives scale x = -2, and RebuildLocation then
    // yields the same row.
    if (x.x * expected.x + x.y * expected.y + x.z * expected.z < 0.0f)
        mScale.x = -mScale.x;
    // Stored as given, not rebuilt: skew between the axes lasts until the next RebuildLocation.
    mLocation = location;
    UpdateTempMatrix();
}

const Mat4f& CBaseGeometryObject::GetLocationMatrix3D() const
{
    return mLocation;
}

// Takes only the directions of rows 1 and 2; row lengths, row 0 and the translation are ignored,
// and the object's own scale and position stay.
void CBaseGeometryObject::SetOrientationMatrix3D(const Mat4f& orientation)
{
    mUp = Normalized(Row(orientation, 1), {0, 1, 0});
    mDirection = Normalized(Row(orientation, 2), {0, 0, 1});
    RebuildLocation();
}

void CBaseGeometryObject::SetPosition3D(const Vec3f& position)
{
    mPosition = position;
    // Only the translation row changes, so axes set through SetLocationMatrix3D survive a move.
    mLocation.m[3][0] = position.x;
    mLocation.m[3][1] = position.y;
    mLocation.m[3][2] = position.z;
    UpdateTempMatrix();
}

Vec3f CBaseGeometryObject::GetPosition3D() const
{
    return mPosition;
}
void CBaseGeometryObject::AddPosition3D(const Vec3f& offset)
{
    SetPosition3D(mPosition + offset);
}
void CBaseGeometryObject::SetPositionX3D(float x)
{
    SetPosition3D({x, mPosition.y, mPosition.z});
}
void CBaseGeometryObject::SetPositionY3D(float y)
{
    SetPosition3D({mPosition.x, y, mPosition.z});
}
void CBaseGeometryObject::SetPositionZ3D(float z)
{
    SetPosition3D({mPosition.x, mPosition.y, z});
}
void CBaseGeometryObject::AddPositionX3D(float dx)
{
    SetPositionX3D(mPosition.x + dx);
}
void CBaseGeometryObject::AddPositionY3D(float dy)
{
    SetPositionY3D(mPosition.y + dy);
}
void CBaseGeometryObject::AddPositionZ3D(float dz)
{
    SetPositionZ3D(mPosition.z + dz);
}

void CBaseGeometryObject::SetDirection3D(const Vec3f& direction)
{
    // The length has no effect on the scale, because RebuildLocation normalises a copy;
    // GetDirection3D returns the vector as stored.
    mDirection = direction;
    RebuildLocation();
}

Vec3f CBaseGeometryObject::GetDirection3D() const
{
    return mDirection;
}

void CBaseGeometryObject::SetUp3D(const Vec3f& up)
{
    mUp = up;
    RebuildLocation();
}

Vec3f CBaseGeometryObject::GetUp3D() const
{
    return mUp;
}

void CBaseGeometryObject::SetAngleAxisY(float angle)
{
    // This is (0, 0, 1) turned by TurnY, so the angle has the same sense as in RotateAxisY, but it
    // is absolute and drops any earlier tilt.
    mDirection = {-std::sin(angle), 0.0f, std::cos(angle)};
    mUp = {0.0f, 1.0f, 0.0f};
    RebuildLocation();
}

void CBaseGeometryObject::RotateAxisY(float angle)
{
    mDirection = TurnY(mDirection, angle);
    mUp = TurnY(mUp, angle);
    RebuildLocation();
}

void CBaseGeometryObject::RotateAxis(const Vec3f& axis, float angle)
{
    // Direction and up turn together to carry the roll along; the position does not orbit the
    // axis.
    mDirection = TurnAxis(mDirection, axis, angle);
    mUp = TurnAxis(mUp, axis, angle);
    RebuildLocation();
}

void CBaseGeometryObject::SetScale(const Vec3f& scale)
{
    mScale = scale;
    RebuildLocation();
}

void CBaseGeometryObject::SetScaleX(float x)
{
    SetScale({x, mScale.y, mScale.z});
}
void CBaseGeometryObject::SetScaleY(float y)
{
    SetScale({mScale.x, y, mScale.z});
}
void CBaseGeometryObject::SetScaleZ(float z)
{
    SetScale({mScale.x, mScale.y, z});
}
Vec3f CBaseGeometryObject::GetScale() const
{
    return mScale;
}

void CBaseGeometryObject::SetPosition2D(const Vec3f& point, int)
{
    // Virtual-screen pixels have their origin at the top left with y down: (512, 384) becomes x =
    // 0, z = 0 and (0, 0) becomes x = -512, z = 384. The height y is kept.
    SetPosition3D({point.x - 512.0f, mPosition.y, 384.0f - point.y});
}

void CBaseGeometryObject::SetDirection2D(const Vec3f& direction)
{
    // A direction needs no shift of origin, only the flip from y down to z up.
    SetDirection3D({direction.x, 0.0f, -direction.y});
}

const Mat4f& CBaseGeometryObject::GetTempMatrix3D() const
{
    return mTemp;
}

Mat4f CBaseGeometryObject::GetTempMatrix2D() const
{
    // World (x, y, z) to back-buffer pixels (origin top left, y down) as the 2D set-up shows them; the
    // height is kept as depth. Without a renderer the back buffer is the 1024 x 768 virtual screen.
    float width = 1024.0f, height = 768.0f, width2D = 1024.0f, height2D = 768.0f, wide = 1.0f;
    if (const dvkcore::CRenderSystem* render = GetRenderSystem())
    {
        width = float(render->GetBackBufferWidth());
        height = float(render->GetBackBufferHeight());
        width2D = render->GetWidth2D();
        height2D = render->GetHeight2D();
        wide = render->GetWideKoef();
    }
    Mat4f toScreen;
    // World x = 100, z = 84 lands on pixel (612, 300) with the default sizes.
    toScreen.m[0][0] = width / (width2D * wide);
    toScreen.m[1][2] = 1.0f;
    toScreen.m[2][1] = -height / height2D;
    toScreen.m[3][0] = width * 0.5f;
    toScreen.m[3][1] = height * 0.5f;
    toScreen.m[3][3] = 1.0f;
    return mTemp * toScreen;
}

int CBaseGeometryObject::ReInit()
{
    return 1;
}

void CBaseGeometryObject::SetRender2D(int render2D)
{
    // Only records the choice; the matrices do not depend on it.
    mRender2D = render2D;
}

} // namespace dvkgame
