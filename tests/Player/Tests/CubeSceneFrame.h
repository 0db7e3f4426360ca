// The frame level0 of the player data should show, computed from the scene's description alone
// (Tools/ContentBuilder/CubeSceneContent.h): each cube the convex hull of its eight projected
// corners in its colour, the nearer on top, the rest the camera's background. Rows run top down.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Foundation/Math/Vector2.h"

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

// The frame at the main screen's size of the device profile.
CubeSceneFrame ComputeCubeSceneFrame(uint32_t width, uint32_t height);

// The expected image beside the player tests.
std::string CubeSceneExpectedImagePath();
bool ReadRGBAPNG(const std::string& path, uint32_t& width, uint32_t& height, std::vector<uint8_t>& rgba);
bool WriteRGBAPNG(const std::string& path, uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba);
