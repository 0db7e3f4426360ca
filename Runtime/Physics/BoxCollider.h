// BoxCollider: a box of m_Size around the local centre m_Center, scaled by the transform.
#pragma once
#include "Runtime/Objects/Transform/TransformTransfer.h"
#include "Runtime/Physics/Collider.h"

class BoxCollider : public Collider
{
    VEXEL_DECLARE_OBJECT_CLASS(BoxCollider, Collider, false)
public:
    enum { kClassVersion = 2 };
    BoxCollider(MemoryLabel label, ObjectCreationMode mode);

    void AwakeAfterLoad(int mode) override;
    void SetDefaultValues() override;
    void Reset() override;
    void Create(Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;
    Matrix4x4f GetShapeWorldMatrix(const Transform& transform) const override;
    void TransformChanged(int mask) override;
    void SetStaticActorPose() override;

    const Vector3f& GetSize() const { return m_Size; }
    void SetSize(const Vector3f& size);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    Vector3f GetScaledHalfExtents() const;
    // The kit's half extents of a box of this size under this lossy scale.
    static Vector3f ScaledHalfExtents(const Vector3f& size, const Vector3f& scale);

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    Vector3f m_Center;
    Vector3f m_Size;
};

template<class TransferFunction>
void BoxCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    transfer.Align();
    // Before version 2 the box stored its half size as m_Extents.
    if (transfer.IsVersionSmallerOrEqual(1))
    {
        transfer.Transfer(m_Size, "m_Extents");
        if constexpr (TransferFunction::IsReading())
            m_Size = m_Size * 2.0f;
    }
    else
        transfer.Transfer(m_Size, "m_Size", 0x800);
    transfer.Transfer(m_Center, "m_Center");
}
