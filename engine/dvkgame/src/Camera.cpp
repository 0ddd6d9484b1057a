// Camera matrices and the screen <-> world-plane mappings.
#include <dvkcore/RenderSystem.h>
#include <dvkcore/ViewMatrices.h>
#include <dvkgame/Camera.h>
#include <dvkgame/GameCore.h>

#include <cmath>

namespace dvkgame
{

using dvkmath::Cross;
using dvkmath::Dot;
using dvkmath::Normalized;
using dvkmath::Vec3f;

namespace
{
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Moves a point along `direction` onto the plane y = 0 (unchanged when the direction is level).
Vec3f OntoGround(const Vec3f& point, const Vec3f& direction)
{
    // A nearly level direction would make the division below blow up, so the point is simply
    // dropped to height 0 with its x and z kept.
    if (std::fabs(direction.y) < 1e-6f)
        return {point.x, 0.0f, point.z};
    // Solves point.y + t * direction.y = 0: from height 1000 with direction.y = -1, t is 1000. A
    // negative t is accepted too, which finds the plane behind the point.
    const float t = -point.y / direction.y;
    return point + direction * t;
}
} // namespace

// The matrices are built at once, so they can be read before the first frame's Update.
CCamera::CCamera(dvkcore::CRenderSystem* render) : mRender(render)
{
    Update(0.0f);
}
CCamera::CCamera(CGameCore* core) : CCamera(core ? core->GetRender() : nullptr) {}

// Only the vectors are stored. The matrices follow at the next Update, while Right, TrueUp and the
// ray mappings see the new direction immediately.
void CCamera::SetDirection(const Vec3f& direction, const Vec3f& up)
{
    mDirection = Normalized(direction);
    mUp = Normalized(up);
}

// Left-handed order: with up (0, 1, 0) and direction (0, 0, 1) the product is (1, 0, 0). Up must
// not be parallel to the direction, or the product has no length to normalize.
Vec3f CCamera::Right() const
{
    return Normalized(Cross(mUp, mDirection));
}
// Square to both the direction and Right, so it stays correct when mUp itself leans towards the
// view direction.
Vec3f CCamera::TrueUp() const
{
    return Cross(mDirection, Right());
}

// mFovX and mFovY change meaning with the type: the mappings below read them as angles in degrees
// for a perspective camera and as the visible width and height in world units otherwise.
void CCamera::Update(float)
{
    mView = dvkcore::MatrixLookAtLH(mPosition, mPosition + mDirection, mUp);
    mProjection = mType == kPerspective ? dvkcore::MatrixPerspectiveLH(mFovX, mFovY, mNear, mFar)
                                        : dvkcore::MatrixOrthoLH(mFovX, mFovY, mNear, mFar);
}

// On failure w and h are left untouched, so callers go on with the size they were given.
bool CCamera::BackBufferSize(float& w, float& h) const
{
    if (!mRender || mRender->GetBackBufferWidth() <= 0 || mRender->GetBackBufferHeight() <= 0)
        return false;
    w = static_cast<float>(mRender->GetBackBufferWidth());
    h = static_cast<float>(mRender->GetBackBufferHeight());
    return true;
}

Vec3f CCamera::OrthoScreenToWorld(float w, float h, const Vec3f& screen) const
{
    // The caller's size is tested before the back buffer replaces it, so a zero size gives the
    // origin even with a renderer.
    if (w <= 0.0f || h <= 0.0f)
        return {};
    // The cursor reports back-buffer pixels: with a renderer, the w x h screen the caller names (the
    // 1024 x 768 virtual screen) spans the back buffer, whatever its size.
    BackBufferSize(w, h);
    // On a 1024 x 768 screen the point (768, 192) gives sx = 0.25 and sy = 0.25, a quarter of the
    // screen right of and above the centre.
    const float sx = screen.x / w - 0.5f; // -0.5 .. 0.5, right
    const float sy = 0.5f - screen.y / h; // -0.5 .. 0.5, up
    if (mType == kPerspective)
    {
        // 2 * sx runs from -1 to 1, so a pixel on the screen's edge leans the ray by exactly half
        // the field of view.
        const Vec3f ray = mDirection + Right() * (2.0f * sx * std::tan(mFovX * kDegToRad * 0.5f)) +
                          TrueUp() * (2.0f * sy * std::tan(mFovY * kDegToRad * 0.5f));
        return OntoGround(mPosition, ray);
    }
    // Without perspective all rays are parallel: the start point shifts and the direction stays.
    // With mFovX = 1024, sx = 0.25 starts 256 units to the right.
    const Vec3f onCamera = mPosition + Right() * (sx * mFovX) + TrueUp() * (sy * mFovY);
    return OntoGround(onCamera, mDirection);
}

Vec3f CCamera::OrthoScreenToWorld(const Vec3f& screen, float w, float h) const
{
    return OrthoScreenToWorld(w, h, screen);
}

void CCamera::OrthoScreenToWorld(Vec3f& out, float w, float h, const Vec3f& screen) const
{
    out = OrthoScreenToWorld(w, h, screen);
}

// Ignores this camera's position, direction and type. Without a renderer the pixel (0, 0) maps to
// (-512, 0, 384) and the centre to the origin.
Vec3f CCamera::OrthoScreenToWorld(const Vec3f& screen) const
{
    // The 2D set-up: the virtual screen seen from (0, 1000, 0), x right, z up.
    const float w = mRender ? static_cast<float>(mRender->GetBackBufferWidth()) : 1024.0f;
    const float h = mRender ? static_cast<float>(mRender->GetBackBufferHeight()) : 768.0f;
    const float width2D = mRender ? mRender->GetWidth2D() * mRender->GetWideKoef() : 1024.0f;
    const float height2D = mRender ? mRender->GetHeight2D() : 768.0f;
    if (w <= 0.0f || h <= 0.0f)
        return {};
    return {(screen.x / w - 0.5f) * width2D, 0.0f, (0.5f - screen.y / h) * height2D};
}

Vec3f CCamera::WorldToOrthoScreen(float w, float h, const Vec3f& world) const
{
    BackBufferSize(w, h); // the inverse of OrthoScreenToWorld: back-buffer pixels with a renderer
    if (mType == kPerspective)
    {
        // Points are row vectors here, so the translation sits in row 3 and the view comes before
        // the projection.
        const dvkmath::Mat4f viewProj = mView * mProjection;
        const float x = world.x * viewProj.m[0][0] + world.y * viewProj.m[1][0] + world.z * viewProj.m[2][0] +
                        viewProj.m[3][0];
        const float y = world.x * viewProj.m[0][1] + world.y * viewProj.m[1][1] + world.z * viewProj.m[2][1] +
                        viewProj.m[3][1];
        const float wc = world.x * viewProj.m[0][3] + world.y * viewProj.m[1][3] +
                         world.z * viewProj.m[2][3] + viewProj.m[3][3];
        // A point level with the camera has no projection, and dividing by a w near 0 would give
        // huge values. The zero result looks the same as the top left pixel.
        if (std::fabs(wc) < 1e-6f)
            return {};
        return {(x / wc * 0.5f + 0.5f) * w, (0.5f - y / wc * 0.5f) * h, 0.0f};
    }
    const Vec3f rel = world - mPosition;
    // A zero extent puts the point in the middle of that axis instead of dividing by zero.
    const float sx = mFovX != 0.0f ? Dot(rel, Right()) / mFovX : 0.0f;
    const float sy = mFovY != 0.0f ? Dot(rel, TrueUp()) / mFovY : 0.0f;
    return {(sx + 0.5f) * w, (0.5f - sy) * h, 0.0f};
}

} // namespace dvkgame
