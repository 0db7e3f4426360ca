// The built-in shader "Lightmapped/Realtime": one untagged pass showing a renderer's realtime (GI)
// lightmap. With "DYNAMICLIGHTMAP_ON" its colour is "_Color" times the realtime lightmap
// "vexel_DynamicLightmap" read at the second texture coordinate placed by
// "vexel_DynamicLightmapST" (scale xy, offset zw) and decoded from RGBM by
// "vexel_DynamicLightmap_HDR": pow(x * m * rgb, y) per channel; without it, "_Color" alone.
#pragma once
#include <cstdint>
#include <string>

struct BuiltinShaderContent;

enum : int64_t { kRealtimeLightmapShaderPathID = 3370 };

BuiltinShaderContent MakeRealtimeLightmapShader();
// The GLSL (through the validator) and Metal checks; false with the reason.
bool CheckRealtimeLightmapShaderPrograms(std::string& error);
