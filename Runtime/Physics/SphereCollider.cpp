#include "Runtime/Physics/SphereCollider.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace
{
constexpr float kSmallestSphereSize = 0.00001f;
}

SphereCollider::SphereCollider(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode), m_Radius(0.5f), m_Center(0, 0, 0) {}

void SphereCollider::SetDefaultValues()
{
    m_Radius = 0.5f;
    m_Center = Vector3f(0, 0, 0);
}

// Fits the sphere round the first renderer's local bounds: the largest extent, at their centre.
void SphereCollider::Reset()
{
    AABB bounds;
    if (m_GameObject != nullptr && GetRendererLocalBounds(*m_GameObject, bounds))
    {
        SetRadius(std::max(bounds.m_Extent.x, std::max(bounds.m_Extent.y, bounds.m_Extent.z)));
        SetCenter(bounds.m_Center);
        return;
    }
    SetRadius(0.5f);
    SetCenter(Vector3f(0, 0, 0));
}

void SphereCollider::AwakeAfterLoad(int mode)
{
    if (m_Shape != nullptr)
    {
        SetRadius(m_Radius);
        SetCenter(m_Center);
    }
    Collider::AwakeAfterLoad(mode);
}

float SphereCollider::ScaledRadius(float radius, const Vector3f& scale)
{
    const float r = std::fabs(radius * std::max(std::fabs(scale.x), std::max(std::fabs(scale.y), std::fabs(scale.z))));
    return std::max(r, kSmallestSphereSize);
}

float SphereCollider::GetScaledRadius() const
{
    const Vector3f scale = m_GameObject != nullptr ? m_GameObject->GetTransform().GetLossyScale() : Vector3f(1, 1, 1);
    return ScaledRadius(m_Radius, scale);
}

AABB SphereCollider::GetBounds() const
{
    if (m_Shape == nullptr || m_GameObject == nullptr)
        return Collider::GetBounds();
    const float r = m_Shape->getGeometry().radius;
    return AABB(m_GameObject->GetTransform().TransformPoint(m_Center), Vector3f(r, r, r));
}

void SphereCollider::Create(Rigidbody* ignoreRigidbody)
{
    if (m_Shape != nullptr)
        Cleanup();
    CreateShape(PhysicsKit::Geometry::Sphere(GetScaledRadius()), ignoreRigidbody);
}

void SphereCollider::ScaleChanged()
{
    if (m_Shape != nullptr)
        m_Shape->setGeometry(PhysicsKit::Geometry::Sphere(GetScaledRadius()));
}

Matrix4x4f SphereCollider::GetShapeWorldMatrix(const Transform& transform) const
{
    Matrix4x4f matrix;
    matrix.SetTR(transform.TransformPoint(m_Center), transform.GetRotation());
    return matrix;
}

void SphereCollider::TransformChanged(int mask) { ApplyTransformChange(mask, true, m_Center, kChangeScale | kOwnPlacementChanged); }
void SphereCollider::SetStaticActorPose() { SetStaticActorPoseWithCenter(m_Center); }

void SphereCollider::SetRadius(float radius)
{
    m_Radius = radius;
    if (m_Shape == nullptr)
        return;
    m_Shape->setGeometry(PhysicsKit::Geometry::Sphere(GetScaledRadius()));
    UpdateRigidbodyMass();
}

void SphereCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    if (m_Shape != nullptr)
        TransformChanged(kOwnPlacementChanged | 0x3);
}
