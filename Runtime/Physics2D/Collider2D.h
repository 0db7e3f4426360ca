// Collider2D (class 53, abstract): gives a game object a shape in the 2D world. Its fixtures sit on
// the body of the nearest active Rigidbody2D up the hierarchy, or on the world's ground body,
// expressed in that body's frame; they are rebuilt when the collider's properties, its transform
// or its rigid body change.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Objects/GameObjects/Behaviour.h"
#include "Runtime/Objects/Managers/StoredReference.h"
#include "Runtime/Physics2D/Box2DAdapter.h"
#include "Runtime/Physics2D/Physics2DSettings.h"

class Rigidbody2D;

class Collider2D : public Behaviour
{
    VEXEL_DECLARE_OBJECT_CLASS(Collider2D, Behaviour, true)
public:
    enum { kClassVersion = 1 };
    // The squared distance below which an offset or size counts as unchanged.
    static constexpr float kUnchangedDistanceSquared = 9.9999994e-11f;

    Collider2D(MemoryLabel label, ObjectCreationMode mode);
    ~Collider2D() override;
    static void InitializeClass();

    void AwakeAfterLoad(int mode) override;
    void CheckConsistency() override;
    void SetDefaultValues() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void CleanupBeforeDelete() override;

    // Builds the fixtures on the chosen body (never on the excluded rigid body).
    virtual void CreateFixtures(Rigidbody2D* excluded) = 0;
    void DestroyFixtures(bool rebuild);
    // The world is going away with its fixtures: only the collider's pointers to them are dropped.
    void ForgetFixtures();
    void Recreate(bool rebuild, Rigidbody2D* excluded);
    void Refilter();
    void TransformChanged(int mask);
    bool ContainsPoint(const Vector2f& point) const;

    bool GetIsTrigger() const { return m_IsTrigger; }
    void SetIsTrigger(bool trigger);
    const Vector2f& GetOffset() const { return m_Offset; }
    void SetOffset(const Vector2f& offset);
    float GetDensity() const { return m_Density; }
    bool GetUsedByEffector() const { return m_UsedByEffector; }
    InstanceID GetMaterial() const { return m_Material; }
    bool IsEnabledBehaviour() const { return m_Enabled != 0; }
    const dynamic_array<b2Fixture*>& GetFixtures() const { return m_Fixtures; }
    // The rigid body whose body carries the fixtures; null without fixtures or on the ground body.
    Rigidbody2D* GetAttachedRigidbody() const;
    // The depth of queries: the world z of the transform.
    float GetDepth() const;

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    // The body the fixtures go on and the collider-to-body matrix; body is null when no world.
    struct Placement
    {
        b2Body* body = nullptr;
        Rigidbody2D* rigidbody = nullptr;
        Matrix4x4f relative;
    };
    Placement ChoosePlacement(Rigidbody2D* excluded) const;
    // The common step: material, density, user data and sensor flag; creates the fixture.
    void CreateFixture(const Placement& placement, const b2Shape& shape);

    InstanceID m_Material;
    Vector2f m_Offset;
    float m_Density;
    bool m_IsTrigger;
    bool m_UsedByEffector;
    dynamic_array<b2Fixture*> m_Fixtures;
    Matrix4x4f m_RelativeTransform;
    Vector3f m_ReferenceScale;

private:
    void OnTransformChanged(MessageData& data);
    void OnLayersChanged(MessageData& data);
    void WakeTouchingBodies();
};

template<class TransferFunction>
void Collider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    transfer.Transfer(m_Density, "m_Density");
    TransferStoredReference<StoredPhysicsMaterial2D>(m_Material, "m_Material", transfer);
    transfer.Transfer(m_IsTrigger, "m_IsTrigger");
    transfer.Transfer(m_UsedByEffector, "m_UsedByEffector");
    transfer.Align();
    transfer.Transfer(m_Offset, "m_Offset", 0x200000);
}
