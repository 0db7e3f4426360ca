#include "Runtime/Foundation/Math/CollisionPlaneCache.h"
#include <cmath>
#include "Runtime/Foundation/Hash/MurmurHash.h"
#include "Runtime/Foundation/Math/MathUtility.h"

namespace
{
const uint64_t kCellHashSeed = 0xDEADBEEF186726FEull;
// Clearing the top bit reserves half of the key space for the map's empty and deleted keys.
const uint64_t kKeyMask = ~uint64_t(0) >> 1;
} // namespace

CollisionPlaneCache::CollisionPlaneCache()
{
    m_Map.set_empty_key(kEmptyKey);
    m_Map.set_deleted_key(kDeletedKey);
}

void CollisionPlaneCache::ComputeCell(const Vector3f& p, float cellSize, int32_t out[3])
{
    // Saturating conversions: far-away or non-finite positions land in edge cells rather than
    // relying on an undefined float-to-int cast.
    out[0] = FloorfToInt32Saturate(p.x / cellSize);
    out[1] = FloorfToInt32Saturate(p.y / (4.0f * cellSize));
    out[2] = FloorfToInt32Saturate(p.z / cellSize);
}

uint32_t CollisionPlaneCache::ComputeDirectionClass(const Vector3f& d)
{
    float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    if (ax >= ay && ax >= az)
        return d.x > 0.0f ? 0 : 1;
    if (ay >= az)
        return d.y > 0.0f ? 2 : 3;
    return d.z > 0.0f ? 4 : 5;
}

uint64_t CollisionPlaneCache::ComputeKey(const Vector3f& position, const Vector3f& direction, float cellSize)
{
    int32_t cell[3];
    ComputeCell(position, cellSize, cell);
    uint64_t hash = MurmurHash64A(cell, int32_t(sizeof(cell)), kCellHashSeed);
    return (hash ^ ComputeDirectionClass(direction)) & kKeyMask;
}

bool CollisionPlaneCache::Insert(const Vector3f& position, const Vector3f& direction, const Plane& plane, int32_t valueA,
                                 int32_t valueB, float cellSize)
{
    uint64_t key = ComputeKey(position, direction, cellSize);
    Entry& entry = m_Map[key];
    entry.key = key;
    entry.plane = plane;
    entry.valueA = valueA;
    entry.valueB = valueB;
    return true;
}

bool CollisionPlaneCache::Lookup(const Vector3f& position, const Vector3f& direction, Plane& outPlane,
                                 int32_t& outValueA, int32_t& outValueB, float cellSize) const
{
    auto it = m_Map.find(ComputeKey(position, direction, cellSize));
    if (it == m_Map.end())
        return false;
    outPlane = it->second.plane;
    outValueA = it->second.valueA;
    outValueB = it->second.valueB;
    return true;
}
