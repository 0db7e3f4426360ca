// The animator's root motion for one step, the argument of "OnAnimatorMoveBuiltin" (argument kind
// 100006): a handler that applies the motion sets the applied flag, and the animator moves the
// transform itself only when no handler did.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/Vector3.h"

struct RootMotionData
{
    Vector3f displacement;
    Quaternionf rotation; // world rotation
    float gravityWeight;
    uint8_t applied;
};
