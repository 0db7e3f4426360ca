// Which of a renderer's lights light it how in the forward loop: one main directional light, the
// additive pixel lights within the budget, up to four vertex lights (eight for a vertex-lit
// shader) and the rest folded into its spherical harmonics, with cross-fades at the budget's edges.
#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Camera/Culling/ActiveLights.h"
#include "Runtime/Foundation/Math/AABB.h"
#include "Runtime/Lighting/ForwardLightsBlock.h"

// What the selection reads of the renderer.
struct ForwardLightRenderer
{
    int32_t layer = 0;
    AABB bounds;
    bool offscreenLightsAdded = false;  // its list holds lights of the off-screen sections
};

// Appends the renderer's block; lights are its list, most important first.
void SelectForwardLights(dynamic_array<uint8_t>& buffer, const PerObjectLightEntry* lights, size_t count, const ActiveLights& activeLights,
                         const ForwardLightRenderer& renderer, const ForwardLightSettings& settings);

// The importance terms a renderer's lights are sorted by: a spot or point light's luminance times
// this attenuation of the squared distance from the renderer's centre, plus the render mode's bias
// (+1000 important, -1000 not important), so that render modes never mix.
float LightImportanceAttenuation(float distanceSquared, float range);
float LightRenderModeBias(int32_t renderMode);

// Adds a light, weighted, to spherical harmonics as a directional light from the renderer's
// centre (attenuated by distance for spot and point lights).
void AddLightToSH(const ForwardLightRenderer& renderer, const SharedLightData& light, float sh[kSHCoefficientCount], float weight);
