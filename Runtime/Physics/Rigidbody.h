// Rigidbody (class 54): makes its game object a dynamic body of the 3D physics world. It owns one
// kit dynamic actor on which the active and enabled colliders of its game object and descendants
// place their shapes, keeps the actor in step with its settings (mass, drag, gravity, kinematic
// state, constraints, collision detection), computes mass and inertia from the shapes, turns
// transform changes into kit poses or kinematic targets, applies forces and velocities, and takes
// part in the fixed step through the manager's depth lists and interpolation records.
#pragma once
#include <cstdint>
#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/Foundation/Containers/ListNode.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Objects/GameObjects/Component.h"
#include "Runtime/Objects/Transform/TransformTransfer.h"

class Collider;
struct RigidbodyInterpolationInfo;

class Rigidbody : public Component
{
    VEXEL_DECLARE_OBJECT_CLASS(Rigidbody, Component, false)
public:
    enum { kClassVersion = 2 };
    // Bits of m_Constraints.
    enum
    {
        kFreezePositionX = 2,
        kFreezePositionY = 4,
        kFreezePositionZ = 8,
        kFreezeRotationX = 16,
        kFreezeRotationY = 32,
        kFreezeRotationZ = 64,
        kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
        kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ
    };
    // m_Interpolate.
    enum { kNoInterpolation = 0, kInterpolate = 1, kExtrapolate = 2 };
    // m_CollisionDetection.
    enum { kDiscrete = 0, kContinuous = 1, kContinuousDynamic = 2 };
    // Script force modes.
    enum { kForce = 0, kImpulse = 1, kVelocityChange = 2, kAcceleration = 5 };
    static constexpr float kMinMass = 1e-7f;
    static constexpr float kMaxMass = 1e9f;

    Rigidbody(MemoryLabel label, ObjectCreationMode mode);
    ~Rigidbody() override;
    static void InitializeClass();

    void CleanupBeforeDelete() override;
    void AwakeAfterLoad(int mode) override;
    void CheckConsistency() override;
    void SetDefaultValues() override;
    void SupportedMessagesDidChange(uint32_t mask) override;
    void Deactivate(int mode) override;

    void Create(bool addToScene);
    void ReleaseActor(bool recreateColliders);
    void UpdateMassDistribution();
    void ApplyConstraints();

    float GetMass() const;
    void SetMass(float mass);
    float GetStoredMass() const { return m_Mass; }
    float GetDrag() const { return m_Drag; }
    void SetDrag(float drag);
    float GetAngularDrag() const { return m_AngularDrag; }
    void SetAngularDrag(float drag);
    int32_t GetConstraints() const { return m_Constraints; }
    void SetConstraints(int32_t constraints);
    void SetFreezeRotation(bool freeze);
    bool GetUseGravity() const { return m_UseGravity; }
    void SetUseGravity(bool use);
    bool GetIsKinematic() const { return m_IsKinematic; }
    void SetIsKinematic(bool kinematic);
    int32_t GetCollisionDetectionMode() const { return m_CollisionDetection; }
    void SetCollisionDetectionMode(int32_t mode);
    bool GetDetectCollisions() const { return m_DetectCollisions; }
    void SetDetectCollisions(bool detect);
    uint8_t GetInterpolation() const { return m_Interpolate; }
    void SetInterpolation(uint8_t interpolation);
    void SetInertiaTensor(const Vector3f& tensor);
    void SetInertiaTensorRotation(const Quaternionf& rotation);
    void SetCenterOfMass(const Vector3f& center);
    Vector3f GetVelocity() const;
    void SetVelocity(const Vector3f& velocity);
    Vector3f GetAngularVelocity() const;
    void SetAngularVelocity(const Vector3f& velocity);
    void AddForce(const Vector3f& force, int mode);
    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    void SetPosition(const Vector3f& position);
    void SetRotation(const Quaternionf& rotation);
    void MoveRotation(const Quaternionf& rotation);
    bool IsSleeping() const;
    void WakeUp();

    PhysicsKit::Actor* GetActor() const { return m_Actor; }
    bool HasAutomaticInertia() const { return m_AutomaticInertia; }
    bool HasAutomaticCenterOfMass() const { return m_AutomaticCenterOfMass; }
    bool IsInScene() const { return m_InScene; }
    // The kit pose was set from the transform since the last step: the step leaves the transform.
    bool IsPoseFromTransformPending() const { return (m_StateBits & kPoseFromTransform) != 0; }
    void ClearPoseFromTransformPending() { m_StateBits &= ~uint32_t(kPoseFromTransform); }
    RigidbodyInterpolationInfo* GetInterpolationInfo() const { return m_Interpolation; }
    // Every collider whose shape is on the actor.
    void CollectColliders(std::vector<Collider*>& out) const;
    // A quaternion whose components are finite and whose length is within 0.01 of 1.
    static bool IsUnitQuaternion(const Quaternionf& q);

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    friend class PhysicsManager;
    enum { kPoseFromTransform = 1 };

    void UpdateInterpolationRecord();
    void UpdateDepthPlacement();
    void SetPoseFromTransform();
    void SetKinematicTargetPosition(const Vector3f* position, const Quaternionf* rotation);
    bool HasConcaveMeshCollider() const;
    void BroadcastForceRecreateCollider();
    void OnTransformChanged(MessageData& data);
    void OnAnimatorMoveBuiltin(MessageData& data);

    ListNode<Rigidbody> m_DepthNode;
    PhysicsKit::Actor* m_Actor;
    float m_Mass;
    float m_Drag;
    float m_AngularDrag;
    bool m_InScene;
    bool m_AutomaticInertia;
    bool m_AutomaticCenterOfMass;
    bool m_UseGravity;
    bool m_IsKinematic;
    int32_t m_Constraints;
    int32_t m_CollisionDetection;
    int32_t m_AppliedCollisionDetection;
    bool m_DetectCollisions;
    bool m_AppliedDetectCollisions;
    uint8_t m_Interpolate;
    uint32_t m_StateBits;
    RigidbodyInterpolationInfo* m_Interpolation;
};

template<class TransferFunction>
void Rigidbody::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_Mass, "m_Mass", 0x800);
    transfer.Transfer(m_Drag, "m_Drag", 0x800);
    transfer.Transfer(m_AngularDrag, "m_AngularDrag", 0x800);
    transfer.Transfer(m_UseGravity, "m_UseGravity", 0x800);
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    transfer.Align();
    // The first version froze all rotations with one flag.
    if (transfer.IsOldVersion(1))
    {
        bool freezeRotation = false;
        transfer.Transfer(freezeRotation, "m_FreezeRotation");
        if constexpr (TransferFunction::IsReading())
            m_Constraints = freezeRotation ? int32_t(kFreezeRotation) : 0;
    }
    else
        transfer.Transfer(m_Constraints, "m_Constraints", 0x400001);
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
}
