// The built-in sprite shader "Sprites/Default" ("Sprites-Default.shader" in the built-in
// resources): one transparent, two-sided pass that multiplies "_MainTex" by the vertex colour
// (the sprite renderer's tint) and blends premultiplied, with GLSL for OpenGL ES 3 and 2 and Metal
// source, like the other built-in shaders. Its variant "ETC1_EXTERNAL_ALPHA" (which the sprite
// renderer switches on for a sprite with an alpha texture) takes the alpha from the red channel of
// "_AlphaTex" instead of from "_MainTex".
#pragma once
#include <cstdint>
#include <string>
#include "Tools/ContentBuilder/ShaderContent.h"

enum : int64_t { kSpritesDefaultShaderPathID = 10753, kSpritesDefaultMaterialPathID = 10754 };

BuiltinShaderContent MakeSpritesDefaultShader();
// The GLSL and Metal checks of its programs; false with the reason.
bool CheckSpritesDefaultPrograms(std::string& error);
