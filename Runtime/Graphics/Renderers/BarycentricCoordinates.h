// The barycentric coordinates of a point in a triangle, used by the light-probe interpolation for
// points outside the probes' hull. The point is projected along the axis of the triangle's largest
// projection, so it need not lie in the triangle's plane; weights outside 0..1 mean the projection
// lies outside the triangle.
#pragma once
#include "Runtime/Foundation/Math/Vector3.h"

// (u, v, w), the weights of p0, p1 and p2, with u + v + w = 1. A degenerate triangle (a zero
// normal) gives (1/3, 1/3, 1/3) rather than non-finite weights.
Vector3f BarycentricCoordinates(const Vector3f& p0, const Vector3f& p1, const Vector3f& p2, const Vector3f& p);
