#include "Tools/ContentBuilder/BloomToneEffectShaderContent.h"
#include <string>

namespace
{
std::string Main(const std::string& uniforms, const std::string& statements) { return EffectFragmentMain(uniforms, statements); }
EffectPass Pass(const std::string& uniforms, const std::string& statements) { return {"", Main(uniforms, statements)}; }
EffectPass Added(const std::string& uniforms, const std::string& statements) { return {"      Blend One One\n", Main(uniforms, statements)}; }

const char kCopy[] = "  FX_OUT = FX_TEX(_MainTex, fx_uv);\n";
const char kBlendUniforms[] = "uniform sampler2D _ColorBuffer;\nuniform highp float _Intensity;\n";
const char kScreen[] =
    "  vec4 s = FX_TEX(_ColorBuffer, fx_uv);\n  vec3 b = clamp(FX_TEX(_MainTex, fx_uv).rgb * _Intensity, 0.0, 1.0);\n"
    "  FX_OUT = vec4(vec3(1.0) - (vec3(1.0) - clamp(s.rgb, 0.0, 1.0)) * (vec3(1.0) - b), s.a);\n";
const char kSum[] =
    "  vec4 s = FX_TEX(_ColorBuffer, fx_uv);\n  FX_OUT = vec4(s.rgb + FX_TEX(_MainTex, fx_uv).rgb * _Intensity, s.a);\n";

const char kFlareUniforms[] =
    "uniform highp vec4 _Offsets;\nuniform highp vec4 _Threshold;\nuniform highp vec4 _Tint;\nuniform highp float _Saturation;\n"
    "uniform highp float _Stretch;\nuniform highp vec4 _MainTex_TexelSize;\n";
// Seven binomial taps along the offsets (texture coordinates).
const char kOffsetBlur[] =
    "  vec4 sum = FX_TEX(_MainTex, fx_uv) * 0.3125;\n"
    "  sum += (FX_TEX(_MainTex, fx_uv + _Offsets.xy) + FX_TEX(_MainTex, fx_uv - _Offsets.xy)) * 0.234375;\n"
    "  sum += (FX_TEX(_MainTex, fx_uv + _Offsets.xy * 2.0) + FX_TEX(_MainTex, fx_uv - _Offsets.xy * 2.0)) * 0.09375;\n"
    "  sum += (FX_TEX(_MainTex, fx_uv + _Offsets.xy * 3.0) + FX_TEX(_MainTex, fx_uv - _Offsets.xy * 3.0)) * 0.015625;\n"
    "  FX_OUT = sum;\n";
const char kStretch[] =
    "  vec2 reach = _Offsets.xy * _Stretch / 3.0;\n  vec4 c = FX_TEX(_MainTex, fx_uv);\n"
    "  for (int k = 1; k <= 3; ++k) {\n"
    "    c = max(c, FX_TEX(_MainTex, fx_uv + reach * float(k)));\n    c = max(c, FX_TEX(_MainTex, fx_uv - reach * float(k)));\n  }\n"
    "  FX_OUT = c;\n";
// What exceeds the threshold, scaled: a threshold of 1 sends an infinite scale, so a channel at or
// under it gives 0 rather than 0 x infinity, and the scaled excess stays within half-float range.
std::string ScaledExcess(const char* colour, const char* out)
{
    std::string text = std::string("  vec3 excess = max(") + colour + " - vec3(_Threshold.x), vec3(0.0));\n  vec3 " + out + ";\n";
    for (const char* channel : {"r", "g", "b"})
        text += std::string("  ") + out + "." + channel + " = excess." + channel + " > 0.0 ? min(excess." + channel + " * _Threshold.y, 65504.0) : 0.0;\n";
    return text;
}
const std::string kStreakPre =
    ScaledExcess("FX_TEX(_MainTex, fx_uv).rgb", "c") +
    "  c = mix(vec3(fx_luminance(c)), c, _Saturation);\n  FX_OUT = vec4(c * _Tint.rgb, 1.0);\n";
const char kStreakPost[] =
    "  vec2 t = _MainTex_TexelSize.xy;\n"
    "  vec4 sum = FX_TEX(_MainTex, fx_uv) * 0.5;\n"
    "  sum += (FX_TEX(_MainTex, fx_uv + vec2(t.x, 0.0)) + FX_TEX(_MainTex, fx_uv - vec2(t.x, 0.0))) * 0.125;\n"
    "  sum += (FX_TEX(_MainTex, fx_uv + vec2(0.0, t.y)) + FX_TEX(_MainTex, fx_uv - vec2(0.0, t.y))) * 0.125;\n"
    "  FX_OUT = sum;\n";

const char kLensUniforms[] =
    "uniform highp vec4 _FlareTint0;\nuniform highp vec4 _FlareTint1;\nuniform highp vec4 _FlareTint2;\nuniform highp vec4 _FlareTint3;\n";
const char kLens[] =
    "  vec2 d = fx_uv - vec2(0.5);\n"
    "  vec3 sum = FX_TEX(_MainTex, vec2(0.5) - d * 0.8).rgb * _FlareTint0.rgb;\n"
    "  sum += FX_TEX(_MainTex, vec2(0.5) - d * 1.5).rgb * _FlareTint1.rgb;\n"
    "  sum += FX_TEX(_MainTex, vec2(0.5) - d * 2.5).rgb * _FlareTint2.rgb;\n"
    "  sum += FX_TEX(_MainTex, vec2(0.5) - d * 4.0).rgb * _FlareTint3.rgb;\n"
    "  FX_OUT = vec4(sum, 0.0);\n";

const char kToneUniforms[] =
    "uniform highp float _Exposure;\nuniform highp float _CurveRange;\nuniform sampler2D _CurveTex;\nuniform highp float _AdaptSpeed;\n"
    "uniform highp vec4 _AdaptParams;\nuniform sampler2D _AdaptedLum;\nuniform highp vec4 _MainTex_TexelSize;\n";
// The curve lookup of 256 texels at a channel's value.
std::string CurveTap(const char* channel)
{
    return std::string("FX_TEX(_CurveTex, vec2(clamp(c.") + channel + " * _CurveRange, 0.0, 1.0) * 0.99609375 + 0.001953125, 0.5)).r";
}
// The pixel's luminance scaled by the key over the adapted mean, then compressed with the white.
std::string AdaptiveMap(const char* whiteSquared)
{
    return std::string(
               "  vec4 c = FX_TEX(_MainTex, fx_uv);\n  vec2 adapted = FX_TEX(_AdaptedLum, vec2(0.5)).rg;\n"
               "  float l = fx_luminance(c.rgb);\n  float scaled = l * _AdaptParams.x / (0.001 + adapted.x);\n  float white2 = ") +
           whiteSquared +
           ";\n  float mapped = scaled * (1.0 + scaled / white2) / (1.0 + scaled);\n"
           "  FX_OUT = vec4(c.rgb * (mapped / max(l, 0.00001)), c.a);\n";
}
const char kMeasure[] =
    "  vec4 m = FX_TEX(_MainTex, fx_uv);\n";
}

std::vector<EffectShader> BloomToneEffectShaders()
{
    const EffectPass screen = Pass(kBlendUniforms, kScreen);
    const EffectPass copy = Pass(kBlendUniforms, kCopy);
    std::vector<EffectShader> shaders = {
        {"Hidden/Effects/BloomScreenBlend", "    _ColorBuffer (\"Image\", 2D) = \"black\" {}\n    _Intensity (\"Intensity\", Float) = 1\n", false,
         {screen, Pass(kBlendUniforms, kSum), copy,
          Pass(kBlendUniforms, "  FX_OUT = FX_TEX(_MainTex, fx_uv) * FX_TEX(_ColorBuffer, fx_uv);\n"), screen, screen, copy,
          {"      Blend DstColor Zero\n", Main(kBlendUniforms, "  FX_OUT = FX_TEX(_ColorBuffer, fx_uv);\n")}, screen,
          Added(kBlendUniforms, "  FX_OUT = FX_TEX(_MainTex, fx_uv) * _Intensity;\n"), Added(kBlendUniforms, kCopy)},
         kBloomScreenBlendShaderPathID},
        {"Hidden/Effects/BloomBlurFlares",
         "    _Threshold (\"Threshold\", Vector) = (0.5, 1, 0, 0)\n    _Tint (\"Tint\", Color) = (1, 1, 1, 1)\n"
         "    _Saturation (\"Saturation\", Float) = 0.75\n    _Stretch (\"Stretch\", Float) = 1\n",
         false,
         {Pass(kFlareUniforms, kCopy), Pass(kFlareUniforms, kStretch), Pass(kFlareUniforms, kStreakPre), Pass(kFlareUniforms, kStreakPost),
          Pass(kFlareUniforms, kOffsetBlur)},
         kBloomBlurFlaresShaderPathID},
        {"Hidden/Effects/BloomBrightPass", "    _Threshold (\"Threshold\", Vector) = (0.5, 0.5, 0.5, 0.5)\n", false,
         {Pass("uniform highp vec4 _Threshold;\n",
               "  vec4 c = FX_TEX(_MainTex, fx_uv);\n  FX_OUT = vec4(max(c.rgb - vec3(_Threshold.x), vec3(0.0)), 1.0);\n"),
          Pass("uniform highp vec4 _Threshold;\n",
               "  vec4 c = FX_TEX(_MainTex, fx_uv);\n  FX_OUT = vec4(max(c.rgb - _Threshold.rgb, vec3(0.0)), 1.0);\n")},
         kBloomBrightPassShaderPathID},
        {"Hidden/Effects/BloomLensFlares", "", false, {Added(kLensUniforms, kLens)}, kBloomLensFlaresShaderPathID},
        {"Hidden/Effects/BloomSeparableBlur", "", false, {Pass("uniform highp vec4 _Offsets;\n", kOffsetBlur)}, kBloomSeparableBlurShaderPathID},
        {"Hidden/Effects/BloomAdd", "    _Intensity (\"Intensity\", Float) = 1\n", false,
         {Added("uniform highp float _Intensity;\n", "  FX_OUT = FX_TEX(_MainTex, fx_uv) * _Intensity;\n")}, kBloomAddShaderPathID},
        {"Hidden/Effects/BloomVignette", "    _Intensity (\"Intensity\", Float) = 1\n", false,
         {Pass("uniform highp float _Intensity;\n", "  vec2 d = fx_uv * 2.0 - vec2(1.0);\n"
                                                    "  FX_OUT = FX_TEX(_MainTex, fx_uv) * clamp(1.0 - dot(d, d) * 0.5 * _Intensity, 0.0, 1.0);\n")},
         kBloomVignetteShaderPathID},
        {"Hidden/Effects/BloomBrightFactor", "    _Threshold (\"Threshold\", Vector) = (0.5, 2, 0, 0)\n    _Factor (\"Factor\", Float) = 0\n", false,
         {Pass("uniform highp vec4 _Threshold;\nuniform highp float _Factor;\n",
               "  vec4 c = FX_TEX(_MainTex, fx_uv);\n" + ScaledExcess("c.rgb", "v") +
               "  FX_OUT = vec4(v * mix(1.0, fx_luminance(c.rgb), _Factor), 1.0);\n")},
         kBloomBrightFactorShaderPathID},
    };
    const std::string exposed = "  vec4 c = FX_TEX(_MainTex, fx_uv);\n  vec3 x = c.rgb * _Exposure;\n";
    shaders.push_back(
        {"Hidden/Effects/Tonemapping", "    _CurveTex (\"Curve\", 2D) = \"white\" {}\n    _AdaptedLum (\"Adapted\", 2D) = \"gray\" {}\n", false,
         {Pass(kToneUniforms, AdaptiveMap("_AdaptParams.w")),
          Pass(kToneUniforms, "  float l = fx_luminance(FX_TEX(_MainTex, fx_uv).rgb);\n  FX_OUT = vec4(log(0.001 + l), l, 0.0, 1.0);\n"),
          {"      Blend SrcAlpha OneMinusSrcAlpha\n",
           Main(kToneUniforms, std::string(kMeasure) + "  FX_OUT = vec4(exp(m.r), m.g, 0.0, clamp(_AdaptSpeed * 0.02, 0.0, 1.0));\n")},
          Pass(kToneUniforms, std::string(kMeasure) + "  FX_OUT = vec4(exp(m.r), m.g, 0.0, 1.0);\n"),
          Pass(kToneUniforms, "  vec4 c = FX_TEX(_MainTex, fx_uv);\n  FX_OUT = vec4(" + CurveTap("r") + ", " + CurveTap("g") + ", " + CurveTap("b") + ", c.a);\n"),
          Pass(kToneUniforms, exposed + "  FX_OUT = vec4(vec3(1.0) - exp2(-x), c.a);\n"),
          Pass(kToneUniforms, exposed + "  FX_OUT = vec4(x / (vec3(1.0) + x), c.a);\n"),
          Pass(kToneUniforms, exposed + "  FX_OUT = vec4(x / (1.0 + fx_luminance(x)), c.a);\n"),
          Pass(kToneUniforms, exposed + "  FX_OUT = vec4(x * (1.5 * x + vec3(0.1)) / (x * (1.5 * x + vec3(0.6)) + vec3(0.2)), c.a);\n"),
          Pass(kToneUniforms,
               "  vec2 t = _MainTex_TexelSize.xy * 0.5;\n"
               "  vec4 a = FX_TEX(_MainTex, fx_uv + vec2(-t.x, -t.y));\n  vec4 b = FX_TEX(_MainTex, fx_uv + vec2(t.x, -t.y));\n"
               "  vec4 c = FX_TEX(_MainTex, fx_uv + vec2(-t.x, t.y));\n  vec4 d = FX_TEX(_MainTex, fx_uv + vec2(t.x, t.y));\n"
               "  FX_OUT = vec4((a.r + b.r + c.r + d.r) * 0.25, max(max(a.g, b.g), max(c.g, d.g)), 0.0, 1.0);\n"),
          Pass(kToneUniforms, AdaptiveMap("max(_AdaptParams.w, adapted.y * adapted.y * _AdaptParams.x * _AdaptParams.x / ((0.001 + adapted.x) * (0.001 + adapted.x)))"))},
         kTonemappingShaderPathID});
    return shaders;
}
