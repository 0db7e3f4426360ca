// The built-in sky shader "Skybox/Gradient": one pass drawn on the sky's sphere that shades each
// view direction by its height, from "_HorizonColor" at the horizon linearly to "_SkyColor"
// straight up and to "_GroundColor" straight down. The direction is the sky mesh's own vertex
// position, normalised per fragment, so the gradient follows the view ray exactly. The game's sky
// "Skybox/TintedGradient" draws the same way: above the horizon "_HorizonColor", "_MiddleColor" (at
// the height 0.15) and "_ZenithColor" (from 0.5 up), each times "_SkyTint", the zenith leaning
// halfway to the scene's ambient sky colour ("vexel_AmbientSky"); below the horizon the horizon's.
#pragma once
#include <cstdint>
#include <string>

struct BuiltinShaderContent;

enum : int64_t { kGradientSkyboxShaderPathID = 3310, kTintedGradientSkyboxShaderPathID = 3311 };

BuiltinShaderContent MakeGradientSkyboxShader();
BuiltinShaderContent MakeTintedGradientSkyboxShader();
// The GLSL (through the validator) and Metal checks; false with the reason.
bool CheckSkyboxShaderPrograms(std::string& error);
