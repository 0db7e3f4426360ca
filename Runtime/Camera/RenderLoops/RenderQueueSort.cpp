#include "Runtime/Camera/RenderLoops/RenderQueueSort.h"
#include "Runtime/Camera/RenderLoops/ParallelIntroSort.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Shaders/Shader.h"

namespace
{
InstanceID SortIDOf(const Object* object) { return object != nullptr ? object->GetInstanceID() : 0; }

// Shader instance ID when the shaders differ, else material instance ID; 0 when both are equal.
int CompareShaderThenMaterial(const RenderObjectData& a, const RenderObjectData& b)
{
    if (a.shader != b.shader)
    {
        const InstanceID ia = SortIDOf(a.shader), ib = SortIDOf(b.shader);
        if (ia != ib)
            return ia < ib ? -1 : 1;
    }
    else if (a.material != b.material)
    {
        const InstanceID ia = SortIDOf(a.material), ib = SortIDOf(b.material);
        if (ia != ib)
            return ia < ib ? -1 : 1;
    }
    return 0;
}

// The keys both orders share after their own: lightmaps ascending, static-batch mesh id descending, shader or
// material, pass index. Negative when a goes first, 0 when they tie.
int CompareStateKeys(const ForwardPassItem& a, const ForwardPassItem& b, const RenderObjectData& oa, const RenderObjectData& ob)
{
    if (oa.lightmapIndices != ob.lightmapIndices)
        return uint32_t(oa.lightmapIndices) < uint32_t(ob.lightmapIndices) ? -1 : 1;
    if (oa.staticBatchMeshID != ob.staticBatchMeshID)
        return oa.staticBatchMeshID > ob.staticBatchMeshID ? -1 : 1;
    if (const int order = CompareShaderThenMaterial(oa, ob))
        return order;
    if (a.PassIndex() != b.PassIndex())
        return a.PassIndex() < b.PassIndex() ? -1 : 1;
    return 0;
}
}

bool OpaqueForwardItemLess::operator()(const ForwardPassItem& a, const ForwardPassItem& b) const
{
    const RenderObjectData& oa = objects[a.objectIndex];
    const RenderObjectData& ob = objects[b.objectIndex];
    if (oa.sortingKey != ob.sortingKey)
        return oa.sortingKey < ob.sortingKey;
    if (oa.queue != ob.queue)
        return oa.queue < ob.queue;
    const uint32_t firstA = a.flags & kForwardFirstPassBit, firstB = b.flags & kForwardFirstPassBit;
    if (firstA != firstB)
        return firstA != 0;
    if (coarseDistance)
    {
        const uint32_t da = FloatBits(oa.distanceKey) >> 24, db = FloatBits(ob.distanceKey) >> 24;
        if (da != db)
            return da < db;
    }
    if (const int order = CompareStateKeys(a, b, oa, ob))
        return order < 0;
    if (oa.distanceKey != ob.distanceKey)
        return oa.distanceKey > ob.distanceKey;
    return a.objectIndex < b.objectIndex;
}

bool TransparentForwardItemLess::operator()(const ForwardPassItem& a, const ForwardPassItem& b) const
{
    const RenderObjectData& oa = objects[a.objectIndex];
    const RenderObjectData& ob = objects[b.objectIndex];
    if (oa.sortingKey != ob.sortingKey)
        return oa.sortingKey < ob.sortingKey;
    if (oa.queue != ob.queue)
        return oa.queue < ob.queue;
    if (oa.distanceKey != ob.distanceKey)
        return oa.distanceKey < ob.distanceKey;
    if (oa.materialIndex != ob.materialIndex)
        return oa.materialIndex < ob.materialIndex;
    const uint32_t firstA = a.flags & kForwardFirstPassBit, firstB = b.flags & kForwardFirstPassBit;
    if (firstA != firstB)
        return firstA != 0;
    if (const int order = CompareStateKeys(a, b, oa, ob))
        return order < 0;
    return a.objectIndex < b.objectIndex;
}

bool UseCoarseOpaqueDistanceSort(int32_t opaqueSortMode, bool capsDisableDefaultDistanceSort)
{
    return opaqueSortMode == 1 || (opaqueSortMode == 0 && !capsDisableDefaultDistanceSort);
}

void SortOpaqueForwardItems(const RenderObjectData* objects, ForwardPassItem* items, size_t count, bool coarseDistance,
                            JobSyncPoint& outFence)
{
    ParallelIntroSort(items, count, OpaqueForwardItemLess{objects, coarseDistance}, outFence);
}

void SortTransparentForwardItems(const RenderObjectData* objects, ForwardPassItem* items, size_t count, JobSyncPoint& outFence)
{
    ParallelIntroSort(items, count, TransparentForwardItemLess{objects}, outFence);
}

void SortDepthPassItems(DepthPassItem* items, size_t count, JobSyncPoint& outFence)
{
    ParallelIntroSort(items, count, DepthPassItemLess{}, outFence);
}

void SortReplacementPassItems(ReplacementPassItem* items, size_t count, JobSyncPoint& outFence)
{
    ParallelIntroSort(items, count, ReplacementPassItemLess{}, outFence);
}
