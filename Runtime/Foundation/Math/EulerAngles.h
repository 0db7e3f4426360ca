// Conversions between Euler angles (radians about X, Y, Z) and quaternions for the six
// rotation orders. The script API uses order 4 (Z, then X, then Y).
#pragma once
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/Vector3.h"

enum RotationOrder
{
    kOrderXYZ = 0, // qz·qy·qx: X applied first
    kOrderXZY = 1, // qy·qz·qx
    kOrderYZX = 2, // qx·qz·qy
    kOrderYXZ = 3, // qz·qx·qy
    kOrderZXY = 4, // qy·qx·qz
    kOrderZYX = 5, // qx·qy·qz
    kRotationOrderCount = 6
};

Quaternionf EulerToQuaternion(const Vector3f& euler, int order);

// Expects a unit quaternion. Angles come back in [0, 2π), except that values in [-0.0001, 0)
// stay as they are; near gimbal lock the first-applied angle is 0.
Vector3f QuaternionToEuler(const Quaternionf& q, int order);
