// Small services between render textures, cameras and the graphics device: clearing the active
// target (with a drawn quad where the device cannot clear the requested area), the textured quad of
// a blit, and a render texture bound as a sheet's texture property. The render-target set-up handed
// to the device is MakeRenderTargetSetup (GfxDeviceTypes.h); the surface-to-texture map is
// RenderSurfaceMap (Texture/).
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"

class GfxDevice;
class RenderTexture;
class Shader;
struct ChannelAssigns;

// Clears colour, depth and stencil (flags 1, 2, 4) of the active target: the device's clear, or a
// quad when the device's clear cannot be limited to a viewport smaller than the target (or quad
// clears are forced).
void ClearRenderTarget(uint32_t clearFlags, const ColorRGBA& color, float depth, int32_t stencil, ShaderStateContext& context);
// The quad clear with the built-in clear shader (pass clearFlags & 7).
void ClearWithQuad(uint32_t clearFlags, const ColorRGBA& color, ShaderStateContext& context);
// The same with a given clear shader: nothing when it is missing or its active subshader does not
// have exactly 8 passes.
void ClearWithQuadUsing(Shader* clearShader, uint32_t clearFlags, const ColorRGBA& color, ShaderStateContext& context);
// One immediate quad over the unit square at z = 0.1 with texture coordinates up to (uMax, vMax),
// flipped vertically on request.
void DrawBlitQuad(GfxDevice& device, const ChannelAssigns* channels, bool flipVertically, float uMax, float vMax);
// The texture as the sheet's texture property, with scale (1, 1) and offset (0, 0).
void SetRenderTextureAsPropertyTexture(RenderTexture& texture, int32_t propertyId, ShaderPropertySheet& sheet);
