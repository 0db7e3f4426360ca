// The shaders of the camera effects that shape the image's look (colour correction, contrast, sun
// shafts, fog, grain, scratches, tilt shift, vignette), built like the other "Hidden/Effects/..."
// shaders (ImageEffectShaderContent.h) and added after them. Depth is read from
// _CameraDepthTexture through _ZBufferParams (linear 0..1 = 1 / (x d + y), eye = 1 / (z d + w)).
//
//   ColorCurves       per channel through _RgbTex (rows 0..2 of 256 x 4); far pixels through
//                     _RgbDepthTex, blended by _ZCurve at the linear depth; then _Saturation
//   ColorSelective    colours near _FromColor become _ToColor
//   ColorLookup       _ClutTex (a cube) at c * _Scale + _Offset; pass 1 in linear colour space
//   ColorRamp         each channel through its own channel of _RampTex
//   ContrastBlur      seven binomial taps along _Offsets (texture coordinates)
//   ContrastComposite c + (c - _MainTexBlurred) * _Intensity where the luminance difference
//                     exceeds _Threshold
//   StretchLuminance, StretchReduce, StretchAdapt, StretchApply  the range as (min, max) in red
//                     and green: the luminance; the min and max of four taps half a texel off;
//                     the previous range moved by _AdaptParams.x towards _CurTex's with the
//                     minimum at most .y and the maximum at least .z; c stretched by _AdaptTex
//   SunShafts         0 screen and 4 add _ColorBuffer x _SunColor; 1 six taps towards
//                     _SunPosition spaced by _BlurRadius4; 2 and 3 the mask (far depth or the
//                     skybox _Skybox) above _SunThreshold within _SunPosition.w of the sun
//   SolidBlack        black
//   GlobalFog         the corner ray _FrustumCornersWS row (position z), _CameraWS,
//                     _HeightParams, _DistanceParams, _SceneFogParams, _SceneFogMode; fog colour
//                     vexel_FogColor; 0 both, 1 distance, 2 height
//   FilmGrain         _GrainTex tiled by _GrainTiling per 64-pixel cell, weighted by luminance
//                     (_MidGrey, _Intensity) and _ChannelIntensity: 0 straight, 1 composite of
//                     the grain texture, 2 grain only
//   FilmGrainCompute  the same with a noise hashed from _FrameNumber: 0/1 colour/grey straight,
//                     2/3 colour/grey grain only, 4 composite
//   ScratchesRGB, ScratchesYUV  _GrainTex and _ScratchTex at _GrainOffsetScale and
//                     _ScratchOffsetScale, strengths _Intensity.xy; grey grain, or in YUV
//   TiltShift         passes quality x 2 + mode (0 a band, 1 a circle) with 4, 8 or 12 disc taps
//                     of radius up to _BlurSize pixels by _BlurArea; 6 mixes _Blurred by the same
//   Vignette          darkened by _Intensity towards the corners, _VignetteTex mixed in by _Blur
//   Aberration        0 a copy; 1 red and blue pulled apart by _ChromaticAberration; 2 an axial
//                     spread by _AxialAberration over _BlurDistance, weighted by _Luminance
#pragma once
#include <vector>
#include "Tools/ContentBuilder/ImageEffectShaderContent.h"

enum : int64_t
{
    kColorCurvesShaderPathID = 3420,
    kColorSelectiveShaderPathID,
    kColorLookupShaderPathID,
    kColorRampShaderPathID,
    kContrastBlurShaderPathID,
    kContrastCompositeShaderPathID,
    kStretchLuminanceShaderPathID,
    kStretchReduceShaderPathID,
    kStretchAdaptShaderPathID,
    kStretchApplyShaderPathID,
    kSunShaftsShaderPathID,
    kSolidBlackShaderPathID,
    kGlobalFogShaderPathID,
    kFilmGrainShaderPathID,
    kFilmGrainComputeShaderPathID,
    kScratchesRGBShaderPathID,
    kScratchesYUVShaderPathID,
    kTiltShiftShaderPathID,
    kVignetteShaderPathID,
    kAberrationShaderPathID,
    kLookEffectShaderPathEnd
};
static_assert(kLookEffectShaderPathEnd == 3440);

std::vector<EffectShader> LookEffectShaders();
