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

bool ClipPolygonByPlane(int vertexCount, const Vector3f* vertices, const Plane& plane, int& outCount, Vector3f* out,
                        int& capCount, Vector3f* capPoints)
{
    outCount = 0;
    if (vertexCount < 3)
        return false;
    // Each vertex is classified once: its flag carries over to the next edge.
    const bool firstOutside = plane.GetDistanceToPoint(vertices[0]) < 0.0f;
    bool currentOutside = firstOutside;
    for (int k = 0; k < vertexCount; ++k)
    {
        const int next = k + 1 == vertexCount ? 0 : k + 1;
        const bool nextOutside = next == 0 ? firstOutside : plane.GetDistanceToPoint(vertices[next]) < 0.0f;
        const bool thisOutside = currentOutside;
        currentOutside = nextOutside;
        if (!thisOutside && !nextOutside)
        {
            out[outCount++] = vertices[next];
            continue;
        }
        if (thisOutside && nextOutside)
            continue;
        Vector3f crossing;
        if (!IntersectSegmentPlane(vertices[k], vertices[next], plane, crossing))
            continue;
        out[outCount++] = crossing;
        capPoints[capCount++] = crossing;
        if (thisOutside)
            out[outCount++] = vertices[next];
    }
    return outCount != 0;
}

namespace
{
inline Vector3f ProjectPoint(const Matrix4x4f& m, const Vector3f& p)
{
    const Vector4f q = m.MultiplyVector4(Vector4f(p.x, p.y, p.z, 1.0f));
    return std::fabs(q.w) <= 1e-7f ? Vector3f(0.0f, 0.0f, 0.0f) : Vector3f(q.x / q.w, q.y / q.w, q.z / q.w);
}
}

void ProjectPolygonsToClipRect(const Vector3f* points, const int* vertexCounts, int polygonCount, const Plane& plane,
                               const Matrix4x4f& m, MinMaxAABB& box)
{
    Vector3f clipped[kMaxClipRectPolygonVertices * 2];
    Vector3f caps[kMaxClipRectPolygonVertices];
    for (int i = 0; i < polygonCount; ++i)
    {
        const int count = vertexCounts[i];
        const Vector3f* polygon = points;
        points += std::max(count, 0);
        if (count > kMaxClipRectPolygonVertices)
            continue;
        int clippedCount = 0, capCount = 0;
        ClipPolygonByPlane(count, polygon, plane, clippedCount, clipped, capCount, caps);
        for (int k = 0; k < clippedCount; ++k)
        {
            const Vector3f q = ProjectPoint(m, clipped[k]);
            box.m_Min = Min(box.m_Min, q);
            box.m_Max = Max(box.m_Max, q);
        }
    }
    box.m_Min.x = std::max(box.m_Min.x, -1.0f);
    box.m_Min.y = std::max(box.m_Min.y, -1.0f);
    box.m_Max.x = std::min(box.m_Max.x, 1.0f);
    box.m_Max.y = std::min(box.m_Max.y, 1.0f);
}

namespace
{
// A set of polygons stored one after another in fixed buffers.
struct PolygonSet
{
    static constexpr int kMaxPolygons = 16;
    static constexpr int kMaxPoints = 512;
    Vector3f points[kMaxPoints];
    int counts[kMaxPolygons];
    int polygonCount = 0;
    int pointCount = 0;

    bool Add(const Vector3f* p, int n)
    {
        if (polygonCount == kMaxPolygons || pointCount + n > kMaxPoints)
            return false;
        std::copy(p, p + n, points + pointCount);
        counts[polygonCount++] = n;
        pointCount += n;
        return true;
    }
};

// Exit parameter of the ray origin + t direction (t >= 0) from the box, slabs in z, y, x order.
bool RayBoxExit(const Vector3f& origin, const Vector3f& direction, const MinMaxAABB& box, float& tExit)
{
    float tMin = 0.0f, tMax = 1e30f;
    for (int axis = 2; axis >= 0; --axis)
    {
        const float o = origin[axis], d = direction[axis];
        if (std::fabs(d) <= 1e-10f)
        {
            if (o < box.m_Min[axis] || o > box.m_Max[axis])
                return false;
            continue;
        }
        float t0 = (box.m_Min[axis] - o) / d, t1 = (box.m_Max[axis] - o) / d;
        if (t0 > t1)
            std::swap(t0, t1);
        tMin = std::max(tMin, t0);
        tMax = std::min(tMax, t1);
        if (tMin > tMax)
            return false;
    }
    tExit = tMax;
    return true;
}
}

void CalculateFocusedHull(const Vector3f c[8], const Vector3f& lightDirection, const MinMaxAABB& box,
                          std::vector<Vector3f>& out)
{
    out.clear();
    PolygonSet sets[2];
    const int faces[6][4] = {{0, 1, 2, 3}, {7, 6, 5, 4}, {0, 3, 7, 4}, {1, 5, 6, 2}, {4, 5, 1, 0}, {6, 7, 3, 2}};
    for (const auto& face : faces)
    {
        const Vector3f quad[4] = {c[face[0]], c[face[1]], c[face[2]], c[face[3]]};
        sets[0].Add(quad, 4);
    }
    const Plane planes[6] = {
        Plane(Vector3f(0, 1, 0), -box.m_Min.y), Plane(Vector3f(0, -1, 0), box.m_Max.y),
        Plane(Vector3f(1, 0, 0), -box.m_Min.x), Plane(Vector3f(-1, 0, 0), box.m_Max.x),
        Plane(Vector3f(0, 0, 1), -box.m_Min.z), Plane(Vector3f(0, 0, -1), box.m_Max.z)};
    int current = 0;
    int lastStepVertices = 0;
    Vector3f clipped[PolygonSet::kMaxPoints];
    Vector3f caps[PolygonSet::kMaxPoints];
    for (int p = 0; p < 6; ++p)
    {
        const PolygonSet& source = sets[current];
        PolygonSet& target = sets[current ^ 1];
        target.polygonCount = target.pointCount = 0;
        int capCount = 0;
        const Vector3f* polygon = source.points;
        for (int i = 0; i < source.polygonCount; ++i)
        {
            const int n = source.counts[i];
            int clippedCount = 0;
            // Room for the worst case of one polygon: two points per edge and one cap point each.
            if (2 * n <= PolygonSet::kMaxPoints && capCount + n <= PolygonSet::kMaxPoints &&
                ClipPolygonByPlane(n, polygon, planes[p], clippedCount, clipped, capCount, caps))
                target.Add(clipped, clippedCount);
            polygon += n;
        }
        if (p < 5 && capCount > 0)
            target.Add(caps, capCount);
        current ^= 1;
        if (target.polygonCount == 0)
            return;
        lastStepVertices = target.pointCount;
    }
    const PolygonSet& hull = sets[current];
    out.reserve(size_t(2 * lastStepVertices));
    const Vector3f towardsLight = -lightDirection;
    for (int i = 0; i < hull.pointCount; ++i)
    {
        const Vector3f& v = hull.points[i];
        out.push_back(v);
        float tExit;
        if (RayBoxExit(v, towardsLight, box, tExit))
            out.push_back(v + towardsLight * tExit);
    }
}

bool CalculateSphereFrom4Points(const Vector3f p[4], Vector3f& center, float& radius)
{
    double x[4], y[4], z[4], s[4];
    for (int i = 0; i < 4; ++i)
    {
        x[i] = p[i].x;
        y[i] = p[i].y;
        z[i] = p[i].z;
        s[i] = x[i] * x[i] + y[i] * y[i] + z[i] * z[i];
    }
    // Determinant of the 4x4 matrix whose row i is (c0[i], c1[i], c2[i], c3[i]).
    auto det4 = [](const double* c0, const double* c1, const double* c2, const double* c3) {
        auto det3 = [&](int r0, int r1, int r2) {
            return c1[r0] * (c2[r1] * c3[r2] - c2[r2] * c3[r1]) - c1[r1] * (c2[r0] * c3[r2] - c2[r2] * c3[r0]) +
                   c1[r2] * (c2[r0] * c3[r1] - c2[r1] * c3[r0]);
        };
        return c0[0] * det3(1, 2, 3) - c0[1] * det3(0, 2, 3) + c0[2] * det3(0, 1, 3) - c0[3] * det3(0, 1, 2);
    };
    const double one[4] = {1, 1, 1, 1};
    const double a = det4(x, y, z, one);
    // Coplanar points (or nearly so, relative to their spread) have no sphere through them.
    double spread = 0.0;
    for (int i = 1; i < 4; ++i)
        spread = std::max(spread, std::fabs(x[i] - x[0]) + std::fabs(y[i] - y[0]) + std::fabs(z[i] - z[0]));
    if (std::fabs(a) <= 1e-12 * spread * spread * spread || spread == 0.0)
    {
        const Vector3f mean = (p[0] + p[1] + p[2] + p[3]) * 0.25f;
        float r2 = 0.0f;
        for (int i = 0; i < 4; ++i)
            r2 = std::max(r2, SqrMagnitude(p[i] - mean));
        center = mean;
        radius = std::sqrt(r2);
        return false;
    }
    const double cx = det4(s, y, z, one) / (2.0 * a);
    const double cy = det4(x, s, z, one) / (2.0 * a);
    const double cz = det4(x, y, s, one) / (2.0 * a);
    const double c = det4(s, x, y, z);
    center = Vector3f(float(cx), float(cy), float(cz));
    radius = float(std::sqrt(std::max(cx * cx + cy * cy + cz * cz - c / a, 0.0)));
    return true;
}

void CalculateBoundingSphere(const Vector3f c[8], Vector3f& center, float& radius)
{
    Vector3f mid = (c[5] + c[7]) * 0.5f;
    float r2 = SqrMagnitude(c[5] - mid);
    if (SqrMagnitude(c[0] - mid) <= r2 && SqrMagnitude(c[3] - mid) <= r2)
    {
        center = mid;
        radius = std::sqrt(r2);
        return;
    }
    mid = (c[0] + c[3]) * 0.5f;
    r2 = SqrMagnitude(c[0] - mid);
    if (SqrMagnitude(c[5] - mid) <= r2 && SqrMagnitude(c[7] - mid) <= r2)
    {
        center = mid;
        radius = std::sqrt(r2);
        return;
    }
    const Vector3f points[4] = {c[0], c[3], c[5], c[7]};
    CalculateSphereFrom4Points(points, center, radius);
}

void CalculateSpotLightCorners(const Matrix4x4f& m, float range, float factor, Vector3f out[5])
{
    const float h = range / factor;
    const Vector3f t = m.GetPosition();
    const Vector3f x = m.GetAxisX() * h, y = m.GetAxisY() * h;
    const Vector3f farCenter = t + m.GetAxisZ() * range;
    out[0] = t;
    out[1] = farCenter - x - y;
    out[2] = farCenter + x - y;
    out[3] = farCenter + x + y;
    out[4] = farCenter - x + y;
}

bool IntersectTransformedAABBSphere(const AABB& localBox, const Matrix4x4f& m, int transformType, const Sphere& sphere)
{
    const Vector3f axes[3] = {m.GetAxisX(), m.GetAxisY(), m.GetAxisZ()};
    const Vector3f& e = localBox.m_Extent;
    const float r = sphere.radius;
    if ((transformType & 2) != 0)
    {
        const Vector3f boxCenter = m.MultiplyPoint3(localBox.m_Center);
        const Vector3f d = sphere.center - boxCenter;
        if (SqrMagnitude(d) < r * r)
            return true;
        float lengths[3];
        Vector3f unit[3];
        for (int j = 0; j < 3; ++j)
        {
            lengths[j] = Magnitude(axes[j]);
            unit[j] = lengths[j] > 0.0f ? axes[j] / lengths[j] : Vector3f::zero;
        }
        const float h = std::max({std::fabs(Dot(unit[0], unit[1])), std::fabs(Dot(unit[1], unit[2])),
                                  std::fabs(Dot(unit[2], unit[0]))});
        const bool skewed = h > 1e-4f;
        Vector3f directions[3];
        float halfWidths[3];
        if (skewed)
        {
            // Face normals of the skewed box: the rows of the inverse of the normalised axes.
            Matrix4x4f basis = Matrix4x4f::identity, inverse;
            for (int j = 0; j < 3; ++j)
                for (int row = 0; row < 3; ++row)
                    basis.Get(row, j) = unit[j][row];
            if (!InvertMatrix3D(basis, inverse))
                return false;
            for (int j = 0; j < 3; ++j)
            {
                const Vector3f normal(inverse.Get(j, 0), inverse.Get(j, 1), inverse.Get(j, 2));
                const float length = Magnitude(normal);
                directions[j] = length > 1e-5f ? normal / length : Vector3f::zero;
                halfWidths[j] = e[j] * Dot(axes[j], directions[j]);
            }
        }
        else
        {
            for (int j = 0; j < 3; ++j)
            {
                directions[j] = unit[j];
                halfWidths[j] = e[j] * lengths[j];
            }
        }
        float u[3];
        for (int j = 0; j < 3; ++j)
            u[j] = std::max(std::fabs(Dot(d, directions[j])) - std::fabs(halfWidths[j]), 0.0f);
        if (skewed)
            return std::max({u[0], u[1], u[2]}) < r;
        return u[0] * u[0] + u[1] * u[1] + u[2] * u[2] < r * r;
    }
    const float s = transformType != 0 ? 1.0f / Magnitude(axes[0]) : 1.0f;
    const Vector3f d0 = sphere.center - m.GetPosition();
    const Vector3f p = Vector3f(Dot(d0, axes[0]), Dot(d0, axes[1]), Dot(d0, axes[2])) * (s * s);
    const float sr = s * r;
    return SqrDistanceToAABB(p, localBox) < sr * sr;
}
