// The 2D contact filter and listener: which fixtures may touch (layers, enabled colliders, body
// kinds), and Box2D's per-fixture contact callbacks condensed into one record per pair of
// colliders, buffered during the step and sent afterwards as the six 2D collision and trigger
// messages.
#pragma once
#include <cstdint>
#include <unordered_map>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Physics2D/Box2DAdapter.h"

class Collider2D;
class Rigidbody2D;

// The record of one pair of colliders; the argument of the 2D collision messages (type 100007).
struct ContactPair2D
{
    // States of the pair.
    enum State : int32_t { kDead = 0, kEntered = 1, kExited = 2, kEnteredAndExited = 3, kStaying = 4, kRebuilt = 5 };

    Rigidbody2D* rigidbodyA = nullptr;
    Rigidbody2D* rigidbodyB = nullptr;
    Collider2D* colliderA = nullptr;
    Collider2D* colliderB = nullptr;
    int32_t pointCount = 0;
    int32_t contactCount = 0;
    Vector2f normal;            // from collider A towards collider B
    Vector2f points[2];
    float separations[2] = {0, 0};
    Vector2f relativeVelocity;  // B's body at the first point minus A's
    int32_t state = kDead;
    uint8_t perspective = 0;    // 1 while messages go to the A side
    uint8_t trigger = 0;
    uint8_t reported = 0;
    uint8_t enabled = 0;
};

class ContactFilter2D : public b2ContactFilter
{
public:
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
    // While set every new pair is refused (the flush of proxy moves without contacts).
    void SetSuppressNewContacts(bool suppress) { m_Suppress = suppress; }

private:
    bool m_Suppress = false;
};

class CollisionListener2D : public b2ContactListener
{
public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

    // Once per fixed step after the poses are written: the buffered changes become messages.
    void ProcessContacts();
    void MarkColliderChanged(const Collider2D& collider, int32_t state);
    void ForgetCollider(const Collider2D& collider);
    void ForgetRigidbody(const Rigidbody2D& rigidbody);
    void Clear();
    size_t GetPairCount() const { return m_Pairs.size(); }

private:
    struct PairKey
    {
        const Collider2D* low;
        const Collider2D* high;
        bool operator==(const PairKey& other) const { return low == other.low && high == other.high; }
    };
    struct PairKeyHash
    {
        size_t operator()(const PairKey& key) const;
    };
    static PairKey KeyOf(const Collider2D* a, const Collider2D* b);
    ContactPair2D* Find(b2Contact* contact);
    void Dispatch(ContactPair2D& record);

    std::unordered_map<PairKey, ContactPair2D, PairKeyHash> m_Pairs;
    dynamic_array<ContactPair2D> m_Reports{kMemDynamicArray};
};
