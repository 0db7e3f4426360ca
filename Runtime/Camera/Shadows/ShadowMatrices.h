// The matrices job of one light's shadow map: the caster render nodes turned into caster passes
// and their bounds, then the spot light's view and projection, the point light's six cube faces,
// or for a directional light one fitted orthographic view per cascade (close or stable fit,
// snapped to whole texels, tiled in one map) with the split spheres and each caster's cascade mask.
#pragma once
#include <cstdint>
#include "Runtime/Camera/Shadows/ShadowMapJobHeader.h"

// The job function (user data: the header); it writes only the header.
void CalculateShadowMatricesJob(void* header);

// Per caster the cascades it may cast into: with stable fit the cascade circles in the light's
// plane, with several cascades the caster planes of each cascade's slice. Nothing with one
// cascade and close fit (every mask stays 1).
void CalculateCasterCascadeMasks(dynamic_array<ShadowCasterEntry>& casters, const ShadowCascadeInfo* cascades, int32_t cascadeCount,
                                 int32_t shadowProjection, bool orthographic, const Vector3f& lightRight, const Vector3f& lightUp,
                                 const Vector3f& lightDirection, const ShadowCullData& camera);

// The near plane of spot and point shadow projections: max(m_NearPlane, min(0.01 x range, 0.1)).
float CalculateShadowProjectionNear(float nearPlane, float range);
