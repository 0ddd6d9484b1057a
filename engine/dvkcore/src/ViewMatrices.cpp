// Direct3D-convention view, projection and inverse matrices.
#include <dvkcore/ViewMatrices.h>

#include <cmath>
#include <utility>

namespace dvkcore
{

using dvkmath::Mat4f;
using dvkmath::Vec3f;

using dvkmath::Cross;
using dvkmath::Dot;
using dvkmath::Normalized;

// Builds left-handed view and projection matrices for row vectors, with the translation in the
// fourth row and depth running from 0 at zNear to 1 at zFar, and inverts general 4x4 matrices. The
// functions share no state and replace a zero divisor in the sizes or depth range with a fixed
// value.
Mat4f MatrixLookAtLH(const Vec3f& eye, const Vec3f& at, const Vec3f& up)
{
    const Vec3f z = Normalized(at - eye);
    // up must not be parallel to the view direction, or the cross product is zero and gives no
    // axis. y needs no normalising, since z and x are perpendicular unit vectors.
    const Vec3f x = Normalized(Cross(up, z));
    const Vec3f y = Cross(z, x);
    Mat4f m;
    m.m[0][0] = x.x, m.m[0][1] = y.x, m.m[0][2] = z.x;
    m.m[1][0] = x.y, m.m[1][1] = y.y, m.m[1][2] = z.y;
    m.m[2][0] = x.z, m.m[2][1] = y.z, m.m[2][2] = z.z;
    // These dot products move eye to the origin of view space.
    m.m[3][0] = -Dot(x, eye), m.m[3][1] = -Dot(y, eye), m.m[3][2] = -Dot(z, eye);
    m.m[3][3] = 1.0f;
    return m;
}

Mat4f MatrixOrthoLH(float width, float height, float zNear, float zFar)
{
    Mat4f m;
    m.m[0][0] = width != 0.0f ? 2.0f / width : 1.0f;
    m.m[1][1] = height != 0.0f ? 2.0f / height : 1.0f;
    m.m[2][2] = zFar != zNear ? 1.0f / (zFar - zNear) : 1.0f;
    // With zNear 1 and zFar 101 the depth is z/100 - 1/100, so z = 1 gives 0 and z = 101 gives 1.
    m.m[3][2] = zFar != zNear ? zNear / (zNear - zFar) : 0.0f;
    m.m[3][3] = 1.0f;
    return m;
}

Mat4f MatrixPerspectiveLH(float fovXDegrees, float fovYDegrees, float zNear, float zFar)
{
    constexpr float kDegToRad = 3.14159265358979f / 180.0f;
    Mat4f m;
    // Both angles are full angles, hence the half: 90 degrees gives 1 / tan(45) = 1. The aspect
    // ratio comes from the two angles together.
    m.m[0][0] = 1.0f / std::tan(fovXDegrees * kDegToRad * 0.5f);
    m.m[1][1] = 1.0f / std::tan(fovYDegrees * kDegToRad * 0.5f);
    m.m[2][2] = zFar != zNear ? zFar / (zFar - zNear) : 1.0f;
    // Copies view z into w, so the later divide by w shrinks distant points. With zNear 1 and zFar
    // 5, z = 5 gives (1.25 * 5 - 1.25) / 5 = 1.
    m.m[2][3] = 1.0f;
    m.m[3][2] = zFar != zNear ? -zNear * zFar / (zFar - zNear) : 0.0f;
    return m;
}

Mat4f MatrixInverse(const Mat4f& src)
{
    // Gauss-Jordan elimination with partial pivoting.
    double a[4][8];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
        {
            a[i][j] = src.m[i][j];
            a[i][j + 4] = i == j ? 1.0 : 0.0;
        }
    for (int c = 0; c < 4; ++c)
    {
        int pivot = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c]))
                pivot = r;
        // A singular matrix yields the identity, which a caller cannot tell from a real inverse.
        if (std::fabs(a[pivot][c]) < 1e-12)
            return Mat4f::Identity();
        if (pivot != c)
            for (int j = 0; j < 8; ++j)
                std::swap(a[c][j], a[pivot][j]);
        const double inv = 1.0 / a[c][c];
        for (int j = 0; j < 8; ++j)
            a[c][j] *= inv;
        for (int r = 0; r < 4; ++r)
            if (r != c && a[r][c] != 0.0)
            {
                // The factor is saved first because the loop overwrites a[r][c] with zero when j
                // reaches c.
                const double f = a[r][c];
                for (int j = 0; j < 8; ++j)
                    a[r][j] -= f * a[c][j];
            }
    }
    Mat4f out;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out.m[i][j] = static_cast<float>(a[i][j + 4]);
    return out;
}

} // namespace dvkcore
