#include "Runtime/Physics/BoxCollider.h"
#include <cmath>
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace
{
constexpr float kSmallestHalfExtent = 1.1920929e-7f;
float HalfExtent(float size, float scale)
{
    const float e = std::fabs(size * scale * 0.5f);
    return e > kSmallestHalfExtent ? e : kSmallestHalfExtent;
}
} // namespace

BoxCollider::BoxCollider(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode), m_Center(0, 0, 0), m_Size(1, 1, 1) {}

void BoxCollider::SetDefaultValues()
{
    m_Center = Vector3f(0, 0, 0);
    m_Size = Vector3f(1, 1, 1);
}

// Fits the box to the first renderer's bounds in the game object's local space.
void BoxCollider::Reset()
{
    AABB bounds;
    if (m_GameObject != nullptr && GetRendererLocalBounds(*m_GameObject, bounds))
    {
        SetSize(bounds.m_Extent * 2.0f);
        SetCenter(bounds.m_Center);
        return;
    }
    SetSize(Vector3f(1, 1, 1));
    SetCenter(Vector3f(0, 0, 0));
}

void BoxCollider::AwakeAfterLoad(int mode)
{
    if (m_Shape != nullptr)
    {
        SetSize(m_Size);
        SetCenter(m_Center);
    }
    Collider::AwakeAfterLoad(mode);
}

Vector3f BoxCollider::ScaledHalfExtents(const Vector3f& size, const Vector3f& scale)
{
    return Vector3f(HalfExtent(size.x, scale.x), HalfExtent(size.y, scale.y), HalfExtent(size.z, scale.z));
}

Vector3f BoxCollider::GetScaledHalfExtents() const
{
    const Vector3f scale = m_GameObject != nullptr ? m_GameObject->GetTransform().GetLossyScale() : Vector3f(1, 1, 1);
    return ScaledHalfExtents(m_Size, scale);
}

void BoxCollider::Create(Rigidbody* ignoreRigidbody)
{
    if (m_Shape != nullptr)
        Cleanup();
    CreateShape(PhysicsKit::Geometry::Box(ToKit(GetScaledHalfExtents())), ignoreRigidbody);
}

void BoxCollider::ScaleChanged()
{
    if (m_Shape != nullptr)
        m_Shape->setGeometry(PhysicsKit::Geometry::Box(ToKit(GetScaledHalfExtents())));
}

Matrix4x4f BoxCollider::GetShapeWorldMatrix(const Transform& transform) const
{
    Matrix4x4f matrix;
    matrix.SetTR(transform.TransformPoint(m_Center), transform.GetRotation());
    return matrix;
}

void BoxCollider::TransformChanged(int mask) { ApplyTransformChange(mask, true, m_Center, kChangeScale | kOwnPlacementChanged); }
void BoxCollider::SetStaticActorPose() { SetStaticActorPoseWithCenter(m_Center); }

void BoxCollider::SetSize(const Vector3f& size)
{
    m_Size = size;
    if (m_Shape == nullptr)
        return;
    m_Shape->setGeometry(PhysicsKit::Geometry::Box(ToKit(GetScaledHalfExtents())));
    UpdateRigidbodyMass();
}

void BoxCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    if (m_Shape != nullptr)
        TransformChanged(kOwnPlacementChanged | 0x3);
}
