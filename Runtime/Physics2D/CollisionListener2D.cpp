#include "Runtime/Physics2D/CollisionListener2D.h"
#include <functional>
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Messages/MessageIdentifier.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
// The body a collider moves with for velocities: its rigid body's, else the ground body.
const b2Body* VelocityBodyOf(const Rigidbody2D* rigidbody)
{
    if (rigidbody != nullptr && rigidbody->GetBody() != nullptr)
        return rigidbody->GetBody();
    return Physics2DWorld::GetGroundBody();
}

b2Vec2 PointVelocity(const b2Body* body, const b2Vec2& point)
{
    if (body == nullptr)
        return b2Vec2(0, 0);
    return body->GetLinearVelocity() + b2Cross(body->GetAngularVelocity(), point - body->GetWorldCenter());
}

bool IsLive(const Collider2D* collider)
{
    return collider->GetGameObjectPtr() != nullptr && collider->GetGameObject().IsActiveInHierarchy() && collider->IsEnabledBehaviour();
}

void Send(Component* receiver, const MessageIdentifier& message, MessageData& data)
{
    if (receiver != nullptr && receiver->GetGameObjectPtr() != nullptr)
        receiver->GetGameObject().SendMessageAny(message, data);
}
} // namespace

bool ContactFilter2D::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB)
{
    if (m_Suppress)
        return false;
    if (fixtureA->GetBody()->GetType() != b2_dynamicBody && fixtureB->GetBody()->GetType() != b2_dynamicBody && !fixtureA->IsSensor() && !fixtureB->IsSensor())
        return false;
    const Collider2D* a = Box2D::ColliderOf(fixtureA);
    const Collider2D* b = Box2D::ColliderOf(fixtureB);
    if (a == nullptr || b == nullptr || !a->IsEnabledBehaviour() || !b->IsEnabledBehaviour())
        return false;
    // No effector class exists in this system, so no collider carries an effector in use and the
    // layer matrix decides for every pair.
    const Physics2DSettings* settings = GetPhysics2DSettings();
    if (settings == nullptr || a->GetGameObjectPtr() == nullptr || b->GetGameObjectPtr() == nullptr)
        return true;
    return !settings->GetIgnoreLayerCollision(int(a->GetGameObject().GetLayer()), int(b->GetGameObject().GetLayer()));
}

size_t CollisionListener2D::PairKeyHash::operator()(const PairKey& key) const
{
    const size_t low = std::hash<const void*>()(key.low);
    return low ^ (std::hash<const void*>()(key.high) + 0x9e3779b97f4a7c15ull + (low << 6) + (low >> 2));
}

CollisionListener2D::PairKey CollisionListener2D::KeyOf(const Collider2D* a, const Collider2D* b)
{
    if (b->GetInstanceID() < a->GetInstanceID())
        std::swap(a, b);
    return PairKey{a, b};
}

ContactPair2D* CollisionListener2D::Find(b2Contact* contact)
{
    const Collider2D* a = Box2D::ColliderOf(contact->GetFixtureA());
    const Collider2D* b = Box2D::ColliderOf(contact->GetFixtureB());
    if (a == nullptr || b == nullptr)
        return nullptr;
    auto found = m_Pairs.find(KeyOf(a, b));
    return found != m_Pairs.end() ? &found->second : nullptr;
}

void CollisionListener2D::BeginContact(b2Contact* contact)
{
    Collider2D* a = Box2D::ColliderOf(contact->GetFixtureA());
    Collider2D* b = Box2D::ColliderOf(contact->GetFixtureB());
    if (a == nullptr || b == nullptr)
        return;
    bool resume = false;
    ContactPair2D& record = m_Pairs[KeyOf(a, b)];
    if (record.colliderA != nullptr)
    {
        record.enabled = contact->IsEnabled();
        if (record.state == ContactPair2D::kEntered || record.state == ContactPair2D::kStaying)
        {
            ++record.contactCount;
            return;
        }
        resume = record.state == ContactPair2D::kRebuilt;
    }
    if (!resume)
        record.reported = 0;
    record.enabled = contact->IsEnabled();
    record.contactCount = 1;
    record.rigidbodyA = a->GetAttachedRigidbody();
    record.rigidbodyB = b->GetAttachedRigidbody();
    record.colliderA = a;
    record.colliderB = b;
    record.perspective = 0;
    record.state = resume ? ContactPair2D::kStaying : ContactPair2D::kEntered;
    record.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    record.pointCount = 0;
    record.relativeVelocity = Vector2f(0, 0);
}

void CollisionListener2D::PreSolve(b2Contact* contact, const b2Manifold*)
{
    ContactPair2D* record = Find(contact);
    if (record == nullptr)
        return;
    record->enabled = contact->IsEnabled();
    if (record->state != ContactPair2D::kEntered && record->state != ContactPair2D::kStaying && record->state != ContactPair2D::kRebuilt)
        return;
    const b2Manifold* manifold = contact->GetManifold();
    record->pointCount = manifold->pointCount;
    const b2Fixture* fixtureA = contact->GetFixtureA();
    const b2Fixture* fixtureB = contact->GetFixtureB();
    b2WorldManifold world;
    world.Initialize(manifold, fixtureA->GetBody()->GetTransform(), fixtureA->GetShape()->m_radius, fixtureB->GetBody()->GetTransform(),
                     fixtureB->GetShape()->m_radius);
    record->normal = Box2D::FromB2(world.normal);
    for (int i = 0; i < 2; ++i)
    {
        record->points[i] = Box2D::FromB2(world.points[i]);
        record->separations[i] = world.separations[i];
    }
    const b2Vec2 velocity = PointVelocity(VelocityBodyOf(record->rigidbodyB), world.points[0]) - PointVelocity(VelocityBodyOf(record->rigidbodyA), world.points[0]);
    record->relativeVelocity = Box2D::FromB2(velocity);
}

void CollisionListener2D::EndContact(b2Contact* contact)
{
    contact->SetEnabled(true);
    ContactPair2D* record = Find(contact);
    if (record == nullptr)
        return;
    if (--record->contactCount > 0)
        return;
    if (IsLive(record->colliderA) && IsLive(record->colliderB))
    {
        if (record->state != ContactPair2D::kDead && record->state != ContactPair2D::kRebuilt)
            record->state = record->reported != 0 ? ContactPair2D::kExited : ContactPair2D::kEnteredAndExited;
    }
    else
        record->state = ContactPair2D::kDead;
}

void CollisionListener2D::ProcessContacts()
{
    for (auto it = m_Pairs.begin(); it != m_Pairs.end();)
    {
        ContactPair2D& record = it->second;
        bool erase = false;
        switch (record.state)
        {
            case ContactPair2D::kDead: erase = true; break;
            case ContactPair2D::kEntered:
                record.reported = 1;
                m_Reports.push_back(record);
                record.state = ContactPair2D::kStaying;
                break;
            case ContactPair2D::kExited:
                m_Reports.push_back(record);
                erase = true;
                break;
            case ContactPair2D::kEnteredAndExited:
            {
                ContactPair2D entered = record;
                entered.state = ContactPair2D::kEntered;
                m_Reports.push_back(entered);
                record.state = ContactPair2D::kExited;
                m_Reports.push_back(record);
                erase = true;
                break;
            }
            case ContactPair2D::kStaying:
            {
                record.reported = 1;
                const bool awakeA = record.rigidbodyA != nullptr && record.rigidbodyA->GetBody() != nullptr && record.rigidbodyA->GetBody()->IsAwake();
                const bool awakeB = record.rigidbodyB != nullptr && record.rigidbodyB->GetBody() != nullptr && record.rigidbodyB->GetBody()->IsAwake();
                if (awakeA || awakeB)
                    m_Reports.push_back(record);
                break;
            }
            case ContactPair2D::kRebuilt:
                record.state = ContactPair2D::kExited;
                m_Reports.push_back(record);
                erase = true;
                break;
            default: erase = true; break;
        }
        it = erase ? m_Pairs.erase(it) : std::next(it);
    }

    // Receivers may forget colliders and rigid bodies while this runs; they mark the copies here.
    for (size_t i = 0; i < m_Reports.size(); ++i)
        Dispatch(m_Reports[i]);
    dynamic_array<ContactPair2D> none(kMemDynamicArray);
    m_Reports.swap(none);
}

void CollisionListener2D::Dispatch(ContactPair2D& record)
{
    const Physics2DSettings* settings = GetPhysics2DSettings();
    const bool changeStops = settings != nullptr && settings->GetChangeStopsCallbacks();
    // A record forgotten before its first message is not sent at all.
    const int state = record.state;
    if (state == ContactPair2D::kDead)
        return;
    const MessageIdentifier* message;
    if (record.trigger != 0)
        message = state == ContactPair2D::kEntered ? &kMsgOnTriggerEnter2D : state == ContactPair2D::kExited ? &kMsgOnTriggerExit2D : &kMsgOnTriggerStay2D;
    else
        message = state == ContactPair2D::kEntered ? &kMsgOnCollisionEnter2D : state == ContactPair2D::kExited ? &kMsgOnCollisionExit2D : &kMsgOnCollisionStay2D;

    Component* receivers[4] = {
        record.rigidbodyA,
        record.rigidbodyA != nullptr && record.rigidbodyA->GetGameObjectPtr() == record.colliderA->GetGameObjectPtr() ? nullptr : record.colliderA,
        record.rigidbodyB,
        record.rigidbodyB != nullptr && record.rigidbodyB->GetGameObjectPtr() == record.colliderB->GetGameObjectPtr() ? nullptr : record.colliderB,
    };
    for (int i = 0; i < 4; ++i)
    {
        if (i > 0 && changeStops && (record.state == ContactPair2D::kDead || record.state == ContactPair2D::kRebuilt))
            return;
        if (receivers[i] == nullptr)
            continue;
        const bool sideA = i < 2;
        MessageData data;
        if (record.trigger != 0)
            data = MessageData(kClassID_Collider2D, reinterpret_cast<intptr_t>(sideA ? record.colliderB : record.colliderA));
        else
        {
            record.perspective = sideA ? 1 : 0;
            data = MessageData(100007, reinterpret_cast<intptr_t>(&record));
        }
        Send(receivers[i], *message, data);
    }
}

void CollisionListener2D::MarkColliderChanged(const Collider2D& collider, int32_t state)
{
    for (auto& [key, record] : m_Pairs)
        if (record.state != ContactPair2D::kDead && (key.low == &collider || key.high == &collider))
            record.state = state;
    for (ContactPair2D& report : m_Reports)
        if (report.colliderA == &collider || report.colliderB == &collider)
            report.state = ContactPair2D::kDead;
}

void CollisionListener2D::ForgetCollider(const Collider2D& collider)
{
    for (auto it = m_Pairs.begin(); it != m_Pairs.end();)
        it = it->first.low == &collider || it->first.high == &collider ? m_Pairs.erase(it) : std::next(it);
    for (ContactPair2D& report : m_Reports)
        if (report.colliderA == &collider || report.colliderB == &collider)
            report.state = ContactPair2D::kDead;
}

void CollisionListener2D::ForgetRigidbody(const Rigidbody2D& rigidbody)
{
    for (auto it = m_Pairs.begin(); it != m_Pairs.end();)
        it = it->second.rigidbodyA == &rigidbody || it->second.rigidbodyB == &rigidbody ? m_Pairs.erase(it) : std::next(it);
    for (ContactPair2D& report : m_Reports)
        if (report.rigidbodyA == &rigidbody || report.rigidbodyB == &rigidbody)
            report.state = ContactPair2D::kDead;
}

void CollisionListener2D::Clear()
{
    m_Pairs.clear();
    dynamic_array<ContactPair2D> none(kMemDynamicArray);
    m_Reports.swap(none);
}
