// The internal shaders of halos and lens flares, drawn from camera-space vertices (position,
// colour, one texture coordinate) without writing depth and added to what is there:
// "Hidden/Internal-Halo" multiplies the vertex colour by the fall-off texture "_HaloFalloff" (its
// alpha) and tests depth, so that what stands in front of a halo hides it; "Hidden/Internal-Flare"
// multiplies it by "_FlareTexture" and draws over everything (occlusion is the flare manager's).
// GLSL for OpenGL ES 3 and 2 and Metal source, as the other built-in shaders.
#pragma once
#include <cstdint>
#include <string>
#include "Tools/ContentBuilder/ShaderContent.h"

enum : int64_t { kInternalHaloShaderPathID = 3340, kInternalFlareShaderPathID = 3341 };

BuiltinShaderContent MakeInternalHaloShader();
BuiltinShaderContent MakeInternalFlareShader();
// The GLSL (through the validator) and Metal checks of both shaders' programs; false with the reason.
bool CheckGlowShaderPrograms(std::string& error);
