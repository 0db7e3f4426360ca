// "Projector/AddColor", the projectors' shader of the built-in data: it adds "_Color" to the
// surfaces a projector draws again, only inside the projector's frustum (where "_Projector" takes
// the point in front of it and inside 0..1 after the divide), without depth writes, depth-tested
// equal or nearer. "Projector/Decal" blends the texture "_DecalTex" (times "_Color") by its alpha
// onto the faces inside the frustum that are turned towards the projector (the craft's decals).
// GLSL for OpenGL ES 3 and 2 and Metal source, as the other built-in shaders.
#pragma once
#include <cstdint>
#include <string>
#include "Tools/ContentBuilder/ShaderContent.h"

enum : int64_t { kProjectorAddColorShaderPathID = 3342, kProjectorDecalShaderPathID = 3343 };

BuiltinShaderContent MakeProjectorAddColorShader();
BuiltinShaderContent MakeProjectorDecalShader();
// The GLSL (through the validator) and Metal checks of both shaders' programs; false with the reason.
bool CheckProjectorAddColorPrograms(std::string& error);
