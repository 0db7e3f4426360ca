#include "Tools/ContentBuilder/LookEffectShaderContent.h"
#include <cmath>
#include <string>

namespace
{
std::string Main(const std::string& uniforms, const std::string& statements) { return EffectFragmentMain(uniforms, statements); }
EffectPass Pass(const std::string& uniforms, const std::string& statements) { return {"", Main(uniforms, statements)}; }

const char kDepth[] =
    "uniform highp sampler2D _CameraDepthTexture;\nuniform highp vec4 _ZBufferParams;\n";
// The linear 0..1 depth at fx_uv.
const char kLinearDepth[] = "  float depth01 = 1.0 / (_ZBufferParams.x * FX_TEX(_CameraDepthTexture, fx_uv).r + _ZBufferParams.y);\n";

// A lookup of 256 texels at the value, row `row` of `rows`.
std::string Lut(const char* texture, const char* value, int row, int rows)
{
    return std::string("FX_TEX(") + texture + ", vec2(" + value + " * 0.99609375 + 0.001953125, " + std::to_string((float(row) + 0.5f) / float(rows)) +
           ")).r";
}

std::string Curves()
{
    const std::string uniforms =
        std::string("uniform sampler2D _RgbTex;\nuniform sampler2D _RgbDepthTex;\nuniform sampler2D _ZCurve;\nuniform highp float _Saturation;\n") + kDepth;
    const std::string statements =
        "  vec4 c = FX_TEX(_MainTex, fx_uv);\n"
        "  vec3 nearRgb = vec3(" + Lut("_RgbTex", "c.r", 0, 4) + ", " + Lut("_RgbTex", "c.g", 1, 4) + ", " + Lut("_RgbTex", "c.b", 2, 4) + ");\n"
        "  vec3 farRgb = vec3(" + Lut("_RgbDepthTex", "c.r", 0, 4) + ", " + Lut("_RgbDepthTex", "c.g", 1, 4) + ", " + Lut("_RgbDepthTex", "c.b", 2, 4) + ");\n" +
        kLinearDepth +
        "  float blend = " + Lut("_ZCurve", "clamp(depth01, 0.0, 1.0)", 0, 1) + ";\n"
        "  vec3 rgb = mix(nearRgb, farRgb, blend);\n"
        "  float l = fx_luminance(rgb);\n"
        "  FX_OUT = vec4(mix(vec3(l), rgb, _Saturation), c.a);\n";
    return Main(uniforms, statements);
}

const char kLookupSample[] = "  vec4 c = FX_TEX(_MainTex, fx_uv);\n";
const char kLookupUniforms[] = "uniform highp float _Scale;\nuniform highp float _Offset;\nuniform highp sampler3D _ClutTex;\n";

// Seven binomial taps along the offsets.
const char kOffsetBlur[] =
    "  vec4 sum = FX_TEX(_MainTex, fx_uv) * 0.3125;\n"
    "  sum += (FX_TEX(_MainTex, fx_uv + _Offsets.xy) + FX_TEX(_MainTex, fx_uv - _Offsets.xy)) * 0.234375;\n"
    "  sum += (FX_TEX(_MainTex, fx_uv + _Offsets.xy * 2.0) + FX_TEX(_MainTex, fx_uv - _Offsets.xy * 2.0)) * 0.09375;\n"
    "  sum += (FX_TEX(_MainTex, fx_uv + _Offsets.xy * 3.0) + FX_TEX(_MainTex, fx_uv - _Offsets.xy * 3.0)) * 0.015625;\n"
    "  FX_OUT = sum;\n";

const char kShaftUniforms[] =
    "uniform highp vec4 _BlurRadius4;\nuniform highp vec4 _SunPosition;\nuniform highp vec4 _SunThreshold;\nuniform highp vec4 _SunColor;\n"
    "uniform sampler2D _Skybox;\nuniform sampler2D _ColorBuffer;\n";
// How far a colour exceeds the threshold, faded out beyond _SunPosition.w of the sun.
const char kShaftBright[] =
    "  float reach = clamp(_SunPosition.w - length(_SunPosition.xy - fx_uv), 0.0, 1.0);\n"
    "  float bright = dot(max(c.rgb - _SunThreshold.rgb, vec3(0.0)), vec3(1.0)) * reach;\n";

// Luminance weighting of the grain: mid strength at the split, dark below, bright above.
const char kGrainUniforms[] =
    "uniform sampler2D _GrainTex;\nuniform highp vec4 _GrainTiling;\nuniform highp vec4 _ChannelIntensity;\nuniform highp vec4 _MidGrey;\n"
    "uniform highp vec4 _Intensity;\nuniform highp float _FrameNumber;\n";
const char kGrainWeight[] =
    "  float l = fx_luminance(c.rgb);\n"
    "  float above = clamp((l - _MidGrey.x) * _MidGrey.y, 0.0, 1.0);\n"
    "  float below = clamp((l - _MidGrey.x) * _MidGrey.z, 0.0, 1.0);\n"
    "  float amount = l < _MidGrey.x ? mix(_Intensity.x, _Intensity.y, below) : mix(_Intensity.x, _Intensity.z, above);\n";
const char kGrainTexture[] =
    "  vec3 n = vec3(FX_TEX(_GrainTex, fx_uv + fx_uv1 * _GrainTiling.x / 64.0).r, FX_TEX(_GrainTex, fx_uv + fx_uv1 * _GrainTiling.y / 64.0).g,"
    " FX_TEX(_GrainTex, fx_uv + fx_uv1 * _GrainTiling.z / 64.0).b);\n";
// A hashed noise per pixel of the cell and frame; grey takes one value for the three channels.
const char kGrainHash[] =
    "  vec2 cell = fx_uv * 1024.0 + fx_uv1 * 64.0 + vec2(_FrameNumber * 0.37, _FrameNumber * 0.61);\n"
    "  vec3 n = fract(sin(vec3(dot(cell, vec2(12.9898, 78.233)), dot(cell, vec2(39.3468, 11.135)), dot(cell, vec2(73.156, 52.235)))) * 43758.5453);\n";
const char kGrainGrey[] = "  n = vec3(n.r);\n";
const char kGrainSource[] = "  vec4 c = FX_TEX(_MainTex, fx_extra.xy);\n";
const char kGrainApply[] = "  FX_OUT = vec4(c.rgb + (n - vec3(0.5)) * 2.0 * amount * _ChannelIntensity.rgb, c.a);\n";
const char kGrainComposite[] =
    "  vec4 c = FX_TEX(_MainTex, fx_uv);\n  vec3 n = FX_TEX(_GrainTex, fx_uv).rgb;\n";
const char kGrainVertex[] = "  gl_Position = glstate_matrix_mvp * fx_position;\n  fx_extra = vec4(fx_position.xy, 0.0, 0.0);\n";

const char kScratchUniforms[] =
    "uniform sampler2D _GrainTex;\nuniform sampler2D _ScratchTex;\nuniform highp vec4 _GrainOffsetScale;\nuniform highp vec4 _ScratchOffsetScale;\n"
    "uniform highp vec4 _Intensity;\n";
const char kScratchSamples[] =
    "  vec4 c = FX_TEX(_MainTex, fx_uv);\n"
    "  vec3 g = FX_TEX(_GrainTex, fx_uv * _GrainOffsetScale.zw + _GrainOffsetScale.xy).rgb - vec3(0.5);\n"
    "  vec3 s = FX_TEX(_ScratchTex, fx_uv * _ScratchOffsetScale.zw + _ScratchOffsetScale.xy).rgb - vec3(0.5);\n";

// The corner row chosen by the position's z (0 top left .. 3 bottom left) and the quad drawn flat.
const char kFogVertex[] =
    "  highp float corner = fx_position.z;\n"
    "  highp vec4 pick = vec4(step(abs(corner), 0.5), step(abs(corner - 1.0), 0.5), step(abs(corner - 2.0), 0.5), step(abs(corner - 3.0), 0.5));\n"
    "  fx_extra = pick * _FrustumCornersWS;\n"
    "  gl_Position = glstate_matrix_mvp * vec4(fx_position.xy, 0.0, 1.0);\n";
const char kFogUniforms[] =
    "uniform highp vec4 _CameraWS;\nuniform highp vec4 _HeightParams;\nuniform highp vec4 _DistanceParams;\nuniform highp vec4 _SceneFogParams;\n"
    "uniform highp vec4 _SceneFogMode;\nuniform highp vec4 vexel_FogColor;\n";
// Visibility by distance (the scene's fog mode) and by the path's length under the fog top.
const char kFogTerms[] =
    "  vec4 c = FX_TEX(_MainTex, fx_uv);\n"
    "  float raw = FX_TEX(_CameraDepthTexture, fx_uv).r;\n"
    "  float depth01 = 1.0 / (_ZBufferParams.x * raw + _ZBufferParams.y);\n"
    "  vec3 toPoint = fx_extra.xyz * depth01;\n"
    "  float planar = 1.0 / (_ZBufferParams.z * raw + _ZBufferParams.w);\n"
    "  float dist = max((_SceneFogMode.y > 0.5 ? length(toPoint) : planar) + _DistanceParams.x, 0.0);\n"
    "  float distanceFog = 1.0;\n"
    "  if (_SceneFogMode.x > 0.5 && _SceneFogMode.x < 1.5) distanceFog = dist * _SceneFogParams.z + _SceneFogParams.w;\n"
    "  else if (_SceneFogMode.x > 1.5 && _SceneFogMode.x < 2.5) distanceFog = exp2(-_SceneFogParams.y * dist);\n"
    "  else if (_SceneFogMode.x > 2.5) { float e = _SceneFogParams.x * dist; distanceFog = exp2(-e * e); }\n"
    "  distanceFog = clamp(distanceFog, 0.0, 1.0);\n"
    "  float pointAbove = _CameraWS.y + toPoint.y - _HeightParams.x;\n"
    "  float rise = pointAbove - _HeightParams.y;\n"
    "  float cross = abs(rise) > 0.00001 ? clamp(-_HeightParams.y / rise, 0.0, 1.0) : _HeightParams.z;\n"
    "  float under = _HeightParams.z > 0.5 ? (pointAbove <= 0.0 ? 1.0 : cross) : (pointAbove >= 0.0 ? 0.0 : 1.0 - cross);\n"
    "  float heightFog = exp(-under * length(toPoint) * _HeightParams.w);\n";
std::string FogPass(const char* visibility)
{
    return Main(std::string(kDepth) + kFogUniforms, std::string(kFogTerms) + "  FX_OUT = vec4(mix(vexel_FogColor.rgb, c.rgb, " + visibility + "), c.a);\n");
}

// The blur radius in pixels: 0 at the sharp area, growing by _BlurArea to _BlurSize.
const char kTiltUniforms[] = "uniform highp float _BlurSize;\nuniform highp float _BlurArea;\nuniform sampler2D _Blurred;\nuniform highp vec4 _MainTex_TexelSize;\n";
std::string TiltRadius(int mode)
{
    return mode == 0 ? "  float coc = clamp(abs(fx_uv.y * 2.0 - 1.0) * _BlurArea, 0.0, 1.0) * _BlurSize;\n"
                     : "  float coc = clamp(length(fx_uv * 2.0 - vec2(1.0)) * _BlurArea * 0.7071, 0.0, 1.0) * _BlurSize;\n";
}
std::string TiltBlur(int quality, int mode)
{
    const int taps = 4 * (quality + 1);
    std::string statements = TiltRadius(mode) + "  vec4 sum = FX_TEX(_MainTex, fx_uv);\n";
    for (int i = 0; i < taps; ++i)
    {
        const float angle = 6.2831853f * float(i) / float(taps);
        const float ring = (i % 2 == 0) ? 1.0f : 0.5f;
        statements += "  sum += FX_TEX(_MainTex, fx_uv + vec2(" + std::to_string(ring * std::cos(angle)) + ", " + std::to_string(ring * std::sin(angle)) +
                      ") * coc * _MainTex_TexelSize.xy);\n";
    }
    statements += "  FX_OUT = sum / " + std::to_string(float(taps + 1)) + ";\n";
    return Main(kTiltUniforms, statements);
}

const char kVignetteUniforms[] = "uniform highp float _Intensity;\nuniform highp float _Blur;\nuniform sampler2D _VignetteTex;\n";
const char kAberrationUniforms[] =
    "uniform highp float _ChromaticAberration;\nuniform highp float _AxialAberration;\nuniform highp vec4 _BlurDistance;\nuniform highp float _Luminance;\n";
}

std::vector<EffectShader> LookEffectShaders()
{
    const std::string stretchRange = "uniform highp vec4 _MainTex_TexelSize;\n";
    std::vector<EffectShader> shaders = {
        {"Hidden/Effects/ColorCurves",
         "    _RgbTex (\"Channels\", 2D) = \"gray\" {}\n    _RgbDepthTex (\"Far Channels\", 2D) = \"gray\" {}\n"
         "    _ZCurve (\"Depth Blend\", 2D) = \"black\" {}\n    _Saturation (\"Saturation\", Float) = 1\n",
         false,
         {{"", Curves()}},
         kColorCurvesShaderPathID},
        {"Hidden/Effects/ColorSelective", "    _FromColor (\"From\", Color) = (1, 1, 1, 1)\n    _ToColor (\"To\", Color) = (1, 1, 1, 1)\n", false,
         {Pass("uniform highp vec4 _FromColor;\nuniform highp vec4 _ToColor;\n",
               "  vec4 c = FX_TEX(_MainTex, fx_uv);\n"
               "  float near = 1.0 - smoothstep(0.05, 0.2, distance(c.rgb, _FromColor.rgb));\n"
               "  FX_OUT = vec4(mix(c.rgb, _ToColor.rgb, near), c.a);\n")},
         kColorSelectiveShaderPathID},
        {"Hidden/Effects/ColorLookup", "    _Scale (\"Scale\", Float) = 0.9375\n    _Offset (\"Offset\", Float) = 0.03125\n", false,
         {Pass(kLookupUniforms, std::string(kLookupSample) + "  FX_OUT = vec4(FX_TEX3D(_ClutTex, c.rgb * _Scale + vec3(_Offset)).rgb, c.a);\n"),
          Pass(kLookupUniforms, std::string(kLookupSample) +
                                    "  vec3 g = pow(max(c.rgb, vec3(0.0)), vec3(1.0 / 2.2));\n"
                                    "  FX_OUT = vec4(pow(FX_TEX3D(_ClutTex, g * _Scale + vec3(_Offset)).rgb, vec3(2.2)), c.a);\n")},
         kColorLookupShaderPathID, nullptr, "", true},
        {"Hidden/Effects/ColorRamp", "    _RampTex (\"Ramp\", 2D) = \"gray\" {}\n", false,
         {Pass("uniform sampler2D _RampTex;\n",
               "  vec4 c = FX_TEX(_MainTex, fx_uv);\n"
               "  FX_OUT = vec4(FX_TEX(_RampTex, vec2(c.r, 0.5)).r, FX_TEX(_RampTex, vec2(c.g, 0.5)).g, FX_TEX(_RampTex, vec2(c.b, 0.5)).b, c.a);\n")},
         kColorRampShaderPathID},
        {"Hidden/Effects/ContrastBlur", "    _Offsets (\"Offsets\", Vector) = (0, 0, 0, 0)\n", false,
         {Pass("uniform highp vec4 _Offsets;\n", kOffsetBlur)}, kContrastBlurShaderPathID},
        {"Hidden/Effects/ContrastComposite",
         "    _MainTexBlurred (\"Blurred\", 2D) = \"black\" {}\n    _Intensity (\"Intensity\", Float) = 0.5\n    _Threshold (\"Threshold\", Float) = 0\n",
         false,
         {Pass("uniform sampler2D _MainTexBlurred;\nuniform highp float _Intensity;\nuniform highp float _Threshold;\n",
               "  vec4 c = FX_TEX(_MainTex, fx_uv);\n"
               "  vec4 difference = c - FX_TEX(_MainTexBlurred, fx_uv);\n"
               "  float over = step(_Threshold, abs(fx_luminance(difference.rgb))) * step(0.000001, abs(fx_luminance(difference.rgb)));\n"
               "  FX_OUT = c + difference * _Intensity * over;\n")},
         kContrastCompositeShaderPathID},
        {"Hidden/Effects/StretchLuminance", "", false,
         {Pass("", "  float l = fx_luminance(FX_TEX(_MainTex, fx_uv).rgb);\n  FX_OUT = vec4(l, l, 0.0, 1.0);\n")}, kStretchLuminanceShaderPathID},
        {"Hidden/Effects/StretchReduce", "", false,
         {Pass(stretchRange,
               "  vec2 h = _MainTex_TexelSize.xy * 0.5;\n"
               "  vec4 a = FX_TEX(_MainTex, fx_uv + vec2(-h.x, -h.y));\n  vec4 b = FX_TEX(_MainTex, fx_uv + vec2(h.x, -h.y));\n"
               "  vec4 d = FX_TEX(_MainTex, fx_uv + vec2(-h.x, h.y));\n  vec4 e = FX_TEX(_MainTex, fx_uv + vec2(h.x, h.y));\n"
               "  FX_OUT = vec4(min(min(a.r, b.r), min(d.r, e.r)), max(max(a.g, b.g), max(d.g, e.g)), 0.0, 1.0);\n")},
         kStretchReduceShaderPathID},
        {"Hidden/Effects/StretchAdapt",
         "    _CurTex (\"Measured\", 2D) = \"black\" {}\n    _AdaptParams (\"Parameters\", Vector) = (0.02, 0.2, 0.6, 0)\n", false,
         {Pass("uniform sampler2D _CurTex;\nuniform highp vec4 _AdaptParams;\n",
               "  vec2 previous = FX_TEX(_MainTex, vec2(0.5)).rg;\n"
               "  vec2 measured = FX_TEX(_CurTex, vec2(0.5)).rg;\n"
               "  vec2 range = mix(previous, measured, _AdaptParams.x);\n"
               "  FX_OUT = vec4(min(range.x, _AdaptParams.y), max(range.y, _AdaptParams.z), 0.0, 1.0);\n")},
         kStretchAdaptShaderPathID},
        {"Hidden/Effects/StretchApply", "    _AdaptTex (\"Adaptation\", 2D) = \"black\" {}\n", false,
         {Pass("uniform sampler2D _AdaptTex;\n",
               "  vec4 c = FX_TEX(_MainTex, fx_uv);\n"
               "  vec2 range = FX_TEX(_AdaptTex, vec2(0.5)).rg;\n"
               "  FX_OUT = vec4(clamp((c.rgb - vec3(range.x)) / max(range.y - range.x, 0.01), 0.0, 1.0), c.a);\n")},
         kStretchApplyShaderPathID},
        {"Hidden/Effects/SunShafts",
         "    _ColorBuffer (\"Shafts\", 2D) = \"black\" {}\n    _Skybox (\"Skybox\", 2D) = \"black\" {}\n", false,
         {Pass(kShaftUniforms, "  vec4 c = FX_TEX(_MainTex, fx_uv);\n  vec4 s = clamp(FX_TEX(_ColorBuffer, fx_uv) * _SunColor, 0.0, 1.0);\n"
                               "  FX_OUT = vec4(1.0) - (vec4(1.0) - c) * (vec4(1.0) - s);\n"),
          Pass(kShaftUniforms, "  vec2 toSun = (_SunPosition.xy - fx_uv) * _BlurRadius4.xy;\n  vec4 sum = vec4(0.0);\n"
                               "  for (int i = 0; i < 6; ++i) sum += FX_TEX(_MainTex, fx_uv + toSun * float(i));\n  FX_OUT = sum / 6.0;\n"),
          Pass(std::string(kShaftUniforms) + kDepth, std::string("  vec4 c = FX_TEX(_MainTex, fx_uv);\n") + kLinearDepth + kShaftBright +
                                                         "  FX_OUT = vec4(depth01 > 0.99 ? bright : 0.0);\n"),
          Pass(kShaftUniforms, std::string("  vec4 sky = FX_TEX(_Skybox, fx_uv);\n  vec4 image = FX_TEX(_MainTex, fx_uv);\n  vec4 c = sky;\n") + kShaftBright +
                                   "  FX_OUT = vec4(bright * (1.0 - clamp(length(image.rgb - sky.rgb) * 8.0, 0.0, 1.0)));\n"),
          Pass(kShaftUniforms, "  vec4 c = FX_TEX(_MainTex, fx_uv);\n  FX_OUT = c + FX_TEX(_ColorBuffer, fx_uv) * _SunColor;\n")},
         kSunShaftsShaderPathID},
        {"Hidden/Effects/SolidBlack", "", false, {Pass("", "  FX_OUT = vec4(0.0);\n")}, kSolidBlackShaderPathID},
        {"Hidden/Effects/GlobalFog", "", false,
         {{"", FogPass("distanceFog * heightFog")}, {"", FogPass("distanceFog")}, {"", FogPass("heightFog")}},
         kGlobalFogShaderPathID, kFogVertex, "uniform highp mat4 _FrustumCornersWS;\n"},
        {"Hidden/Effects/FilmGrain", "    _GrainTex (\"Grain\", 2D) = \"gray\" {}\n", true,
         {Pass(kGrainUniforms, std::string(kGrainSource) + kGrainTexture + kGrainWeight + kGrainApply),
          Pass(kGrainUniforms, std::string(kGrainComposite) + kGrainWeight + kGrainApply),
          Pass(kGrainUniforms, std::string(kGrainTexture) + "  FX_OUT = vec4(n, 1.0);\n")},
         kFilmGrainShaderPathID, kGrainVertex},
        {"Hidden/Effects/FilmGrainCompute", "    _GrainTex (\"Grain\", 2D) = \"gray\" {}\n", true,
         {Pass(kGrainUniforms, std::string(kGrainSource) + kGrainHash + kGrainWeight + kGrainApply),
          Pass(kGrainUniforms, std::string(kGrainSource) + kGrainHash + kGrainGrey + kGrainWeight + kGrainApply),
          Pass(kGrainUniforms, std::string(kGrainHash) + "  FX_OUT = vec4(n, 1.0);\n"),
          Pass(kGrainUniforms, std::string(kGrainHash) + kGrainGrey + "  FX_OUT = vec4(n, 1.0);\n"),
          Pass(kGrainUniforms, std::string(kGrainComposite) + kGrainWeight + kGrainApply)},
         kFilmGrainComputeShaderPathID, kGrainVertex},
        {"Hidden/Effects/ScratchesRGB", "    _GrainTex (\"Grain\", 2D) = \"gray\" {}\n    _ScratchTex (\"Scratch\", 2D) = \"gray\" {}\n", false,
         {Pass(kScratchUniforms, std::string(kScratchSamples) +
                                     "  FX_OUT = vec4(c.rgb + vec3(fx_luminance(g) * 2.0 * _Intensity.x) + s * 2.0 * _Intensity.y, c.a);\n")},
         kScratchesRGBShaderPathID},
        {"Hidden/Effects/ScratchesYUV", "    _GrainTex (\"Grain\", 2D) = \"gray\" {}\n    _ScratchTex (\"Scratch\", 2D) = \"gray\" {}\n", false,
         {Pass(kScratchUniforms, std::string(kScratchSamples) +
                                     "  float y = fx_luminance(c.rgb);\n  float u = (c.b - y) * 0.565;\n  float v = (c.r - y) * 0.713;\n"
                                     "  y += g.r * 2.0 * _Intensity.x + fx_luminance(s) * 2.0 * _Intensity.y;\n"
                                     "  u += g.g * _Intensity.x;\n  v += g.b * _Intensity.x;\n"
                                     "  FX_OUT = vec4(y + 1.403 * v, y - 0.344 * u - 0.714 * v, y + 1.770 * u, c.a);\n")},
         kScratchesYUVShaderPathID},
    };
    std::vector<EffectPass> tilt;
    for (int quality = 0; quality < 3; ++quality)
        for (int mode = 0; mode < 2; ++mode)
            tilt.push_back({"", TiltBlur(quality, mode)});
    tilt.push_back({"", Main(kTiltUniforms, TiltRadius(0) + "  vec4 c = FX_TEX(_MainTex, fx_uv);\n"
                                                              "  FX_OUT = mix(c, FX_TEX(_Blurred, fx_uv), clamp(coc / max(_BlurSize, 0.0001), 0.0, 1.0));\n")});
    shaders.push_back({"Hidden/Effects/TiltShift", "    _Blurred (\"Blurred\", 2D) = \"black\" {}\n", false, tilt, kTiltShiftShaderPathID});
    shaders.push_back(
        {"Hidden/Effects/Vignette", "    _VignetteTex (\"Blurred Corners\", 2D) = \"black\" {}\n", false,
         {Pass(kVignetteUniforms, "  vec4 c = FX_TEX(_MainTex, fx_uv);\n  vec2 d = fx_uv * 2.0 - vec2(1.0);\n  float r2 = dot(d, d) * 0.5;\n"
                                  "  vec3 blurred = mix(c.rgb, FX_TEX(_VignetteTex, fx_uv).rgb, clamp(r2 * _Blur, 0.0, 1.0));\n"
                                  "  FX_OUT = vec4(blurred * clamp(1.0 - r2 * _Intensity, 0.0, 1.0), c.a);\n")},
         kVignetteShaderPathID});
    shaders.push_back(
        {"Hidden/Effects/Aberration", "", false,
         {Pass(kAberrationUniforms, "  FX_OUT = FX_TEX(_MainTex, fx_uv);\n"),
          Pass(kAberrationUniforms, "  vec4 c = FX_TEX(_MainTex, fx_uv);\n  vec2 d = fx_uv - vec2(0.5);\n"
                                    "  vec2 shift = d * dot(d, d) * _ChromaticAberration * 0.1;\n"
                                    "  FX_OUT = vec4(FX_TEX(_MainTex, fx_uv - shift).r, c.g, FX_TEX(_MainTex, fx_uv + shift).b, c.a);\n"),
          Pass(kAberrationUniforms, "  vec4 c = FX_TEX(_MainTex, fx_uv);\n  vec2 d = fx_uv - vec2(0.5);\n"
                                    "  vec2 spread = d * dot(d, d) * _AxialAberration * 0.02;\n"
                                    "  float weight = clamp(fx_luminance(c.rgb) * _Luminance * 0.25, 0.0, 1.0);\n"
                                    "  vec4 a = FX_TEX(_MainTex, fx_uv + spread * _BlurDistance.x);\n"
                                    "  vec4 b = FX_TEX(_MainTex, fx_uv + spread * _BlurDistance.y);\n"
                                    "  FX_OUT = vec4(mix(c.r, a.r, weight), c.g, mix(c.b, b.b, weight), c.a);\n")},
         kAberrationShaderPathID});
    return shaders;
}
