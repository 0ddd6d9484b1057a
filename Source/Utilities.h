// Small helpers shared by every subsystem: random numbers, matrix set-up and path splitting.
#pragma once

#include <dvkmath/dvkmath.h>

#include <string>

// The run-time generator's next value divided by 32767: from 0 to 1 inclusive.
float RandomFloat();

// The nearest whole number, a fraction of exactly one half going towards zero (14.5 gives 14).
int RoundHalfTowardZero(float value);

void Mat4Zero(dvkmath::Mat4f& m);
void Mat4Identity(dvkmath::Mat4f& m);
// Copies the sixteen values of `from` into `to`.
void Mat4Assign(dvkmath::Mat4f& to, const dvkmath::Mat4f& from);
// The product a x b (a's transformation applied first) into `out`, which is returned; `out` may be a or b.
dvkmath::Mat4f& Mat4Multiply(dvkmath::Mat4f& out, const dvkmath::Mat4f& a, const dvkmath::Mat4f& b);

// The rotation about Y with rows (cos, 0, sin, 0), (0, 1, 0, 0), (-sin, 0, cos, 0), (0, 0, 0, 1); returns
// out.
dvkmath::Mat4f& Mat4RotationY(dvkmath::Mat4f& out, float angle);
// Turns a vector about Y in place: x' = cos x - sin z, z' = cos z + sin x; an angle of 0 leaves it as is.
dvkmath::Vec3f& Vec3RotateY(dvkmath::Vec3f& v, float angle);

// a becomes a x b (the product is formed first).
void Mat4MultiplyAssign(dvkmath::Mat4f& a, const dvkmath::Mat4f& b);

// x*x + y*y + z*z, summed in double and rounded to float once.
float Vec3LengthSquared(const dvkmath::Vec3f& v);
// The length of a vector; the square root is skipped when the squared length is exactly 1.
float Vec3Length(const dvkmath::Vec3f& v);
// Divides the vector by its length in place and returns it; a zero vector is left unchanged.
dvkmath::Vec3f& Vec3Normalize(dvkmath::Vec3f& v);
// a - b into `result`, which is returned.
dvkmath::Vec3f& Vec3Subtract(const dvkmath::Vec3f& a, dvkmath::Vec3f& result, const dvkmath::Vec3f& b);
// v * s into `result`, which is returned; v is not changed.
dvkmath::Vec3f& Vec3Multiply(const dvkmath::Vec3f& v, float s, dvkmath::Vec3f& result);

// Splits a path into drive, folder (with its trailing separator), file name and extension (with its dot);
// null outputs are skipped.
void SplitPath(const std::wstring& path, std::wstring* drive, std::wstring* dir, std::wstring* fname,
               std::wstring* ext);

// Drive + folder (with its trailing separator) into `dir`, name + extension into `file`.
void SplitDirAndFile(const std::wstring& path, std::wstring& dir, std::wstring& file);
