// The camera image effects' shaders that the content builder adds to the built-in shaders (the
// game's effects find them by name through the script mapper). Every pass draws the full-screen
// quad without depth test, depth write or culling; each program is GLSL for OpenGL ES 3 ("gles3 ")
// and OpenGL ES 2 ("gles "), written once with the stage's texture call and output as macros. They
// have no Metal programs: on Metal they are unsupported and the effects pass the image through.
//
//   Hidden/Effects/Grayscale   _RampTex sampled at the luminance (0.299, 0.587, 0.114) plus _RampOffset
//   Hidden/Effects/SepiaTone   the luminance tinted by (1.07, 0.74, 0.43), clamped to 1
//   Hidden/Effects/ScreenOverlay  _Overlay (texture coordinates through _UV_Transform) mixed in
//                              with _Intensity: passes 0 add, 1 screen, 2 multiply, 3 overlay, 4 alpha
//   Hidden/Effects/Twirl, Hidden/Effects/Vortex  the image turned about _CenterRadius.xy within the
//                              radius _CenterRadius.zw (see kTwirl/kVortexBody)
//   Hidden/Effects/FastBloom   _Parameter (x width, z threshold, w intensity): 0 adds _Bloom, 1 takes
//                              what exceeds the threshold, 2/3 and 4/5 vertical/horizontal blurs
//   Hidden/Effects/ConeBlur    the mean of the four multi-tap coordinates
//   Hidden/Effects/FastBlur    _Parameter (x, y widths): 0 a copy, 1/2 and 3/4 vertical/horizontal blurs
//   Hidden/Effects/MotionBlend the new frame blended over the target with _AccumOrig as its weight
//   Hidden/Effects/Fisheye     the image pulled towards the centre by _Intensity
//   Hidden/Effects/Antialias0 .. 6  a luminance-edge smoothing filter (mode 4 two passes, mode 6
//                              three), with _EdgeA/_EdgeB/_EdgeC as mode 1's and 4's float properties
#pragma once
#include <string>
#include <vector>
#include "Tools/ContentBuilder/ShaderContent.h"

enum : int64_t
{
    kGrayscaleShaderPathID = 3350,
    kSepiaToneShaderPathID,
    kScreenOverlayShaderPathID,
    kTwirlShaderPathID,
    kVortexShaderPathID,
    kFastBloomShaderPathID,
    kConeBlurShaderPathID,
    kFastBlurShaderPathID,
    kMotionBlendShaderPathID,
    kFisheyeShaderPathID,
    kAntialiasShaderPathID,  // modes 0 to 6 at kAntialiasShaderPathID + mode
    kImageEffectShaderPathEnd = kAntialiasShaderPathID + 7
};

// One pass: its extra render state lines and its fragment program's body (uniforms and main),
// written against FX_TEX (FX_TEX3D for volumes), FX_OUT and the interpolated fx_uv (fx_uv1 ..
// fx_uv3 with taps, fx_extra with a vertex extra).
struct EffectPass
{
    std::string state;
    std::string body;
};

struct EffectShader
{
    const char* name;
    const char* properties;  // the Properties block's lines
    bool taps;               // four texture coordinate sets (multi-tap blits)
    std::vector<EffectPass> passes;
    int64_t pathID;
    // Vertex statements filling the varying vec4 fx_extra from fx_position; with them the program
    // also sets gl_Position itself.
    const char* vertexExtra = nullptr;
    const char* vertexUniforms = "";
    bool volume = false;  // samples a 3D texture (OpenGL ES 2 through its extension)
};

// A fragment body: _MainTex, the uniforms, fx_luminance and main with the statements.
std::string EffectFragmentMain(const std::string& uniforms, const std::string& statements);

// The shaders, in path-id order.
std::vector<BuiltinShaderContent> MakeImageEffectShaders();
// Every program of these shaders through the GLSL validator.
bool CheckImageEffectShaderPrograms(std::string& error);
