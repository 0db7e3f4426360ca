// A camera's light set-up inside CullScene (usable lights, the main light, the active-light
// sections) and the per-object light job that gives every visible renderer its lights sorted by
// importance.
#pragma once
#include <cstdint>
#include "Runtime/Camera/Culling/CullResults.h"

// The deferred paths light a renderer in the forward loop only when this answers true for it
// (a transparent material, or a shader without the path's pass). The material layer answers
// (Vexel::RendererNeedsForwardLights) and the player installs it; without a function every
// renderer keeps its lights.
typedef bool (*RendererNeedsForwardLightsFunction)(BaseRenderer& renderer, int32_t renderingPath);
void SetRendererNeedsForwardLightsFunction(RendererNeedsForwardLightsFunction function);

// Whether the scene has light probes of the first and of the second set, as the active lightmap
// settings answer (no probe data resolves in this system, so both stay false).
struct LightProbePresence
{
    bool probes = false;
    bool secondSet = false;
};

// Collects and culls the usable lights of the global list into results.activeLights.
void SetupLightsAndShadows(const SceneCullingParameters& parameters, CullResults& results);
// Schedules the per-object light job; nothing without a visible renderer or an active light.
void ComputePerObjectLights(JobSyncPoint& fence, int32_t renderingPath, dynamic_array<VisibleRendererData>& visibleRenderers,
                            const ActiveLights& activeLights, dynamic_array<PerObjectLightEntry>& indices,
                            dynamic_array<int32_t>& offsets, const LightProbePresence& probes = LightProbePresence());

// Usage 1 with probes present or usage 2 with the second set, and no lightmap at all.
bool RendererUsesLightProbes(const BaseRenderer& renderer, bool probesPresent, bool secondSetPresent);
