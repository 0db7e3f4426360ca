// "Game/PlanarShadow", the shader of the planar shadow's copy (Game/Core/PlanarShadow.h): each
// vertex's world position flattened onto the ground plane by the published "_PlanarShadowMatrix",
// lifted a fiftieth of a unit along the plane's up ("_PlanarShadowPlane", which the component
// writes on the copy's material) so that it wins the depth test against the ground it lies on, and
// drawn in "_Color" blended by its alpha, without depth writes. Only the faces turned towards the
// light keep their winding once flattened, so culling the back faces leaves one layer of a convex
// mesh. GLSL for OpenGL ES 3 and 2 and Metal source, as the other built-in shaders.
#pragma once
#include <cstdint>
#include <string>
#include "Tools/ContentBuilder/ShaderContent.h"

enum : int64_t { kPlanarShadowShaderPathID = 3385 };

BuiltinShaderContent MakePlanarShadowShader();
// The GLSL (through the validator) and Metal checks of its programs; false with the reason.
bool CheckPlanarShadowPrograms(std::string& error);
