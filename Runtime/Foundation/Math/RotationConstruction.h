// Rotations built from directions and angles, and rotation matrices converted back to
// quaternions: look rotation, from-to rotation, axis-angle and vector slerp.
#pragma once
#include "Runtime/Foundation/Math/Matrix3x3.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/Vector3.h"

// Unit quaternion of a rotation matrix.
void MatrixToQuaternion(const Matrix3x3f& m, Quaternionf& out);
void MatrixToQuaternion(const Matrix4x4f& m, Quaternionf& out);

// Rotation whose Z axis looks along view with Y towards up. A zero view, or an up parallel
// to the view, writes the identity and returns false; a result that fails the
// orthonormality check returns false without writing.
bool LookRotationToMatrix(const Vector3f& view, const Vector3f& up, Matrix3x3f& out);
// As above; the quaternion is written only on success.
bool LookRotationToQuaternion(const Vector3f& view, const Vector3f& up, Quaternionf& out);

// Rotation of Euler angles (radians) in rotation order 4: Ry·Rx·Rz.
void EulerToMatrix(const Vector3f& euler, Matrix3x3f& out);

// Interpolates direction by angle and length linearly; t is not clamped.
Vector3f Vector3SphericalInterpolate(const Vector3f& from, const Vector3f& to, float t);
