// The built-in shader "Unlit/Textured": one opaque pass drawing "_MainTex" at the mesh's first
// texture coordinate multiplied by "_Color", with GLSL for OpenGL ES 3 and 2 and Metal source, like
// the other built-in shaders. Scene materials that show a texture use it.
#pragma once
#include <cstdint>
#include <string>
#include "Tools/ContentBuilder/ShaderContent.h"

enum : int64_t { kUnlitTexturedShaderPathID = 3330 };

BuiltinShaderContent MakeUnlitTexturedShader();
// The GLSL and Metal checks of its programs; false with the reason.
bool CheckUnlitTexturedPrograms(std::string& error);
