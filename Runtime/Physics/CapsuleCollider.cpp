#include "Runtime/Physics/CapsuleCollider.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace
{
constexpr float kSmallestSize = 0.00001f;
constexpr float kHalfSqrt2 = 0.70710677f;

float Axis(const Vector3f& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
} // namespace

CapsuleCollider::CapsuleCollider(MemoryLabel label, ObjectCreationMode mode)
    : Collider(label, mode), m_Radius(0.5f), m_Height(1), m_Direction(1), m_Center(0, 0, 0)
{
}

void CapsuleCollider::SetDefaultValues()
{
    m_Radius = 0.5f;
    m_Height = 1;
    m_Direction = 1;
    m_Center = Vector3f(0, 0, 0);
}

// Fits the capsule to the first renderer's local bounds, always along Y.
void CapsuleCollider::Reset()
{
    AABB bounds;
    if (m_GameObject != nullptr && GetRendererLocalBounds(*m_GameObject, bounds))
    {
        SetRadius(std::max(bounds.m_Extent.x, bounds.m_Extent.z));
        SetHeight(2.0f * bounds.m_Extent.y);
        SetCenter(bounds.m_Center);
    }
    else
    {
        SetRadius(0.5f);
        SetHeight(1);
        SetCenter(Vector3f(0, 0, 0));
    }
    m_Direction = 1;
    TransformChanged(kOwnPlacementChanged);
}

void CapsuleCollider::AwakeAfterLoad(int mode)
{
    if (m_Shape != nullptr)
    {
        SetRadius(m_Radius);
        SetHeight(m_Height);
        SetCenter(m_Center);
        TransformChanged(kOwnPlacementChanged);
    }
    Collider::AwakeAfterLoad(mode);
}

Quaternionf CapsuleCollider::DirectionRotation(int direction)
{
    if (direction == 1)
        return Quaternionf(0, 0, -kHalfSqrt2, kHalfSqrt2);
    if (direction == 2)
        return Quaternionf(0, kHalfSqrt2, 0, kHalfSqrt2);
    return Quaternionf(0, 0, 0, 1);
}

void CapsuleCollider::ScaledDimensions(float radius, float height, int direction, const Vector3f& scale, float& kitRadius, float& kitHalfHeight)
{
    const int a = std::clamp(direction, 0, 2);
    const float h = std::max(std::fabs(height * Axis(scale, a)), kSmallestSize);
    const float r = radius * std::max(std::fabs(Axis(scale, (a + 1) % 3)), std::fabs(Axis(scale, (a + 2) % 3)));
    kitRadius = std::max(r, kSmallestSize);
    kitHalfHeight = std::max(h - 2.0f * r, kSmallestSize) * 0.5f;
}

void CapsuleCollider::GetScaledDimensions(float& radius, float& halfHeight) const
{
    const Vector3f scale = m_GameObject != nullptr ? m_GameObject->GetTransform().GetLossyScale() : Vector3f(1, 1, 1);
    ScaledDimensions(m_Radius, m_Height, m_Direction, scale, radius, halfHeight);
}

AABB CapsuleCollider::GetBounds() const
{
    if (m_Shape == nullptr || m_GameObject == nullptr)
        return Collider::GetBounds();
    const Transform& transform = m_GameObject->GetTransform();
    const PhysicsKit::Geometry& g = m_Shape->getGeometry();
    Vector3f v(0, 0, 0);
    (m_Direction == 0 ? v.x : m_Direction == 1 ? v.y : v.z) = g.halfHeight;
    const Vector3f w = RotateVectorByQuat(transform.GetRotation(), v);
    return AABB(transform.TransformPoint(m_Center),
                Vector3f(std::fabs(w.x) + g.radius, std::fabs(w.y) + g.radius, std::fabs(w.z) + g.radius));
}

void CapsuleCollider::Create(Rigidbody* ignoreRigidbody)
{
    if (m_Shape != nullptr)
        Cleanup();
    float radius, halfHeight;
    GetScaledDimensions(radius, halfHeight);
    CreateShape(PhysicsKit::Geometry::Capsule(radius, halfHeight), ignoreRigidbody);
}

void CapsuleCollider::ScaleChanged()
{
    if (m_Shape == nullptr)
        return;
    float radius, halfHeight;
    GetScaledDimensions(radius, halfHeight);
    m_Shape->setGeometry(PhysicsKit::Geometry::Capsule(radius, halfHeight));
}

Matrix4x4f CapsuleCollider::GetShapeWorldMatrix(const Transform& transform) const
{
    Matrix4x4f matrix;
    matrix.SetTR(transform.TransformPoint(m_Center), transform.GetRotation() * GetDirectionRotation());
    return matrix;
}

void CapsuleCollider::TransformChanged(int mask) { ApplyTransformChange(mask, false, m_Center, kChangeScale | kOwnPlacementChanged); }

void CapsuleCollider::SetStaticActorPose()
{
    if (m_GameObject == nullptr)
        return;
    const Transform& transform = m_GameObject->GetTransform();
    SetStaticActorPoseFrom(transform.TransformPoint(m_Center), transform.GetRotation() * GetDirectionRotation());
}

void CapsuleCollider::SetRadius(float radius)
{
    m_Radius = radius;
    if (m_Shape == nullptr)
        return;
    // Only the radius changes: the half height keeps its value until the next height, scale or rebuild.
    float kitRadius, kitHalfHeight;
    GetScaledDimensions(kitRadius, kitHalfHeight);
    PhysicsKit::Geometry g = m_Shape->getGeometry();
    g.radius = kitRadius;
    m_Shape->setGeometry(g);
    UpdateRigidbodyMass();
}

void CapsuleCollider::SetHeight(float height)
{
    m_Height = height;
    if (m_Shape == nullptr)
        return;
    float kitRadius, kitHalfHeight;
    GetScaledDimensions(kitRadius, kitHalfHeight);
    PhysicsKit::Geometry g = m_Shape->getGeometry();
    g.halfHeight = kitHalfHeight;
    m_Shape->setGeometry(g);
    UpdateRigidbodyMass();
}

void CapsuleCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    if (m_Shape != nullptr)
        TransformChanged(kOwnPlacementChanged | 0x3);
}
