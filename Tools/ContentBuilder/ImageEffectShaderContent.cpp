#include "Tools/ContentBuilder/ImageEffectShaderContent.h"
#include <utility>
#include "Tools/ContentBuilder/BloomToneEffectShaderContent.h"
#include "Tools/ContentBuilder/DepthEffectShaderContent.h"
#include "Tools/ContentBuilder/EdgeMotionEffectShaderContent.h"
#include "Tools/ContentBuilder/LookEffectShaderContent.h"

namespace
{
// Program types of the binary records, as ShaderContent.cpp writes them.
enum : uint32_t { kGLES3 = 4, kGLES2 = 5 };

std::string VaryingList(const EffectShader& shader, const char* qualifier)
{
    std::string text = std::string(qualifier) + " highp vec2 fx_uv;\n";
    if (shader.taps)
        for (int i = 1; i < 4; ++i)
            text += std::string(qualifier) + " highp vec2 fx_uv" + std::to_string(i) + ";\n";
    if (shader.vertexExtra != nullptr)
        text += std::string(qualifier) + " highp vec4 fx_extra;\n";
    return text;
}

// The vertex stage's extra varying, computed from fx_position (the vertex position).
std::string VertexExtra(const EffectShader& shader, const char* position)
{
    if (shader.vertexExtra == nullptr)
        return "";
    return std::string("  highp vec4 fx_position = ") + position + ";\n" + shader.vertexExtra;
}

std::string GLES3Program(const EffectShader& shader, const EffectPass& pass)
{
    std::string text = "#version 300 es\n#ifdef VERTEX\nin highp vec4 in_POSITION0;\nin highp vec2 in_TEXCOORD0;\n";
    if (shader.taps)
        text += "in highp vec2 in_TEXCOORD1;\nin highp vec2 in_TEXCOORD2;\nin highp vec2 in_TEXCOORD3;\n";
    text += "uniform highp mat4 glstate_matrix_mvp;\n" + std::string(shader.vertexUniforms) + VaryingList(shader, "out") + "void main() {\n" +
            (shader.vertexExtra != nullptr ? "" : "  gl_Position = glstate_matrix_mvp * in_POSITION0;\n") + "  fx_uv = in_TEXCOORD0;\n";
    if (shader.taps)
        text += "  fx_uv1 = in_TEXCOORD1;\n  fx_uv2 = in_TEXCOORD2;\n  fx_uv3 = in_TEXCOORD3;\n";
    text += VertexExtra(shader, "in_POSITION0");
    text += "}\n#endif\n#ifdef FRAGMENT\nprecision highp float;\n#define FX_TEX texture\n#define FX_TEX3D texture\n"
            "layout(location = 0) out mediump vec4 SV_Target0;\n#define FX_OUT SV_Target0\n" +
            VaryingList(shader, "in") + pass.body + "#endif\n";
    return text;
}

std::string GLES2Program(const EffectShader& shader, const EffectPass& pass)
{
    std::string text = "#version 100\n#ifdef VERTEX\nattribute highp vec4 _glesVertex;\nattribute highp vec4 _glesMultiTexCoord0;\n";
    if (shader.taps)
        text += "attribute highp vec4 _glesMultiTexCoord1;\nattribute highp vec4 _glesMultiTexCoord2;\nattribute highp vec4 _glesMultiTexCoord3;\n";
    text += "uniform highp mat4 glstate_matrix_mvp;\n" + std::string(shader.vertexUniforms) + VaryingList(shader, "varying") + "void main() {\n" +
            (shader.vertexExtra != nullptr ? "" : "  gl_Position = glstate_matrix_mvp * _glesVertex;\n") + "  fx_uv = _glesMultiTexCoord0.xy;\n";
    if (shader.taps)
        text += "  fx_uv1 = _glesMultiTexCoord1.xy;\n  fx_uv2 = _glesMultiTexCoord2.xy;\n  fx_uv3 = _glesMultiTexCoord3.xy;\n";
    text += VertexExtra(shader, "_glesVertex");
    text += std::string("}\n#endif\n#ifdef FRAGMENT\n") + (shader.volume ? "#extension GL_OES_texture_3D : enable\n" : "") +
            "precision highp float;\n#define FX_TEX texture2D\n#define FX_TEX3D texture3D\n#define FX_OUT gl_FragColor\n" +
            VaryingList(shader, "varying") + pass.body + "#endif\n";
    return text;
}

// Pass p's programs are records 4p (OpenGL ES 3, combined), 4p + 1 (its empty fragment record),
// 4p + 2 and 4p + 3 (the same for OpenGL ES 2).
std::string ShaderText(const EffectShader& shader)
{
    std::string text = std::string("Shader \"") + shader.name + "\" {\n  Properties {\n    _MainTex (\"Texture\", 2D) = \"white\" {}\n" +
                       shader.properties + "  }\n  SubShader {\n";
    for (size_t p = 0; p < shader.passes.size(); ++p)
    {
        const int first = int(p) * 4;
        auto sub = [](const char* platform, int index) {
            return std::string("      SubProgram \"") + platform + "\" {\n        GpuProgramIndex " + std::to_string(index) + "\n      }\n";
        };
        text += "    Pass {\n      ZTest Always Cull Off ZWrite Off\n" + shader.passes[p].state + "    Program \"vp\" {\n" +
                sub("gles3 ", first) + sub("gles ", first + 2) + "    }\n    Program \"fp\" {\n" + sub("gles3 ", first + 1) +
                sub("gles ", first + 3) + "    }\n    }\n";
    }
    return text + "  }\n  Fallback Off\n}\n";
}

BuiltinShaderContent Build(const EffectShader& shader)
{
    std::vector<std::pair<int32_t, int32_t>> channels = {{0, 0}, {3, 4}};
    if (shader.taps)
        channels.insert(channels.end(), {{4, 5}, {5, 6}, {6, 7}});
    std::vector<std::vector<uint8_t>> records;
    for (const EffectPass& pass : shader.passes)
    {
        records.push_back(MakeBinaryShaderRecord(kGLES3, GLES3Program(shader, pass), {}, channels));
        records.push_back(MakeBinaryShaderRecord(kGLES3, ""));
        records.push_back(MakeBinaryShaderRecord(kGLES2, GLES2Program(shader, pass), {}, channels));
        records.push_back(MakeBinaryShaderRecord(kGLES2, ""));
    }
    return BuiltinShaderContent{shader.name, ShaderText(shader), MakeSubProgramBlob(records), shader.pathID};
}

std::string Main(const std::string& uniforms, const std::string& statements) { return EffectFragmentMain(uniforms, statements); }

// A separable blur of 2 * radius + 1 taps along `axis` ("x" or "y"), spaced by _Parameter.x texels,
// with the weights given from the far left to the centre (mirrored on the right).
std::string LineBlur(const char* axis, const std::vector<float>& weights)
{
    const int radius = int(weights.size()) - 1;
    const std::string direction = std::string(axis) == "x" ? "vec2(_MainTex_TexelSize.x, 0.0)" : "vec2(0.0, _MainTex_TexelSize.y)";
    std::string statements = "  vec2 delta = " + direction + " * _Parameter.x;\n  vec4 sum = vec4(0.0);\n";
    for (int k = -radius; k <= radius; ++k)
        statements += "  sum += FX_TEX(_MainTex, fx_uv + delta * " + std::to_string(float(k)) + ") * " +
                      std::to_string(weights[size_t(radius - (k < 0 ? -k : k))]) + ";\n";
    statements += "  FX_OUT = sum;\n";
    return Main("uniform highp vec4 _Parameter;\nuniform highp vec4 _MainTex_TexelSize;\n", statements);
}

// Binomial weights of seven taps, and a five-tap box.
const std::vector<float> kGaussWeights = {1.0f / 64.0f, 6.0f / 64.0f, 15.0f / 64.0f, 20.0f / 64.0f};
const std::vector<float> kBoxWeights = {0.2f, 0.2f, 0.2f};

const char kCopy[] = "  FX_OUT = FX_TEX(_MainTex, fx_uv);\n";

std::string OverlayPass(const char* mix)
{
    return Main("uniform sampler2D _Overlay;\nuniform highp float _Intensity;\nuniform highp vec4 _UV_Transform;\n",
                "  vec4 c = FX_TEX(_MainTex, fx_uv);\n"
                "  vec4 o = FX_TEX(_Overlay, vec2(dot(fx_uv, _UV_Transform.xy), dot(fx_uv, _UV_Transform.zw)));\n" +
                    std::string(mix));
}

const char kEdgeSmooth[] =
    "  vec2 t = _MainTex_TexelSize.xy;\n"
    "  vec4 c = FX_TEX(_MainTex, fx_uv);\n"
    "  vec4 n = FX_TEX(_MainTex, fx_uv + vec2(0.0, t.y));\n"
    "  vec4 s = FX_TEX(_MainTex, fx_uv - vec2(0.0, t.y));\n"
    "  vec4 e = FX_TEX(_MainTex, fx_uv + vec2(t.x, 0.0));\n"
    "  vec4 w = FX_TEX(_MainTex, fx_uv - vec2(t.x, 0.0));\n"
    "  float edge = max(abs(fx_luminance(n.rgb) - fx_luminance(s.rgb)), abs(fx_luminance(e.rgb) - fx_luminance(w.rgb)));\n"
    "  FX_OUT = mix(c, (c + n + s + e + w) * 0.2, step(0.125, edge));\n";

std::vector<EffectShader> Shaders()
{
    const std::string twirl = Main("uniform highp mat4 _RotationMatrix;\nuniform highp vec4 _CenterRadius;\n",
                                   "  vec2 offset = fx_uv - _CenterRadius.xy;\n"
                                   "  vec2 turned = (_RotationMatrix * vec4(offset, 0.0, 0.0)).xy;\n"
                                   "  float t = clamp(1.0 - length(offset / _CenterRadius.zw), 0.0, 1.0);\n"
                                   "  FX_OUT = FX_TEX(_MainTex, _CenterRadius.xy + mix(offset, turned, t));\n");
    const std::string vortex = Main("uniform highp vec4 _CenterRadius;\nuniform highp float _Angle;\n",
                                    "  vec2 offset = fx_uv - _CenterRadius.xy;\n"
                                    "  float fall = clamp(1.0 - length(offset / _CenterRadius.zw), 0.0, 1.0);\n"
                                    "  float a = _Angle * fall * fall;\n"
                                    "  float s = sin(a);\n  float k = cos(a);\n"
                                    "  FX_OUT = FX_TEX(_MainTex, _CenterRadius.xy + vec2(k * offset.x - s * offset.y, s * offset.x + k * offset.y));\n");
    const std::string bloomUniforms = "uniform highp vec4 _Parameter;\nuniform sampler2D _Bloom;\n";
    const EffectPass smooth = {"", Main("uniform highp vec4 _MainTex_TexelSize;\n", kEdgeSmooth)};
    std::vector<EffectShader> shaders = {
        {"Hidden/Effects/Grayscale", "    _RampTex (\"Ramp\", 2D) = \"white\" {}\n    _RampOffset (\"Ramp Offset\", Float) = 0\n", false,
         {{"", Main("uniform sampler2D _RampTex;\nuniform highp float _RampOffset;\n",
                    "  vec4 c = FX_TEX(_MainTex, fx_uv);\n"
                    "  FX_OUT = vec4(FX_TEX(_RampTex, vec2(fx_luminance(c.rgb) + _RampOffset, 0.5)).rgb, c.a);\n")}},
         kGrayscaleShaderPathID},
        {"Hidden/Effects/SepiaTone", "", false,
         {{"", Main("", "  vec4 c = FX_TEX(_MainTex, fx_uv);\n"
                        "  FX_OUT = vec4(min(vec3(fx_luminance(c.rgb)) * vec3(1.07, 0.74, 0.43), vec3(1.0)), c.a);\n")}},
         kSepiaToneShaderPathID},
        {"Hidden/Effects/ScreenOverlay",
         "    _Overlay (\"Overlay\", 2D) = \"gray\" {}\n    _Intensity (\"Intensity\", Float) = 1\n"
         "    _UV_Transform (\"Coordinate Transform\", Vector) = (1, 0, 0, 1)\n",
         false,
         {{"", OverlayPass("  FX_OUT = vec4(c.rgb + o.rgb * _Intensity, c.a);\n")},
          {"", OverlayPass("  FX_OUT = vec4(mix(c.rgb, vec3(1.0) - (vec3(1.0) - c.rgb) * (vec3(1.0) - o.rgb), _Intensity), c.a);\n")},
          {"", OverlayPass("  FX_OUT = vec4(mix(c.rgb, c.rgb * o.rgb, _Intensity), c.a);\n")},
          {"", OverlayPass("  vec3 low = 2.0 * c.rgb * o.rgb;\n"
                           "  vec3 high = vec3(1.0) - 2.0 * (vec3(1.0) - c.rgb) * (vec3(1.0) - o.rgb);\n"
                           "  FX_OUT = vec4(mix(c.rgb, mix(low, high, step(vec3(0.5), c.rgb)), _Intensity), c.a);\n")},
          {"", OverlayPass("  FX_OUT = vec4(mix(c.rgb, o.rgb, o.a * _Intensity), c.a);\n")}},
         kScreenOverlayShaderPathID},
        {"Hidden/Effects/Twirl", "    _Angle (\"Angle\", Float) = 0\n    _CenterRadius (\"Centre and Radius\", Vector) = (0.5, 0.5, 0.3, 0.3)\n", false,
         {{"", twirl}}, kTwirlShaderPathID},
        {"Hidden/Effects/Vortex", "    _Angle (\"Angle\", Float) = 0\n    _CenterRadius (\"Centre and Radius\", Vector) = (0.5, 0.5, 0.4, 0.4)\n", false,
         {{"", vortex}}, kVortexShaderPathID},
        {"Hidden/Effects/FastBloom", "    _Bloom (\"Bloom\", 2D) = \"black\" {}\n    _Parameter (\"Parameter\", Vector) = (1, 0, 0.25, 0.75)\n", false,
         {{"", Main(bloomUniforms, "  FX_OUT = FX_TEX(_MainTex, fx_uv) + FX_TEX(_Bloom, fx_uv) * _Parameter.w;\n")},
          {"", Main(bloomUniforms, "  FX_OUT = max(FX_TEX(_MainTex, fx_uv) - vec4(_Parameter.z), vec4(0.0));\n")},
          {"", LineBlur("y", kGaussWeights)},
          {"", LineBlur("x", kGaussWeights)},
          {"", LineBlur("y", kBoxWeights)},
          {"", LineBlur("x", kBoxWeights)}},
         kFastBloomShaderPathID},
        {"Hidden/Effects/ConeBlur", "", true,
         {{"", Main("", "  FX_OUT = 0.25 * (FX_TEX(_MainTex, fx_uv) + FX_TEX(_MainTex, fx_uv1) + FX_TEX(_MainTex, fx_uv2) + FX_TEX(_MainTex, fx_uv3));\n")}},
         kConeBlurShaderPathID},
        {"Hidden/Effects/FastBlur", "    _Parameter (\"Parameter\", Vector) = (1, -1, 0, 0)\n", false,
         {{"", Main("", kCopy)},
          {"", LineBlur("y", kGaussWeights)},
          {"", LineBlur("x", kGaussWeights)},
          {"", LineBlur("y", kBoxWeights)},
          {"", LineBlur("x", kBoxWeights)}},
         kFastBlurShaderPathID},
        {"Hidden/Effects/MotionBlend", "    _AccumOrig (\"Weight of the new frame\", Float) = 0.2\n", false,
         {{"      Blend SrcAlpha OneMinusSrcAlpha\n      ColorMask RGB\n",
           Main("uniform highp float _AccumOrig;\n", "  FX_OUT = vec4(FX_TEX(_MainTex, fx_uv).rgb, _AccumOrig);\n")}},
         kMotionBlendShaderPathID},
        {"Hidden/Effects/Fisheye", "    _Intensity (\"Intensity\", Vector) = (0, 0, 0, 0)\n", false,
         {{"", Main("uniform highp vec4 _Intensity;\n",
                    "  vec2 d = fx_uv - vec2(0.5);\n  FX_OUT = FX_TEX(_MainTex, fx_uv - d * _Intensity.xy * 4.0 * dot(d, d));\n")}},
         kFisheyeShaderPathID},
    };
    static const char* const kAntialiasNames[7] = {"Hidden/Effects/Antialias0", "Hidden/Effects/Antialias1", "Hidden/Effects/Antialias2",
                                                   "Hidden/Effects/Antialias3", "Hidden/Effects/Antialias4", "Hidden/Effects/Antialias5",
                                                   "Hidden/Effects/Antialias6"};
    for (int mode = 0; mode < 7; ++mode)
    {
        const size_t passes = mode == 6 ? 3 : (mode == 4 ? 2 : 1);
        shaders.push_back({kAntialiasNames[mode],
                           "    _EdgeA (\"Edge A\", Float) = 0\n    _EdgeB (\"Edge B\", Float) = 0\n    _EdgeC (\"Edge C\", Float) = 0\n", false,
                           std::vector<EffectPass>(passes, smooth), kAntialiasShaderPathID + mode});
    }
    for (EffectShader& shader : LookEffectShaders())
        shaders.push_back(std::move(shader));
    for (EffectShader& shader : DepthEffectShaders())
        shaders.push_back(std::move(shader));
    for (EffectShader& shader : EdgeMotionEffectShaders())
        shaders.push_back(std::move(shader));
    for (EffectShader& shader : BloomToneEffectShaders())
        shaders.push_back(std::move(shader));
    return shaders;
}
}

std::string EffectFragmentMain(const std::string& uniforms, const std::string& statements)
{
    return "uniform sampler2D _MainTex;\n" + uniforms + "float fx_luminance(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }\n" +
           "void main() {\n" + statements + "}\n";
}

std::vector<BuiltinShaderContent> MakeImageEffectShaders()
{
    std::vector<BuiltinShaderContent> built;
    for (const EffectShader& shader : Shaders())
        built.push_back(Build(shader));
    return built;
}

bool CheckImageEffectShaderPrograms(std::string& error)
{
    for (const EffectShader& shader : Shaders())
        for (const EffectPass& pass : shader.passes)
            for (const std::string& glsl : {GLES3Program(shader, pass), GLES2Program(shader, pass)})
                if (!CheckGlslWithValidator(glsl, error))
                {
                    error = std::string("'") + shader.name + "' GLSL fails: " + error;
                    return false;
                }
    return true;
}
