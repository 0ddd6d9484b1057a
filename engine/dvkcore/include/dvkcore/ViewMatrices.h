// View and projection matrices with the Direct3D conventions (row vectors, left-handed, depth 0..1).
#pragma once

#include <dvkmath/dvkmath.h>

namespace dvkcore
{

dvkmath::Mat4f MatrixLookAtLH(const dvkmath::Vec3f& eye, const dvkmath::Vec3f& at, const dvkmath::Vec3f& up);
// An orthographic box `width` x `height` world units wide and high around the view axis.
dvkmath::Mat4f MatrixOrthoLH(float width, float height, float zNear, float zFar);
// A perspective from the full horizontal and vertical angles, in degrees.
dvkmath::Mat4f MatrixPerspectiveLH(float fovXDegrees, float fovYDegrees, float zNear, float zFar);
// Inverse of a matrix; the identity when it cannot be inverted.
dvkmath::Mat4f MatrixInverse(const dvkmath::Mat4f& m);

} // namespace dvkcore
