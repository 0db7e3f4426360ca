// The built-in shaders of the GPU cube-map filtering: "Hidden/CubeBlur" (a level blurred into the
// next), "Hidden/CubeCopy" (a level copied or resampled) and "Hidden/CubeBlend" (two cube maps
// mixed). Each draws one cube face as a full-screen quad whose texture coordinate is the cube
// direction of the corner, and reads its source at an explicit level ("_Level").
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct BuiltinShaderContent;

enum : int64_t { kCubeBlurShaderPathID = 1350, kCubeCopyShaderPathID = 1351, kCubeBlendShaderPathID = 1352 };

BuiltinShaderContent MakeCubeBlurShader();
BuiltinShaderContent MakeCubeCopyShader();
BuiltinShaderContent MakeCubeBlendShader();

// The GLSL (through the validator) and Metal checks of the three shaders' programs; false with the
// reason.
bool CheckCubeShaderPrograms(std::string& error);
