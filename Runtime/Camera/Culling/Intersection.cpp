#include "Runtime/Camera/Culling/Intersection.h"
#include <algorithm>
#include <cmath>

namespace
{
inline float PlaneBoxDistance(const AABB& box, const Plane& p)
{
    const Vector3f& c = box.m_Center;
    const Vector3f& e = box.m_Extent;
    return p.distance + Dot(p.normal, c) + std::fabs(p.normal.x) * e.x + std::fabs(p.normal.y) * e.y + std::fabs(p.normal.z) * e.z;
}

inline float4 Abs4(float4 v) { return float4{std::fabs(v[0]), std::fabs(v[1]), std::fabs(v[2]), std::fabs(v[3])}; }

inline bool AnyNegative(float4 v) { return v[0] < 0.0f || v[1] < 0.0f || v[2] < 0.0f || v[3] < 0.0f; }
}

bool IntersectAABBAABB(const AABB& a, const AABB& b)
{
    const Vector3f d = Abs(a.m_Center - b.m_Center);
    const Vector3f s = a.m_Extent + b.m_Extent;
    return d.x <= s.x && d.y <= s.y && d.z <= s.z;
}

bool IntersectAABBAABBStrict(const AABB& a, const AABB& b)
{
    const Vector3f d = Abs(a.m_Center - b.m_Center);
    const Vector3f s = a.m_Extent + b.m_Extent;
    return d.x < s.x && d.y < s.y && d.z < s.z;
}

bool IntersectMinMaxAABB(const MinMaxAABB& a, const MinMaxAABB& b)
{
    return !(a.m_Min.x > b.m_Max.x || a.m_Min.y > b.m_Max.y || a.m_Min.z > b.m_Max.z || a.m_Max.x < b.m_Min.x ||
             a.m_Max.y < b.m_Min.y || a.m_Max.z < b.m_Min.z);
}

bool IntersectionMinMaxAABB(const MinMaxAABB& a, const MinMaxAABB& b, MinMaxAABB& out)
{
    if (!IntersectMinMaxAABB(a, b))
        return false;
    out = MinMaxAABB(Max(a.m_Min, b.m_Min), Min(a.m_Max, b.m_Max));
    return true;
}

bool IntersectAABBSphere(const AABB& box, const Sphere& sphere)
{
    return SqrDistanceToAABB(sphere.center, box) < sphere.radius * sphere.radius;
}

bool IntersectAABBPlanes(const AABB& box, const Plane* planes, int count)
{
    for (int i = 0; i < count; ++i)
        if (PlaneBoxDistance(box, planes[i]) < 0.0f)
            return false;
    return true;
}

bool IntersectAABBFrustum(const AABB& box, const Plane planes[6]) { return IntersectAABBPlanes(box, planes, 6); }

bool IntersectAABBPlaneMask(const AABB& box, const Plane* planes, uint32_t mask)
{
    int index = 0;
    for (uint64_t bit = 1; bit <= mask; bit <<= 1, ++index)
        if ((mask & bit) != 0 && PlaneBoxDistance(box, planes[index]) < 0.0f)
            return false;
    return true;
}

int PrepareOptimizedCullingPlanes(const Plane* planes, int count, OptimizedPlaneGroup* out)
{
    if (count <= 0)
        return 0;
    for (int g = 0; g < count; g += 4)
    {
        OptimizedPlaneGroup& group = out[g / 4];
        for (int lane = 0; lane < 4; ++lane)
        {
            const Plane& p = planes[std::min(g + lane, count - 1)];
            group.x[lane] = p.normal.x;
            group.y[lane] = p.normal.y;
            group.z[lane] = p.normal.z;
            group.d[lane] = p.distance;
        }
    }
    return (count + 3) & ~3;
}

bool IntersectAABBOptimizedPlanes(const AABB& box, const OptimizedPlaneGroup* groups, int laneCount)
{
    const Vector3f& c = box.m_Center;
    const Vector3f& e = box.m_Extent;
    for (int g = 0; g < laneCount / 4; ++g)
    {
        const OptimizedPlaneGroup& p = groups[g];
        const float4 dist = p.d + p.x * Splat(c.x) + p.y * Splat(c.y) + p.z * Splat(c.z) + Abs4(p.x) * Splat(e.x) +
                            Abs4(p.y) * Splat(e.y) + Abs4(p.z) * Splat(e.z);
        if (AnyNegative(dist))
            return false;
    }
    return true;
}

bool IntersectSphereOptimizedPlanes(const Sphere& sphere, const OptimizedPlaneGroup* groups, int laneCount)
{
    const Vector3f& c = sphere.center;
    for (int g = 0; g < laneCount / 4; ++g)
    {
        const OptimizedPlaneGroup& p = groups[g];
        const float4 dist = p.x * Splat(c.x) + p.y * Splat(c.y) + p.z * Splat(c.z) + p.d + Splat(sphere.radius);
        if (AnyNegative(dist))
            return false;
    }
    return true;
}

float DistanceToPlanesOutside(const Vector3f& point, const Plane* planes, int count)
{
    float closest = 0.0f;
    bool found = false;
    for (int i = 0; i < count; ++i)
    {
        const float d = planes[i].GetDistanceToPoint(point);
        if (d < 0.0f && (!found || d > closest))
        {
            closest = d;
            found = true;
        }
    }
    return found ? -closest : 0.0f;
}

bool IntersectSegmentPlane(const Vector3f& a, const Vector3f& b, const Plane& plane, Vector3f& out)
{
    const Vector3f ab = b - a;
    const float q = Dot(plane.normal, ab);
    if (std::fabs(q) <= 1e-6f)
        return false;
    const float t = -(Dot(plane.normal, a) + plane.distance) / q;
    if (t < 0.0f || t > 1.0f)
        return false;
    out = a + ab * t;
    return true;
}

bool IntersectRayPlane(const Vector3f& origin, const Vector3f& direction, const Plane& plane, float& t)
{
    const float q = Dot(plane.normal, direction);
    if (std::fabs(q) <= 1e-6f)
        return false;
    t = (-Dot(plane.normal, origin) - plane.distance) / q;
    return t > 0.0f;
}

float CalculateTriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    return 0.5f * Magnitude(Cross(b - a, c - a));
}

void GetFrustumCorners(const Matrix4x4f& m, Vector3f out[8])
{
    static const float kCorners[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                         {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    for (int i = 0; i < 8; ++i)
    {
        const float x = kCorners[i][0], y = kCorners[i][1], z = kCorners[i][2];
        const float px = m.Get(0, 0) * x + m.Get(0, 1) * y + m.Get(0, 2) * z + m.Get(0, 3);
        const float py = m.Get(1, 0) * x + m.Get(1, 1) * y + m.Get(1, 2) * z + m.Get(1, 3);
        const float pz = m.Get(2, 0) * x + m.Get(2, 1) * y + m.Get(2, 2) * z + m.Get(2, 3);
        const float w = m.Get(3, 0) * x + m.Get(3, 1) * y + m.Get(3, 2) * z + m.Get(3, 3);
        out[i] = std::fabs(w) <= 1e-7f ? Vector3f(0.0f, 0.0f, 0.0f) : Vector3f(px / w, py / w, pz / w);
    }
}

void GetFrustumSlice(const Vector3f corners[8], Vector3f out[8], float a, float b)
{
    for (int i = 0; i < 4; ++i)
    {
        const Vector3f edge = corners[4 + i] - corners[i];
        out[i] = corners[i] + edge * a;
        out[4 + i] = corners[i] + edge * b;
    }
}
