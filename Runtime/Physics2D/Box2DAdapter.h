// The one place that knows which Box2D the 2D module runs on: Debian's stock 2.4.1. The module was
// written against a library whose solver constants are run-time variables, whose mass computation
// keeps the rigid body's mass, whose contact manager can flush proxy moves without contacts and
// whose step ends with a sensor update; these functions give those behaviours on the stock library.
// Everything else uses Box2D's published interface through this header.
#pragma once
#include <box2d/box2d.h>
#include <box2d/b2_time_of_impact.h>
#include <cstdint>
#include "Runtime/Foundation/Math/Vector2.h"

class Collider2D;
class Rigidbody2D;
class ContactFilter2D;

namespace Box2D
{
    // The solver constants compiled into the library (they cannot follow the settings).
    constexpr float kMaxTranslation = b2_maxTranslation;
    constexpr float kMaxRotation = b2_maxRotation;
    constexpr float kMaxLinearCorrection = b2_maxLinearCorrection;
    constexpr float kMaxAngularCorrection = b2_maxAngularCorrection;
    constexpr float kBaumgarte = b2_baumgarte;
    constexpr float kToiBaumgarte = b2_toiBaumgarte;
    constexpr float kTimeToSleep = b2_timeToSleep;
    constexpr float kLinearSleepTolerance = b2_linearSleepTolerance;
    constexpr float kAngularSleepTolerance = b2_angularSleepTolerance;

    inline b2Vec2 ToB2(const Vector2f& v) { return b2Vec2(v.x, v.y); }
    inline Vector2f FromB2(const b2Vec2& v) { return Vector2f(v.x, v.y); }

    inline Collider2D* ColliderOf(const b2Fixture* fixture) { return fixture != nullptr ? reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer) : nullptr; }
    inline Rigidbody2D* RigidbodyOf(const b2Body* body) { return body != nullptr ? reinterpret_cast<Rigidbody2D*>(const_cast<b2Body*>(body)->GetUserData().pointer) : nullptr; }
    inline void SetUserData(b2FixtureDef& def, Collider2D* collider) { def.userData.pointer = reinterpret_cast<uintptr_t>(collider); }
    inline void SetUserData(b2BodyDef& def, Rigidbody2D* rigidbody) { def.userData.pointer = reinterpret_cast<uintptr_t>(rigidbody); }

    // The per-run tuning the stock library takes per shape or per fixture: the skin radius of new
    // polygons and the restitution threshold of new fixtures.
    void SetPolygonRadius(float radius);
    float GetPolygonRadius();
    void SetVelocityThreshold(float threshold);
    float GetVelocityThreshold();
    // Gives every fixture and contact of the world the current velocity threshold.
    void ApplyVelocityThreshold(b2World& world);

    // Wakes a body that sleeps; an awake body is left alone (its sleep timer keeps running).
    void WakeBody(b2Body& body);

    // The fixtures' mass data with the engine's densities: density(fixture) answers the density of
    // each non-sensor fixture (0 skips it). mass and center are 0 when nothing has mass; inertia is
    // about the body origin.
    struct FixtureMass
    {
        float mass = 0;
        b2Vec2 center{0, 0};
        float inertia = 0;
    };
    FixtureMass SumFixtureMass(const b2Body& body, float (*density)(const b2Fixture&));
    // Gives a dynamic body the mass and the inertia about its centre (0 with fixed rotation) with
    // the centre of mass at the local centre; Box2D moves the world centre and the velocity with it.
    void SetBodyMass(b2Body& body, float mass, const b2Vec2& localCenter, float centroidalInertia);

    // Processes the broad phase's pending proxy moves while the filter refuses every new pair, so
    // moved proxies stand at their new places and no contact arises.
    void FlushProxyMovesWithoutContacts(b2World& world, ContactFilter2D& filter);

    // Updates every enabled contact with a sensor and an awake non-static body once more, so that
    // trigger contacts reflect the positions the step solved.
    void UpdateSensorContacts(b2World& world, b2ContactListener* listener);

    // The checks b2PolygonShape::Set makes (which falls back to a unit box instead of failing).
    bool IsValidPolygon(const b2Vec2* points, int count);

    // The contact manifold between a circle and one child of a shape, in world space; false when
    // the shapes do not touch. The circle cast builds its hits with it.
    bool CollideCircle(const b2CircleShape& circle, const b2Transform& circleTransform, const b2Shape& shape, int childIndex,
                       const b2Transform& shapeTransform, b2WorldManifold& manifold, int& pointCount);
}
