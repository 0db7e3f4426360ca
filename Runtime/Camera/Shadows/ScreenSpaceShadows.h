// The receivers' view of a directional light's cascades (the cascade matrices, split distances,
// split spheres and cascade scales as built-in parameters) and the collection of the light's
// shadow into a screen-sized texture, once per pixel, with a full-screen quad of the hidden
// collection shader.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Vector4.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"

class Camera;
class RenderTexture;
class SharedLightData;
struct BuiltinShaderParams;

constexpr const char* kShadowCollectShaderName = "Hidden/Internal-PrePassCollectShadows";

// Writes the cascade parameters into the block and sets "SHADOWS_SINGLE_CASCADE" in the state's
// keywords for fewer than two cascades (clears it otherwise).
void SetCascadedShadowReceiverParams(BuiltinShaderParams& block, const Matrix4x4f worldToShadow[4], int32_t cascadeCount,
                                     const float splitDistances[5], const Vector4f splitSpheres[4], GlobalShaderState& state);

// The collection's subshader: the one tagged "ShadowmapFilter" = "PCF_5x5" (at index 1 or above)
// for soft shadows when soft shadows are on and the device has shader level 30, else 0.
int32_t ChooseShadowCollectSubShader(int32_t shadowType, bool softShadowsEnabled, int32_t shaderLevel, const class Shader* shader);

// Draws the screen-space shadow of a directional light into a temporary texture of the camera's
// size named "Screenspace ShadowMap" and returns it (null without the collection shader or a
// texture); the shadow map goes back to the temporary pool, the caller releases the result.
// Leaves the "SHADOWS_SCREEN" keywords set. The light's command buffers of light events 2 and 3
// run before the collection draws and after it.
RenderTexture* RenderShadowMaps(const Camera& camera, SharedLightData& light, RenderTexture* shadowMap, int32_t shadowType,
                                GlobalShaderState& state);

// The shader property the collection material binds the shadow map to.
int32_t GetShadowMapTexturePropertyID();
