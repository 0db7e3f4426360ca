// The built-in shaders of realtime shadows: "Lit/Color" (the colour "_Color" lit by the main
// directional light in a forward base pass, in the light's shadow: off, the collected screen-space
// texture, or the shadow map itself where the device compares depths; a forward add pass adding
// each further point, spot or directional pixel light, unshadowed; the shadow-caster pass is
// Unlit/Color's) and "Hidden/Internal-PrePassCollectShadows" (the full-screen collection of a
// directional light's shadow: the camera depth texture's positions looked up in the cascades of the
// shadow map; a second subshader filters 5 x 5 texels for soft shadows). Their variants are the
// shadow keywords' combinations, each program's keyword names defined as macros.
#pragma once
#include <cstdint>
#include <string>

struct BuiltinShaderContent;

enum : int64_t { kShadowCollectShaderPathID = 64, kLitColorShaderPathID = 3300 };

// The Metal vertex program of full-screen quads that carry each corner's view ray in the normal:
// position (attribute 0) by "glstate_matrix_mvp", texture coordinate 0 (attribute 4) as "uv" and
// the normal (attribute 2) as "ray".
extern const char kViewRayQuadMetalVertex[];

BuiltinShaderContent MakeLitColorShader();
BuiltinShaderContent MakeShadowCollectShader();

// The GLSL (through the validator, every variant) and Metal checks; false with the reason.
bool CheckShadowShaderPrograms(std::string& error);
