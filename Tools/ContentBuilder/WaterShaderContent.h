// The water shader among the built-in ones, "Hidden/Effects/Water": one pass over the water
// surface, in twelve variants of its mode keyword (simple: _HorizonColor; reflective:
// _ReflectionTex at the fragment's screen position blended with _HorizonColor by its alpha;
// refractive: _RefractionTex and _ReflectionTex mixed by _Fresnel), the displacement pair (on:
// the surface's vertices raised by _DisplaceAmount along a sine of the waves) and the edge-blend
// pair (on: alpha by the distance to the scene's depth, times _InvFade). Every variant adds
// _SpecColor times the half vector's upward part to the power _Shininess, lit from
// -_SpecularLightDir, and moves the screen position by _ReflDistort along the waves
// (_WaveScale4, _WaveOffset). Its tag "WaterMode" says "Refractive". GLSL for OpenGL ES 3 and 2
// only: on Metal the shader is unsupported.
#pragma once
#include <string>
#include <vector>
#include "Tools/ContentBuilder/ShaderContent.h"

enum : int64_t { kWaterShaderPathID = 3380 };

BuiltinShaderContent MakeWaterShader();
// Every variant's programs through the GLSL validator.
bool CheckWaterShaderPrograms(std::string& error);
