// The 2D queries: colliders containing a point, colliders along a ray, the first hits of a swept
// circle, and the records they answer with. Each runs one Box2D query through its own callback and
// filters fixtures by trigger flag, layer mask and depth.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Objects/Modules/RaycastHitRecords.h"
#include "Runtime/Physics2D/Box2DAdapter.h"

class Collider2D;


struct ParticleSegment2D
{
    int32_t identifier;
    Vector3f start;
    Vector3f end;
    float radius;
};
static_assert(sizeof(ParticleSegment2D) == 32);

struct ParticleHit2D
{
    int32_t identifier;
    Vector3f point;
    Vector3f normal;
    int32_t colliderInstanceID;
    int32_t bodyInstanceID;
};
static_assert(sizeof(ParticleHit2D) == 36);

// The depth range of a query: infinities become the largest floats, and a minimum not below the
// maximum swaps them.
struct DepthRange2D
{
    float minimum;
    float maximum;
    DepthRange2D(float minDepth, float maxDepth);
    bool Contains(float depth) const { return depth >= minimum && depth <= maximum; }
};

// The fixture filter every query shares: false for a fixture to ignore.
bool PassesQueryFilter(const b2Fixture& fixture, uint32_t layerMask, const DepthRange2D& range);

class OverlapPointQuery2D : public b2QueryCallback
{
public:
    // Every collider whose shape contains the point, by ascending depth.
    static int Run(const Vector2f& point, uint32_t layerMask, dynamic_array<Collider2D*>& results, float minDepth, float maxDepth);
    bool ReportFixture(b2Fixture* fixture) override;

private:
    OverlapPointQuery2D(const Vector2f& point, uint32_t layerMask, const DepthRange2D& range, dynamic_array<Collider2D*>& results)
        : m_Point(point), m_LayerMask(layerMask), m_Range(range), m_Results(results) {}
    Vector2f m_Point;
    uint32_t m_LayerMask;
    DepthRange2D m_Range;
    dynamic_array<Collider2D*>& m_Results;
};

class Raycast2DQuery : public b2RayCastCallback
{
public:
    Raycast2DQuery(const Vector2f& start, const Vector2f& end, uint32_t layerMask, float minDepth, float maxDepth, dynamic_array<RaycastHit2D>& results)
        : m_Start(start), m_End(end), m_LayerMask(layerMask), m_Range(minDepth, maxDepth), m_Results(results) {}
    // Every collider met from start to end, one hit each, by ascending fraction.
    int Run(bool startInColliders);
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override;
    const DepthRange2D& GetRange() const { return m_Range; }

private:
    Vector2f m_Start;
    Vector2f m_End;
    uint32_t m_LayerMask;
    DepthRange2D m_Range;
    dynamic_array<RaycastHit2D>& m_Results;
};

class Cast2DQueryBase : public b2QueryCallback
{
public:
    Cast2DQueryBase(const Vector2f& start, const Vector2f& direction, float distance, uint32_t layerMask, float minDepth, float maxDepth,
                    dynamic_array<RaycastHit2D>& results);
    virtual ~Cast2DQueryBase() = default;
    // For each collider met, its first hit, by ascending fraction.
    int Run(bool startInColliders);
    bool ReportFixture(b2Fixture* fixture) override;

protected:
    virtual const b2Shape& GetCastShape() const = 0;
    // The shape cannot be swept (a radius too small).
    virtual bool IsDegenerate() const { return false; }

private:
    struct Candidate
    {
        b2Fixture* fixture;
        int childIndex;
        float fraction;
        Vector2f centroid;
    };
    bool ComputeHit(const Candidate& candidate, RaycastHit2D& hit) const;

    Vector2f m_Start;
    Vector2f m_End;
    float m_Angle;
    uint32_t m_LayerMask;
    DepthRange2D m_Range;
    dynamic_array<RaycastHit2D>& m_Results;
    dynamic_array<b2Fixture*> m_Fixtures;
};

class CircleCast2DQuery : public Cast2DQueryBase
{
public:
    static constexpr float kMinRadius = 0.0001f;
    CircleCast2DQuery(const Vector2f& start, float radius, const Vector2f& direction, float distance, uint32_t layerMask, float minDepth, float maxDepth,
                      dynamic_array<RaycastHit2D>& results);

protected:
    const b2Shape& GetCastShape() const override { return m_Circle; }
    bool IsDegenerate() const override { return !(m_Circle.m_radius > kMinRadius); }

private:
    b2CircleShape m_Circle;
};
