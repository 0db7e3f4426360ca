#include "Runtime/Foundation/Math/AABB.h"
#include <cmath>
#include <initializer_list>
#include <limits>
#include "Runtime/Foundation/Math/MathUtility.h"

namespace
{
void TransformByExtentRule(const AABB& box, const Matrix3x3f& m, const Vector3f& translation, AABB& out)
{
    Vector3f center = m.MultiplyVector3(box.m_Center) + translation;
    Vector3f extent;
    for (int i = 0; i < 3; ++i)
        extent[i] = std::fabs(m.Get(i, 0) * box.m_Extent.x) + std::fabs(m.Get(i, 1) * box.m_Extent.y) +
                    std::fabs(m.Get(i, 2) * box.m_Extent.z);
    out.m_Center = center;
    out.m_Extent = extent;
}

void BoundsOfTransformedCorners(const Vector3f corners[8], const Matrix4x4f& m, Vector3f& outMin, Vector3f& outMax)
{
    Vector3f lo(kInfinity, kInfinity, kInfinity);
    Vector3f hi(-kInfinity, -kInfinity, -kInfinity);
    for (int i = 0; i < 8; ++i)
    {
        Vector3f p = m.MultiplyPoint3(corners[i]);
        lo = Min(lo, p);
        hi = Max(hi, p);
    }
    outMin = lo;
    outMax = hi;
}
} // namespace

float SqrDistanceToAABB(const Vector3f& point, const AABB& box)
{
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        float d = point[i] - box.m_Center[i];
        float e = box.m_Extent[i];
        if (d < -e)
            sum += Sqr(d + e);
        else if (d > e)
            sum += Sqr(d - e);
    }
    return sum;
}

void GetAABBCorners(const AABB& box, Vector3f out[8])
{
    Vector3f lo = box.GetMin(), hi = box.GetMax();
    for (int k = 0; k < 8; ++k)
        out[k] = Vector3f((k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z);
}

void GetMinMaxAABBCorners(const MinMaxAABB& box, Vector3f out[8])
{
    const Vector3f& lo = box.m_Min;
    const Vector3f& hi = box.m_Max;
    out[0] = Vector3f(lo.x, lo.y, lo.z);
    out[1] = Vector3f(hi.x, lo.y, lo.z);
    out[2] = Vector3f(hi.x, hi.y, lo.z);
    out[3] = Vector3f(lo.x, hi.y, lo.z);
    out[4] = Vector3f(lo.x, lo.y, hi.z);
    out[5] = Vector3f(hi.x, lo.y, hi.z);
    out[6] = Vector3f(hi.x, hi.y, hi.z);
    out[7] = Vector3f(lo.x, hi.y, hi.z);
}

void TransformAABB(const AABB& box, const Matrix4x4f& m, AABB& out)
{
    TransformByExtentRule(box, Matrix3x3f(m), m.GetPosition(), out);
}

void TransformAABBByPose(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& out)
{
    Matrix3x3f m;
    QuaternionToMatrix3x3(rotation, m);
    TransformByExtentRule(box, m, position, out);
}

void InverseTransformAABBByPose(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& out)
{
    Matrix3x3f m;
    QuaternionToMatrix3x3(Conjugate(rotation), m);
    AABB local(box.m_Center - position, box.m_Extent);
    TransformByExtentRule(local, m, Vector3f(0.0f, 0.0f, 0.0f), out);
}

void TransformAABBSlow(const AABB& box, const Matrix4x4f& m, AABB& out)
{
    Vector3f corners[8];
    GetAABBCorners(box, corners);
    Vector3f lo, hi;
    BoundsOfTransformedCorners(corners, m, lo, hi);
    out.m_Center = (hi + lo) * 0.5f;
    out.m_Extent = (hi - lo) * 0.5f;
}

void TransformMinMaxAABB(const MinMaxAABB& box, const Matrix4x4f& m, MinMaxAABB& out)
{
    Vector3f corners[8];
    GetMinMaxAABBCorners(box, corners);
    BoundsOfTransformedCorners(corners, m, out.m_Min, out.m_Max);
}

bool IsAABBInsideAABB(const AABB& a, const AABB& b)
{
    Vector3f aMin = a.GetMin(), aMax = a.GetMax(), bMin = b.GetMin(), bMax = b.GetMax();
    for (int i = 0; i < 3; ++i)
        if (aMin[i] < bMin[i] || aMax[i] > bMax[i])
            return false;
    return true;
}

bool IntersectAABBAABB(const AABB& a, const AABB& b)
{
    const Vector3f d = Abs(a.m_Center - b.m_Center);
    const Vector3f s = a.m_Extent + b.m_Extent;
    return d.x <= s.x && d.y <= s.y && d.z <= s.z;
}

bool IntersectsAnyAABB(const MinMaxAABB& box, const AABB* boxes, size_t count)
{
    const AABB converted((box.m_Min + box.m_Max) * 0.5f, Abs(box.m_Max - box.m_Min) * 0.5f);
    for (size_t i = 0; i < count; ++i)
        if (IntersectAABBAABB(converted, boxes[i]))
            return true;
    return false;
}

MinMaxAABB CalculateBoundsOfAABBs(const MinMaxAABB* boxes, size_t count)
{
    const float infinity = std::numeric_limits<float>::infinity();
    MinMaxAABB bounds(Vector3f(infinity, infinity, infinity), Vector3f(-infinity, -infinity, -infinity));
    for (size_t i = 0; i < count; ++i)
        for (const Vector3f& corner : {boxes[i].m_Min, boxes[i].m_Max})
        {
            bounds.m_Min = Min(bounds.m_Min, corner);
            bounds.m_Max = Max(bounds.m_Max, corner);
        }
    return bounds;
}
