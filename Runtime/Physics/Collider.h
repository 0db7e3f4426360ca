// Collider: the abstract base of the 3D colliders. It owns the collider's one kit shape, places it
// on the actor of the nearest active Rigidbody up the hierarchy or on a static actor of its own,
// and keeps the shape's material, flags, filter words and pose in step with its fields, its game
// object's layer and message interest, and its transform.
#pragma once
#include <cstdint>
#include <vector>
#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/Foundation/Math/AABB.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Objects/GameObjects/Component.h"
#include "Runtime/Objects/Managers/StoredReference.h"

struct StoredPhysicMaterial { static const char* TypeString() { return "PPtr<PhysicMaterial>"; } };

class Rigidbody;
class Transform;

class Collider : public Component
{
    VEXEL_DECLARE_OBJECT_CLASS(Collider, Component, true)
public:
    enum { kClassVersion = 1 };
    // Bit 31 of a transform change mask: the collider's own placement changed.
    static constexpr int kOwnPlacementChanged = int(0x80000000u);

    Collider(MemoryLabel label, ObjectCreationMode mode);
    ~Collider() override;
    static void InitializeClass();

    void AwakeAfterLoad(int mode) override;
    void SupportedMessagesDidChange(uint32_t mask) override;
    void Deactivate(int mode) override;

    virtual void SetEnabled(bool enabled);
    bool GetEnabled() const { return m_Enabled; }
    virtual bool SupportsMaterial() const { return true; }
    virtual bool SupportsTrigger() const { return true; }
    virtual void SetIsTrigger(bool trigger);
    virtual bool GetIsTrigger() const { return m_IsTrigger; }
    // The rigid body whose actor carries the shape; null without a shape or on a static actor.
    virtual Rigidbody* GetAttachedRigidbody() const;
    virtual AABB GetBounds() const;
    virtual void Create(Rigidbody* ignoreRigidbody) = 0;
    virtual void ScaleChanged() = 0;
    virtual void Cleanup();
    virtual void ReCreate();
    virtual void CreateIfActive();
    virtual Matrix4x4f GetShapeWorldMatrix(const Transform& transform) const;
    virtual void TransformChanged(int mask);
    virtual void SetStaticActorPose();

    void SetMaterial(InstanceID material);
    InstanceID GetMaterial() const { return m_Material; }
    void SetCollisionsDisabled(bool disabled);
    bool IsIgnoringCollider(const Collider* other) const;
    // A shape on a rigid body's actor makes the body recompute its mass distribution.
    void UpdateRigidbodyMass();
    // The nearest active rigid body of the game object or its ancestors other than ignore.
    Rigidbody* FindNewAttachedRigidbody(const Rigidbody* ignore) const;
    // The rigid body releasing its actor asks its colliders to settle elsewhere.
    void RecreateIgnoring(Rigidbody* rigidbody);
    // The shape's pose relative to the rigid body's transform; false (logged) when not finite.
    bool ComputeLocalShapeMatrix(const Transform& rigidbodyTransform, Matrix4x4f& out) const;

    PhysicsKit::Shape* GetShape() const { return m_Shape; }
    float GetContactOffset() const { return m_ContactOffset; }
    // The upper bits of filter word 0 for a game object's message mask.
    static uint32_t ContactReportRequest(uint32_t supportedMessages);

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    void CreateShape(const PhysicsKit::Geometry& geometry, Rigidbody* ignoreRigidbody);
    void CreateShapeOnActor(const PhysicsKit::Geometry& geometry, PhysicsKit::Actor& actor, int collisionDetection, bool collisionsDisabled);
    void SetStaticActorPoseWithCenter(const Vector3f& center);
    void SetStaticActorPoseFrom(const Vector3f& position, const Quaternionf& rotation);
    // The concrete classes' transform-change steps after the base; massMask holds the change bits
    // that make the rigid body recompute its mass.
    void ApplyTransformChange(int mask, bool poseWithCenter, const Vector3f& center, int massMask);
    void SetLocalPoseAndWake(const Matrix4x4f& matrix);
    bool IsActiveAndEnabled() const;

    InstanceID m_Material;
    PhysicsKit::Shape* m_Shape;
    bool m_IsTrigger;
    bool m_Enabled;
    std::vector<Collider*> m_IgnoredColliders; // sorted by address
    float m_ContactOffset;

private:
    void OnLayersChanged(MessageData& data);
    void OnForceRecreate(MessageData& data);
    void OnTransformChanged(MessageData& data);
    uint32_t ShapeFlagsFor(uint32_t flags, const PhysicsKit::Actor& actor) const;
};

// Converts between the engine's and the kit's value types.
inline PhysicsKit::Vec3 ToKit(const Vector3f& v) { return PhysicsKit::Vec3{v.x, v.y, v.z}; }
inline Vector3f FromKit(const PhysicsKit::Vec3& v) { return Vector3f(v.x, v.y, v.z); }
inline PhysicsKit::Quat ToKit(const Quaternionf& q) { return PhysicsKit::Quat{q.x, q.y, q.z, q.w}; }
inline Quaternionf FromKit(const PhysicsKit::Quat& q) { return Quaternionf(q.x, q.y, q.z, q.w); }

template<class TransferFunction>
void Collider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    if (SupportsMaterial())
        TransferStoredReference<StoredPhysicMaterial>(m_Material, "m_Material", transfer);
    if (SupportsTrigger())
        transfer.Transfer(m_IsTrigger, "m_IsTrigger", 0x800);
    transfer.Transfer(m_Enabled, "m_Enabled", 0x101);
    transfer.Align();
}
