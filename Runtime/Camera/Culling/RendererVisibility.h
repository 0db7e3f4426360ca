// Whether a renderer node is visible to a cull: the node test (layer, renderer, removal, LOD),
// the frustum test against the transposed planes and the per-layer cull distance, whether it may
// cast a shadow for a light, and the range filters the culling jobs run over index lists in place.
#pragma once
#include "Runtime/Camera/Culling/CullResults.h"

struct ShadowCullData;

bool IsNodeVisible(const SceneNode& node, const SceneCullingParameters& parameters);
bool IsNodeInsideLayerCullDistance(const SceneNode& node, const AABB& bounds, const SceneCullingParameters& parameters);

// Writes the indices of [start, end) that pass the node test to out; returns how many.
size_t FilterNodesInRange(const SceneNode* nodes, size_t start, size_t end, const SceneCullingParameters& parameters, int32_t* out);
// Keep, in order, the listed indices that pass; each returns the kept count.
size_t FilterByOptimizedPlanes(const AABB* bounds, int32_t* indices, size_t count, const SceneCullingParameters& parameters);
size_t FilterByLayerCullDistance(const SceneNode* nodes, const AABB* bounds, int32_t* indices, size_t count,
                                 const SceneCullingParameters& parameters);
// Spheres [first, end) (centre x, y, z, radius) against the optimized planes: `mask` is set in the
// state byte of each sphere that meets them, and cleared for the others when clearWhenOutside.
void ClassifySpheres(const SceneCullingParameters& parameters, const float4* spheres, size_t first, size_t end, uint8_t* states,
                     uint8_t mask, bool clearWhenOutside);

// What decides whether a node casts a shadow for one light: the camera's shadow record (its
// layer cull distances), whether lightmapped renderers are left out, and the light's culling mask
// ANDed with the camera's. Point lights add the light's sphere, spot lights the planes of their
// frustum and its world-to-clip matrix (the oriented test of the renderer's local box).
struct ShadowCasterFilter
{
    enum Kind : uint8_t { kDirectional = 0, kPoint = 1, kSpot = 2 };
    const ShadowCullData* cullData = nullptr;
    uint8_t excludeLightmapped = 0;
    uint8_t kind = kDirectional;
    uint32_t layerMask = 0;
    Sphere sphere{};
    Plane spotPlanes[6];
    Matrix4x4f spotWorldToClip;
};

// False for a renderer that casts no shadows, a lightmapped one when those are left out, a layer
// outside the mask and bounds beyond the layer's cull distance; then the light's own volume.
bool IsShadowCaster(const ShadowCasterFilter& filter, const SceneNode& node, const AABB& bounds);
// The box within the shadowed region: with the record's sphere (stable fit) inside or touching
// it, else in front of the camera planes' far plane (the shadow distance).
bool IsInsideShadowCullVolume(const ShadowCullData& cullData, const AABB& box);
size_t FilterShadowCasters(const SceneNode* nodes, const AABB* bounds, int32_t* indices, size_t count, const ShadowCasterFilter& filter);
