// Drawing the casters of one cube face, cascade tile or spot light into the current shadow map:
// one sort item per caster pass of the casters marked for it, sorted by one 64-bit key so that
// draws of one shader come together and near casters come first, drawn through the render
// batcher with a pass applied only when the draw state changes.
#pragma once
#include <cstdint>
#include "Runtime/Camera/Shadows/ShadowMapJobHeader.h"

// Key bits, compared as an unsigned number: 63 two-sided caster, 62-32 the shader's sort id,
// 31-16 the node's sorting value, 13-0 the caster's depth from the camera in 1/16383.
struct ShadowCasterSortItem
{
    uint64_t key;
    int32_t casterIndex;
    int64_t passIndex;
};

struct ShadowCasterSortItemLess
{
    bool operator()(const ShadowCasterSortItem& a, const ShadowCasterSortItem& b) const { return a.key < b.key; }
};

// The key of one caster pass: depth is clamp(z / w, 0, 1) of the caster's bounds centre under the
// camera's shadow world-to-clip matrix.
uint64_t MakeShadowCasterSortKey(bool twoSided, const Shader* shader, uint32_t nodeSortValue, float depth);
float CalculateShadowCasterDepth(const Matrix4x4f& worldToClip, const Vector3f& center);
// Whether two casters' LOD fades share a draw state: the same sign (zero its own) and, for
// negative fades, within 1e-6, for others the same sixteenth.
bool ShadowCasterFadesMatch(float a, float b);

// Draws the casters whose cascade mask has `bit` with the view, projection, viewport and
// "vexel_LightShadowBias" already set; returns the number of items drawn.
size_t RenderShadowCasters(int32_t bit, const ShadowCullData& camera, GlobalShaderState& state, const dynamic_array<ShadowCasterEntry>& casters,
                           const dynamic_array<ShadowCasterPass>& passes, RenderNodeQueue& nodes);
