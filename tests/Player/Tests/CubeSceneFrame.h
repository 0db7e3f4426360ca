// The frame level0 of the player data should show, computed from the scene's description alone
// (Tools/ContentBuilder/CubeSceneContent.h): each cube the convex hull of its eight projected
// corners in its colour, the nearer on top, the rest the camera's background. Rows run top down.
// The camera is level0's unless a script moved it, widened its view or changed its background.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Foundation/Math/Vector2.h"
#include "Tools/ContentBuilder/CubeSceneContent.h"

struct CubeSceneFrame
{
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgba;
    // Per pixel: 1 when its centre lies within one pixel of a cube's outline (the rasteriser may
    // decide either way there).
    std::vector<uint8_t> nearOutline;
    // Per cube, the projected outline (convex, counter-clockwise in top-down pixels) and the
    // camera-space depth range of its corners.
    std::vector<Vector2f> hulls[2];
    float nearestDepth[2] = {0, 0};
    float farthestDepth[2] = {0, 0};
    // Per cube, how many pixel centres its outline holds.
    size_t hullPixels[2] = {0, 0};

    const uint8_t* Pixel(uint32_t x, uint32_t y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

// The frame at that size (the main screen's of the device profile, in the tests) seen by the camera.
CubeSceneFrame ComputeCubeSceneFrame(uint32_t width, uint32_t height, const CubeScene::CameraState& camera = {});

// The pixels of a drawn frame (RGBA rows top down, the frame's size) that differ from the computed
// frame by more than one step in a colour channel, leaving out those near an outline.
size_t CountPixelsUnlikeTheFrame(const CubeSceneFrame& frame, const std::vector<uint8_t>& drawn);

// The expected image beside the player tests.
std::string CubeSceneExpectedImagePath();
bool ReadRGBAPNG(const std::string& path, uint32_t& width, uint32_t& height, std::vector<uint8_t>& rgba);
bool WriteRGBAPNG(const std::string& path, uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba);
