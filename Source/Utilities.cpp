// Shared helpers over the engine's C run-time compatibility layer.
#include "Utilities.h"

#include <plat/crt.h>

#include <cmath>

// Small free functions for numbers, Y rotations, vectors and paths. They keep no state of their
// own, though RandomFloat advances the run-time generator that other callers of crt::rand share.
// Many of the matrix and vector helpers write through a reference and return it, so calls can be
// nested.
float RandomFloat()
{
    return static_cast<float>(crt::rand()) / static_cast<float>(crt::kRandMax);
}

int RoundHalfTowardZero(float value)
{
    // The half is taken off towards zero before rounding away from it: 2.5 gives ceil(2.0) = 2,
    // 2.6 gives ceil(2.1) = 3 and -2.5 gives floor(-2.0) = -2. The result must fit an int, since
    // the cast is undefined beyond that.
    return static_cast<int>(value >= 0.0f ? std::ceil(value - 0.5f) : std::floor(value + 0.5f));
}

void Mat4Zero(dvkmath::Mat4f& m)
{
    m = dvkmath::Mat4f{};
}

void Mat4Identity(dvkmath::Mat4f& m)
{
    m = dvkmath::Mat4f::Identity();
}

void Mat4Assign(dvkmath::Mat4f& to, const dvkmath::Mat4f& from)
{
    to = from;
}

dvkmath::Mat4f& Mat4Multiply(dvkmath::Mat4f& out, const dvkmath::Mat4f& a, const dvkmath::Mat4f& b)
{
    out = a * b;
    return out;
}

// The angle is in radians. A row vector times this matrix turns the same way as in Vec3RotateY: a
// quarter turn takes (1, 0, 0) to (0, 0, 1).
dvkmath::Mat4f& Mat4RotationY(dvkmath::Mat4f& out, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    out = dvkmath::Mat4f::Identity();
    out.m[0][0] = c;
    out.m[0][2] = s;
    out.m[2][0] = -s;
    out.m[2][2] = c;
    return out;
}

dvkmath::Vec3f& Vec3RotateY(dvkmath::Vec3f& v, float angle)
{
    if (angle == 0.0f)
        return v;
    const float c = std::cos(angle), s = std::sin(angle);
    // The new x waits in a local because the next line still needs the old v.x.
    const float x = c * v.x - s * v.z;
    v.z = c * v.z + s * v.x;
    v.x = x;
    return v;
}

void Mat4MultiplyAssign(dvkmath::Mat4f& a, const dvkmath::Mat4f& b)
{
    const dvkmath::Mat4f product = a * b;
    a = product;
}

float Vec3LengthSquared(const dvkmath::Vec3f& v)
{
    const double x = v.x, y = v.y, z = v.z;
    return static_cast<float>(x * x + y * y + z * z);
}

float Vec3Length(const dvkmath::Vec3f& v)
{
    const float squared = Vec3LengthSquared(v);
    return squared == 1.0f ? 1.0f : std::sqrt(squared);
}

dvkmath::Vec3f& Vec3Normalize(dvkmath::Vec3f& v)
{
    const float length = Vec3Length(v);
    // Dividing by zero would fill the vector with NaN. Components around 1e-30 count as zero too,
    // as their squared length underflows to 0 in float.
    if (length != 0.0f)
    {
        v.x /= length;
        v.y /= length;
        v.z /= length;
    }
    return v;
}

// Mind the order of the parameters: the result stands between the two operands.
dvkmath::Vec3f& Vec3Subtract(const dvkmath::Vec3f& a, dvkmath::Vec3f& result, const dvkmath::Vec3f& b)
{
    result = {a.x - b.x, a.y - b.y, a.z - b.z};
    return result;
}

dvkmath::Vec3f& Vec3Multiply(const dvkmath::Vec3f& v, float s, dvkmath::Vec3f& result)
{
    result = {v.x * s, v.y * s, v.z * s};
    return result;
}

void SplitPath(const std::wstring& path, std::wstring* drive, std::wstring* dir, std::wstring* fname,
               std::wstring* ext)
{
    const crt::SplitPathResult parts = crt::SplitPath(path);
    if (drive)
        *drive = parts.drive;
    if (dir)
        *dir = parts.dir;
    if (fname)
        *fname = parts.fname;
    if (ext)
        *ext = parts.ext;
}

void SplitDirAndFile(const std::wstring& path, std::wstring& dir, std::wstring& file)
{
    // The parts are complete before either output is written, so `path` may be the same string as
    // `dir` or `file`.
    const crt::SplitPathResult parts = crt::SplitPath(path);
    dir = parts.drive + parts.dir;
    file = parts.fname + parts.ext;
}
