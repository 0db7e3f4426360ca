// The shaders of the camera motion blur, crease shading and edge detection effects, built like the
// other "Hidden/Effects/..." shaders (ImageEffectShaderContent.h) and added after them. Depth is
// read from _CameraDepthTexture through _ZBufferParams (linear 0..1 = 1 / (x d + y)); depth and
// normals from _CameraDepthNormalsTexture (normal in red and green, depth in blue + alpha / 255).
// Velocities are in texels of the velocity buffer, signed, in red and green.
//
//   CameraMotionBlur      0 velocity from depth: the pixel's clip position through
//                         _PreviousFromCurrent, scaled by _VelocityScale and the buffer's size,
//                         at most _VelocityMax long; 1 the buffer shown (|v| x _DisplayScale / 10);
//                         2 the longest velocity of the _RadiusMax texels around the tile;
//                         3 the longest of the 3 x 3 tiles around; 4 reconstruction: eight taps
//                         along the neighbourhood's velocity weighted by depth (_SoftDepth) and
//                         each tap's and the pixel's own reach; 5 eight taps along the pixel's
//                         velocity; 6 eight taps along _BlurVector (y, x across the screen, z a
//                         turn about the centre, w a zoom); 7 reconstruction by reach only.
//                         Velocities shorter than _VelocityMin leave the pixel unchanged.
//   MotionReconstruction  passes 2, 3 and 4 of CameraMotionBlur as 0, 1 and 2
//   VelocityOverwrite     zero velocity, drawn over the buffer for the ignored layers
//   CreaseBlur            five binomial taps along _Offsets (texture coordinates)
//   CreaseDepthFetch      the linear depth in every channel
//   CreaseApply           c x clamp(1 + (_LowDepthTex - _HighDepthTex) x _Intensity x 32, 0, 2)
//   EdgeDetect            the edge strength e, raised to _Exponent, mixes the base
//                         mix(c, _BackgroundColor, _BackgroundFade) towards an ink that is black
//                         over the image and the background's opposite over the background
//                         ((1 - background) x _BackgroundFade); e by pass: 0 the pixel against its
//                         right and upper neighbours, 1 the two diagonals against each other, both
//                         in depth and normals (normals apart by 0.1 / _Sensitivity.y, depths by
//                         0.09 x depth / _Sensitivity.x); 2 the 3 x 3 gradient of the linear depth
//                         over the depth x _Sensitivity.x; 3 the four-neighbour difference of it the
//                         same way; 4 how far the luminance range of the pixel and its four
//                         neighbours exceeds _Threshold, over 1 - _Threshold. Neighbours are
//                         _SampleDistance texels away.
#pragma once
#include <vector>
#include "Tools/ContentBuilder/ImageEffectShaderContent.h"

enum : int64_t
{
    kCameraMotionBlurShaderPathID = 3460,
    kMotionReconstructionShaderPathID,
    kVelocityOverwriteShaderPathID,
    kCreaseBlurShaderPathID,
    kCreaseDepthFetchShaderPathID,
    kCreaseApplyShaderPathID,
    kEdgeDetectShaderPathID,
    kEdgeMotionEffectShaderPathEnd
};
static_assert(kEdgeMotionEffectShaderPathEnd <= 3480);

std::vector<EffectShader> EdgeMotionEffectShaders();
