#include "Runtime/Camera/Culling/RendererVisibility.h"

bool IsNodeVisible(const SceneNode& node, const SceneCullingParameters& parameters)
{
    if ((parameters.cullingMask & (1u << (uint32_t(node.layer) & 31u))) == 0 || node.renderer == nullptr || node.removalPending != 0)
        return false;
    if (node.lodMask == 0)
        return true;
    // A node of a group that the cull has no LOD data for shows none of its levels.
    if (node.lodGroupManagerIndex >= parameters.lodDataCount)
        return false;
    const LODDataArrayEntry& lod = parameters.lodDataArray[node.lodGroupManagerIndex];
    if (lod.masks == nullptr || node.lodGroupIndex >= lod.count)
        return false;
    return (node.lodMask & lod.masks[node.lodGroupIndex]) != 0;
}

bool IsNodeInsideLayerCullDistance(const SceneNode& node, const AABB& bounds, const SceneCullingParameters& parameters)
{
    const float d = parameters.layerFarCullDistances[uint32_t(node.layer) & 31u];
    switch (parameters.layerCullMode)
    {
        case kLayerCullSpherical:
            return d == 0.0f || SqrMagnitude(bounds.m_Center - parameters.position) <= d * d;
        case kLayerCullPlanar:
        {
            const Plane farPlane(parameters.cullingPlanes[5].normal, d);
            return IntersectAABBPlanes(bounds, &farPlane, 1);
        }
        default:
            return true;
    }
}

size_t FilterNodesInRange(const SceneNode* nodes, size_t start, size_t end, const SceneCullingParameters& parameters, int32_t* out)
{
    size_t kept = 0;
    for (size_t i = start; i < end; ++i)
        if (IsNodeVisible(nodes[i], parameters))
            out[kept++] = int32_t(i);
    return kept;
}

size_t FilterByOptimizedPlanes(const AABB* bounds, int32_t* indices, size_t count, const SceneCullingParameters& parameters)
{
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i)
        if (IntersectAABBOptimizedPlanes(bounds[indices[i]], parameters.optimizedPlanes, parameters.optimizedPlaneCount))
            indices[kept++] = indices[i];
    return kept;
}

size_t FilterByLayerCullDistance(const SceneNode* nodes, const AABB* bounds, int32_t* indices, size_t count,
                                 const SceneCullingParameters& parameters)
{
    if (parameters.layerCullMode != kLayerCullPlanar && parameters.layerCullMode != kLayerCullSpherical)
        return count;
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i)
        if (IsNodeInsideLayerCullDistance(nodes[indices[i]], bounds[indices[i]], parameters))
            indices[kept++] = indices[i];
    return kept;
}
