// CapsuleCollider: a capsule of m_Height (caps included) and m_Radius along the local axis
// m_Direction (0 X, 1 Y, 2 Z) around the local centre m_Center.
#pragma once
#include "Runtime/Objects/Transform/TransformTransfer.h"
#include "Runtime/Physics/Collider.h"

class CapsuleCollider : public Collider
{
    VEXEL_DECLARE_OBJECT_CLASS(CapsuleCollider, Collider, false)
public:
    enum { kClassVersion = 1 };
    CapsuleCollider(MemoryLabel label, ObjectCreationMode mode);

    void AwakeAfterLoad(int mode) override;
    void SetDefaultValues() override;
    void Reset() override;
    AABB GetBounds() const override;
    void Create(Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;
    Matrix4x4f GetShapeWorldMatrix(const Transform& transform) const override;
    void TransformChanged(int mask) override;
    void SetStaticActorPose() override;

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    int GetDirection() const { return m_Direction; }
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    // Kit radius and half height from the current fields and scale.
    void GetScaledDimensions(float& radius, float& halfHeight) const;
    static void ScaledDimensions(float radius, float height, int direction, const Vector3f& scale, float& kitRadius, float& kitHalfHeight);
    Quaternionf GetDirectionRotation() const { return DirectionRotation(m_Direction); }
    static Quaternionf DirectionRotation(int direction);

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    float m_Radius;
    float m_Height;
    int32_t m_Direction;
    Vector3f m_Center;
};

template<class TransferFunction>
void CapsuleCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    transfer.Align();
    transfer.Transfer(m_Radius, "m_Radius", 0x800);
    transfer.Transfer(m_Height, "m_Height", 0x800);
    transfer.Transfer(m_Direction, "m_Direction");
    transfer.Transfer(m_Center, "m_Center");
    // A stored axis outside 0..2 would index past the scale: it is clamped.
    if constexpr (TransferFunction::IsReading())
        m_Direction = m_Direction < 0 ? 0 : m_Direction > 2 ? 2 : m_Direction;
}
