// The shaders of the depth-driven camera effects (the two depths of field, ambient occlusion and
// obscurance), built like the other "Hidden/Effects/..." shaders (ImageEffectShaderContent.h) and
// added after them. Depth is read from _CameraDepthTexture through _ZBufferParams (linear 0..1 =
// 1 / (x d + y)); the circle of confusion travels in the colour's alpha (0 sharp .. 1 widest).
//
//   DepthOfFieldScatter  _CurveParams (1, range, aperture / 10, focus depth), _Offsets, _FgOverlap,
//                        _LowRez: 0 and 13 (with the overlap's alpha) write the circle into alpha
//                        only; 2 the foreground mask spread along _Offsets; 3 the blurred
//                        foreground over the target; 4 the foreground mask; 5 a blur along _Offsets
//                        weighted by the circle; 6 a four-tap downsample; 9, 12 and 18 the sharp
//                        image mixed with _LowRez by the circle (18 also by _LowRez's); 11 and 17
//                        disc blurs of 8 and 16 taps of radius _Offsets.w x circle texels; 15 the
//                        bokeh source (colour x circle); 16 the circle shown in red over grey; 19
//                        three taps along _Offsets; 20 a copy; 21 the vertical blur over the target
//                        by the circle. The other indices copy.
//   BokehScatter         0 copies the image (its point append needs a compute-capable program, which
//                        the OpenGL ES programs do not have); 1 and 2 add sprites of _MainTex.
//   DepthOfFieldClassic  _CurveParams (near and far curves, sharp width / 2, focus depth),
//                        _ForegroundBlurExtrude, _InvRenderTargetSize, _TapLowBackground,
//                        _TapLowForeground, _TapMedium, _Threshold: 0 the background composite, 2
//                        its focus view; 4 the foreground composite, 1 its focus view; 3 the circle
//                        into alpha only; 5 the foreground circle; 6 the downsample; 8 adds
//                        _MainTex; 11 the bright points (_Threshold.y luminance, .x contrast).
//   DepthOfFieldClassicBlur  _Offsets (texture units), _TapLow, _TapMedium: 0 and 4 seven taps
//                        weighted by the circle; 1 and 2 (evenly) also spreading the widest circle;
//                        3 merges _TapMedium and _TapLow by _TapLow's circle.
//   DepthOfFieldClassicBokeh  a sprite per cell of the grid meshes (set 1 the cell, set 0 the corner)
//                        sized by _ArScale, tinted by _Source at the cell and _Intensity, added.
//   AmbientOcclusion     _CameraDepthNormalsTexture; _FarCorner, _NoiseScale, _Params (radius,
//                        minimum step, 1 / falloff, darkening), _BlurOffset, _AOTex, _RandomTex: 0,
//                        1, 2 occlusion of 4, 8 and 16 taps; 3 a five-tap blur along _BlurOffset;
//                        4 the image times _AOTex.
//   AmbientObscurance    _ProjInfo, _ProjectionInv, _Rand, _Radius, _Radius2, _Intensity,
//                        _BlurFilterDistance, _Axis, _AOTex: 0 obscurance from view positions (the
//                        normal from the neighbours); 1 a blur along _Axis; 2 the image times _AOTex;
//                        4 the upsample; 3 copies.
#pragma once
#include <vector>
#include "Tools/ContentBuilder/ImageEffectShaderContent.h"

enum : int64_t
{
    kDepthOfFieldScatterShaderPathID = 3480,
    kBokehScatterShaderPathID,
    kDepthOfFieldClassicShaderPathID,
    kDepthOfFieldClassicBlurShaderPathID,
    kDepthOfFieldClassicBokehShaderPathID,
    kAmbientOcclusionShaderPathID,
    kAmbientObscuranceShaderPathID,
    kDepthEffectShaderPathEnd
};
static_assert(kDepthEffectShaderPathEnd <= 3500);

std::vector<EffectShader> DepthEffectShaders();
