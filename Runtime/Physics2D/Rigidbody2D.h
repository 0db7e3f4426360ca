// Rigidbody2D (class 50): makes its game object a moving body of the 2D world. It owns one Box2D
// body on which the colliders of its game object and descendants place their fixtures, maps its
// settings onto the body, keeps the body's mass its own (the fixtures give only the centre and
// the shape of the inertia), freezes position axes with joints to the ground body, follows its
// transform and keeps the pose records the 2D step and the interpolation use.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Containers/ListNode.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Objects/GameObjects/Component.h"
#include "Runtime/Objects/GameObjects/GameObjectTransfer.h"
#include "Runtime/Physics2D/Box2DAdapter.h"

class Collider2D;
class GameObject;

class Rigidbody2D : public Component
{
    VEXEL_DECLARE_OBJECT_CLASS(Rigidbody2D, Component, false)
public:
    enum { kClassVersion = 2 };
    // Bits of m_Constraints.
    enum { kFreezePositionX = 1, kFreezePositionY = 2, kFreezeRotation = 4 };
    enum { kNoInterpolation = 0, kInterpolate = 1, kExtrapolate = 2 };
    enum { kNeverSleep = 0, kStartAwake = 1, kStartAsleep = 2 };
    static constexpr float kMinMass = 0.0001f;
    static constexpr float kMaxMass = 1000000.0f;

    struct Pose
    {
        Vector3f position{0, 0, 0};
        Quaternionf rotation{0, 0, 0, 1};
    };

    Rigidbody2D(MemoryLabel label, ObjectCreationMode mode);
    ~Rigidbody2D() override;
    static void InitializeClass();

    void AwakeAfterLoad(int mode) override;
    void CheckConsistency() override;
    void SetDefaultValues() override;
    void Deactivate(int mode) override;
    void CleanupBeforeDelete() override;

    void CreateBody();
    void DestroyBody();
    // The world is going away with its bodies and joints: only the pointers to them are dropped.
    void ForgetBody();
    // Recomputes the body's mass data (the body's type and fixtures decide it).
    void ResetMassData();
    void SetMass(float mass);
    float GetMass() const { return m_Mass; }
    void SetUseAutoMass(bool value) { m_UseAutoMass = value; }
    bool GetUseAutoMass() const { return m_UseAutoMass; }
    void SetGravityScale(float scale);
    float GetGravityScale() const { return m_GravityScale; }
    void SetIsKinematic(bool kinematic);
    bool GetIsKinematic() const { return m_IsKinematic; }
    void SetSleepingMode(uint8_t mode);
    void SetConstraints(int32_t constraints);
    int32_t GetConstraints() const { return m_Constraints; }
    uint8_t GetInterpolation() const { return m_Interpolate; }
    void SetInterpolation(uint8_t mode) { m_Interpolate = mode <= kExtrapolate ? mode : uint8_t(kNoInterpolation); }
    void UpdateConstraintJoints(bool keepRemoved);
    void GetAttachedColliders(dynamic_array<Collider2D*>& out) const;
    void RefilterColliders();
    Vector2f GetVelocity() const;
    void SetVelocity(const Vector2f& velocity);
    // Degrees per second.
    float GetAngularVelocity() const;
    void AddForce(const Vector2f& force, int mode);
    bool IsSleeping() const;
    bool IsBodyActive() const;
    void SetSleeping(bool sleeping);
    void ResetBody();
    void RestoreAngularVelocity();
    void ResetPoseRecord() { m_Interpolating = false; }
    void BeginInterpolationStep();
    // Turns the body towards the angle (radians) by velocity, for one step.
    void RotateByVelocity(float targetAngle);
    // The game object's own active rigid body other than excluded, else the nearest on a parent.
    static Rigidbody2D* FindForGameObject(const GameObject& gameObject, const Rigidbody2D* excluded);

    b2Body* GetBody() const { return m_Body; }
    b2Joint* GetFreezeJoint(int axis) const { return m_FreezeJoints[axis]; }

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    friend class Physics2DManager;

    void OnTransformChanged(MessageData& data);
    void OnLayersChanged(MessageData& data);
    void OnAnimatorMoveBuiltin(MessageData& data);
    void SetLastWrittenFromTransform();

    float m_Mass;
    float m_LinearDrag;
    float m_AngularDrag;
    float m_GravityScale;
    bool m_IsKinematic;
    bool m_UseAutoMass;
    int32_t m_Constraints;
    uint8_t m_Interpolate;
    uint8_t m_SleepingMode;
    uint8_t m_CollisionDetection;
    b2Body* m_Body;
    b2Joint* m_FreezeJoints[2];
    ListNode<Rigidbody2D> m_DepthNode;
    ListNode<Rigidbody2D> m_InterpolationNode;
    Pose m_PreviousPose;
    Pose m_LastWrittenPose;
    Pose m_CurrentPose;
    float m_SavedAngularVelocity;
    bool m_Guard;
    bool m_Interpolating;
    bool m_AngularVelocityPending;
};

template<class TransferFunction>
void Rigidbody2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_UseAutoMass, "m_UseAutoMass", 1);
    transfer.Align();
    transfer.Transfer(m_Mass, "m_Mass", 1);
    transfer.Transfer(m_LinearDrag, "m_LinearDrag");
    transfer.Transfer(m_AngularDrag, "m_AngularDrag");
    transfer.Transfer(m_GravityScale, "m_GravityScale");
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    transfer.Transfer(m_SleepingMode, "m_SleepingMode");
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
    transfer.Align();
    transfer.Transfer(m_Constraints, "m_Constraints", 0x400001);
    // The first version had one flag for a fixed angle.
    if (transfer.IsVersionSmallerOrEqual(1))
    {
        bool fixedAngle = (m_Constraints & kFreezeRotation) != 0;
        transfer.Transfer(fixedAngle, "m_FixedAngle");
        if constexpr (TransferFunction::IsReading())
            m_Constraints = fixedAngle ? (m_Constraints | kFreezeRotation) : (m_Constraints & ~int32_t(kFreezeRotation));
    }
}
