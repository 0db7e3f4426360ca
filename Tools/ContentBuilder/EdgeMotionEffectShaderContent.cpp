#include "Tools/ContentBuilder/EdgeMotionEffectShaderContent.h"
#include <string>

namespace
{
EffectPass Pass(const std::string& uniforms, const std::string& statements) { return {"", EffectFragmentMain(uniforms, statements)}; }

const char kDepthUniforms[] = "uniform highp sampler2D _CameraDepthTexture;\nuniform highp vec4 _ZBufferParams;\n";

// ---- motion blur ----

const char kMotionUniforms[] =
    "uniform highp mat4 _PreviousFromCurrent;\nuniform highp float _VelocityMax;\nuniform highp float _RadiusMax;\n"
    "uniform highp float _VelocityMin;\nuniform highp float _VelocityScale;\nuniform highp float _Jitter;\nuniform highp float _SoftDepth;\n"
    "uniform highp float _DisplayScale;\nuniform highp vec4 _BlurVector;\nuniform highp vec4 _MainTex_TexelSize;\n"
    "uniform highp vec4 _VelocityTex_TexelSize;\nuniform highp sampler2D _VelocityTex;\nuniform highp sampler2D _NeighbourMaxTex;\n"
    "uniform sampler2D _JitterTex;\n"
    "uniform highp sampler2D _CameraDepthTexture;\nuniform highp vec4 _ZBufferParams;\n"
    "float fx_depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * FX_TEX(_CameraDepthTexture, uv).r + _ZBufferParams.y); }\n"
    "vec2 fx_velocity(vec2 uv) { return FX_TEX(_VelocityTex, uv).xy; }\n";

const char kMotionProperties[] =
    "    _VelocityTex (\"Velocity\", 2D) = \"black\" {}\n    _NeighbourMaxTex (\"Neighbourhood\", 2D) = \"black\" {}\n"
    "    _TileMaxTex (\"Tiles\", 2D) = \"black\" {}\n    _JitterTex (\"Jitter\", 2D) = \"gray\" {}\n";

const char kVelocityFromDepth[] =
    "  float d = FX_TEX(_CameraDepthTexture, fx_uv).r;\n"
    "  vec4 previous = _PreviousFromCurrent * vec4(fx_uv * 2.0 - 1.0, d * 2.0 - 1.0, 1.0);\n"
    "  vec2 previousUv = previous.xy / previous.w * 0.5 + 0.5;\n"
    "  vec2 v = (fx_uv - previousUv) * _VelocityTex_TexelSize.zw * _VelocityScale;\n"
    "  float len = length(v);\n"
    "  if (len > _VelocityMax) v *= _VelocityMax / len;\n"
    "  FX_OUT = vec4(v, 0.0, 1.0);\n";

// The longest velocity of the tile around the pixel: _RadiusMax texels of the velocity buffer
// (_MainTex) each way, at most ten.
const char kTileMax[] =
    "  vec2 centre = fx_uv * _MainTex_TexelSize.zw - vec2(_RadiusMax * 0.5);\n"
    "  vec2 best = vec2(0.0);\n"
    "  for (int j = 0; j < 10; ++j) {\n"
    "    if (float(j) >= _RadiusMax) break;\n"
    "    for (int i = 0; i < 10; ++i) {\n"
    "      if (float(i) >= _RadiusMax) break;\n"
    "      vec2 v = FX_TEX(_MainTex, (centre + vec2(float(i) + 0.5, float(j) + 0.5)) * _MainTex_TexelSize.xy).xy;\n"
    "      if (dot(v, v) > dot(best, best)) best = v;\n"
    "    }\n"
    "  }\n"
    "  FX_OUT = vec4(best, 0.0, 1.0);\n";

const char kNeighbourMax[] =
    "  vec2 best = vec2(0.0);\n"
    "  for (int j = -1; j <= 1; ++j)\n"
    "    for (int i = -1; i <= 1; ++i) {\n"
    "      vec2 v = FX_TEX(_MainTex, fx_uv + vec2(float(i), float(j)) * _MainTex_TexelSize.xy).xy;\n"
    "      if (dot(v, v) > dot(best, best)) best = v;\n"
    "    }\n"
    "  FX_OUT = vec4(best, 0.0, 1.0);\n";

// Eight taps along `along` (texels of the velocity buffer), spread over its length, jittered.
std::string Reconstruction(bool depthWeighted)
{
    std::string text =
        "  vec4 c = FX_TEX(_MainTex, fx_uv);\n"
        "  vec2 vmax = FX_TEX(_NeighbourMaxTex, fx_uv).xy;\n"
        "  float reach = length(vmax);\n"
        "  if (reach < _VelocityMin) { FX_OUT = c; return; }\n"
        "  float jitter = (FX_TEX(_JitterTex, fx_uv * 11.0).r - 0.5) * _Jitter;\n"
        "  float own = max(length(fx_velocity(fx_uv)), 0.5);\n";
    if (depthWeighted)
        text += "  float zc = fx_depth(fx_uv);\n";
    text +=
        "  vec4 sum = c / own;\n"
        "  float total = 1.0 / own;\n"
        "  for (int i = 0; i < 8; ++i) {\n"
        "    float t = (float(i) + 0.5 + jitter) / 8.0 - 0.5;\n"
        "    vec2 uv = fx_uv + vmax * t * _VelocityTex_TexelSize.xy;\n"
        "    float dist = abs(t) * reach;\n"
        "    float tapReach = clamp(1.0 - dist / max(length(fx_velocity(uv)), 0.0001), 0.0, 1.0);\n"
        "    float ownReach = clamp(1.0 - dist / own, 0.0, 1.0);\n";
    if (depthWeighted)
        text +=
            "    float zs = fx_depth(uv);\n"
            "    float front = clamp(1.0 - (zs - zc) / _SoftDepth, 0.0, 1.0);\n"
            "    float back = clamp(1.0 + (zs - zc) / _SoftDepth, 0.0, 1.0);\n"
            "    float w = front * tapReach + back * ownReach + tapReach * ownReach * 2.0;\n";
    else
        text += "    float w = tapReach + ownReach;\n";
    text +=
        "    sum += FX_TEX(_MainTex, uv) * w;\n"
        "    total += w;\n"
        "  }\n"
        "  FX_OUT = sum / total;\n";
    return text;
}

// Eight taps over the offset (texture coordinates) centred on the pixel.
std::string LineTaps(const std::string& offset)
{
    return "  vec4 c = FX_TEX(_MainTex, fx_uv);\n"
           "  vec2 offset = " + offset + ";\n"
           "  if (length(offset * _MainTex_TexelSize.zw) < _VelocityMin) { FX_OUT = c; return; }\n"
           "  vec4 sum = vec4(0.0);\n"
           "  for (int i = 0; i < 8; ++i) sum += FX_TEX(_MainTex, fx_uv + offset * ((float(i) + 0.5) / 8.0 - 0.5));\n"
           "  FX_OUT = sum / 8.0;\n";
}

// ---- crease shading ----

const char kCreaseBlur[] =
    "  vec4 sum = FX_TEX(_MainTex, fx_uv) * 0.375;\n"
    "  sum += (FX_TEX(_MainTex, fx_uv + _Offsets.xy) + FX_TEX(_MainTex, fx_uv - _Offsets.xy)) * 0.25;\n"
    "  sum += (FX_TEX(_MainTex, fx_uv + _Offsets.xy * 2.0) + FX_TEX(_MainTex, fx_uv - _Offsets.xy * 2.0)) * 0.0625;\n"
    "  FX_OUT = sum;\n";

// ---- edge detection ----

const char kEdgeUniforms[] =
    "uniform highp vec4 _Sensitivity;\nuniform highp float _BackgroundFade;\nuniform highp float _SampleDistance;\n"
    "uniform highp vec4 _BackgroundColor;\nuniform highp float _Exponent;\nuniform highp float _Threshold;\n"
    "uniform highp vec4 _MainTex_TexelSize;\nuniform highp sampler2D _CameraDepthNormalsTexture;\n"
    "uniform highp sampler2D _CameraDepthTexture;\nuniform highp vec4 _ZBufferParams;\n"
    "vec2 fx_at(float x, float y) { return fx_uv + vec2(x, y) * _MainTex_TexelSize.xy * _SampleDistance; }\n"
    "vec4 fx_dn(vec2 uv) { return FX_TEX(_CameraDepthNormalsTexture, uv); }\n"
    "float fx_depth(vec2 uv) { return 1.0 / (_ZBufferParams.x * FX_TEX(_CameraDepthTexture, uv).r + _ZBufferParams.y); }\n"
    // 1 when the two depth-normals samples belong to the same surface.
    "float fx_same(vec4 a, vec4 b) {\n"
    "  vec2 dn = abs(a.rg - b.rg) * _Sensitivity.y;\n"
    "  float za = a.b + a.a / 255.0, zb = b.b + b.a / 255.0;\n"
    "  float normalSame = (dn.x + dn.y) < 0.1 ? 1.0 : 0.0;\n"
    "  float depthSame = abs(za - zb) * _Sensitivity.x < 0.09 * za ? 1.0 : 0.0;\n"
    "  return normalSame * depthSame;\n"
    "}\n";

std::string EdgePass(const std::string& strength)
{
    return strength +
           "  vec4 c = FX_TEX(_MainTex, fx_uv);\n"
           "  e = e > 0.0 ? pow(clamp(e, 0.0, 1.0), _Exponent) : 0.0;\n"
           "  vec3 base = mix(c.rgb, _BackgroundColor.rgb, _BackgroundFade);\n"
           "  vec3 ink = (vec3(1.0) - _BackgroundColor.rgb) * _BackgroundFade;\n"
           "  FX_OUT = vec4(mix(base, ink, e), c.a);\n";
}
}

std::vector<EffectShader> EdgeMotionEffectShaders()
{
    const std::string reconstruct = Reconstruction(true);
    const std::string blurVector =
        "vec2(_BlurVector.y, _BlurVector.x) * _MainTex_TexelSize.xy + vec2(-(fx_uv.y - 0.5), fx_uv.x - 0.5) * _BlurVector.z * _MainTex_TexelSize.xy"
        " + (fx_uv - vec2(0.5)) * _BlurVector.w * _MainTex_TexelSize.xy";
    const char* edgeProperties = "    _CameraDepthNormalsTexture (\"Depth and normals\", 2D) = \"white\" {}\n";
    return {
        {"Hidden/Effects/CameraMotionBlur", kMotionProperties, false,
         {Pass(kMotionUniforms, kVelocityFromDepth),
          Pass(kMotionUniforms, "  FX_OUT = vec4(abs(FX_TEX(_MainTex, fx_uv).xy) * _DisplayScale * 0.1, 0.0, 1.0);\n"),
          Pass(kMotionUniforms, kTileMax),
          Pass(kMotionUniforms, kNeighbourMax),
          Pass(kMotionUniforms, reconstruct),
          Pass(kMotionUniforms, LineTaps("fx_velocity(fx_uv) * _VelocityTex_TexelSize.xy")),
          Pass(kMotionUniforms, LineTaps("(" + blurVector + ") * _VelocityScale")),
          Pass(kMotionUniforms, Reconstruction(false))},
         kCameraMotionBlurShaderPathID},
        {"Hidden/Effects/MotionReconstruction", kMotionProperties, false,
         {Pass(kMotionUniforms, kTileMax), Pass(kMotionUniforms, kNeighbourMax), Pass(kMotionUniforms, reconstruct)},
         kMotionReconstructionShaderPathID},
        {"Hidden/Effects/VelocityOverwrite", "", false, {Pass("", "  FX_OUT = vec4(0.0, 0.0, 0.0, 1.0);\n")}, kVelocityOverwriteShaderPathID},
        {"Hidden/Effects/CreaseBlur", "", false, {Pass("uniform highp vec4 _Offsets;\n", kCreaseBlur)}, kCreaseBlurShaderPathID},
        {"Hidden/Effects/CreaseDepthFetch", "", false,
         {Pass(kDepthUniforms, "  float d = 1.0 / (_ZBufferParams.x * FX_TEX(_CameraDepthTexture, fx_uv).r + _ZBufferParams.y);\n  FX_OUT = vec4(d);\n")},
         kCreaseDepthFetchShaderPathID},
        {"Hidden/Effects/CreaseApply",
         "    _HighDepthTex (\"Depth\", 2D) = \"black\" {}\n    _LowDepthTex (\"Blurred depth\", 2D) = \"black\" {}\n", false,
         {Pass("uniform sampler2D _HighDepthTex;\nuniform sampler2D _LowDepthTex;\nuniform highp float _Intensity;\n",
               "  vec4 c = FX_TEX(_MainTex, fx_uv);\n"
               "  float crease = FX_TEX(_LowDepthTex, fx_uv).r - FX_TEX(_HighDepthTex, fx_uv).r;\n"
               "  FX_OUT = c * clamp(1.0 + crease * _Intensity * 32.0, 0.0, 2.0);\n")},
         kCreaseApplyShaderPathID},
        {"Hidden/Effects/EdgeDetect", edgeProperties, false,
         {Pass(kEdgeUniforms, EdgePass("  vec4 centre = fx_dn(fx_uv);\n"
                                       "  float e = 1.0 - fx_same(centre, fx_dn(fx_at(1.0, 0.0))) * fx_same(centre, fx_dn(fx_at(0.0, 1.0)));\n")),
          Pass(kEdgeUniforms, EdgePass("  float e = 1.0 - fx_same(fx_dn(fx_at(-1.0, 1.0)), fx_dn(fx_at(1.0, -1.0))) *"
                                       " fx_same(fx_dn(fx_at(1.0, 1.0)), fx_dn(fx_at(-1.0, -1.0)));\n")),
          Pass(kEdgeUniforms, EdgePass("  float gx = 0.0, gy = 0.0;\n"
                                       "  for (int j = -1; j <= 1; ++j)\n"
                                       "    for (int i = -1; i <= 1; ++i) {\n"
                                       "      float z = fx_depth(fx_at(float(i), float(j)));\n"
                                       "      gx += z * float(i) * (j == 0 ? 2.0 : 1.0);\n"
                                       "      gy += z * float(j) * (i == 0 ? 2.0 : 1.0);\n"
                                       "    }\n"
                                       "  float e = sqrt(gx * gx + gy * gy) / max(fx_depth(fx_uv), 0.0001) * _Sensitivity.x;\n")),
          Pass(kEdgeUniforms, EdgePass("  float z = fx_depth(fx_uv);\n"
                                       "  float around = fx_depth(fx_at(1.0, 0.0)) + fx_depth(fx_at(-1.0, 0.0)) + fx_depth(fx_at(0.0, 1.0)) +"
                                       " fx_depth(fx_at(0.0, -1.0));\n"
                                       "  float e = abs(4.0 * z - around) / max(z, 0.0001) * _Sensitivity.x;\n")),
          Pass(kEdgeUniforms, EdgePass("  float l0 = fx_luminance(FX_TEX(_MainTex, fx_uv).rgb);\n"
                                       "  float l1 = fx_luminance(FX_TEX(_MainTex, fx_at(1.0, 0.0)).rgb);\n"
                                       "  float l2 = fx_luminance(FX_TEX(_MainTex, fx_at(-1.0, 0.0)).rgb);\n"
                                       "  float l3 = fx_luminance(FX_TEX(_MainTex, fx_at(0.0, 1.0)).rgb);\n"
                                       "  float l4 = fx_luminance(FX_TEX(_MainTex, fx_at(0.0, -1.0)).rgb);\n"
                                       "  float range = max(max(max(l0, l1), max(l2, l3)), l4) - min(min(min(l0, l1), min(l2, l3)), l4);\n"
                                       "  float e = (range - _Threshold) / max(1.0 - _Threshold, 0.0001);\n"))},
         kEdgeDetectShaderPathID},
    };
}
