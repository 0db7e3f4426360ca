#include "Tools/ContentBuilder/DepthEffectShaderContent.h"
#include <cmath>
#include <string>

namespace
{
std::string Main(const std::string& uniforms, const std::string& statements) { return EffectFragmentMain(uniforms, statements); }
// Every pass names its index, so no two passes of a shader share a program.
EffectPass Pass(int index, const std::string& uniforms, const std::string& statements, const char* state = "")
{
    return {state, Main(uniforms, "  // pass " + std::to_string(index) + "\n" + statements)};
}

const char kAlphaOnly[] = "      ColorMask A\n";
const char kOver[] = "      Blend SrcAlpha OneMinusSrcAlpha\n      ColorMask RGB\n";
const char kAdd[] = "      Blend One One\n";
const char kCopy[] = "  FX_OUT = FX_TEX(_MainTex, fx_uv);\n";

const char kDepth[] = "uniform highp sampler2D _CameraDepthTexture;\nuniform highp vec4 _ZBufferParams;\nuniform highp vec4 _MainTex_TexelSize;\n";
const char kLinearDepth[] = "  float depth01 = 1.0 / (_ZBufferParams.x * FX_TEX(_CameraDepthTexture, fx_uv).r + _ZBufferParams.y);\n";

// ---- depth of field with scatter ----

const char kScatterUniforms[] =
    "uniform highp vec4 _CurveParams;\nuniform highp vec4 _Offsets;\nuniform sampler2D _FgOverlap;\nuniform sampler2D _LowRez;\n";
// The circle from the distance to the focal plane beyond half the sharp range, scaled by the aperture.
const char kScatterCircle[] = "  float circle = clamp((abs(depth01 - _CurveParams.w) - _CurveParams.y * 0.5) * _CurveParams.z, 0.0, 1.0);\n";
// The same, in front of the focal plane only.
const char kScatterFront[] = "  float front = depth01 < _CurveParams.w ? circle : 0.0;\n";

std::string ScatterUniforms() { return std::string(kDepth) + kScatterUniforms; }

// Taps along _Offsets.xy texels, weighted by their circles (the centre always counts).
std::string OffsetBlur(int taps, bool byCircle)
{
    std::string s = "  vec2 stride = _Offsets.xy * _MainTex_TexelSize.xy;\n  vec4 centre = FX_TEX(_MainTex, fx_uv);\n"
                    "  vec3 sum = centre.rgb;\n  float weight = 1.0;\n";
    for (int k = 1; k <= taps; ++k)
        for (int sign : {-1, 1})
        {
            const std::string at = "fx_uv + stride * " + std::to_string(float(sign * k)) + " / " + std::to_string(float(taps));
            s += "  { vec4 t = FX_TEX(_MainTex, " + at + "); float w = " + (byCircle ? "t.a" : "1.0") + "; sum += t.rgb * w; weight += w; }\n";
        }
    return s + "  vec3 blurred = sum / weight;\n";
}

// A disc of `taps` taps on two rings, radius _Offsets.w x the centre's circle in texels.
std::string DiscBlur(int taps)
{
    std::string s = "  vec4 centre = FX_TEX(_MainTex, fx_uv);\n  vec2 radius = _MainTex_TexelSize.xy * _Offsets.w * centre.a;\n"
                    "  vec3 sum = centre.rgb;\n  float weight = 1.0;\n";
    for (int i = 0; i < taps; ++i)
    {
        const float angle = 6.2831853f * float(i) / float(taps);
        const float ring = (i % 2 == 0) ? 1.0f : 0.5f;
        s += "  { vec4 t = FX_TEX(_MainTex, fx_uv + radius * vec2(" + std::to_string(ring * std::cos(angle)) + ", " +
             std::to_string(ring * std::sin(angle)) + ")); float w = max(t.a, 0.0001); sum += t.rgb * w; weight += w; }\n";
    }
    return s + "  FX_OUT = vec4(sum / weight, centre.a);\n";
}

const char kDownsample[] =
    "  vec2 h = _MainTex_TexelSize.xy * 0.5;\n"
    "  vec4 sum = FX_TEX(_MainTex, fx_uv + vec2(-h.x, -h.y)) + FX_TEX(_MainTex, fx_uv + vec2(h.x, -h.y))\n"
    "           + FX_TEX(_MainTex, fx_uv + vec2(-h.x, h.y)) + FX_TEX(_MainTex, fx_uv + vec2(h.x, h.y));\n";

EffectShader DepthOfFieldScatter()
{
    const std::string u = ScatterUniforms();
    std::vector<EffectPass> passes;
    for (int p = 0; p < 22; ++p)
        passes.push_back(Pass(p, u, kCopy));
    passes[0] = Pass(0, u, std::string(kLinearDepth) + kScatterCircle + "  FX_OUT = vec4(0.0, 0.0, 0.0, circle);\n", kAlphaOnly);
    passes[13] = Pass(13, u, std::string(kLinearDepth) + kScatterCircle + "  FX_OUT = vec4(0.0, 0.0, 0.0, max(circle, FX_TEX(_FgOverlap, fx_uv).a));\n",
                      kAlphaOnly);
    passes[2] = Pass(2, u,
                     "  vec2 stride = _Offsets.xy * _MainTex_TexelSize.xy;\n  vec4 c = FX_TEX(_MainTex, fx_uv);\n"
                     "  vec4 a = FX_TEX(_MainTex, fx_uv + stride);\n  vec4 b = FX_TEX(_MainTex, fx_uv - stride);\n"
                     "  FX_OUT = vec4((c.rgb + a.rgb + b.rgb) / 3.0, max(c.a, max(a.a, b.a)));\n");
    passes[3] = Pass(3, u, kCopy, kOver);
    passes[4] = Pass(4, u, std::string(kLinearDepth) + kScatterCircle + kScatterFront + "  FX_OUT = vec4(FX_TEX(_MainTex, fx_uv).rgb, front);\n");
    passes[5] = Pass(5, u, OffsetBlur(4, true) + "  FX_OUT = vec4(blurred, centre.a);\n");
    passes[6] = Pass(6, u, std::string(kDownsample) + "  FX_OUT = sum * 0.25;\n");
    for (int p : {9, 12})
        passes[size_t(p)] = Pass(p, u, "  vec4 c = FX_TEX(_MainTex, fx_uv);\n  vec4 low = FX_TEX(_LowRez, fx_uv);\n  FX_OUT = vec4(mix(c.rgb, low.rgb, c.a), c.a);\n");
    passes[18] = Pass(18, u, "  vec4 c = FX_TEX(_MainTex, fx_uv);\n  vec4 low = FX_TEX(_LowRez, fx_uv);\n"
                             "  FX_OUT = vec4(mix(c.rgb, low.rgb, max(c.a, low.a)), c.a);\n");
    passes[11] = Pass(11, u, DiscBlur(8));
    passes[17] = Pass(17, u, DiscBlur(16));
    passes[15] = Pass(15, u, std::string(kDownsample) + "  sum *= 0.25;\n  FX_OUT = vec4(sum.rgb * sum.a, sum.a);\n");
    passes[16] = Pass(16, u, "  vec4 c = FX_TEX(_MainTex, fx_uv);\n  float grey = fx_luminance(c.rgb) * 0.5;\n"
                             "  FX_OUT = vec4(mix(vec3(grey), vec3(1.0, 0.0, 0.0), c.a), 1.0);\n");
    passes[19] = Pass(19, u, OffsetBlur(1, false) + "  FX_OUT = vec4(blurred, centre.a);\n");
    passes[21] = Pass(21, u, OffsetBlur(4, true) + "  FX_OUT = vec4(blurred, centre.a);\n", kOver);
    return {"Hidden/Effects/DepthOfFieldScatter",
            "    _FgOverlap (\"Foreground overlap\", 2D) = \"black\" {}\n    _LowRez (\"Low resolution\", 2D) = \"black\" {}\n", false, passes,
            kDepthOfFieldScatterShaderPathID};
}

const char kBokehUniforms[] =
    "uniform sampler2D _BlurredColor;\nuniform sampler2D _FgCocMask;\nuniform highp float _SpawnHeuristic;\nuniform highp vec4 _BokehParams;\n"
    "uniform highp vec4 _Screen;\n";

EffectShader BokehScatter()
{
    const std::string sprite = "  vec4 s = FX_TEX(_MainTex, fx_uv);\n  FX_OUT = vec4(s.rgb * _BokehParams.y, 0.0);\n";
    return {"Hidden/Effects/BokehScatter",
            "    _BlurredColor (\"Blurred\", 2D) = \"black\" {}\n    _FgCocMask (\"Foreground mask\", 2D) = \"black\" {}\n", false,
            {Pass(0, kBokehUniforms, kCopy), Pass(1, kBokehUniforms, sprite, kAdd), Pass(2, kBokehUniforms, sprite, kAdd)},
            kBokehScatterShaderPathID};
}

// ---- the older depth of field ----

const char kClassicUniforms[] =
    "uniform highp vec4 _CurveParams;\nuniform highp float _ForegroundBlurExtrude;\nuniform highp vec4 _InvRenderTargetSize;\n"
    "uniform sampler2D _TapLowBackground;\nuniform sampler2D _TapLowForeground;\nuniform sampler2D _TapMedium;\nuniform highp vec4 _Threshold;\n";
// Behind the sharp zone the far curve, in front the near one.
const char kClassicCircle[] =
    "  float beyond = depth01 - _CurveParams.w;\n"
    "  float sharp = _CurveParams.z;\n"
    "  float circle = beyond > 0.0 ? clamp((beyond - sharp) * _CurveParams.y, 0.0, 1.0) : clamp((-beyond - sharp) * _CurveParams.x, 0.0, 1.0);\n"
    "  float front = beyond < 0.0 ? circle : 0.0;\n";

EffectShader DepthOfFieldClassic()
{
    const std::string u = std::string(kDepth) + kClassicUniforms;
    const std::string composite = "  vec4 c = FX_TEX(_MainTex, fx_uv);\n  vec4 low = FX_TEX(_TapLowBackground, fx_uv);\n";
    const std::string foreground = "  vec4 c = FX_TEX(_MainTex, fx_uv);\n  vec4 fg = FX_TEX(_TapLowForeground, fx_uv);\n"
                                   "  float amount = clamp(fg.a * _ForegroundBlurExtrude, 0.0, 1.0);\n";
    const char* focusView = "  FX_OUT = vec4(mix(vec3(fx_luminance(c.rgb) * 0.5), vec3(1.0, 0.0, 0.0), amount), 1.0);\n";
    std::vector<EffectPass> passes;
    for (int p = 0; p < 12; ++p)
        passes.push_back(Pass(p, u, kCopy));
    passes[0] = Pass(0, u, composite + "  FX_OUT = vec4(mix(c.rgb, low.rgb, c.a), c.a);\n");
    passes[2] = Pass(2, u, composite + "  float amount = c.a;\n" + focusView);
    passes[4] = Pass(4, u, foreground + "  FX_OUT = vec4(mix(c.rgb, fg.rgb, amount), c.a);\n");
    passes[1] = Pass(1, u, foreground + focusView);
    passes[3] = Pass(3, u, std::string(kLinearDepth) + kClassicCircle + "  FX_OUT = vec4(0.0, 0.0, 0.0, circle);\n", kAlphaOnly);
    passes[5] = Pass(5, u, std::string(kLinearDepth) + kClassicCircle + "  FX_OUT = vec4(FX_TEX(_MainTex, fx_uv).rgb, front);\n");
    passes[6] = Pass(6, u, "  vec2 h = _InvRenderTargetSize.xy * 0.5;\n"
                           "  FX_OUT = (FX_TEX(_MainTex, fx_uv + vec2(-h.x, -h.y)) + FX_TEX(_MainTex, fx_uv + vec2(h.x, -h.y))"
                           " + FX_TEX(_MainTex, fx_uv + vec2(-h.x, h.y)) + FX_TEX(_MainTex, fx_uv + vec2(h.x, h.y))) * 0.25;\n");
    passes[8] = Pass(8, u, kCopy, kAdd);
    passes[11] = Pass(11, u, "  vec4 c = FX_TEX(_MainTex, fx_uv);\n  vec4 around = FX_TEX(_MainTex, fx_uv + _InvRenderTargetSize.xy * 2.0);\n"
                             "  float bright = step(_Threshold.y, fx_luminance(c.rgb)) * step(_Threshold.x, abs(fx_luminance(c.rgb - around.rgb)));\n"
                             "  FX_OUT = vec4(c.rgb * bright * c.a, bright * c.a);\n");
    return {"Hidden/Effects/DepthOfFieldClassic",
            "    _TapLowBackground (\"Background\", 2D) = \"black\" {}\n    _TapLowForeground (\"Foreground\", 2D) = \"black\" {}\n"
            "    _TapMedium (\"Medium\", 2D) = \"black\" {}\n",
            false, passes, kDepthOfFieldClassicShaderPathID};
}

// Seven taps along _Offsets (texture units) weighted by their circles, or evenly.
std::string ClassicBlur(int index, const char* extra, bool even = false)
{
    std::string s = "  vec4 centre = FX_TEX(_MainTex, fx_uv);\n  vec3 sum = centre.rgb;\n  float weight = 1.0;\n  float widest = centre.a;\n";
    for (int k = -3; k <= 3; ++k)
        if (k != 0)
            s += "  { vec4 t = FX_TEX(_MainTex, fx_uv + _Offsets.xy * " + std::to_string(float(k)) + "); float w = " + (even ? "1.0" : "max(t.a, 0.0001)") +
                 "; sum += t.rgb * w; weight += w; widest = max(widest, t.a); }\n";
    s += extra;
    return Main("uniform highp vec4 _Offsets;\nuniform sampler2D _TapLow;\nuniform sampler2D _TapMedium;\nuniform sampler2D _TapHigh;\n",
                "  // pass " + std::to_string(index) + "\n" + s);
}

EffectShader DepthOfFieldClassicBlur()
{
    const char* keep = "  FX_OUT = vec4(sum / weight, centre.a);\n";
    std::vector<EffectPass> passes(5);
    passes[0] = {"", ClassicBlur(0, keep)};
    passes[1] = {"", ClassicBlur(1, "  FX_OUT = vec4(sum / weight, widest);\n")};
    // The foreground's first blur runs in place of its source (_TapHigh): it spreads evenly and reads
    // no other texture.
    passes[2] = {"", ClassicBlur(2, "  FX_OUT = vec4(sum / weight, widest);\n", true)};
    passes[3] = {"", Main("uniform sampler2D _TapLow;\nuniform sampler2D _TapMedium;\n",
                          "  // pass 3\n  vec4 low = FX_TEX(_TapLow, fx_uv);\n  vec4 medium = FX_TEX(_TapMedium, fx_uv);\n"
                          "  FX_OUT = vec4(mix(medium.rgb, low.rgb, clamp(low.a * 2.0, 0.0, 1.0)), max(low.a, medium.a));\n")};
    passes[4] = {"", ClassicBlur(4, keep)};
    return {"Hidden/Effects/DepthOfFieldClassicBlur",
            "    _TapLow (\"Low\", 2D) = \"black\" {}\n    _TapMedium (\"Medium\", 2D) = \"black\" {}\n    _TapHigh (\"High\", 2D) = \"black\" {}\n", false,
            passes, kDepthOfFieldClassicBlurShaderPathID};
}

// Each cell's corner pushed out from its position by the sprite size.
const char kClassicBokehVertex[] =
    "  gl_Position = vec4(fx_position.xy + (fx_uv * 2.0 - vec2(1.0)) * _ArScale.xy, 0.0, 1.0);\n"
    "  fx_extra = vec4(fx_uv1, 0.0, 0.0);\n";

EffectShader DepthOfFieldClassicBokeh()
{
    return {"Hidden/Effects/DepthOfFieldClassicBokeh", "    _Source (\"Points\", 2D) = \"black\" {}\n", true,
            {{kAdd, Main("uniform sampler2D _Source;\nuniform highp vec4 _ArScale;\nuniform highp float _Intensity;\n",
                         "  vec4 point = FX_TEX(_Source, fx_extra.xy);\n  vec4 shape = FX_TEX(_MainTex, fx_uv);\n"
                         "  FX_OUT = vec4(point.rgb * shape.rgb * _Intensity, 0.0);\n")}},
            kDepthOfFieldClassicBokehShaderPathID, kClassicBokehVertex, "uniform highp vec4 _ArScale;\n"};
}

// ---- ambient occlusion and obscurance ----

const char kOcclusionUniforms[] =
    "uniform highp sampler2D _CameraDepthNormalsTexture;\nuniform sampler2D _RandomTex;\nuniform sampler2D _AOTex;\n"
    "uniform highp vec4 _FarCorner;\nuniform highp vec4 _NoiseScale;\nuniform highp vec4 _Params;\nuniform highp vec4 _BlurOffset;\n";
const char kDecodeDepth[] = "float fx_depth(vec4 e) { return e.b + e.a / 255.0; }\n";

// Occlusion of taps within _Params.x (view units at the pixel's depth) around the pixel: a tap nearer
// than the pixel by more than the minimum step occludes, less the nearer it is by the falloff.
std::string Occlusion(int index, int taps)
{
    std::string s = "  float centre = fx_depth(FX_TEX(_CameraDepthNormalsTexture, fx_uv));\n"
                    "  vec2 jitter = FX_TEX(_RandomTex, fx_uv * _NoiseScale.xy).xy * 2.0 - vec2(1.0);\n"
                    "  vec2 reach = vec2(_Params.x) / max(centre * _FarCorner.xy * 2.0, vec2(0.0001));\n"
                    "  float occlusion = 0.0;\n";
    for (int i = 0; i < taps; ++i)
    {
        const float angle = 6.2831853f * (float(i) + 0.5f) / float(taps);
        const float length = 0.25f + 0.75f * float(i + 1) / float(taps);
        s += "  { vec2 d = vec2(" + std::to_string(length * std::cos(angle)) + ", " + std::to_string(length * std::sin(angle)) + ");\n"
             "    d = reflect(d, normalize(jitter + vec2(0.0001)));\n"
             "    float z = fx_depth(FX_TEX(_CameraDepthNormalsTexture, fx_uv + d * reach));\n"
             "    float nearer = (centre - z) * _FarCorner.z;\n"
             "    occlusion += step(_Params.y, nearer) * clamp(1.0 - nearer / _Params.x * _Params.z * 0.25, 0.0, 1.0); }\n";
    }
    s += "  float ao = clamp(1.0 - occlusion / " + std::to_string(float(taps)) + " * _Params.w, 0.0, 1.0);\n  FX_OUT = vec4(ao);\n";
    return Main(std::string(kOcclusionUniforms) + kDecodeDepth, "  // pass " + std::to_string(index) + "\n" + s);
}

EffectShader AmbientOcclusion()
{
    const std::string u = std::string(kOcclusionUniforms) + kDecodeDepth;
    std::string blur = "  vec2 stride = _BlurOffset.xy;\n  float sum = 0.0;\n";
    for (int k = -2; k <= 2; ++k)
        blur += "  sum += FX_TEX(_AOTex, fx_uv + stride * " + std::to_string(float(k)) + ").r;\n";
    blur += "  FX_OUT = vec4(sum * 0.2);\n";
    return {"Hidden/Effects/AmbientOcclusion",
            "    _RandomTex (\"Noise\", 2D) = \"gray\" {}\n    _AOTex (\"Occlusion\", 2D) = \"white\" {}\n", false,
            {{"", Occlusion(0, 4)},
             {"", Occlusion(1, 8)},
             {"", Occlusion(2, 16)},
             Pass(3, u, blur),
             Pass(4, u, "  vec4 c = FX_TEX(_MainTex, fx_uv);\n  FX_OUT = vec4(c.rgb * FX_TEX(_AOTex, fx_uv).r, c.a);\n")},
            kAmbientOcclusionShaderPathID};
}

const char kObscuranceUniforms[] =
    "uniform highp sampler2D _CameraDepthTexture;\nuniform highp vec4 _ZBufferParams;\nuniform highp vec4 _MainTex_TexelSize;\n"
    "uniform highp vec4 _ProjInfo;\nuniform highp mat4 _ProjectionInv;\nuniform sampler2D _Rand;\nuniform sampler2D _AOTex;\n"
    "uniform highp float _Radius;\nuniform highp float _Radius2;\nuniform highp float _Intensity;\nuniform highp float _BlurFilterDistance;\n"
    "uniform highp vec4 _Axis;\n";
// The view-space position of a texel from the depth and the projection (x, y through _ProjInfo).
const char kViewPosition[] =
    "vec3 fx_view(vec2 uv, vec2 size) {\n"
    "  float eye = 1.0 / (_ZBufferParams.z * FX_TEX(_CameraDepthTexture, uv).r + _ZBufferParams.w);\n"
    "  vec2 pixel = uv * size;\n"
    "  return vec3((pixel * _ProjInfo.xy + _ProjInfo.zw) * eye, eye);\n"
    "}\n";

EffectShader AmbientObscurance()
{
    const std::string u = std::string(kObscuranceUniforms) + kViewPosition;
    std::string ao =
        "  vec2 size = _MainTex_TexelSize.zw;\n  vec2 texel = _MainTex_TexelSize.xy;\n"
        "  vec3 p = fx_view(fx_uv, size);\n"
        "  vec3 n = normalize(cross(fx_view(fx_uv + vec2(0.0, texel.y), size) - p, fx_view(fx_uv + vec2(texel.x, 0.0), size) - p));\n"
        "  float spin = FX_TEX(_Rand, fx_uv * size / 4.0).r * 6.2831853;\n"
        "  float reach = _Radius / max(p.z, 0.0001) * 0.5;\n"
        "  float sum = 0.0;\n";
    for (int i = 0; i < 8; ++i)
        ao += "  { float a = spin + " + std::to_string(6.2831853f * float(i) / 8.0f) + "; float r = " + std::to_string((float(i) + 0.5f) / 8.0f) +
              ";\n    vec3 q = fx_view(fx_uv + vec2(cos(a), sin(a)) * r * reach, size);\n    vec3 v = q - p;\n"
              "    float vv = dot(v, v);\n    float f = max(_Radius2 - vv, 0.0);\n"
              "    sum += f * f * f * max((dot(v, n) - 0.01 * p.z) / (vv + 0.01), 0.0); }\n";
    ao += "  float strength = _Intensity * 5.0 / (_Radius2 * _Radius2 * _Radius2 * 8.0);\n"
          "  FX_OUT = vec4(clamp(1.0 - sum * strength, 0.0, 1.0));\n";
    std::string blur = "  vec2 stride = _Axis.xy * _MainTex_TexelSize.xy * _BlurFilterDistance;\n  float sum = 0.0;\n";
    const float weights[4] = {0.3f, 0.25f, 0.06f, 0.04f};
    for (int k = -3; k <= 3; ++k)
        blur += "  sum += FX_TEX(_MainTex, fx_uv + stride * " + std::to_string(float(k)) + ").r * " + std::to_string(weights[k < 0 ? -k : k]) + ";\n";
    blur += "  FX_OUT = vec4(sum);\n";
    return {"Hidden/Effects/AmbientObscurance",
            "    _Rand (\"Directions\", 2D) = \"gray\" {}\n    _AOTex (\"Obscurance\", 2D) = \"white\" {}\n", false,
            {Pass(0, u, ao),
             Pass(1, u, blur),
             Pass(2, u, "  vec4 c = FX_TEX(_MainTex, fx_uv);\n  FX_OUT = vec4(c.rgb * FX_TEX(_AOTex, fx_uv).r, c.a);\n"),
             Pass(3, u, kCopy),
             Pass(4, u, kCopy)},
            kAmbientObscuranceShaderPathID};
}
}

std::vector<EffectShader> DepthEffectShaders()
{
    return {DepthOfFieldScatter(), BokehScatter(), DepthOfFieldClassic(), DepthOfFieldClassicBlur(), DepthOfFieldClassicBokeh(), AmbientOcclusion(),
            AmbientObscurance()};
}
