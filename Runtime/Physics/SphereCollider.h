// SphereCollider: a sphere of m_Radius around the local centre m_Center, scaled by the largest
// axis of the transform's scale.
#pragma once
#include "Runtime/Objects/Transform/TransformTransfer.h"
#include "Runtime/Physics/Collider.h"

class SphereCollider : public Collider
{
    VEXEL_DECLARE_OBJECT_CLASS(SphereCollider, Collider, false)
public:
    enum { kClassVersion = 2 };
    SphereCollider(MemoryLabel label, ObjectCreationMode mode);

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
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    float GetScaledRadius() const;
    static float ScaledRadius(float radius, const Vector3f& scale);

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    float m_Radius;
    Vector3f m_Center;
};

template<class TransferFunction>
void SphereCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    transfer.Align();
    transfer.Transfer(m_Radius, "m_Radius", 0x800);
    transfer.Transfer(m_Center, "m_Center");
}
