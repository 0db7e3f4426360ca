// The widget kit's panel shader "Kit/Panel": one two-sided pass without depth that multiplies
// "_MainTex" (the kit's atlas) by the vertex colour, the panel's drawn colour and alpha, and blends
// by that alpha over what is there, with GLSL for OpenGL ES 3 and 2 and Metal source.
#pragma once
#include <cstdint>
#include <string>
#include "Tools/ContentBuilder/ShaderContent.h"

enum : int64_t { kKitPanelShaderPathID = 3321 };

BuiltinShaderContent MakeKitPanelShader();
// The GLSL (through the validator) and Metal checks of its programs; false with the reason.
bool CheckKitPanelShaderPrograms(std::string& error);
