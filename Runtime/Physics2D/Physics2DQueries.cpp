#include "Runtime/Physics2D/Physics2DQueries.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DWorld.h"

namespace
{
constexpr float kLargest = 3.4028235e38f;
constexpr float kSmallestSquaredLength = 1.4210855e-14f;
constexpr float kStartOverlapTime = 1.1920929e-6f;

bool QueriesHitTriggers()
{
    const Physics2DSettings* settings = GetPhysics2DSettings();
    return settings == nullptr || settings->GetQueriesHitTriggers();
}

bool QueriesStartInColliders()
{
    const Physics2DSettings* settings = GetPhysics2DSettings();
    return settings == nullptr || settings->GetQueriesStartInColliders();
}

b2Sweep StillSweep(const b2Transform& transform)
{
    b2Sweep sweep;
    sweep.localCenter.SetZero();
    sweep.c0 = sweep.c = transform.p;
    sweep.a0 = sweep.a = transform.q.GetAngle();
    sweep.alpha0 = 0;
    return sweep;
}
} // namespace

DepthRange2D::DepthRange2D(float minDepth, float maxDepth)
{
    minimum = minDepth == -std::numeric_limits<float>::infinity() ? -kLargest : minDepth;
    maximum = maxDepth == std::numeric_limits<float>::infinity() ? kLargest : maxDepth;
    if (!(minimum < maximum))
        std::swap(minimum, maximum);
}

bool PassesQueryFilter(const b2Fixture& fixture, uint32_t layerMask, const DepthRange2D& range)
{
    if (fixture.IsSensor() && !QueriesHitTriggers())
        return false;
    const Collider2D* collider = Box2D::ColliderOf(&fixture);
    if (collider == nullptr || collider->GetGameObjectPtr() == nullptr)
        return false;
    if ((layerMask & collider->GetGameObject().GetLayerMask()) == 0)
        return false;
    return range.Contains(collider->GetDepth());
}

int OverlapPointQuery2D::Run(const Vector2f& point, uint32_t layerMask, dynamic_array<Collider2D*>& results, float minDepth, float maxDepth)
{
    results.clear();
    b2World* world = Physics2DWorld::GetWorld();
    if (world == nullptr)
        return 0;
    OverlapPointQuery2D query(point, layerMask, DepthRange2D(minDepth, maxDepth), results);
    b2AABB box;
    box.lowerBound = box.upperBound = Box2D::ToB2(point);
    world->QueryAABB(&query, box);
    std::stable_sort(results.begin(), results.end(), [](const Collider2D* a, const Collider2D* b) { return a->GetDepth() < b->GetDepth(); });
    return int(results.size());
}

bool OverlapPointQuery2D::ReportFixture(b2Fixture* fixture)
{
    if (!PassesQueryFilter(*fixture, m_LayerMask, m_Range))
        return true;
    Collider2D* collider = Box2D::ColliderOf(fixture);
    if (std::find(m_Results.begin(), m_Results.end(), collider) != m_Results.end())
        return true;
    if (fixture->TestPoint(Box2D::ToB2(m_Point)))
        m_Results.push_back(collider);
    return true;
}

int Raycast2DQuery::Run(bool startInColliders)
{
    m_Results.clear();
    b2World* world = Physics2DWorld::GetWorld();
    if (world == nullptr)
        return 0;
    const Vector2f delta(m_End.x - m_Start.x, m_End.y - m_Start.y);
    const float lengthSquared = delta.x * delta.x + delta.y * delta.y;
    if (startInColliders || QueriesStartInColliders())
    {
        dynamic_array<Collider2D*> inside(kMemTempAlloc);
        OverlapPointQuery2D::Run(m_Start, m_LayerMask, inside, m_Range.minimum, m_Range.maximum);
        Vector2f normal(0, 0);
        if (lengthSquared > kSmallestSquaredLength)
        {
            const float length = std::sqrt(lengthSquared);
            normal = Vector2f(-delta.x / length, -delta.y / length);
        }
        for (Collider2D* collider : inside)
        {
            RaycastHit2D hit;
            hit.centroid = hit.point = m_Start;
            hit.normal = normal;
            hit.collider = collider;
            m_Results.push_back(hit);
        }
    }
    if (lengthSquared > kSmallestSquaredLength)
        world->RayCast(this, Box2D::ToB2(m_Start), Box2D::ToB2(m_End));
    std::stable_sort(m_Results.begin(), m_Results.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
    return int(m_Results.size());
}

float Raycast2DQuery::ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction)
{
    if (!PassesQueryFilter(*fixture, m_LayerMask, m_Range))
        return -1;
    RaycastHit2D hit;
    hit.centroid = hit.point = Box2D::FromB2(point);
    hit.normal = Box2D::FromB2(normal);
    hit.fraction = fraction;
    hit.distance = fraction > 0 ? b2Distance(point, Box2D::ToB2(m_Start)) : 0.0f;
    hit.collider = Box2D::ColliderOf(fixture);
    for (RaycastHit2D& existing : m_Results)
        if (existing.collider == hit.collider)
        {
            if (hit.fraction < existing.fraction)
                existing = hit;
            return 1;
        }
    m_Results.push_back(hit);
    return 1;
}

Cast2DQueryBase::Cast2DQueryBase(const Vector2f& start, const Vector2f& direction, float distance, uint32_t layerMask, float minDepth, float maxDepth,
                                 dynamic_array<RaycastHit2D>& results)
    : m_Start(start), m_Angle(0), m_LayerMask(layerMask), m_Range(minDepth, maxDepth), m_Results(results), m_Fixtures(kMemTempAlloc)
{
    b2Vec2 unit = Box2D::ToB2(direction);
    unit.Normalize();
    m_End = Vector2f(start.x + unit.x * distance, start.y + unit.y * distance);
}

bool Cast2DQueryBase::ReportFixture(b2Fixture* fixture)
{
    if (PassesQueryFilter(*fixture, m_LayerMask, m_Range))
        m_Fixtures.push_back(fixture);
    return true;
}

int Cast2DQueryBase::Run(bool startInColliders)
{
    m_Results.clear();
    m_Fixtures.clear();
    b2World* world = Physics2DWorld::GetWorld();
    if (world == nullptr || IsDegenerate())
        return 0;
    const b2Shape& shape = GetCastShape();
    b2Transform startTransform(Box2D::ToB2(m_Start), b2Rot(m_Angle));
    b2Transform endTransform(Box2D::ToB2(m_End), b2Rot(m_Angle));
    b2AABB box, endBox;
    shape.ComputeAABB(&box, startTransform, 0);
    shape.ComputeAABB(&endBox, endTransform, 0);
    box.Combine(endBox);
    world->QueryAABB(this, box);

    b2Sweep castSweep;
    castSweep.localCenter.SetZero();
    castSweep.c0 = Box2D::ToB2(m_Start);
    castSweep.c = Box2D::ToB2(m_End);
    castSweep.a0 = castSweep.a = m_Angle;
    castSweep.alpha0 = 0;

    dynamic_array<Candidate> candidates(kMemTempAlloc);
    for (b2Fixture* fixture : m_Fixtures)
    {
        const b2Transform& bodyTransform = fixture->GetBody()->GetTransform();
        float limit = 1;
        bool accepted = false;
        Candidate best{fixture, 0, 1, m_Start};
        for (int child = 0; child < fixture->GetShape()->GetChildCount(); ++child)
        {
            b2TOIInput input;
            input.proxyA.Set(&shape, 0);
            input.proxyB.Set(fixture->GetShape(), child);
            input.sweepA = castSweep;
            input.sweepB = StillSweep(bodyTransform);
            input.tMax = limit;
            b2TOIOutput output;
            b2TimeOfImpact(&output, &input);
            float t = -1;
            if (output.state == b2TOIOutput::e_touching)
            {
                const bool overlapsAtStart = b2TestOverlap(&shape, 0, fixture->GetShape(), child, startTransform, bodyTransform);
                if (startInColliders || !(output.t <= kStartOverlapTime && overlapsAtStart))
                    t = output.t;
            }
            else if (output.state == b2TOIOutput::e_overlapped && startInColliders)
                t = 0;
            if (t < 0)
                continue;
            accepted = true;
            limit = t;
            best.childIndex = child;
            best.fraction = t;
            best.centroid = Vector2f(m_Start.x + (m_End.x - m_Start.x) * t, m_Start.y + (m_End.y - m_Start.y) * t);
        }
        if (accepted)
            candidates.push_back(best);
    }
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) { return a.fraction < b.fraction; });

    for (const Candidate& candidate : candidates)
    {
        Collider2D* collider = Box2D::ColliderOf(candidate.fixture);
        RaycastHit2D* existing = nullptr;
        for (RaycastHit2D& hit : m_Results)
            if (hit.collider == collider)
                existing = &hit;
        if (existing != nullptr && !(candidate.fraction < existing->fraction))
            continue;
        RaycastHit2D hit;
        if (!ComputeHit(candidate, hit))
            continue;
        if (existing != nullptr)
            *existing = hit;
        else
            m_Results.push_back(hit);
    }
    return int(m_Results.size());
}

bool Cast2DQueryBase::ComputeHit(const Candidate& candidate, RaycastHit2D& hit) const
{
    const b2Shape& shape = GetCastShape();
    if (shape.GetType() != b2Shape::e_circle)
        return false;
    b2WorldManifold manifold;
    int points = 0;
    const b2Transform castTransform(Box2D::ToB2(candidate.centroid), b2Rot(m_Angle));
    if (!Box2D::CollideCircle(static_cast<const b2CircleShape&>(shape), castTransform, *candidate.fixture->GetShape(), candidate.childIndex,
                              candidate.fixture->GetBody()->GetTransform(), manifold, points))
        return false;
    hit.centroid = candidate.centroid;
    hit.point = Box2D::FromB2(manifold.points[0]);
    hit.normal = Box2D::FromB2(manifold.normal);
    hit.fraction = candidate.fraction;
    hit.distance = b2Distance(Box2D::ToB2(candidate.centroid), Box2D::ToB2(m_Start));
    hit.collider = Box2D::ColliderOf(candidate.fixture);
    return true;
}

CircleCast2DQuery::CircleCast2DQuery(const Vector2f& start, float radius, const Vector2f& direction, float distance, uint32_t layerMask, float minDepth,
                                     float maxDepth, dynamic_array<RaycastHit2D>& results)
    : Cast2DQueryBase(start, direction, distance, layerMask, minDepth, maxDepth, results)
{
    m_Circle.m_radius = radius;
}
