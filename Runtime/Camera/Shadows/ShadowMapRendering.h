// One shadow map per shadowed light, camera and frame: SetupShadowMap makes the light's header
// (casters as render nodes, cascades and splits, size and format within a share of video memory)
// and schedules its matrices job; RenderShadowMap takes a pooled texture and has the device draw
// the casters into it (each cube face, each cascade tile or the spot light once).
#pragma once
#include <cstdint>
#include "Runtime/Camera/Shadows/ShadowMapJobHeader.h"
#include "Runtime/Foundation/Math/Rect.h"

// Null (nothing logged) for empty receiver bounds, a light without casters, a point light
// without a usable cube format, or a map the memory budget shrinks below 5 texels.
ShadowMapJobHeader* SetupShadowMap(CullResults& cullResults, const ActiveLight& activeLight, const MinMaxAABB& receiverBounds);
// Null when the texture cannot be made. The caller's global property sheet gets the header's back.
RenderTexture* RenderShadowMap(ShadowMapJobHeader& header, GlobalShaderState& shaderState);
// The shadow maps RenderShadowMap has handed to the device since the process started.
uint64_t GetShadowMapsRenderedCount();
// The device's asynchronous callback (user data: the header).
void RenderShadowMapJob(void* header);

// The split distances and fractions of `count` cascades (1, 2 or 4) from near to the shadow
// distance; entries beyond the count grow by 1.01 each.
void CalculateShadowCascadeSplits(int32_t count, float nearDistance, float shadowDistance, float split2, const Vector3f& split4,
                                  float distances[5], float fractions[5]);

// The inputs of a map's size: the light's type and screen rectangle (fractions of the viewport),
// the camera's pixel viewport, the resolution shift (3 - resolution) and the device's limits.
struct ShadowMapSizeInput
{
    int32_t lightType = 1;
    Rectf screenRect;
    float viewportWidth = 0.0f, viewportHeight = 0.0f;
    int32_t resolutionShift = 0;
    float videoMemoryMB = 0.0f;
    int32_t maxRenderTextureSize = 4096;
    int32_t maxCubeMapSize = 4096;
};
int32_t CalculateShadowMapSize(const ShadowMapSizeInput& input);
// The kilobytes a map may take: 0.3 of the video memory not yet used by render textures and the
// screen.
int32_t CalculateShadowMapMemoryBudget(float videoMemoryMB, int64_t usedBytes);
// Halves width and height until the map's memory is below the budget, or until it is 9 texels wide
// or less than 10 high.
void FitShadowMapToMemoryBudget(int32_t& width, int32_t& height, int32_t format, bool cube, int32_t budgetKB);
