// The frame level0 of the cube data should show, computed from the scene's description alone
// (Tools/ContentBuilder/CubeSceneContent.h): each cube the convex hull of its eight projected
// corners in its colour, the nearer on top, the rest the camera's background. Rows run top down.
// The camera is level0's unless a script moved it, widened its view or changed its background.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Foundation/Math/Vector2.h"
#include "Tools/ContentBuilder/CubeSceneContent.h"
#include "tests/Player/Tests/ExpectedFrame.h"

// nearOutline: 1 where the pixel's centre lies within one pixel of a cube's outline.
struct CubeSceneFrame : ExpectedFrame
{
    // Per cube, the projected outline (convex, counter-clockwise in top-down pixels) and the
    // camera-space depth range of its corners.
    std::vector<Vector2f> hulls[2];
    float nearestDepth[2] = {0, 0};
    float farthestDepth[2] = {0, 0};
    // Per cube, how many pixel centres its outline holds.
    size_t hullPixels[2] = {0, 0};
};

// The frame at that size (the main screen's of the device profile, in the tests) seen by the camera.
CubeSceneFrame ComputeCubeSceneFrame(uint32_t width, uint32_t height, const CubeScene::CameraState& camera = {});

// The expected image beside the player tests.
std::string CubeSceneExpectedImagePath();
