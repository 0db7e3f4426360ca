// Whether a renderer node is visible to a cull: the node test (layer, renderer, removal, LOD),
// the frustum test against the transposed planes and the per-layer cull distance, and the range
// filters the culling jobs run over index lists in place.
#pragma once
#include "Runtime/Camera/Culling/CullResults.h"

bool IsNodeVisible(const SceneNode& node, const SceneCullingParameters& parameters);
bool IsNodeInsideLayerCullDistance(const SceneNode& node, const AABB& bounds, const SceneCullingParameters& parameters);

// Writes the indices of [start, end) that pass the node test to out; returns how many.
size_t FilterNodesInRange(const SceneNode* nodes, size_t start, size_t end, const SceneCullingParameters& parameters, int32_t* out);
// Keep, in order, the listed indices that pass; each returns the kept count.
size_t FilterByOptimizedPlanes(const AABB* bounds, int32_t* indices, size_t count, const SceneCullingParameters& parameters);
size_t FilterByLayerCullDistance(const SceneNode* nodes, const AABB* bounds, int32_t* indices, size_t count,
                                 const SceneCullingParameters& parameters);
