// The immediate-mode GUI's built-in shaders: "Internal-GUITexture" (a texture times the vertex
// colour, doubled so that the legacy elements' grey 0.5 is neutral), "Internal-GUITextureBlit" (a
// texture tinted by the vertex colour), "Internal-GUITextureClip" (the same, its alpha cut by the
// GUI clip texture through "_GUIClipTextureMatrix") and "Internal-GUITextureClipText" (text in the
// vertex colour, its alpha the glyph atlas's alpha cut by the clip texture). All blend by alpha
// without depth, for GLSL ES 3, GLSL ES 2 and Metal. "Text/Font", the built-in font's shader, is
// the last without the clip, tested against depth: text meshes draw their glyphs with it.
#pragma once
#include <string>
#include "Tools/ContentBuilder/ShaderContent.h"

// The path ids the engine's built-in resources table gives them.
enum : int64_t
{
    kGUITextureClipShaderPathID = 9000,
    kGUITextureClipTextShaderPathID = 9001,
    kGUITextureShaderPathID = 9002,
    kGUITextureBlitShaderPathID = 9003,
    kBuiltinFontShaderPathID = 10101
};

BuiltinShaderContent GUITextureShader();
BuiltinShaderContent GUITextureBlitShader();
BuiltinShaderContent GUITextureClipShader();
BuiltinShaderContent GUITextureClipTextShader();
BuiltinShaderContent FontShader();

// The validator's check of their GLSL and the Metal sources' entry points.
bool CheckGUIShaders(std::string& error);
