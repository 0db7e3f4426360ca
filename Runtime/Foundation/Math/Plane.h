// Plane of the points p with dot(normal, p) + distance = 0; producers store a unit normal.
#pragma once
#include <cstddef>
#include "Runtime/Foundation/Math/Vector3.h"

struct Plane
{
    Vector3f normal;
    float distance;

    constexpr Plane() : normal(), distance(0.0f) {}
    constexpr Plane(const Vector3f& n, float d) : normal(n), distance(d) {}

    float GetDistanceToPoint(const Vector3f& p) const { return Dot(normal, p) + distance; }
};

static_assert(sizeof(Plane) == 16 && offsetof(Plane, distance) == 12, "Plane layout is shared with scripts");
