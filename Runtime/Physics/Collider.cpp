#include "Runtime/Physics/Collider.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Math/RotationConstruction.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectQueries.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Transform/TransformChangeMask.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsPairFilter.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
const char* const kActorCreationError = "Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?";
constexpr uint32_t kCreationFlags = PhysicsKit::kShapeSimulation | PhysicsKit::kShapeSceneQuery | PhysicsKit::kShapeVisualization;
} // namespace

Collider::Collider(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_Material(0), m_Shape(nullptr), m_IsTrigger(false), m_Enabled(true), m_ContactOffset(0)
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        m_ContactOffset = manager->GetDefaultContactOffset();
}

// Deactivation released the shape already; a collider deleted without it must not leave the kit a
// shape that names it.
Collider::~Collider() { Cleanup(); }

void Collider::InitializeClass()
{
    RegisterMessageHandler(kClassID, kMsgOnLayersChanged, &MemberMessageHandler<Collider, &Collider::OnLayersChanged>, 0);
    RegisterMessageHandler(kClassID, kMsgForceRecreateCollider, &MemberMessageHandler<Collider, &Collider::OnForceRecreate>, 0);
    RegisterMessageHandler(kClassID, kMsgOnTransformChanged, &MemberMessageHandler<Collider, &Collider::OnTransformChanged>, kMessageParamInt);
}

bool Collider::IsActiveAndEnabled() const
{
    return m_GameObject != nullptr && m_GameObject->IsActiveInHierarchy() && m_Enabled;
}

uint32_t Collider::ContactReportRequest(uint32_t supportedMessages)
{
    if ((supportedMessages & kSupportsOnCollisionStay) != 0)
        return 0x21C00;
    if ((supportedMessages & kSupportsOnCollisionEnterExit) != 0)
        return 0x21400;
    return 0;
}

void Collider::AwakeAfterLoad(int mode)
{
    Component::AwakeAfterLoad(mode);
    if (!IsActiveAndEnabled())
    {
        Cleanup();
        return;
    }
    if (m_Shape != nullptr)
    {
        if (SupportsMaterial())
            SetMaterial(m_Material);
        SetIsTrigger(m_IsTrigger);
    }
    CreateIfActive();
    UpdateRigidbodyMass();
}

void Collider::SetEnabled(bool enabled)
{
    if (m_Enabled == enabled)
        return;
    m_Enabled = enabled;
    if (!enabled)
        if (PhysicsManager* manager = GetPhysicsManagerPtr())
            manager->RemoveTriggerPairsOf(*this);
    Cleanup();
    CreateIfActive();
}

void Collider::Deactivate(int mode)
{
    (void)mode;
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->ColliderLeaves(*this);
    Cleanup();
    for (Collider* other : m_IgnoredColliders)
    {
        std::vector<Collider*>& list = other->m_IgnoredColliders;
        std::vector<Collider*>::iterator it = std::lower_bound(list.begin(), list.end(), this);
        if (it != list.end() && *it == this)
            list.erase(it);
    }
    m_IgnoredColliders.clear();
}

void Collider::Cleanup()
{
    if (m_Shape == nullptr)
        return;
    PhysicsKit::Actor* actor = m_Shape->getActor();
    if (actor != nullptr && actor->userData != nullptr)
        actor->detachShape(*m_Shape, true);
    else if (actor != nullptr)
        actor->release();
    m_Shape = nullptr;
}

void Collider::ReCreate()
{
    if (m_Shape == nullptr)
        return;
    Cleanup();
    Create(nullptr);
}

void Collider::CreateIfActive()
{
    if (m_Shape == nullptr && IsActiveAndEnabled())
        Create(nullptr);
}

Rigidbody* Collider::GetAttachedRigidbody() const
{
    if (m_Shape == nullptr || m_Shape->getActor() == nullptr)
        return nullptr;
    return static_cast<Rigidbody*>(m_Shape->getActor()->userData);
}

Rigidbody* Collider::FindNewAttachedRigidbody(const Rigidbody* ignore) const
{
    if (m_GameObject == nullptr)
        return nullptr;
    Rigidbody* own = m_GameObject->QueryComponent<Rigidbody>();
    if (own != nullptr && own != ignore && m_GameObject->IsActiveInHierarchy())
        return own;
    for (Transform* t = m_GameObject->GetTransform().GetParent(); t != nullptr; t = t->GetParent())
    {
        GameObject* go = t->GetGameObjectPtr();
        Rigidbody* body = go != nullptr ? go->QueryComponent<Rigidbody>() : nullptr;
        if (body != nullptr && body != ignore && go->IsActiveInHierarchy())
            return body;
    }
    return nullptr;
}

void Collider::RecreateIgnoring(Rigidbody* rigidbody)
{
    if (IsActiveAndEnabled())
        Create(rigidbody);
}

void Collider::UpdateRigidbodyMass()
{
    if (Rigidbody* body = GetAttachedRigidbody())
        body->UpdateMassDistribution();
}

bool Collider::ComputeLocalShapeMatrix(const Transform& rigidbodyTransform, Matrix4x4f& out) const
{
    out = rigidbodyTransform.GetWorldToLocalMatrixNoScale() * GetShapeWorldMatrix(m_GameObject->GetTransform());
    bool finite = true;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            if ((row < 3 || column == 3) && !std::isfinite(out.Get(row, column)))
                finite = false;
    if (!finite)
        ErrorStringObject((std::string("Infinity or NaN floating point numbers appear when calculating the transform matrix for a Collider. ") +
                           GetSceneHierarchyPathText(m_GameObject).c_str())
                              .c_str(),
                          GetInstanceID());
    return finite;
}

namespace
{
PhysicsKit::Pose PoseOfMatrix(const Matrix4x4f& matrix)
{
    Quaternionf rotation;
    MatrixToQuaternion(matrix, rotation);
    return PhysicsKit::Pose{ToKit(Normalize(rotation)), ToKit(matrix.GetPosition())};
}
} // namespace

void Collider::SetLocalPoseAndWake(const Matrix4x4f& matrix)
{
    if (m_Shape == nullptr)
        return;
    m_Shape->setLocalPose(PoseOfMatrix(matrix));
    PhysicsKit::Actor* actor = m_Shape->getActor();
    if (actor != nullptr && actor->isDynamic() && actor->getScene() != nullptr && !actor->isKinematic())
        actor->wakeUp();
}

void Collider::CreateShape(const PhysicsKit::Geometry& geometry, Rigidbody* ignoreRigidbody)
{
    if (!PhysicsManager::IsKitRunning())
        return;
    if (Rigidbody* body = FindNewAttachedRigidbody(ignoreRigidbody))
    {
        body->Create(true);
        PhysicsKit::Actor* actor = body->GetActor();
        if (actor == nullptr)
        {
            ErrorStringObject(kActorCreationError, GetInstanceID());
            return;
        }
        const int detection = body->GetCollisionDetectionMode();
        actor->setRigidBodyFlag(PhysicsKit::kRigidBodyEnableCCD, detection == Rigidbody::kContinuous || detection == Rigidbody::kContinuousDynamic);
        CreateShapeOnActor(geometry, *actor, detection, !body->GetDetectCollisions());
        if (m_Shape == nullptr)
        {
            ErrorStringObject(kActorCreationError, GetInstanceID());
            return;
        }
        Matrix4x4f local;
        if (ComputeLocalShapeMatrix(body->GetGameObject().GetTransform(), local))
            m_Shape->setLocalPose(PoseOfMatrix(local));
        if (body->HasAutomaticInertia() && (m_Shape->getFlags() & PhysicsKit::kShapeSimulation) != 0 && !actor->isKinematic())
            actor->setMassAndUpdateInertia(actor->getMass());
        return;
    }
    PhysicsKit::Actor* actor = PhysicsManager::GetKitPhysics()->createRigidStatic(PhysicsKit::Pose());
    if (actor == nullptr)
    {
        ErrorStringObject(kActorCreationError, GetInstanceID());
        return;
    }
    actor->userData = nullptr;
    CreateShapeOnActor(geometry, *actor, 0, false);
    if (m_Shape == nullptr)
    {
        actor->release();
        ErrorStringObject(kActorCreationError, GetInstanceID());
        return;
    }
    SetStaticActorPose();
    PhysicsManager::GetKitScene()->addActor(*actor);
    SupportedMessagesDidChange(m_GameObject != nullptr ? m_GameObject->GetSupportedMessages() : 0);
}

uint32_t Collider::ShapeFlagsFor(uint32_t flags, const PhysicsKit::Actor& actor) const
{
    if (m_IsTrigger)
        return (flags & ~7u) | PhysicsKit::kShapeSceneQuery | PhysicsKit::kShapeTrigger;
    const PhysicsKit::GeometryType type = m_Shape != nullptr ? m_Shape->getGeometry().type : PhysicsKit::kGeometrySphere;
    const bool meshOnFreeBody = actor.isDynamic() && !actor.isKinematic() &&
                                (type == PhysicsKit::kGeometryTriangleMesh || type == PhysicsKit::kGeometryHeightField);
    if (meshOnFreeBody)
        flags &= ~uint32_t(PhysicsKit::kShapeSimulation);
    else
        flags |= PhysicsKit::kShapeSimulation;
    return (flags | PhysicsKit::kShapeSceneQuery) & ~uint32_t(PhysicsKit::kShapeTrigger);
}

void Collider::CreateShapeOnActor(const PhysicsKit::Geometry& geometry, PhysicsKit::Actor& actor, int collisionDetection, bool collisionsDisabled)
{
    PhysicsKit::Material* material = PhysicsManager::GetKitDefaultMaterial();
    if (material == nullptr)
        return;
    m_Shape = actor.createShape(geometry, *material, kCreationFlags);
    if (m_Shape == nullptr)
        return;
    m_Shape->userData = this;
    const uint32_t flags = ShapeFlagsFor(m_Shape->getFlags(), actor);

    uint32_t mask = m_GameObject != nullptr ? m_GameObject->GetSupportedMessages() : 0;
    if (Rigidbody* body = static_cast<Rigidbody*>(actor.userData))
        if (body->GetGameObjectPtr() != nullptr)
            mask |= body->GetGameObjectPtr()->GetSupportedMessages();
    const uint64_t address = uint64_t(uintptr_t(this));
    PhysicsKit::FilterData simulation;
    simulation.word0 = (m_GameObject != nullptr ? m_GameObject->GetLayer() : 0) | ContactReportRequest(mask);
    simulation.word1 = uint32_t(address);
    simulation.word3 = uint32_t(address >> 32);
    simulation.word2 = (collisionDetection == 1 ? uint32_t(kFilterContinuous) : collisionDetection == 2 ? uint32_t(kFilterContinuous | kFilterContinuousDynamic) : 0u) |
                       (actor.isDynamic() ? uint32_t(kFilterDynamicActor) : uint32_t(kFilterStaticActor)) | (collisionsDisabled ? uint32_t(kFilterCollisionsDisabled) : 0u);
    PhysicsKit::FilterData query = simulation;
    query.word2 = 0;

    m_Shape->setSimulationFilterData(simulation);
    m_Shape->setQueryFilterData(query);
    m_Shape->setFlags(flags);
    m_Shape->setRestOffset(0);
    if (m_ContactOffset > 0)
        m_Shape->setContactOffset(m_ContactOffset);
    SetCollisionsDisabled(collisionsDisabled);
}

Matrix4x4f Collider::GetShapeWorldMatrix(const Transform& transform) const
{
    Matrix4x4f matrix;
    matrix.SetTR(transform.GetPosition(), transform.GetRotation());
    return matrix;
}

void Collider::SetStaticActorPoseFrom(const Vector3f& position, const Quaternionf& rotation)
{
    if (m_Shape == nullptr || m_Shape->getActor() == nullptr)
        return;
    m_Shape->getActor()->setGlobalPose(PhysicsKit::Pose{ToKit(rotation), ToKit(position)}, true);
}

void Collider::SetStaticActorPose()
{
    if (m_GameObject == nullptr)
        return;
    const Transform& transform = m_GameObject->GetTransform();
    SetStaticActorPoseFrom(transform.GetPosition(), transform.GetRotation());
}

void Collider::SetStaticActorPoseWithCenter(const Vector3f& center)
{
    if (m_GameObject == nullptr)
        return;
    const Transform& transform = m_GameObject->GetTransform();
    SetStaticActorPoseFrom(transform.TransformPoint(center), transform.GetRotation());
}

void Collider::TransformChanged(int mask)
{
    // A new parent may carry another rigid body than the one holding the shape.
    if ((mask & kChangeParent) != 0 && m_Shape != nullptr && GetAttachedRigidbody() != FindNewAttachedRigidbody(nullptr))
        ReCreate();
}

void Collider::ApplyTransformChange(int mask, bool poseWithCenter, const Vector3f& center, int massMask)
{
    Collider::TransformChanged(mask);
    if (m_Shape == nullptr)
        return;
    if ((mask & kChangeScale) != 0)
        ScaleChanged();
    if (m_Shape == nullptr)
        return;
    Rigidbody* body = GetAttachedRigidbody();
    if (body == nullptr)
    {
        if (poseWithCenter)
            SetStaticActorPoseWithCenter(center);
        else
            SetStaticActorPose();
        return;
    }
    Matrix4x4f local;
    if (ComputeLocalShapeMatrix(body->GetGameObject().GetTransform(), local))
        SetLocalPoseAndWake(local);
    if ((mask & massMask) != 0 || body->GetGameObjectPtr() != m_GameObject)
        UpdateRigidbodyMass();
}

void Collider::SupportedMessagesDidChange(uint32_t mask)
{
    if (m_Shape == nullptr || (m_Shape->getActor() != nullptr && m_Shape->getActor()->userData != nullptr))
        return;
    if ((mask & kSupportsOnTriggerStay) != 0)
        if (PhysicsManager* manager = GetPhysicsManagerPtr())
            manager->CopyLiveTriggerPairsToStayMap(*this);
    PhysicsKit::FilterData data = m_Shape->getSimulationFilterData();
    data.word0 = (data.word0 & 0xFF) | ContactReportRequest(mask);
    m_Shape->setSimulationFilterData(data);
}

void Collider::SetIsTrigger(bool trigger)
{
    m_IsTrigger = trigger;
    if (m_Shape == nullptr)
        return;
    m_Shape->setFlags(ShapeFlagsFor(m_Shape->getFlags(), *m_Shape->getActor()));
    UpdateRigidbodyMass();
}

void Collider::OnLayersChanged(MessageData&)
{
    if (m_Shape == nullptr || m_GameObject == nullptr)
        return;
    const uint64_t address = uint64_t(uintptr_t(this));
    PhysicsKit::FilterData simulation = m_Shape->getSimulationFilterData();
    PhysicsKit::FilterData query = m_Shape->getQueryFilterData();
    const uint32_t word0 = (simulation.word0 & 0xFFFFFF00u) | m_GameObject->GetLayer();
    simulation.word0 = query.word0 = word0;
    simulation.word1 = query.word1 = uint32_t(address);
    simulation.word3 = query.word3 = uint32_t(address >> 32);
    m_Shape->setSimulationFilterData(simulation);
    m_Shape->setQueryFilterData(query);
}

void Collider::OnForceRecreate(MessageData&)
{
    if (IsActiveAndEnabled())
        Create(nullptr);
}

void Collider::OnTransformChanged(MessageData& data) { TransformChanged(data.GetInt()); }

void Collider::SetMaterial(InstanceID material)
{
    if (!SupportsMaterial())
        ErrorString(FormatString("Setting the Material property is not supported for Colliders of type %s.", Object::GetClassName(*this)).c_str());
    m_Material = material;
    // Physic materials are not part of this system: every shape keeps the kit's default material.
    if (m_Shape != nullptr)
        m_Shape->setMaterial(PhysicsManager::GetKitDefaultMaterial());
}

void Collider::SetCollisionsDisabled(bool disabled)
{
    if (m_Shape == nullptr)
        return;
    PhysicsKit::FilterData data = m_Shape->getSimulationFilterData();
    data.word2 = disabled ? (data.word2 | kFilterCollisionsDisabled) : (data.word2 & ~uint32_t(kFilterCollisionsDisabled));
    m_Shape->setSimulationFilterData(data);
}

bool Collider::IsIgnoringCollider(const Collider* other) const
{
    return std::binary_search(m_IgnoredColliders.begin(), m_IgnoredColliders.end(), const_cast<Collider*>(other));
}

AABB Collider::GetBounds() const
{
    if (m_GameObject == nullptr)
        return AABB();
    if (m_Shape == nullptr)
        return AABB(m_GameObject->GetTransform().GetPosition(), Vector3f(0, 0, 0));
    PhysicsKit::Vec3 lo, hi;
    m_Shape->getWorldBounds(lo, hi, 1.0f);
    const Vector3f minimum = FromKit(lo), maximum = FromKit(hi);
    return AABB((minimum + maximum) * 0.5f, (maximum - minimum) * 0.5f);
}
