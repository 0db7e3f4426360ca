#include "Runtime/Physics2D/Physics2DManager.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/BaseClasses/ClassIDs.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DQueries.h"
#include "Runtime/Physics2D/Physics2DScriptClasses.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
template<class T>
void InitListHead(ListNode<T>& head)
{
    head.next = head.previous = &head;
    head.owner = nullptr;
}

template<class T>
void UnlinkAll(ListNode<T>& head)
{
    while (head.next != &head)
        head.next->Unlink();
}

bool IsFinite(float value) { return std::isfinite(value); }

// Immediate destruction is refused while messages are dispatched.
class ForbidImmediateDestroy
{
public:
    ForbidImmediateDestroy() : m_Was(IsDestroyImmediateDisallowed()) { SetDestroyImmediateDisallowed(true); }
    ~ForbidImmediateDestroy() { SetDestroyImmediateDisallowed(m_Was); }

private:
    bool m_Was;
};

// The rotation with the twist about Z replaced by angle (radians), its tilt kept.
Quaternionf WithTwist(Quaternionf q, float angle)
{
    if (q.w < 0)
        q = Quaternionf(-q.x, -q.y, -q.z, -q.w);
    const float half = 0.5f * (angle - 2.0f * std::atan2(q.z, q.w));
    return Quaternionf(0, 0, std::sin(half), std::cos(half)) * q;
}
} // namespace

Physics2DManager* GetPhysics2DManager() { return static_cast<Physics2DManager*>(GetIPhysics2D()); }

Physics2DManager::Physics2DManager() : m_ColliderClasses(kMemPhysics), m_TransformMessages(1), m_BodiesChanged(1)
{
    for (ListNode<Rigidbody2D>& list : m_DepthLists)
        InitListHead(list);
    InitListHead(m_InterpolationList);
    Object::FindAllDerivedClasses(kClassID_Collider2D, m_ColliderClasses, true);
}

Physics2DManager::~Physics2DManager()
{
    for (ListNode<Rigidbody2D>& list : m_DepthLists)
        UnlinkAll(list);
    UnlinkAll(m_InterpolationList);
}

int Physics2DManager::GetDepthListIndex(const Rigidbody2D& rigidbody) const
{
    int depth = 0;
    for (const Transform* parent = rigidbody.GetGameObject().GetTransform().GetParent(); parent != nullptr; parent = parent->GetParent())
        ++depth;
    return std::min(depth, int(kDepthListCount) - 1);
}

void Physics2DManager::AddRigidbody(Rigidbody2D& rigidbody)
{
    rigidbody.m_DepthNode.InsertBefore(m_DepthLists[GetDepthListIndex(rigidbody)]);
    m_BodiesChanged = 1;
}

void Physics2DManager::RemoveRigidbody(Rigidbody2D& rigidbody)
{
    rigidbody.m_DepthNode.Unlink();
    rigidbody.m_InterpolationNode.Unlink();
    m_BodiesChanged = 1;
}

void Physics2DManager::SetColliderTransformMessages(bool on)
{
    for (int classID : m_ColliderClasses)
        SetMessageSupport(classID, kMsgOnTransformChanged.messageID, on);
    m_TransformMessages = on ? 1 : 0;
}

void Physics2DManager::FixedUpdate()
{
    b2World* world = Physics2DWorld::GetWorld();
    const Physics2DSettings* settings = GetPhysics2DSettings();
    const TimeManager* time = GetTimeManagerPtr();
    if (world == nullptr || settings == nullptr || time == nullptr)
        return;
    const float dt = time->GetFixedDeltaTime();

    for (ListNode<Rigidbody2D>* node = m_InterpolationList.next; node != &m_InterpolationList; node = node->next)
    {
        Rigidbody2D& rigidbody = *node->owner;
        if (!rigidbody.IsBodyActive())
            continue;
        if (rigidbody.m_Interpolate != Rigidbody2D::kNoInterpolation)
            rigidbody.BeginInterpolationStep();
        else
            rigidbody.ResetPoseRecord();
    }

    world->Step(dt, settings->GetVelocityIterations(), settings->GetPositionIterations());
    Box2D::UpdateSensorContacts(*world, Physics2DWorld::GetListener());

    SetColliderTransformMessages(false);
    if (m_BodiesChanged)
        UnlinkAll(m_InterpolationList);
    for (ListNode<Rigidbody2D>& list : m_DepthLists)
    {
        for (ListNode<Rigidbody2D>* node = list.next; node != &list;)
        {
            Rigidbody2D& rigidbody = *node->owner;
            node = node->next;
            if (!rigidbody.IsBodyActive())
                continue;
            b2Body* body = rigidbody.GetBody();
            rigidbody.RestoreAngularVelocity();
            if (m_BodiesChanged && rigidbody.m_Interpolate != Rigidbody2D::kNoInterpolation)
            {
                // At the front of the list.
                ListNode<Rigidbody2D>* first = m_InterpolationList.next;
                rigidbody.m_InterpolationNode.InsertBefore(*first);
            }
            if (!body->IsAwake())
                continue;
            b2Vec2 position = body->GetPosition();
            float angle = body->GetAngle();
            if (!IsFinite(position.x) || !IsFinite(position.y) || !IsFinite(angle))
            {
                rigidbody.ResetBody();
                position = body->GetPosition();
                angle = body->GetAngle();
            }
            Transform& transform = rigidbody.GetGameObject().GetTransform();
            Vector3f current;
            Quaternionf rotation;
            transform.GetPositionAndRotation(current, rotation);
            const Vector3f newPosition(position.x, position.y, current.z);
            const Quaternionf newRotation = WithTwist(rotation, angle);
            rigidbody.m_Guard = true;
            transform.SetPositionAndRotation(newPosition, newRotation);
            rigidbody.m_CurrentPose = Rigidbody2D::Pose{newPosition, newRotation};
            rigidbody.m_LastWrittenPose = rigidbody.m_CurrentPose;
            rigidbody.m_Guard = false;
        }
    }
    m_BodiesChanged = 0;
    SetColliderTransformMessages(true);

    ForbidImmediateDestroy forbid;
    if (CollisionListener2D* listener = Physics2DWorld::GetListener())
        listener->ProcessContacts();
}

void Physics2DManager::InterpolatePoses()
{
    if (m_InterpolationList.next == &m_InterpolationList)
        return;
    const TimeManager* time = GetTimeManagerPtr();
    if (time == nullptr)
        return;
    SetColliderTransformMessages(false);
    SetMessageSupport(kClassID_Rigidbody2D, kMsgOnTransformChanged.messageID, false);
    const float dt = time->GetFixedDeltaTime();
    const float elapsed = float(time->GetCurTime()) - float(time->GetFixedTime());
    const float ratio = dt > 0 ? std::min(elapsed / dt, 1.0f) : 1.0f;
    for (ListNode<Rigidbody2D>* node = m_InterpolationList.next; node != &m_InterpolationList; node = node->next)
    {
        Rigidbody2D& rigidbody = *node->owner;
        if (!rigidbody.IsBodyActive() || rigidbody.m_Interpolate == Rigidbody2D::kNoInterpolation || !rigidbody.m_Interpolating || !rigidbody.GetBody()->IsAwake())
            continue;
        Transform& transform = rigidbody.GetGameObject().GetTransform();
        const float z = transform.GetPosition().z;
        const Rigidbody2D::Pose& previous = rigidbody.m_PreviousPose;
        const Rigidbody2D::Pose& current = rigidbody.m_CurrentPose;
        Vector3f position;
        Quaternionf rotation;
        if (rigidbody.m_Interpolate == Rigidbody2D::kInterpolate)
        {
            const float t = ratio < 0 ? 0.0f : ratio;
            position = Vector3f(t * current.position.x + (1 - t) * previous.position.x, t * current.position.y + (1 - t) * previous.position.y, z);
            rotation = QuaternionSlerp(previous.rotation, current.rotation, t);
        }
        else
        {
            // Extrapolation keeps the rotation of the last step.
            const Vector2f velocity = rigidbody.GetVelocity();
            position = Vector3f(current.position.x + elapsed * velocity.x, current.position.y + elapsed * velocity.y, z);
            rotation = current.rotation;
        }
        rigidbody.m_Guard = true;
        transform.SetPositionAndRotation(position, rotation);
        rigidbody.m_LastWrittenPose = Rigidbody2D::Pose{position, rotation};
        rigidbody.m_Guard = false;
    }
    SetMessageSupport(kClassID_Rigidbody2D, kMsgOnTransformChanged.messageID, true);
    SetColliderTransformMessages(true);
}

ScriptingObjectPtr Physics2DManager::ConvertContactToScript(const ContactPair2D& record)
{
    const Physics2DScriptClasses& classes = Physics2DScriptClasses::Get();
    if (classes.collision2D == nullptr)
        return nullptr;
    const bool fromA = record.perspective != 0;
    Rigidbody2D* otherBody = fromA ? record.rigidbodyB : record.rigidbodyA;
    Collider2D* other = fromA ? record.colliderB : record.colliderA;
    Collider2D* self = fromA ? record.colliderA : record.colliderB;
    const float sign = fromA ? -1.0f : 1.0f;
    const Vector2f normal(record.normal.x * sign, record.normal.y * sign);
    // Managed references stay on the stack until they are stored in the collision.
    ScriptingCollision2D* collision = reinterpret_cast<ScriptingCollision2D*>(ScriptingObjectNew(classes.collision2D));
    collision->rigidbody = GetManagedWrapper(otherBody);
    collision->collider = GetManagedWrapper(other);
    collision->relativeVelocity = Vector2f(record.relativeVelocity.x * sign, record.relativeVelocity.y * sign);
    collision->enabled = record.enabled != 0 ? 1 : 0;
    collision->contacts = nullptr;
    if (classes.contactPoint2D != nullptr)
    {
        const int32_t count = std::clamp(record.pointCount, int32_t(0), int32_t(2));
        ManagedArray* contacts = ScriptingArrayNew(classes.contactPoint2D, sizeof(ScriptingContactPoint2D), count);
        for (int32_t i = 0; i < count; ++i)
        {
            ScriptingContactPoint2D& point = *static_cast<ScriptingContactPoint2D*>(ScriptingArrayElementPtr(contacts, i, sizeof(ScriptingContactPoint2D)));
            point.point = record.points[i];
            point.normal = normal;
            point.collider = GetManagedWrapper(other);
            point.otherCollider = GetManagedWrapper(self);
        }
        collision->contacts = contacts;
    }
    return collision;
}

Collider2D* Physics2DManager::OverlapPoint(const Vector2f& point, uint32_t layerMask, float minDepth, float maxDepth)
{
    dynamic_array<Collider2D*> found(kMemTempAlloc);
    return OverlapPointQuery2D::Run(point, layerMask, found, minDepth, maxDepth) > 0 ? found[0] : nullptr;
}

bool Physics2DManager::RaycastFromCamera(const Vector3f& origin, const Vector3f& direction, uint32_t layerMask, RaycastHit2D& hit, float distance)
{
    const float length = Magnitude(direction);
    if (!(length > 0))
        return false;
    const Vector3f unit = direction / length;
    const float reach = distance == std::numeric_limits<float>::infinity() ? 100000.0f : distance;
    const Vector3f end = origin + unit * reach;
    if (std::fabs(end.z - origin.z) <= 1e-6f)
        return false;
    dynamic_array<RaycastHit2D> hits(kMemTempAlloc);
    Raycast2DQuery query(Vector2f(origin.x, origin.y), Vector2f(end.x, end.y), layerMask, origin.z, end.z, hits);
    query.Run(true);
    const bool towardsPositive = unit.z > 0;
    std::stable_sort(hits.begin(), hits.end(), [towardsPositive](const RaycastHit2D& a, const RaycastHit2D& b) {
        return towardsPositive ? a.collider->GetDepth() < b.collider->GetDepth() : a.collider->GetDepth() > b.collider->GetDepth();
    });
    for (RaycastHit2D& candidate : hits)
    {
        const float depth = candidate.collider->GetDepth();
        const float normalZ = towardsPositive ? 1.0f : -1.0f;
        const float denominator = unit.z * normalZ;
        if (std::fabs(denominator) <= 1e-6f)
            continue;
        const float t = (depth - origin.z) * normalZ / denominator;
        if (!(t > 0))
            continue;
        const Vector2f point(origin.x + unit.x * t, origin.y + unit.y * t);
        if (!candidate.collider->ContainsPoint(point))
            continue;
        hit = candidate;
        hit.point = point;
        return true;
    }
    return false;
}

GameObject* Physics2DManager::GetHitObject(const RaycastHit2D& hit)
{
    if (hit.collider == nullptr)
        return nullptr;
    if (Rigidbody2D* rigidbody = hit.collider->GetAttachedRigidbody())
        return rigidbody->GetGameObjectPtr();
    return hit.collider->GetGameObjectPtr();
}

int Physics2DManager::CastParticleSegments(const ParticleSegment2D* segments, int count, ParticleHit2D* hits, uint32_t layerMask, int limit)
{
    int written = 0;
    const Physics2DSettings* settings = GetPhysics2DSettings();
    const bool startInColliders = settings == nullptr || settings->GetQueriesStartInColliders();
    dynamic_array<RaycastHit2D> results(kMemTempAlloc);
    // limit counts hits: never more than the output holds.
    for (int i = 0; i < count && written < limit; ++i)
    {
        const ParticleSegment2D& segment = segments[i];
        const Vector2f start(segment.start.x, segment.start.y);
        const Vector2f delta(segment.end.x - segment.start.x, segment.end.y - segment.start.y);
        const float distance = std::sqrt(delta.x * delta.x + delta.y * delta.y);
        CircleCast2DQuery query(start, segment.radius, delta, distance, layerMask, -std::numeric_limits<float>::infinity(),
                                std::numeric_limits<float>::infinity(), results);
        if (query.Run(startInColliders) == 0)
            continue;
        const RaycastHit2D& hit = results[0];
        const float skin = Box2D::GetPolygonRadius();
        ParticleHit2D& out = hits[written++];
        out.identifier = segment.identifier;
        out.point = Vector3f(hit.point.x + skin * hit.normal.x, hit.point.y + skin * hit.normal.y, segment.end.z);
        out.normal = Vector3f(hit.normal.x, hit.normal.y, 0);
        out.colliderInstanceID = hit.collider->GetInstanceID();
        Rigidbody2D* rigidbody = hit.collider->GetAttachedRigidbody();
        out.bodyInstanceID = rigidbody != nullptr ? rigidbody->GetInstanceID() : hit.collider->GetInstanceID();
    }
    return written;
}
