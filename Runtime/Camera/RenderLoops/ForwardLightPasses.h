// The light values the forward loop's passes read, set before each pass: the base pass's main light
// and four vertex lights, one additive light per "FORWARDADD" draw, up to eight vertex lights for
// the vertex-lit passes, and the scissor of a local additive light.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/Lighting/ForwardLightsBlock.h"

class GfxDevice;
class SharedLightData;
struct GlobalShaderState;
struct ShaderKeywordSet;

// "SPOT", "DIRECTIONAL" or "DIRECTIONAL_COOKIE", "POINT" or "POINT_COOKIE" by the light's type and
// cookie; none for other types.
void SetLightTypeKeywords(ShaderKeywordSet& keywords, int32_t lightType, bool hasCookie);
void SetupForwardBaseLights(const ForwardLightsBlock& block, GfxDevice& device, GlobalShaderState& state);
void SetupForwardAddLight(const SharedLightData& light, float fade, GfxDevice& device, GlobalShaderState& state);
// count (at most 8) lights, each with its active light's fade.
void SetupVertexLights(int32_t count, const ActiveLight* const* lights, GfxDevice& device, GlobalShaderState& state);
// The scissor of a light's screen rectangle (fractions of the viewport) within the pixel viewport,
// offset by the viewport's corner unless the target's pixels already start there; x and y rounded
// to the nearest pixel, width and height from the rounded far edges.
void SetLightScissor(const Rectf& screenRect, const RectInt& viewport, bool inTargetPixels, GfxDevice& device);
