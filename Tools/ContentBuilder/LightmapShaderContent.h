// The built-in shader "Lightmapped/Baked": one untagged pass showing a renderer's baked lightmap.
// With "LIGHTMAP_ON" its colour is the baked lightmap "vexel_Lightmap" read at the middle of the
// renderer's lightmap rectangle ("vexel_LightmapST": scale xy, offset zw), decoded by the first
// component of "vexel_Lightmap_HDR", times "_Color"; without it, "_Color" alone.
#pragma once
#include <cstdint>
#include <string>

struct BuiltinShaderContent;

enum : int64_t { kLightmappedShaderPathID = 3320 };

BuiltinShaderContent MakeLightmappedShader();
// The GLSL (through the validator) and Metal checks; false with the reason.
bool CheckLightmappedShaderPrograms(std::string& error);
