// BoxCollider2D (class 61): a box of m_Size around m_Offset, one polygon fixture.
#pragma once
#include <cmath>
#include "Runtime/Physics2D/Collider2D.h"

class BoxCollider2D : public Collider2D
{
    VEXEL_DECLARE_OBJECT_CLASS(BoxCollider2D, Collider2D, false)
public:
    enum { kClassVersion = 2 };
    static constexpr float kMinSize = 0.0001f;

    BoxCollider2D(MemoryLabel label, ObjectCreationMode mode);

    void CheckConsistency() override;
    void SetDefaultValues() override;
    void Reset() override;
    void CreateFixtures(Rigidbody2D* excluded) override;

    const Vector2f& GetSize() const { return m_Size; }
    void SetSize(const Vector2f& size);

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    Vector2f m_Size;
};

template<class TransferFunction>
void BoxCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    transfer.Transfer(m_Size, "m_Size", 0x200000);
    // The first version named the offset "m_Center".
    if (transfer.IsVersionSmallerOrEqual(1))
    {
        Vector2f center = m_Offset;
        transfer.Transfer(center, "m_Center");
        if constexpr (TransferFunction::IsReading())
            m_Offset = std::isfinite(center.x) && std::isfinite(center.y) ? center : Vector2f(0, 0);
    }
}
