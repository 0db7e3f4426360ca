// Axis-aligned boxes as centre and half-size (AABB) or as two corners (MinMaxAABB), with the
// corner, distance, containment and transform operations culling and renderers share.
#pragma once
#include <cstddef>
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/Vector3.h"

class AABB
{
public:
    Vector3f m_Center;
    Vector3f m_Extent;

    constexpr AABB() : m_Center(), m_Extent() {}
    constexpr AABB(const Vector3f& center, const Vector3f& extent) : m_Center(center), m_Extent(extent) {}

    static const char* GetTypeString() { return "AABB"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Center, "m_Center", TransferFunction::kMetaFlowMappingStyle);
        transfer.Transfer(m_Extent, "m_Extent", TransferFunction::kMetaFlowMappingStyle);
    }

    Vector3f GetMin() const { return m_Center - m_Extent; }
    Vector3f GetMax() const { return m_Center + m_Extent; }

    static const AABB zero;
};

static_assert(sizeof(AABB) == 24 && offsetof(AABB, m_Extent) == 12, "AABB layout is shared with scripts");

inline constexpr AABB AABB::zero = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));

class MinMaxAABB
{
public:
    Vector3f m_Min;
    Vector3f m_Max;

    constexpr MinMaxAABB() : m_Min(), m_Max() {}
    constexpr MinMaxAABB(const Vector3f& min, const Vector3f& max) : m_Min(min), m_Max(max) {}
    explicit MinMaxAABB(const AABB& a) : m_Min(a.GetMin()), m_Max(a.GetMax()) {}
};

float SqrDistanceToAABB(const Vector3f& point, const AABB& box);

// Corner k takes the maximum on x, y, z when bit 0, 1, 2 of k is set.
void GetAABBCorners(const AABB& box, Vector3f outCorners[8]);
// The four corners of the minimum-z face counter-clockwise from the minimum corner, then the
// same four at maximum z.
void GetMinMaxAABBCorners(const MinMaxAABB& box, Vector3f outCorners[8]);

// Bounds of the transformed box from the absolute values of the matrix (conservative).
void TransformAABB(const AABB& box, const Matrix4x4f& m, AABB& out);
void TransformAABBByPose(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& out);
void InverseTransformAABBByPose(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& out);
// Exact bounds of the eight transformed corners.
void TransformAABBSlow(const AABB& box, const Matrix4x4f& m, AABB& out);
void TransformMinMaxAABB(const MinMaxAABB& box, const Matrix4x4f& m, MinMaxAABB& out);

// True when a lies within b; touching faces count as inside.
bool IsAABBInsideAABB(const AABB& a, const AABB& b);
// True when the boxes overlap or touch.
bool IntersectAABBAABB(const AABB& a, const AABB& b);
// True when the box given by its corners overlaps or touches any of the count boxes.
bool IntersectsAnyAABB(const MinMaxAABB& box, const AABB* boxes, size_t count);
// The per-axis minimum and maximum over the corners of every box; without boxes the minimum is
// +infinity and the maximum -infinity on every axis.
MinMaxAABB CalculateBoundsOfAABBs(const MinMaxAABB* boxes, size_t count);
