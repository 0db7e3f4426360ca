// The hidden shaders of image effects and blits that the content builder adds to the built-in
// shaders: "Hidden/BlitCopy" (one pass copying "_MainTex" at the quad's texture coordinates, no
// depth test or write, no culling) and "Hidden/InvertColors" (the same pass writing one minus the
// colour of "_MainTex", its alpha kept; the image effect of the "render-callbacks" data's camera).
#pragma once
#include <string>
#include "Tools/ContentBuilder/ShaderContent.h"

enum : int64_t { kBlitCopyShaderPathID = 66, kInvertColorsShaderPathID = 67 };

BuiltinShaderContent MakeBlitCopyShader();
BuiltinShaderContent MakeInvertColorsShader();
// The Metal vertex program of the full-screen quads: position (attribute 0) by the
// "glstate_matrix_mvp" of buffer 0, texture coordinate 0 (attribute 4) passed on as "uv".
extern const char kFullScreenQuadMetalVertex[];

// The GLSL (through the validator) and Metal checks of these shaders' programs.
bool CheckEffectShaders(std::string& error);
