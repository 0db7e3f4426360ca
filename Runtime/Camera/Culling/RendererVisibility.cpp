#include "Runtime/Camera/Culling/RendererVisibility.h"
#include "Runtime/Camera/Shadows/ShadowCullData.h"
#include "Runtime/Graphics/ViewMath.h"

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

void ClassifySpheres(const SceneCullingParameters& parameters, const float4* spheres, size_t first, size_t end, uint8_t* states,
                     uint8_t mask, bool clearWhenOutside)
{
    for (size_t i = first; i < end; ++i)
    {
        const Sphere sphere{Vector3f(spheres[i][0], spheres[i][1], spheres[i][2]), spheres[i][3]};
        if (IntersectSphereOptimizedPlanes(sphere, parameters.optimizedPlanes, parameters.optimizedPlaneCount))
            states[i] |= mask;
        else if (clearWhenOutside)
            states[i] &= uint8_t(~mask);
    }
}

bool IsShadowCaster(const ShadowCasterFilter& filter, const SceneNode& node, const AABB& bounds)
{
    const BaseRenderer& renderer = *node.renderer;
    if (renderer.m_CastShadows == kShadowCastingOff)
        return false;
    if (filter.excludeLightmapped != 0 && !(renderer.m_LightmapIndex == 0xFFFF && renderer.m_LightmapIndexDynamic == 0xFFFF))
        return false;
    const uint32_t layer = uint32_t(node.layer) & 31u;
    if ((filter.layerMask & (1u << layer)) == 0)
        return false;
    const ShadowCullData& data = *filter.cullData;
    const float d = data.layerCullDistances[layer];
    if (d != 0.0f)
    {
        if (data.layerCullSpherical)
        {
            if (SqrMagnitude(bounds.m_Center - data.cameraPosition) > d * d)
                return false;
        }
        else
        {
            const Plane limit(data.cameraPlanes[5].normal, d + data.farPlaneOffset);
            if (!IntersectAABBPlanes(bounds, &limit, 1))
                return false;
        }
    }
    switch (filter.kind)
    {
        case ShadowCasterFilter::kPoint:
            return IntersectAABBSphere(bounds, filter.sphere);
        case ShadowCasterFilter::kSpot:
        {
            if (!IntersectAABBFrustum(bounds, filter.spotPlanes))
                return false;
            // The world box may touch the cone where the oriented box does not.
            const TransformInfo& transform = renderer.GetTransformInfo();
            Plane local[6];
            ExtractProjectionPlanes(filter.spotWorldToClip * transform.worldMatrix, local);
            return IntersectAABBFrustum(transform.localAABB, local);
        }
        default:
            return true;
    }
}

bool IsInsideShadowCullVolume(const ShadowCullData& cullData, const AABB& box)
{
    if (cullData.sphereValid == 0)
        return IntersectAABBPlanes(box, &cullData.cameraPlanes[5], 1);
    if (SqrMagnitude(box.m_Center - cullData.sphereCenter) < cullData.sphereRadiusSquared)
        return true;
    return IntersectAABBSphere(box, Sphere{cullData.sphereCenter, cullData.sphereRadius});
}

size_t FilterShadowCasters(const SceneNode* nodes, const AABB* bounds, int32_t* indices, size_t count, const ShadowCasterFilter& filter)
{
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i)
        if (IsShadowCaster(filter, nodes[indices[i]], bounds[indices[i]]))
            indices[kept++] = indices[i];
    return kept;
}
