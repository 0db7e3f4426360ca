// Cache of particle collision planes per grid cell and direction of travel, so that particles
// in the same region moving the same way reuse a plane instead of querying physics again.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/OpenHashMap.h"
#include "Runtime/Foundation/Math/Plane.h"
#include "Runtime/Foundation/Math/Vector3.h"

class CollisionPlaneCache
{
public:
    struct Entry
    {
        uint64_t key;
        Plane plane;
        int32_t valueA;
        int32_t valueB;
    };

    CollisionPlaneCache();

    // Stores the plane for the cell and direction class, overwriting an existing entry.
    bool Insert(const Vector3f& position, const Vector3f& direction, const Plane& plane, int32_t valueA, int32_t valueB,
                float cellSize);
    // Copies the cached plane and values out; false (outputs untouched) when none is cached.
    bool Lookup(const Vector3f& position, const Vector3f& direction, Plane& outPlane, int32_t& outValueA,
                int32_t& outValueB, float cellSize) const;

    size_t GetEntryCount() const { return m_Map.size(); }
    void Clear() { m_Map.clear(); }

    // Cells are cellSize wide and deep and four times as tall.
    static void ComputeCell(const Vector3f& position, float cellSize, int32_t outCell[3]);
    // 0/1: ±x dominates (x wins ties), 2/3: ±y, 4/5: ±z.
    static uint32_t ComputeDirectionClass(const Vector3f& direction);
    static uint64_t ComputeKey(const Vector3f& position, const Vector3f& direction, float cellSize);

    // Keys have their top bit cleared, so these two can never be produced by ComputeKey.
    static constexpr uint64_t kEmptyKey = ~uint64_t(0);
    static constexpr uint64_t kDeletedKey = ~uint64_t(0) - 1;

private:
    struct KeyHash
    {
        size_t operator()(uint64_t key) const { return size_t(key >> 32); }
    };

    OpenHashMap<uint64_t, Entry, kMemSTL, KeyHash> m_Map;
};
