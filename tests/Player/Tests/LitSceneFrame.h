// The frame level0 of the "lit" data should show, computed from the scene's description alone
// (Tools/ContentBuilder/LitSceneContent.h over CubeSceneContent.h): a ray through each pixel's
// centre meets the nearest cube face, lit by Lambert shading from the directional light plus the
// flat ambient (through the linear ambient probe and back to gamma, as the shader does), then
// blended towards the fog colour by the exponential fog at the point's view depth; pixels meeting
// no cube are the camera's background. Rows run top down.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Foundation/Math/Color.h"
#include "tests/Player/Tests/ExpectedFrame.h"

// nearOutline: 1 where a neighbour of the pixel shows another surface.
struct LitSceneFrame : ExpectedFrame
{
    // Per pixel: what its centre shows, 0 the background, else 1 + cube × 6 + face.
    std::vector<uint8_t> surface;
    // Per pixel: the view depth of the point its centre shows, 0 for the background.
    std::vector<float> depth;
    // Per cube and face, the unfogged lit colour and the pixels showing it.
    ColorRGBA faceColor[2][6];
    size_t facePixels[2][6] = {};
    // Per cube, the least and greatest view depth of its shown pixels.
    float nearestDepth[2] = {1e30f, 1e30f};
    float farthestDepth[2] = {0.0f, 0.0f};
};

LitSceneFrame ComputeLitSceneFrame(uint32_t width, uint32_t height);

// The expected image beside the player tests.
std::string LitSceneExpectedImagePath();
