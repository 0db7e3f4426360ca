#include "Runtime/Physics2D/Box2DAdapter.h"
#include <cmath>
#include "Runtime/Physics2D/CollisionListener2D.h"

namespace Box2D
{
    namespace
    {
        float s_PolygonRadius = b2_polygonRadius; // main thread only
        float s_VelocityThreshold = 1.0f;

        // b2Contact::Update is protected; a pointer to it formed through a derived class is the
        // legal way to call it on any contact.
        struct ContactUpdateAccess : b2Contact
        {
            static auto UpdateMember() { return &ContactUpdateAccess::Update; }
        };

        constexpr float kWeldDistanceSquared = 0.5f * b2_linearSlop * 0.5f * b2_linearSlop;
    }

    void SetPolygonRadius(float radius) { s_PolygonRadius = radius; }
    float GetPolygonRadius() { return s_PolygonRadius; }
    void SetVelocityThreshold(float threshold) { s_VelocityThreshold = threshold; }
    float GetVelocityThreshold() { return s_VelocityThreshold; }

    void ApplyVelocityThreshold(b2World& world)
    {
        for (b2Body* body = world.GetBodyList(); body != nullptr; body = body->GetNext())
            for (b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
                fixture->SetRestitutionThreshold(s_VelocityThreshold);
        for (b2Contact* contact = world.GetContactList(); contact != nullptr; contact = contact->GetNext())
            contact->ResetRestitutionThreshold();
    }

    void WakeBody(b2Body& body)
    {
        if (!body.IsAwake())
            body.SetAwake(true);
    }

    FixtureMass SumFixtureMass(const b2Body& body, float (*density)(const b2Fixture&))
    {
        FixtureMass sum;
        b2Vec2 moment(0, 0);
        for (const b2Fixture* fixture = body.GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
        {
            if (fixture->IsSensor())
                continue;
            const float d = density(*fixture);
            if (d == 0)
                continue;
            b2MassData data;
            fixture->GetShape()->ComputeMass(&data, d);
            sum.mass += data.mass;
            moment += data.mass * data.center;
            sum.inertia += data.I;
        }
        if (sum.mass > 0)
            sum.center = (1.0f / sum.mass) * moment;
        return sum;
    }

    void SetBodyMass(b2Body& body, float mass, const b2Vec2& localCenter, float centroidalInertia)
    {
        // SetMassData takes the inertia about the body origin and removes mass·|c|² itself.
        b2MassData data;
        data.mass = mass;
        data.center = localCenter;
        data.I = centroidalInertia > 0 ? centroidalInertia + mass * b2Dot(localCenter, localCenter) : 0.0f;
        body.SetMassData(&data);
    }

    void FlushProxyMovesWithoutContacts(b2World& world, ContactFilter2D& filter)
    {
        filter.SetSuppressNewContacts(true);
        // The world owns its contact manager and is not const; its accessor only hands out a const view.
        const_cast<b2ContactManager&>(world.GetContactManager()).FindNewContacts();
        filter.SetSuppressNewContacts(false);
    }

    void UpdateSensorContacts(b2World& world, b2ContactListener* listener)
    {
        const auto update = ContactUpdateAccess::UpdateMember();
        for (b2Contact* contact = world.GetContactList(); contact != nullptr;)
        {
            // The update may end the contact but never destroys it; the next one is safe either way.
            b2Contact* next = contact->GetNext();
            b2Fixture* a = contact->GetFixtureA();
            b2Fixture* b = contact->GetFixtureB();
            if (contact->IsEnabled() && (a->IsSensor() || b->IsSensor()))
            {
                const b2Body* bodyA = a->GetBody();
                const b2Body* bodyB = b->GetBody();
                const bool moving = (bodyA->IsAwake() && bodyA->GetType() != b2_staticBody) || (bodyB->IsAwake() && bodyB->GetType() != b2_staticBody);
                if (moving)
                    (contact->*update)(listener);
            }
            contact = next;
        }
    }

    bool IsValidPolygon(const b2Vec2* points, int count)
    {
        if (count < 3 || count > b2_maxPolygonVertices)
            return false;
        b2Vec2 kept[b2_maxPolygonVertices];
        int keptCount = 0;
        for (int i = 0; i < count; ++i)
        {
            if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y))
                return false;
            bool unique = true;
            for (int j = 0; j < keptCount; ++j)
                if (b2DistanceSquared(points[i], kept[j]) < kWeldDistanceSquared)
                {
                    unique = false;
                    break;
                }
            if (unique)
                kept[keptCount++] = points[i];
        }
        if (keptCount < 3)
            return false;

        // Gift wrapping from the rightmost point (lowest on a tie).
        int first = 0;
        for (int i = 1; i < keptCount; ++i)
            if (kept[i].x > kept[first].x || (kept[i].x == kept[first].x && kept[i].y < kept[first].y))
                first = i;
        int hull[b2_maxPolygonVertices];
        int hullCount = 0;
        int current = first;
        for (;;)
        {
            if (hullCount == b2_maxPolygonVertices)
                return false;
            hull[hullCount++] = current;
            int candidate = 0;
            for (int j = 1; j < keptCount; ++j)
            {
                if (candidate == current)
                {
                    candidate = j;
                    continue;
                }
                const b2Vec2 r = kept[candidate] - kept[current];
                const b2Vec2 v = kept[j] - kept[current];
                const float c = b2Cross(r, v);
                if (c < 0 || (c == 0 && v.LengthSquared() > r.LengthSquared()))
                    candidate = j;
            }
            current = candidate;
            if (candidate == first)
                break;
        }
        if (hullCount < 3)
            return false;

        float area = 0;
        for (int i = 0; i < hullCount; ++i)
        {
            const b2Vec2& p1 = kept[hull[i]];
            const b2Vec2& p2 = kept[hull[(i + 1) % hullCount]];
            if ((p2 - p1).LengthSquared() <= b2_epsilon * b2_epsilon)
                return false;
            area += 0.5f * b2Cross(p1, p2);
        }
        return std::isfinite(area) && area > b2_epsilon;
    }

    bool CollideCircle(const b2CircleShape& circle, const b2Transform& circleTransform, const b2Shape& shape, int childIndex,
                       const b2Transform& shapeTransform, b2WorldManifold& worldManifold, int& pointCount)
    {
        b2Manifold manifold;
        manifold.pointCount = 0;
        float radius = shape.m_radius;
        switch (shape.GetType())
        {
            case b2Shape::e_polygon:
                b2CollidePolygonAndCircle(&manifold, static_cast<const b2PolygonShape*>(&shape), shapeTransform, &circle, circleTransform);
                break;
            case b2Shape::e_circle:
                b2CollideCircles(&manifold, static_cast<const b2CircleShape*>(&shape), shapeTransform, &circle, circleTransform);
                break;
            case b2Shape::e_edge:
                b2CollideEdgeAndCircle(&manifold, static_cast<const b2EdgeShape*>(&shape), shapeTransform, &circle, circleTransform);
                break;
            case b2Shape::e_chain:
            {
                b2EdgeShape edge;
                static_cast<const b2ChainShape&>(shape).GetChildEdge(&edge, childIndex);
                radius = edge.m_radius;
                b2CollideEdgeAndCircle(&manifold, &edge, shapeTransform, &circle, circleTransform);
                break;
            }
            default: return false;
        }
        pointCount = manifold.pointCount;
        if (pointCount == 0)
            return false;
        // The shape is side A: the normal points from the shape towards the circle.
        worldManifold.Initialize(&manifold, shapeTransform, radius, circleTransform, circle.m_radius);
        return true;
    }
}
