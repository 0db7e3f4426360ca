// The built-in sky shader "Skybox/Gradient": one pass drawn on the sky's sphere that shades each
// view direction by its height, from "_HorizonColor" at the horizon linearly to "_SkyColor"
// straight up and to "_GroundColor" straight down. The direction is the sky mesh's own vertex
// position, normalised per fragment, so the gradient follows the view ray exactly.
#pragma once
#include <cstdint>
#include <string>

struct BuiltinShaderContent;

enum : int64_t { kGradientSkyboxShaderPathID = 3310 };

BuiltinShaderContent MakeGradientSkyboxShader();
// The GLSL (through the validator) and Metal checks; false with the reason.
bool CheckSkyboxShaderPrograms(std::string& error);
