// The shaders of the two blooms and of the tonemapping, built like the other "Hidden/Effects/..."
// shaders (ImageEffectShaderContent.h) and added after the look effects'. Bloom textures hold the
// extracted colour; the composites read the camera image from _ColorBuffer.
//
//   BloomScreenBlend    0, 4, 5, 8 screen of _MainTex x _Intensity over _ColorBuffer; 1 their sum
//                       (the HDR composite); 2, 6 copies (bilinear downsamples); 3 _MainTex times
//                       the mask in _ColorBuffer; 7 the mask multiplied onto the target; 9 _MainTex
//                       x _Intensity added onto the target; 10 _MainTex added onto the target
//   BloomBlurFlares     0 a copy; 1 the brightest of seven taps along _Offsets x _Stretch / 3;
//                       2 what exceeds _Threshold.x, times .y, desaturated by _Saturation, times
//                       _Tint; 3 a five-tap smoothing; 4 seven binomial taps along _Offsets
//   BloomBrightPass     what exceeds _Threshold: 0 its x in every channel, 1 per channel
//   BloomLensFlares     four mirrored and scaled copies tinted _FlareTint0..3, added onto the target
//   BloomSeparableBlur  seven binomial taps along _Offsets
//   BloomAdd            _MainTex x _Intensity added onto the target
//   BloomVignette       darkened by _Intensity towards the corners
//   BloomBrightFactor   what exceeds _Threshold.x, times .y, weighted by the luminance by _Factor
//   Tonemapping         0 and 10 the adaptive mappings of _AdaptParams (key, white squared) over
//                       _AdaptedLum (mean luminance in r, brightest in g); 1 (log luminance,
//                       luminance); 2 _AdaptedLum moved towards the measure by _AdaptSpeed a frame;
//                       3 the measure itself; 4 each channel through _CurveTex at c x _CurveRange;
//                       5 1 - 2^(-e c); 6 e c / (1 + e c); 7 c e / (1 + e L); 8 a rational toe and
//                       shoulder of e c (e = _Exposure); 9 four taps: mean in r, brightest in g
#pragma once
#include <vector>
#include "Tools/ContentBuilder/ImageEffectShaderContent.h"

enum : int64_t
{
    kBloomScreenBlendShaderPathID = 3440,
    kBloomBlurFlaresShaderPathID,
    kBloomBrightPassShaderPathID,
    kBloomLensFlaresShaderPathID,
    kBloomSeparableBlurShaderPathID,
    kBloomAddShaderPathID,
    kBloomVignetteShaderPathID,
    kBloomBrightFactorShaderPathID,
    kTonemappingShaderPathID,
    kBloomToneEffectShaderPathEnd
};
static_assert(kBloomToneEffectShaderPathEnd <= 3460);

std::vector<EffectShader> BloomToneEffectShaders();
