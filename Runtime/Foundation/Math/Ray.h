// Half-line from an origin along a direction; producers store a unit direction.
#pragma once
#include <cstddef>
#include "Runtime/Foundation/Math/Vector3.h"

struct Ray
{
    Vector3f origin;
    Vector3f direction;

    constexpr Ray() : origin(), direction(0.0f, 0.0f, 1.0f) {}
    constexpr Ray(const Vector3f& o, const Vector3f& d) : origin(o), direction(d) {}

    Vector3f GetPoint(float distance) const { return origin + direction * distance; }
};

static_assert(sizeof(Ray) == 24 && offsetof(Ray, direction) == 12, "Ray layout is shared with scripts");
