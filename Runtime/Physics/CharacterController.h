// CharacterController: the collider that moves its game object by explicit displacements. It owns
// a kit controller (an upright capsule with a kinematic actor) while its game object is active and
// it is enabled; Move sweeps that capsule, writes the result to the transform, reports what it
// touched as "OnControllerColliderHit" and answers the collision flags.
#pragma once
#include "Platform/PhysicsKit/Controller.h"
#include "Runtime/Objects/Misc/RootMotionData.h"
#include "Runtime/Objects/Transform/TransformTransfer.h"
#include "Runtime/Physics/Collider.h"

class CharacterController;

// The kit's query pre-filter of one controller's moves: its own shape, ignored layers and pairs,
// and colliders on the controller's game object or its descendants never block it.
class ControllerContactFilter : public PhysicsKit::QueryFilterCallback
{
public:
    PhysicsKit::QueryHitType preFilter(const PhysicsKit::FilterData& queryData, const PhysicsKit::Shape& shape,
                                       const PhysicsKit::Actor& actor) override;
    PhysicsKit::QueryHitType postFilter(const PhysicsKit::FilterData&, const PhysicsKit::QueryHit&) override
    {
        return PhysicsKit::kQueryHitBlock;
    }
    PhysicsKit::Shape* m_Shape = nullptr; // the owning controller's shape
};

class CharacterController : public Collider
{
    VEXEL_DECLARE_OBJECT_CLASS(CharacterController, Collider, false)
public:
    enum { kClassVersion = 2 };
    // Bits of the collision flags Move answers.
    enum { kCollidedSides = 1, kCollidedAbove = 2, kCollidedBelow = 4 };

    CharacterController(MemoryLabel label, ObjectCreationMode mode);
    ~CharacterController() override;
    static void InitializeClass();

    void AwakeAfterLoad(int mode) override;
    void SetDefaultValues() override;
    void Reset() override;

    void SetIsTrigger(bool trigger) override;
    AABB GetBounds() const override;
    void Create(Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;
    void Cleanup() override;
    void TransformChanged(int mask) override;

    uint32_t Move(const Vector3f& motion);
    const Vector3f& GetVelocity() const { return m_Velocity; }
    const Vector3f& GetCenter() const { return m_Center; }
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    float GetSlopeLimit() const { return m_SlopeLimit; }
    void SetSlopeLimit(float limit) { m_SlopeLimit = limit; }
    float GetStepOffset() const { return m_StepOffset; }
    void SetStepOffset(float offset) { m_StepOffset = offset; }
    float GetSkinWidth() const { return m_SkinWidth; }
    float GetMinMoveDistance() const { return m_MinMoveDistance; }
    bool GetDetectCollisions() const { return m_DetectCollisions; }
    void SetDetectCollisions(bool detect);
    uint32_t GetCollisionFlags() const { return m_CollisionFlags; }
    float GetVerticalSpeed() const { return m_VerticalSpeed; }
    // The kit radius and the kit cylinder height from the fields and the transform's scale.
    void ComputeScaledSize(float& radius, float& height) const;
    static void ScaledSize(float radius, float height, const Vector3f& scale, float& kitRadius, float& kitHeight);
    // Logs what makes the kit refuse the controller; false when something does.
    bool ValidateParameters();
    PhysicsKit::CapsuleController* GetKitController() const { return m_Controller; }

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    friend class ControllerHitReport;
    void OnAnimatorMoveBuiltin(MessageData& data);
    Vector3f CenterInWorld() const;
    void ApplyScaledSize();

    PhysicsKit::CapsuleController* m_Controller;
    ControllerContactFilter m_ContactFilter;
    float m_MinMoveDistance;
    float m_SkinWidth;
    float m_SlopeLimit;
    float m_StepOffset;
    float m_Height;
    float m_Radius;
    Vector3f m_Center;
    bool m_DetectCollisions;
    float m_VerticalSpeed;
    Vector3f m_Velocity;
    uint32_t m_CollisionFlags;
    double m_LastMoveTime;
};

template<class TransferFunction>
void CharacterController::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_Height, "m_Height", 0x800);
    transfer.Transfer(m_Radius, "m_Radius", 0x800);
    transfer.Transfer(m_SlopeLimit, "m_SlopeLimit", 0x800);
    transfer.Transfer(m_StepOffset, "m_StepOffset", 0x800);
    transfer.Transfer(m_SkinWidth, "m_SkinWidth", 0x800);
    transfer.Transfer(m_MinMoveDistance, "m_MinMoveDistance");
    transfer.Transfer(m_Center, "m_Center", 0x200000);
    // Data of the first version may hold slopes above what it could walk; they are capped.
    if constexpr (TransferFunction::IsReading())
        if (transfer.IsVersionSmallerOrEqual(1) && m_SlopeLimit > 45)
            m_SlopeLimit = 45;
}
