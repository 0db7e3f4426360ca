#include "Runtime/Physics/CharacterController.h"
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Transform/TransformChangeMask.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsPairFilter.h"
#include "Runtime/Physics/PhysicsScriptClasses.h"

namespace
{
constexpr float kSmallestControllerSize = 0.00001f;
constexpr float kPi = 3.14159265358979f;

struct ControllerHitRecord
{
    Collider* collider;
    Vector3f point;
    Vector3f normal;
    Vector3f direction;
    float length;
};

const Collider* ColliderNamedBy(const PhysicsKit::FilterData& data)
{
    return reinterpret_cast<const Collider*>(uintptr_t((uint64_t(data.word3) << 32) | uint64_t(data.word1)));
}

CharacterController* ControllerOf(const PhysicsKit::Controller* controller)
{
    return controller != nullptr ? static_cast<CharacterController*>(controller->getUserData()) : nullptr;
}
} // namespace

// Buffers the hits of the move in progress for the controllers whose game object hears them.
class ControllerHitReport : public PhysicsKit::UserControllerHitReport
{
public:
    void onShapeHit(const PhysicsKit::ControllerShapeHit& hit) override
    {
        Append(hit, hit.shape != nullptr ? static_cast<Collider*>(hit.shape->userData) : nullptr);
    }
    void onControllerHit(const PhysicsKit::ControllersHit& hit) override { Append(hit, ControllerOf(hit.other)); }
    std::vector<ControllerHitRecord> Take() { return std::move(m_Hits); }

private:
    void Append(const PhysicsKit::ControllerHit& hit, Collider* touched)
    {
        CharacterController* mover = ControllerOf(hit.controller);
        if (mover == nullptr || mover->GetGameObjectPtr() == nullptr || !mover->GetGameObjectPtr()->WillHandleMessage(kMsgOnControllerColliderHit))
            return;
        m_Hits.push_back(ControllerHitRecord{touched, Vector3f(float(hit.worldPos.x), float(hit.worldPos.y), float(hit.worldPos.z)),
                                             FromKit(hit.worldNormal), FromKit(hit.dir), hit.length});
    }
    std::vector<ControllerHitRecord> m_Hits;
};

// Two controllers collide when their layers do and neither ignores the other.
class ControllerFilterCallback : public PhysicsKit::ControllerFilterCallback
{
public:
    bool filter(const PhysicsKit::Controller& a, const PhysicsKit::Controller& b) override
    {
        CharacterController* first = ControllerOf(&a);
        CharacterController* second = ControllerOf(&b);
        PhysicsManager* manager = GetPhysicsManagerPtr();
        if (first == nullptr || second == nullptr || first->GetShape() == nullptr || second->GetShape() == nullptr || manager == nullptr)
            return true;
        const PhysicsKit::FilterData& da = first->GetShape()->getSimulationFilterData();
        const PhysicsKit::FilterData& db = second->GetShape()->getSimulationFilterData();
        const std::vector<uint32_t>& matrix = manager->GetLayerCollisionMatrix();
        const uint32_t layerA = da.word0 & 0xFF, layerB = db.word0 & 0xFF;
        if (layerA < matrix.size() && layerB < 32 && (matrix[layerA] & (1u << layerB)) == 0)
            return false;
        return !manager->LayersIgnoreEachOther(layerA, layerB) && !IgnorePair(da, db);
    }
};

namespace
{
ControllerHitReport s_HitReport;
ControllerFilterCallback s_ControllerFilter;
} // namespace

PhysicsKit::QueryHitType ControllerContactFilter::preFilter(const PhysicsKit::FilterData& queryData, const PhysicsKit::Shape& shape,
                                                            const PhysicsKit::Actor&)
{
    if (&shape == m_Shape)
        return PhysicsKit::kQueryHitNone;
    const PhysicsKit::FilterData& data = shape.getQueryFilterData();
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager != nullptr && manager->LayersIgnoreEachOther(queryData.word0 & 0xFF, data.word0 & 0xFF))
        return PhysicsKit::kQueryHitNone;
    if (IgnorePair(queryData, data))
        return PhysicsKit::kQueryHitNone;
    const Collider* collider = ColliderNamedBy(data);
    const Collider* self = ColliderNamedBy(queryData);
    if (collider != nullptr && self != nullptr && collider->GetGameObjectPtr() != nullptr && self->GetGameObjectPtr() != nullptr)
    {
        const Transform* own = &self->GetGameObjectPtr()->GetTransform();
        for (const Transform* t = &collider->GetGameObjectPtr()->GetTransform(); t != nullptr; t = t->GetParent())
            if (t == own)
                return PhysicsKit::kQueryHitNone;
    }
    return PhysicsKit::kQueryHitBlock;
}

CharacterController::CharacterController(MemoryLabel label, ObjectCreationMode mode)
    : Collider(label, mode), m_Controller(nullptr), m_MinMoveDistance(0.001f), m_SkinWidth(0.08f), m_SlopeLimit(45), m_StepOffset(0.3f),
      m_Height(2), m_Radius(0.3f), m_Center(0, 0, 0), m_DetectCollisions(true), m_VerticalSpeed(0), m_Velocity(0, 0, 0),
      m_CollisionFlags(0), m_LastMoveTime(0)
{
}

CharacterController::~CharacterController() { CharacterController::Cleanup(); }

void CharacterController::InitializeClass()
{
    RegisterMessageHandler(kClassID, kMsgOnAnimatorMoveBuiltin,
                           &MemberMessageHandler<CharacterController, &CharacterController::OnAnimatorMoveBuiltin>, 100006);
}

void CharacterController::SetDefaultValues()
{
    m_MinMoveDistance = 0.001f;
    m_SkinWidth = 0.08f;
    m_SlopeLimit = 45;
    m_StepOffset = 0.3f;
    m_Height = 2;
    m_Radius = 0.3f;
    m_Center = Vector3f(0, 0, 0);
}

// Sizes the capsule from the first renderer's local bounds (centre c, extents e): radius
// max(c.x + e.x, c.z + e.z), height 2 (c.y + e.y); the centre stays.
void CharacterController::Reset()
{
    AABB bounds;
    if (m_GameObject != nullptr && GetRendererLocalBounds(*m_GameObject, bounds))
    {
        SetRadius(std::max(bounds.m_Center.x + bounds.m_Extent.x, bounds.m_Center.z + bounds.m_Extent.z));
        SetHeight(2.0f * (bounds.m_Center.y + bounds.m_Extent.y));
        return;
    }
    SetRadius(0.5f);
    SetHeight(2);
}

// The Collider step creates the kit controller when the component is active and enabled (and
// releases it otherwise).
void CharacterController::AwakeAfterLoad(int mode)
{
    Collider::AwakeAfterLoad(mode);
    // A stored trigger flag is refused even while no kit controller exists.
    if (m_IsTrigger)
        SetIsTrigger(true);
}

void CharacterController::SetIsTrigger(bool trigger)
{
    if (trigger)
        ErrorStringObject("A Character Controller cannot be a trigger.", GetInstanceID());
    m_IsTrigger = false;
}

void CharacterController::ScaledSize(float radius, float height, const Vector3f& scale, float& kitRadius, float& kitHeight)
{
    const float r = radius * std::max(std::fabs(scale.x), std::fabs(scale.z));
    const float h = std::max(std::fabs(height * scale.y), kSmallestControllerSize) - 2.0f * r;
    kitRadius = std::max(r, kSmallestControllerSize);
    kitHeight = std::max(h, kSmallestControllerSize);
}

void CharacterController::ComputeScaledSize(float& radius, float& height) const
{
    const Vector3f scale = m_GameObject != nullptr ? m_GameObject->GetTransform().GetLossyScale() : Vector3f(1, 1, 1);
    ScaledSize(m_Radius, m_Height, scale, radius, height);
}

Vector3f CharacterController::CenterInWorld() const
{
    return m_GameObject != nullptr ? m_GameObject->GetTransform().TransformPoint(m_Center) : m_Center;
}

AABB CharacterController::GetBounds() const
{
    if (m_Shape == nullptr || m_GameObject == nullptr)
        return Collider::GetBounds();
    float r, h;
    ComputeScaledSize(r, h);
    return AABB(CenterInWorld(), Vector3f(r, r + h * 0.5f, r));
}

void CharacterController::Create(Rigidbody*)
{
    PhysicsKit::ControllerManager* kit = PhysicsManager::GetKitControllerManager();
    if (kit == nullptr)
        return;
    const Vector3f position = CenterInWorld();
    PhysicsKit::CapsuleControllerDesc desc;
    desc.type = PhysicsKit::kControllerCapsule;
    desc.position = PhysicsKit::ExtendedVec3{double(position.x), double(position.y), double(position.z)};
    desc.upDirection = PhysicsKit::Vec3{0, 1, 0};
    desc.slopeLimit = std::max(0.0f, std::cos(m_SlopeLimit / 360.0f * 2.0f * kPi));
    desc.invisibleWallHeight = 0;
    desc.maxJumpHeight = 0;
    desc.contactOffset = m_SkinWidth;
    desc.stepOffset = m_StepOffset;
    desc.density = 10;
    desc.scaleCoeff = 0.8f;
    desc.volumeGrowth = 1.5f;
    desc.reportCallback = &s_HitReport;
    desc.behaviorCallback = nullptr;
    desc.nonWalkableMode = PhysicsKit::kPreventClimbing;
    desc.keepTouchedShapes = true;
    desc.material = PhysicsManager::GetKitDefaultMaterial();
    desc.userData = this;
    ComputeScaledSize(desc.radius, desc.height);
    desc.climbingMode = PhysicsKit::kClimbingConstrained;

    if (m_Controller != nullptr)
        m_Controller->release();
    m_Controller = nullptr;
    m_Shape = nullptr;

    if (!desc.isValid())
    {
        if (ValidateParameters())
            ErrorStringObject("Uncaught error", GetInstanceID());
        return;
    }
    m_Controller = static_cast<PhysicsKit::CapsuleController*>(kit->createController(desc));
    if (m_Controller == nullptr)
        return;
    PhysicsKit::Actor* actor = m_Controller->getActor();
    m_Shape = actor != nullptr && actor->getNbShapes() > 0 ? actor->getShape(0) : nullptr;
    if (m_Shape == nullptr)
        return;
    m_Shape->userData = this;
    // The layer and this collider's address in both filter records; the actor is dynamic.
    const uint64_t address = uint64_t(uintptr_t(this));
    PhysicsKit::FilterData simulation;
    simulation.word0 = m_GameObject != nullptr ? m_GameObject->GetLayer() : 0;
    simulation.word1 = uint32_t(address);
    simulation.word3 = uint32_t(address >> 32);
    simulation.word2 = kFilterDynamicActor;
    PhysicsKit::FilterData query = simulation;
    query.word2 = 0;
    m_Shape->setSimulationFilterData(simulation);
    m_Shape->setQueryFilterData(query);
    SetCollisionsDisabled(!m_DetectCollisions);
    m_ContactFilter.m_Shape = m_Shape;
}

bool CharacterController::ValidateParameters()
{
    const InstanceID id = GetInstanceID();
    bool valid = true;
    if (m_SlopeLimit > 90)
    {
        ErrorStringObject("Slope Limit must be smaller than 90 degrees.", id);
        valid = false;
    }
    if (m_SlopeLimit < 0)
    {
        WarningStringObject("Slope Limit should be positive or zero, clamping to zero.", id);
        valid = false;
    }
    if (m_SkinWidth <= 0)
    {
        ErrorStringObject("Skin Width must be positive.", id);
        valid = false;
    }
    if (m_StepOffset <= 0)
    {
        ErrorStringObject("Step Offset must be positive.", id);
        valid = false;
    }
    float r, h;
    ComputeScaledSize(r, h);
    if (m_StepOffset > h + 2 * r)
    {
        ErrorStringObject(FormatString("Step Offset must be less or equal to %g + %g * 2", h, r).c_str(), id);
        return false;
    }
    return valid;
}

void CharacterController::ApplyScaledSize()
{
    if (m_Controller == nullptr)
        return;
    float r, h;
    ComputeScaledSize(r, h);
    m_Controller->setRadius(r);
    m_Controller->setHeight(h);
}

void CharacterController::ScaleChanged() { ApplyScaledSize(); }

void CharacterController::SetRadius(float radius)
{
    m_Radius = radius;
    ApplyScaledSize();
}

void CharacterController::SetHeight(float height)
{
    m_Height = height;
    ApplyScaledSize();
}

void CharacterController::SetDetectCollisions(bool detect)
{
    m_DetectCollisions = detect;
    if (m_Controller != nullptr && m_Shape != nullptr)
        SetCollisionsDisabled(!detect);
}

void CharacterController::Cleanup()
{
    if (m_Controller == nullptr)
        return;
    m_Controller->release();
    m_Controller = nullptr;
    m_Shape = nullptr;
    m_ContactFilter.m_Shape = nullptr;
}

void CharacterController::TransformChanged(int mask)
{
    if (m_Controller == nullptr)
        return;
    if ((mask & kChangeScale) != 0)
        ApplyScaledSize();
    if ((mask & kChangePosition) != 0)
    {
        const Vector3f p = CenterInWorld();
        m_Controller->setPosition(PhysicsKit::ExtendedVec3{double(p.x), double(p.y), double(p.z)});
        m_VerticalSpeed = 0;
    }
}

uint32_t CharacterController::Move(const Vector3f& motion)
{
    if (m_Controller == nullptr || m_Shape == nullptr)
        return 0;
    const PhysicsKit::ExtendedVec3 before = m_Controller->getPosition();
    m_Controller->invalidateCache();

    const PhysicsKit::FilterData ownQuery = m_Shape->getQueryFilterData();
    PhysicsKit::ControllerFilters filters;
    filters.filterData = &ownQuery;
    filters.filterCallback = &m_ContactFilter;
    filters.filterFlags = PhysicsKit::kQueryStatic | PhysicsKit::kQueryDynamic | PhysicsKit::kQueryPrefilter;
    filters.cctFilterCallback = &s_ControllerFilter;

    PhysicsManager* manager = GetPhysicsManagerPtr();
    const double now = manager != nullptr ? manager->GetSimulatedTime() : 0.0;
    const float elapsed = m_LastMoveTime > 0 ? float(now - m_LastMoveTime) : 0.0f;
    m_LastMoveTime = now;

    const uint32_t flags = m_Controller->move(ToKit(motion), m_MinMoveDistance, elapsed, filters);

    // Handlers may move controllers themselves: this move's hits leave the report before delivery.
    const bool wasDisallowed = IsDestroyImmediateDisallowed();
    SetDestroyImmediateDisallowed(true);
    std::vector<ControllerHitRecord> hits = s_HitReport.Take();
    const ScriptingClassPtr hitClass = hits.empty() ? nullptr : PhysicsScriptClasses::Get().controllerColliderHit;
    for (const ControllerHitRecord& record : hits)
    {
        if (hitClass != nullptr && m_GameObject != nullptr)
        {
            ScriptingControllerColliderHit* hit = reinterpret_cast<ScriptingControllerColliderHit*>(ScriptingObjectNew(hitClass));
            hit->controller = GetManagedWrapper(this);
            hit->collider = GetManagedWrapper(record.collider);
            hit->point = record.point;
            hit->normal = record.normal;
            hit->moveDirection = record.direction;
            hit->moveLength = record.length;
            hit->push = 0;
            MessageData data(kMessageParamAnyObject, intptr_t(hit));
            m_GameObject->SendMessageAny(kMsgOnControllerColliderHit, data);
        }
        if (m_Controller == nullptr)
        {
            SetDestroyImmediateDisallowed(wasDisallowed);
            return flags;
        }
    }
    SetDestroyImmediateDisallowed(wasDisallowed);

    m_CollisionFlags = flags;
    if ((flags & kCollidedBelow) != 0 && m_VerticalSpeed < 0)
        m_VerticalSpeed = 0;

    const PhysicsKit::ExtendedVec3 after = m_Controller->getPosition();
    TimeManager* time = GetTimeManagerPtr();
    const float inverseDelta = time != nullptr ? time->GetInvDeltaTime() : 0.0f;
    m_Velocity = Vector3f(float(after.x - before.x), float(after.y - before.y), float(after.z - before.z)) * inverseDelta;

    if (m_GameObject != nullptr)
    {
        // This class does not hear the change it makes.
        SetMessageSupport(kClassID, kMsgOnTransformChanged.messageID, false);
        Transform& transform = m_GameObject->GetTransform();
        const Vector3f offset = transform.TransformPoint(m_Center) - transform.GetPosition();
        transform.SetPosition(Vector3f(float(after.x), float(after.y), float(after.z)) - offset);
        SetMessageSupport(kClassID, kMsgOnTransformChanged.messageID, true);
    }
    return flags;
}

void CharacterController::OnAnimatorMoveBuiltin(MessageData& data)
{
    if (!m_Enabled)
        return;
    RootMotionData* motion = data.GetObject<RootMotionData>();
    if (motion == nullptr)
        return;
    TimeManager* time = GetTimeManagerPtr();
    const float dt = time != nullptr ? time->GetDeltaTime() : 0.0f;
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        m_VerticalSpeed += dt * manager->GetGravity().y;
    const float w = std::clamp(motion->gravityWeight, 0.0f, 1.0f);
    Vector3f displacement = motion->displacement;
    displacement.y = dt * m_VerticalSpeed * w + displacement.y * (1.0f - w);
    Move(displacement);
    if (m_GameObject != nullptr)
        m_GameObject->GetTransform().SetRotation(motion->rotation);
    motion->applied = 1;
}
