#include "Runtime/Physics/Rigidbody.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Misc/RootMotionData.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/TransformChangedMessageGuard.h"

namespace
{
constexpr float kSmallestInertia = 1.1920929e-7f;
// The report request of filter word 0 (above the layer byte) for a game object's message mask.
uint32_t ReportRequest(uint32_t mask)
{
    if ((mask & kSupportsOnCollisionStay) != 0)
        return 0x21C00;
    if ((mask & kSupportsOnCollisionEnterExit) != 0)
        return 0x21400;
    return 0;
}

bool NonZero(const Vector3f& v) { return v.x != 0 || v.y != 0 || v.z != 0; }

PhysicsKit::Pose MakePose(const Vector3f& position, const Quaternionf& rotation) { return PhysicsKit::Pose{ToKit(rotation), ToKit(position)}; }
} // namespace

Rigidbody::Rigidbody(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode),
      m_Actor(nullptr),
      m_Mass(1),
      m_Drag(0),
      m_AngularDrag(0.05f),
      m_InScene(false),
      m_AutomaticInertia(true),
      m_AutomaticCenterOfMass(true),
      m_UseGravity(true),
      m_IsKinematic(false),
      m_Constraints(0),
      m_CollisionDetection(kDiscrete),
      m_AppliedCollisionDetection(kDiscrete),
      m_DetectCollisions(true),
      m_AppliedDetectCollisions(true),
      m_Interpolate(kNoInterpolation),
      m_StateBits(0),
      m_Interpolation(nullptr)
{
    m_DepthNode.owner = this;
}

// CleanupBeforeDelete released the actor; a rigid body deleted without it must not leave the kit
// an actor that names it.
Rigidbody::~Rigidbody() { ReleaseActor(false); }

void Rigidbody::InitializeClass()
{
    RegisterMessageHandler(kClassID, kMsgOnTransformChanged, &MemberMessageHandler<Rigidbody, &Rigidbody::OnTransformChanged>, kMessageParamInt);
    RegisterMessageHandler(kClassID, kMsgOnAnimatorMoveBuiltin, &MemberMessageHandler<Rigidbody, &Rigidbody::OnAnimatorMoveBuiltin>, 100006);
}

bool Rigidbody::IsUnitQuaternion(const Quaternionf& q)
{
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w))
        return false;
    return std::fabs(Magnitude(q) - 1.0f) < 0.01f;
}

void Rigidbody::CleanupBeforeDelete()
{
    ReleaseActor(false);
    Super::CleanupBeforeDelete();
}

void Rigidbody::CheckConsistency()
{
    Super::CheckConsistency();
    if (!(m_Mass > kMinMass))
        m_Mass = kMinMass;
}

void Rigidbody::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    const bool active = m_GameObject != nullptr && m_GameObject->IsActiveInHierarchy();
    Create(active);
    if (m_Actor == nullptr)
        return;
    if ((mode & 1) == 0)
    {
        SetIsKinematic(m_IsKinematic);
        SetMass(m_Mass);
        m_Actor->setLinearDamping(m_Drag);
        m_Actor->setAngularDamping(m_AngularDrag);
        SetUseGravity(m_UseGravity);
        SetCollisionDetectionMode(m_CollisionDetection);
        SetDetectCollisions(m_DetectCollisions);
        SetConstraints(m_Constraints);
    }
    UpdateInterpolationRecord();
    if (active)
        SetPoseFromTransform();
    if (!m_IsKinematic)
        m_StateBits &= ~uint32_t(kPoseFromTransform);
    // A body joining an active object takes the colliders below it onto its actor.
    if ((mode & 8) != 0)
        BroadcastForceRecreateCollider();
    UpdateDepthPlacement();
}

void Rigidbody::SetDefaultValues()
{
    if (m_Actor != nullptr)
    {
        SetMass(1);
        m_AngularDrag = 0.05f;
        m_Actor->setAngularDamping(0.05f);
        m_Drag = 0;
        m_Actor->setLinearDamping(0);
        SetConstraints(0);
        SetIsKinematic(false);
        WakeUp();
        m_Actor->setActorFlag(PhysicsKit::kActorDisableGravity, false);
        m_UseGravity = true;
        SetCollisionDetectionMode(kDiscrete);
    }
    else
    {
        m_Drag = 0;
        m_Constraints = 0;
        m_Mass = 1;
        m_AngularDrag = 0.05f;
        m_IsKinematic = false;
        m_UseGravity = true;
        m_CollisionDetection = m_AppliedCollisionDetection = kDiscrete;
        m_DetectCollisions = m_AppliedDetectCollisions = true;
    }
    m_Interpolate = kNoInterpolation;
}

void Rigidbody::Create(bool addToScene)
{
    if (!PhysicsManager::IsKitRunning())
        return;
    if (m_Actor != nullptr && m_InScene == addToScene)
        return;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    PhysicsKit::Actor* actor = PhysicsManager::GetKitPhysics()->createRigidDynamic(PhysicsKit::Pose());
    if (actor == nullptr)
        return;
    if (manager != nullptr)
    {
        actor->setSolverIterationCounts(uint32_t(manager->GetSolverIterationCount()), 1);
        actor->setSleepThreshold(manager->GetSleepThreshold());
    }
    actor->userData = this;
    if (m_Actor != nullptr)
    {
        // The state moves into the new actor; the colliders settle elsewhere meanwhile.
        const PhysicsKit::Pose centre = m_Actor->getCMassLocalPose();
        const Vector3f inertia = FromKit(m_Actor->getMassSpaceInertiaTensor());
        const Vector3f linear = FromKit(m_Actor->getLinearVelocity());
        const Vector3f angular = FromKit(m_Actor->getAngularVelocity());
        uint32_t positionIterations = 0, velocityIterations = 0;
        m_Actor->getSolverIterationCounts(positionIterations, velocityIterations);
        const float sleepThreshold = m_Actor->getSleepThreshold();
        ReleaseActor(true);
        m_Actor = actor;
        m_InScene = addToScene;
        if (!m_AutomaticInertia)
        {
            SetInertiaTensorRotation(FromKit(centre.q));
            SetInertiaTensor(inertia);
        }
        if (!m_AutomaticCenterOfMass)
            SetCenterOfMass(FromKit(centre.p));
        SetVelocity(linear);
        SetAngularVelocity(angular);
        m_Actor->setSolverIterationCounts(positionIterations, 1);
        m_Actor->setSleepThreshold(sleepThreshold);
        SetIsKinematic(m_IsKinematic);
        SetMass(m_Mass);
        m_Actor->setLinearDamping(m_Drag);
        m_Actor->setAngularDamping(m_AngularDrag);
        SetUseGravity(m_UseGravity);
        SetCollisionDetectionMode(m_CollisionDetection);
        SetDetectCollisions(m_DetectCollisions);
        SetConstraints(m_Constraints);
    }
    else
    {
        m_Actor = actor;
        m_InScene = addToScene;
        actor->setMassSpaceInertiaTensor(PhysicsKit::Vec3{1, 1, 1});
        actor->setMass(m_Mass);
        actor->setLinearDamping(m_Drag);
        actor->setAngularDamping(m_AngularDrag);
        actor->setActorFlag(PhysicsKit::kActorDisableGravity, !m_UseGravity);
        actor->setKinematic(m_IsKinematic);
    }
    if (addToScene)
    {
        PhysicsManager::GetKitScene()->addActor(*m_Actor);
        SupportedMessagesDidChange(m_GameObject != nullptr ? m_GameObject->GetSupportedMessages() : 0);
    }
    UpdateInterpolationRecord();
}

void Rigidbody::CollectColliders(std::vector<Collider*>& out) const
{
    out.clear();
    if (m_Actor == nullptr)
        return;
    for (uint32_t i = 0; i < m_Actor->getNbShapes(); ++i)
        if (Collider* collider = static_cast<Collider*>(m_Actor->getShape(i)->userData))
            out.push_back(collider);
}

void Rigidbody::ReleaseActor(bool recreateColliders)
{
    std::vector<Collider*> colliders;
    if (m_Actor != nullptr)
    {
        CollectColliders(colliders);
        for (Collider* collider : colliders)
            collider->Cleanup();
        // Releasing the actor takes it out of its scene first.
        m_Actor->release();
        m_Actor = nullptr;
        m_InScene = false;
        if (recreateColliders)
            for (Collider* collider : colliders)
                collider->RecreateIgnoring(this);
    }
    if (m_Interpolation != nullptr)
    {
        m_Interpolation->link.Unlink();
        VEXEL_DELETE(m_Interpolation, kMemPhysics);
        m_Interpolation = nullptr;
    }
    m_AppliedCollisionDetection = m_CollisionDetection;
    m_AppliedDetectCollisions = m_DetectCollisions;
    m_DepthNode.Unlink();
}

void Rigidbody::Deactivate(int mode)
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
    {
        std::vector<Collider*> colliders;
        CollectColliders(colliders);
        for (Collider* collider : colliders)
            manager->ColliderLeaves(*collider);
    }
    // A hierarchy being destroyed keeps its actor until the body is deleted.
    if (mode != 2)
        Create(false);
    m_DepthNode.Unlink();
    Super::Deactivate(mode);
}

void Rigidbody::UpdateInterpolationRecord()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (m_Interpolate != kNoInterpolation && m_InScene && manager != nullptr)
    {
        if (m_Interpolation == nullptr)
        {
            m_Interpolation = VEXEL_NEW(RigidbodyInterpolationInfo, kMemPhysics);
            m_Interpolation->link.owner = m_Interpolation;
            m_Interpolation->body = this;
            manager->AddInterpolation(*m_Interpolation);
        }
        return;
    }
    if (m_Interpolation != nullptr)
    {
        m_Interpolation->link.Unlink();
        VEXEL_DELETE(m_Interpolation, kMemPhysics);
        m_Interpolation = nullptr;
    }
}

void Rigidbody::SetInterpolation(uint8_t interpolation)
{
    m_Interpolate = interpolation;
    UpdateInterpolationRecord();
}

void Rigidbody::UpdateDepthPlacement()
{
    m_DepthNode.Unlink();
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (m_InScene && manager != nullptr && m_GameObject != nullptr)
        manager->AddToDepthList(m_DepthNode, m_GameObject->GetTransform().GetDepth());
}

void Rigidbody::SetPoseFromTransform()
{
    if (m_Actor == nullptr || m_GameObject == nullptr)
        return;
    const Transform& transform = m_GameObject->GetTransform();
    const PhysicsKit::Pose pose = MakePose(transform.GetPosition(), transform.GetRotation());
    if (m_Actor->isKinematic())
    {
        if (m_InScene)
            m_Actor->setKinematicTarget(pose);
        m_StateBits |= kPoseFromTransform;
    }
    m_Actor->setGlobalPose(pose, true);
}

void Rigidbody::BroadcastForceRecreateCollider()
{
    if (m_GameObject == nullptr)
        return;
    MessageData data;
    m_GameObject->GetTransform().SendMessageToSubtree(kMsgForceRecreateCollider, data);
}

bool Rigidbody::HasConcaveMeshCollider() const
{
    std::vector<Collider*> colliders;
    CollectColliders(colliders);
    for (Collider* collider : colliders)
        if (const MeshCollider* mesh = dynamic_pptr_cast<MeshCollider>(collider))
            if (!mesh->GetConvex())
                return true;
    return false;
}

void Rigidbody::UpdateMassDistribution()
{
    if (m_Actor == nullptr)
        return;
    if (m_Actor->isKinematic())
    {
        m_Actor->setMass(m_Mass);
        return;
    }
    if (!m_AutomaticInertia && !m_AutomaticCenterOfMass)
        return;
    bool solid = false;
    for (uint32_t i = 0; i < m_Actor->getNbShapes(); ++i)
        if ((m_Actor->getShape(i)->getFlags() & PhysicsKit::kShapeTrigger) == 0)
            solid = true;
    if (solid)
    {
        const PhysicsKit::Pose centre = m_Actor->getCMassLocalPose();
        const PhysicsKit::Vec3 inertia = m_Actor->getMassSpaceInertiaTensor();
        m_Actor->setMassAndUpdateInertia(m_Mass, m_AutomaticCenterOfMass ? nullptr : &centre.p);
        if (!m_AutomaticInertia)
        {
            m_Actor->setCMassLocalPose(PhysicsKit::Pose{centre.q, m_Actor->getCMassLocalPose().p});
            m_Actor->setMassSpaceInertiaTensor(inertia);
        }
        if (m_Constraints != 0)
            ApplyConstraints();
        return;
    }
    if (m_AutomaticCenterOfMass)
        m_Actor->setCMassLocalPose(PhysicsKit::Pose{m_Actor->getCMassLocalPose().q, PhysicsKit::Vec3()});
    if (m_AutomaticInertia)
    {
        m_Actor->setMass(m_Mass);
        m_Actor->setMassSpaceInertiaTensor(PhysicsKit::Vec3{1, 1, 1});
        if (m_Constraints != 0)
            ApplyConstraints();
    }
}

void Rigidbody::ApplyConstraints()
{
    if (m_Actor == nullptr || m_GameObject == nullptr)
        return;
    const PhysicsKit::Pose centre = m_Actor->getCMassLocalPose();
    const Vector3f localCentre = FromKit(centre.p);
    const Transform& transform = m_GameObject->GetTransform();
    const PhysicsKit::Pose global = m_Actor->getGlobalPose();
    const Quaternionf actorRotation = FromKit(global.q);
    Vector3f velocity = FromKit(m_Actor->getLinearVelocity());

    // Frozen position axes keep the centre of mass where the transform holds it.
    const Vector3f fromTransform = transform.GetPosition() + RotateVectorByQuat(transform.GetRotation(), localCentre);
    const Vector3f fromActor = FromKit(global.p) + RotateVectorByQuat(actorRotation, localCentre);
    Vector3f worldCentre = fromActor;
    const int positionBits[3] = {kFreezePositionX, kFreezePositionY, kFreezePositionZ};
    for (int axis = 0; axis < 3; ++axis)
        if ((m_Constraints & positionBits[axis]) != 0)
        {
            worldCentre[axis] = fromTransform[axis];
            velocity[axis] = 0;
        }
    const bool kinematic = m_Actor->isKinematic();
    if (!kinematic)
        m_Actor->setLinearVelocity(ToKit(velocity), false);

    if ((m_Constraints & kFreezeRotation) != 0)
    {
        // Frozen rotation axes lose their inertia, so nothing turns the body about them again.
        const Quaternionf massFrame = actorRotation * FromKit(centre.q);
        Vector3f angular = RotateVectorByQuat(Conjugate(massFrame), FromKit(m_Actor->getAngularVelocity()));
        Vector3f inertia = FromKit(m_Actor->getMassSpaceInertiaTensor());
        const int rotationBits[3] = {kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ};
        bool changed = false;
        for (int axis = 0; axis < 3; ++axis)
            if ((m_Constraints & rotationBits[axis]) != 0 && inertia[axis] > 0)
            {
                inertia[axis] = 0;
                angular[axis] = 0;
                changed = true;
            }
        if (changed)
        {
            m_Actor->setMassSpaceInertiaTensor(ToKit(inertia));
            if (!kinematic)
                m_Actor->setAngularVelocity(ToKit(RotateVectorByQuat(massFrame, angular)), true);
        }
    }
    m_Actor->setGlobalPose(MakePose(worldCentre - RotateVectorByQuat(actorRotation, localCentre), actorRotation), false);
}

float Rigidbody::GetMass() const { return m_Actor != nullptr ? m_Actor->getMass() : m_Mass; }

void Rigidbody::SetMass(float mass)
{
    m_Mass = std::clamp(mass, kMinMass, kMaxMass);
    if (m_Actor == nullptr)
        return;
    if (m_AutomaticInertia)
        UpdateMassDistribution();
    else
        m_Actor->setMass(m_Mass);
}

void Rigidbody::SetDrag(float drag)
{
    m_Drag = drag;
    if (m_Actor != nullptr)
        m_Actor->setLinearDamping(drag);
}

void Rigidbody::SetAngularDrag(float drag)
{
    m_AngularDrag = drag;
    if (m_Actor != nullptr)
        m_Actor->setAngularDamping(drag);
}

void Rigidbody::SetConstraints(int32_t constraints)
{
    if (constraints == m_Constraints)
        return;
    if ((m_Constraints & ~constraints) != 0)
        WakeUp();
    m_Constraints = constraints;
    UpdateMassDistribution();
}

void Rigidbody::SetFreezeRotation(bool freeze)
{
    SetConstraints(freeze ? (m_Constraints | kFreezeRotation) : (m_Constraints & ~int32_t(kFreezeRotation)));
}

void Rigidbody::SetUseGravity(bool use)
{
    if (use)
        WakeUp();
    if (m_Actor != nullptr)
        m_Actor->setActorFlag(PhysicsKit::kActorDisableGravity, !use);
    m_UseGravity = use;
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic;
    if (m_Actor == nullptr || m_Actor->isKinematic() == kinematic)
        return;
    // Concave mesh colliders may sit on kinematic bodies only: they leave before the body turns
    // dynamic and come back after it turned kinematic.
    const bool concave = m_InScene && HasConcaveMeshCollider();
    if (!kinematic && concave)
        BroadcastForceRecreateCollider();
    m_Actor->setKinematic(kinematic);
    if (kinematic && concave)
        BroadcastForceRecreateCollider();
    UpdateInterpolationRecord();
    UpdateMassDistribution();
    m_IsKinematic = m_Actor->isKinematic();
    m_StateBits &= ~uint32_t(kPoseFromTransform);
    if (!m_IsKinematic)
        WakeUp();
}

void Rigidbody::SetCollisionDetectionMode(int32_t mode)
{
    if (mode == m_AppliedCollisionDetection)
        return;
    m_CollisionDetection = m_AppliedCollisionDetection = mode;
    std::vector<Collider*> colliders;
    CollectColliders(colliders);
    for (Collider* collider : colliders)
        collider->ReCreate();
}

void Rigidbody::SetDetectCollisions(bool detect)
{
    if (detect == m_AppliedDetectCollisions)
        return;
    m_DetectCollisions = m_AppliedDetectCollisions = detect;
    std::vector<Collider*> colliders;
    CollectColliders(colliders);
    for (Collider* collider : colliders)
        collider->ReCreate();
}

void Rigidbody::SetInertiaTensor(const Vector3f& tensor)
{
    m_AutomaticInertia = false;
    if (!(tensor.x > kSmallestInertia) || !(tensor.y > kSmallestInertia) || !(tensor.z > kSmallestInertia))
    {
        ErrorStringObject("Inertia tensor must be larger then zero in all coordinates.", GetInstanceID());
        return;
    }
    if (m_Actor != nullptr)
        m_Actor->setMassSpaceInertiaTensor(ToKit(tensor));
}

void Rigidbody::SetInertiaTensorRotation(const Quaternionf& rotation)
{
    m_AutomaticInertia = false;
    if (m_Actor != nullptr)
        m_Actor->setCMassLocalPose(PhysicsKit::Pose{ToKit(rotation), m_Actor->getCMassLocalPose().p});
}

void Rigidbody::SetCenterOfMass(const Vector3f& center)
{
    if (m_Actor != nullptr)
        m_Actor->setCMassLocalPose(PhysicsKit::Pose{m_Actor->getCMassLocalPose().q, ToKit(center)});
    m_AutomaticCenterOfMass = false;
    UpdateMassDistribution();
}

Vector3f Rigidbody::GetVelocity() const { return m_Actor != nullptr ? FromKit(m_Actor->getLinearVelocity()) : Vector3f(0, 0, 0); }
Vector3f Rigidbody::GetAngularVelocity() const { return m_Actor != nullptr ? FromKit(m_Actor->getAngularVelocity()) : Vector3f(0, 0, 0); }

void Rigidbody::SetVelocity(const Vector3f& velocity)
{
    Vector3f v = velocity;
    const int bits[3] = {kFreezePositionX, kFreezePositionY, kFreezePositionZ};
    for (int axis = 0; axis < 3; ++axis)
        if ((m_Constraints & bits[axis]) != 0)
            v[axis] = 0;
    if (m_Actor != nullptr)
        m_Actor->setLinearVelocity(ToKit(v), true);
}

void Rigidbody::SetAngularVelocity(const Vector3f& velocity)
{
    Vector3f v = velocity;
    const int bits[3] = {kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ};
    for (int axis = 0; axis < 3; ++axis)
        if ((m_Constraints & bits[axis]) != 0)
            v[axis] = 0;
    if (m_Actor != nullptr)
        m_Actor->setAngularVelocity(ToKit(v), true);
}

void Rigidbody::AddForce(const Vector3f& force, int mode)
{
    if (m_Actor == nullptr || !m_InScene || !NonZero(force) || m_Actor->isKinematic())
        return;
    switch (mode)
    {
    case kImpulse:
        m_Actor->addForce(ToKit(force), PhysicsKit::kForceModeImpulse, true);
        break;
    case kVelocityChange:
        m_Actor->addForce(ToKit(force * m_Mass), PhysicsKit::kForceModeImpulse, true);
        break;
    case kAcceleration:
        m_Actor->addForce(ToKit(force * m_Mass), PhysicsKit::kForceModeForce, true);
        break;
    default:
        m_Actor->addForce(ToKit(force), PhysicsKit::kForceModeForce, true);
        break;
    }
}

Vector3f Rigidbody::GetPosition() const { return m_Actor != nullptr ? FromKit(m_Actor->getGlobalPose().p) : Vector3f(0, 0, 0); }
Quaternionf Rigidbody::GetRotation() const { return m_Actor != nullptr ? FromKit(m_Actor->getGlobalPose().q) : Quaternionf(0, 0, 0, 1); }

void Rigidbody::SetKinematicTargetPosition(const Vector3f* position, const Quaternionf* rotation)
{
    if (!m_InScene)
        return;
    PhysicsKit::Pose target;
    if (!m_Actor->getKinematicTarget(target))
        target = m_Actor->getGlobalPose();
    if (position != nullptr)
        target.p = ToKit(*position);
    if (rotation != nullptr)
        target.q = ToKit(*rotation);
    m_Actor->setKinematicTarget(target);
}

void Rigidbody::SetPosition(const Vector3f& position)
{
    if (m_Actor == nullptr)
        return;
    PhysicsKit::Pose pose = m_Actor->getGlobalPose();
    pose.p = ToKit(position);
    if (m_Actor->isKinematic())
    {
        SetKinematicTargetPosition(&position, nullptr);
        m_StateBits &= ~uint32_t(kPoseFromTransform);
    }
    else if (m_Interpolation != nullptr)
        m_Interpolation->skip = true;
    m_Actor->setGlobalPose(pose, true);
}

void Rigidbody::SetRotation(const Quaternionf& rotation)
{
    if (!IsUnitQuaternion(rotation))
    {
        ErrorStringObject("Rotation quaternions must be unit length.", GetInstanceID());
        return;
    }
    if (m_Actor == nullptr)
        return;
    PhysicsKit::Pose pose = m_Actor->getGlobalPose();
    pose.q = ToKit(rotation);
    if (m_Actor->isKinematic())
    {
        SetKinematicTargetPosition(nullptr, &rotation);
        m_StateBits &= ~uint32_t(kPoseFromTransform);
    }
    else if (m_Interpolation != nullptr)
        m_Interpolation->skip = true;
    m_Actor->setGlobalPose(pose, true);
}

void Rigidbody::MoveRotation(const Quaternionf& rotation)
{
    if (!IsUnitQuaternion(rotation))
    {
        ErrorStringObject("Rotation quaternions must be unit length.", GetInstanceID());
        return;
    }
    if (m_Actor == nullptr)
        return;
    if (m_Actor->isKinematic())
    {
        SetKinematicTargetPosition(nullptr, &rotation);
        m_StateBits &= ~uint32_t(kPoseFromTransform);
        return;
    }
    m_Actor->setGlobalPose(PhysicsKit::Pose{ToKit(rotation), m_Actor->getGlobalPose().p}, true);
}

bool Rigidbody::IsSleeping() const { return m_Actor != nullptr && m_Actor->isSleeping(); }

void Rigidbody::WakeUp()
{
    if (m_Actor != nullptr && m_Actor->isDynamic() && !m_Actor->isKinematic() && m_Actor->getScene() != nullptr)
        m_Actor->wakeUp();
}

void Rigidbody::SupportedMessagesDidChange(uint32_t mask)
{
    if (m_Actor == nullptr)
        return;
    if ((mask & kSupportsOnTriggerStay) != 0)
        if (PhysicsManager* manager = GetPhysicsManagerPtr())
            manager->CopyLiveTriggerPairsToStayMap(*this);
    const uint32_t request = ReportRequest(mask);
    for (uint32_t i = 0; i < m_Actor->getNbShapes(); ++i)
    {
        PhysicsKit::Shape& shape = *m_Actor->getShape(i);
        PhysicsKit::FilterData data = shape.getSimulationFilterData();
        data.word0 = (data.word0 & 0xFF) | request;
        shape.setSimulationFilterData(data);
    }
}

void Rigidbody::OnTransformChanged(MessageData& data)
{
    const int mask = data.GetInt();
    if (m_Actor == nullptr || m_GameObject == nullptr)
        return;
    const bool kinematic = m_Actor->isKinematic();
    // While physics writes its own poses, an awake body keeps the pose it computed.
    if (!kinematic && !TransformChangedMessageGuard::IsPoseWriteBackOn() && !m_Actor->isSleeping())
        return;
    const Transform& transform = m_GameObject->GetTransform();
    PhysicsKit::Pose pose = m_Actor->getGlobalPose();
    const bool whole = ((mask & kChangePosition) != 0 && (mask & kChangeRotation) != 0) || (mask & kChangeScale) != 0;
    if (whole)
        pose = MakePose(transform.GetPosition(), transform.GetRotation());
    else if ((mask & kChangeRotation) != 0)
        pose.q = ToKit(transform.GetRotation());
    else if ((mask & kChangePosition) != 0)
        pose.p = ToKit(transform.GetPosition());
    else
        return;
    if (kinematic)
    {
        if ((mask & kChangeAnimatePhysics) == 0)
            m_Actor->setGlobalPose(pose, true);
        if (m_InScene)
        {
            const Vector3f position = FromKit(pose.p);
            const Quaternionf rotation = FromKit(pose.q);
            const bool rotated = whole || (mask & kChangeRotation) != 0;
            const bool moved = whole || (mask & kChangePosition) != 0;
            SetKinematicTargetPosition(moved ? &position : nullptr, rotated ? &rotation : nullptr);
        }
        m_StateBits |= kPoseFromTransform;
        return;
    }
    m_Actor->setGlobalPose(pose, true);
    if (m_Interpolation != nullptr)
        m_Interpolation->skip = true;
}

void Rigidbody::OnAnimatorMoveBuiltin(MessageData& data)
{
    RootMotionData* motion = data.GetObject<RootMotionData>();
    if (m_Actor == nullptr || motion == nullptr || motion->applied != 0)
        return;
    if (m_Actor->isKinematic())
    {
        SetPosition(FromKit(m_Actor->getGlobalPose().p) + motion->displacement);
        SetRotation(motion->rotation);
    }
    else
    {
        const Quaternionf r = FromKit(m_Actor->getGlobalPose().q);
        const Quaternionf inverse = Conjugate(r);
        const TimeManager* time = GetTimeManagerPtr();
        const float inverseDelta = time != nullptr ? time->GetInvDeltaTime() : 0.0f;
        const Vector3f desired = RotateVectorByQuat(inverse, motion->displacement * inverseDelta);
        const Vector3f current = RotateVectorByQuat(inverse, FromKit(m_Actor->getLinearVelocity()));
        const float w = motion->gravityWeight;
        const Vector3f local(desired.x, current.y * w + desired.y * (1 - w), desired.z);
        if ((m_Actor->getActorFlags() & PhysicsKit::kActorDisableGravity) == 0)
            if (PhysicsManager* manager = GetPhysicsManagerPtr())
                AddForce(manager->GetGravity() * -(1 - w), kForce);
        SetVelocity(RotateVectorByQuat(r, local));
        MoveRotation(motion->rotation);
    }
    motion->applied = 1;
}
