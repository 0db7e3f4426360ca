// Stateless box, sphere and plane tests shared by culling, lights and shadows, including the
// transposed four-planes-at-a-time layout the culling jobs use.
#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Foundation/Math/AABB.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Plane.h"
#include "Runtime/Foundation/Math/SimdFloat4.h"
#include "Runtime/Foundation/Math/Vector3.h"

struct Sphere
{
    Vector3f center;
    float radius;
};

// Planes transposed in groups of four: the x, y, z and distance of the group's four planes.
struct OptimizedPlaneGroup
{
    float4 x, y, z, d;
};

// IntersectAABBAABB (overlap or touch) is with the boxes, in Runtime/Foundation/Math/AABB.h.
bool IntersectAABBAABBStrict(const AABB& a, const AABB& b);   // positive depth on every axis
bool IntersectMinMaxAABB(const MinMaxAABB& a, const MinMaxAABB& b);
bool IntersectionMinMaxAABB(const MinMaxAABB& a, const MinMaxAABB& b, MinMaxAABB& out);
bool IntersectAABBSphere(const AABB& box, const Sphere& sphere);  // strictly closer than the radius

// A box lies outside a plane when d + n.c + |n|.e < 0; a box touching a plane is inside.
bool IntersectAABBPlanes(const AABB& box, const Plane* planes, int count);
bool IntersectAABBFrustum(const AABB& box, const Plane planes[6]);
// Only the planes whose bit is set in `mask`; mask 0 is true.
bool IntersectAABBPlaneMask(const AABB& box, const Plane* planes, uint32_t mask);

// Transposes `count` planes into groups of four, repeating the last plane to fill the last group;
// `out` needs (count + 3) / 4 groups. Returns the lane count, a multiple of 4 (0 for no planes).
int PrepareOptimizedCullingPlanes(const Plane* planes, int count, OptimizedPlaneGroup* out);
bool IntersectAABBOptimizedPlanes(const AABB& box, const OptimizedPlaneGroup* groups, int laneCount);
bool IntersectSphereOptimizedPlanes(const Sphere& sphere, const OptimizedPlaneGroup* groups, int laneCount);

// The smallest distance by which the point lies outside any plane, or 0 when it is inside all.
float DistanceToPlanesOutside(const Vector3f& point, const Plane* planes, int count);

bool IntersectSegmentPlane(const Vector3f& a, const Vector3f& b, const Plane& plane, Vector3f& out);
bool IntersectRayPlane(const Vector3f& origin, const Vector3f& direction, const Plane& plane, float& t);
float CalculateTriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c);

// Corners of the clip cube under the matrix: the near face counter-clockwise from (-1, -1), then
// the far face; a corner whose w is about 0 is the origin.
void GetFrustumCorners(const Matrix4x4f& m, Vector3f out[8]);
// The slice between fractions a and b of the near-to-far edges.
void GetFrustumSlice(const Vector3f corners[8], Vector3f out[8], float a, float b);

// Clips a polygon by a plane, keeping the positive side. `out` needs room for 2 * vertexCount
// points; every crossing point is also appended to `capPoints` (room for vertexCount more) and
// `capCount` raised. Fewer than 3 vertices give nothing. True when vertices remain.
bool ClipPolygonByPlane(int vertexCount, const Vector3f* vertices, const Plane& plane, int& outCount, Vector3f* out,
                        int& capCount, Vector3f* capPoints);

// Clips each polygon by the plane, projects the remaining points by the matrix (divided by w) and
// grows the box by them; afterwards x and y are limited to -1..1. Polygons of more than
// kMaxClipRectPolygonVertices vertices are skipped.
constexpr int kMaxClipRectPolygonVertices = 64;
void ProjectPolygonsToClipRect(const Vector3f* points, const int* vertexCounts, int polygonCount, const Plane& plane,
                               const Matrix4x4f& m, MinMaxAABB& box);

// The slice's faces clipped to the box, each remaining vertex followed by its exit point from the
// box along -lightDirection when that ray meets the box. `out` is replaced.
void CalculateFocusedHull(const Vector3f corners[8], const Vector3f& lightDirection, const MinMaxAABB& box,
                          std::vector<Vector3f>& out);

// A sphere containing the slice whose corners are given (near face, then far face).
void CalculateBoundingSphere(const Vector3f corners[8], Vector3f& center, float& radius);
// The sphere through four points. Coplanar points have no such sphere: the result is then false
// with the sphere about their mean that contains all four.
bool CalculateSphereFrom4Points(const Vector3f points[4], Vector3f& center, float& radius);

// Apex (the translation) and far quad of a spot light's pyramid along the matrix's Z axis: range r,
// half-size r / k.
void CalculateSpotLightCorners(const Matrix4x4f& m, float range, float factor, Vector3f out[5]);

// True when the sphere reaches the local box under the matrix; `transformType` holds the scale
// flags of the transform (uniform 1, non-uniform 2).
bool IntersectTransformedAABBSphere(const AABB& localBox, const Matrix4x4f& m, int transformType, const Sphere& sphere);
