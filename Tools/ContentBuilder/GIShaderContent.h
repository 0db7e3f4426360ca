// The built-in shaders realtime GI draws with.
// "Unlit/ColorEmissive": an unlit surface of "_Color" plus "_EmissionColor", and its META pass,
// which the GI albedo capture draws at the second texture coordinate placed by
// "vexel_DynamicLightmapST" ("vexel_LightmapST" when "vexel_MetaVertexControl".x is set). With
// "vexel_MetaFragmentControl".x it writes the albedo, "_Color" raised to
// "vexel_OneOverOutputBoost" and clamped to "vexel_MaxOutputValue"; with .y the emission,
// "_EmissionColor" (linear) over the GI kit's fixed-point range (GIKit::kEmissiveFixedPointMaximum
// at a full byte); alpha 1 marks the texel covered.
// "Hidden/GIDebug/TextureUV": the GI debug view's texture quad, "_MainTex" at the first texture
// coordinate; with "_Decode_HDR".x above 0 the texel is decoded from RGBM as x * a * rgb, and with
// "_ConvertToLinearSpace" 1 the decoded linear value is shown on the gamma frame as pow(v, 1 / 2.2),
// as "Lightmapped/Realtime" shows it.
#pragma once
#include <cstdint>
#include <string>

struct BuiltinShaderContent;

enum : int64_t { kEmissiveColorShaderPathID = 3371, kGIDebugTextureShaderPathID = 3372 };

BuiltinShaderContent MakeEmissiveColorShader();
BuiltinShaderContent MakeGIDebugTextureShader();
// The GLSL (through the validator) and Metal checks of both; false with the reason.
bool CheckGIShaderPrograms(std::string& error);
