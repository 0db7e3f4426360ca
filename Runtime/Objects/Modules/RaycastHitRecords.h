// The hit records of the physics modules' ray queries, complete here so that modules that reach
// physics only through the module interfaces (IRaycast, IPhysics2D) can hold one.
#pragma once
#include <cstdint>
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector3.h"

class Collider;
class Collider2D;

// The native form of a 3D query hit.
struct RaycastHit
{
    Vector3f point;
    Vector3f normal;
    int32_t faceID = -1;
    float distance = 0;
    Vector2f uv;
    Collider* collider = nullptr;
};

// One segment of a batch of segment casts (particle collision): two values of the caller's that
// the cast carries along, and the segment's two ends.
struct BatchedSegment
{
    uint32_t userValue0 = 0;
    Vector3f from;
    Vector3f to;
    uint32_t userValue1 = 0;
};

// The nearest hit of one segment of a batch: which segment, where, the collider's instance id and
// that of its rigid body (the collider's own without one).
struct BatchedSegmentHit
{
    int32_t segment = -1;
    Vector3f point;
    Vector3f normal;
    InstanceID collider = 0;
    InstanceID body = 0;
};

// The native form of a 2D query hit.
struct RaycastHit2D
{
    Vector2f centroid;
    Vector2f point;
    Vector2f normal;
    float distance = 0;
    float fraction = 0;
    Collider2D* collider = nullptr;
};
static_assert(sizeof(RaycastHit2D) == 40);
