// The frame of the showcase's particles corner (Tools/ContentBuilder/ShowcaseParticlesContent.h)
// once Driven.CornerView has put the main camera at its viewpoint, computed from the description:
// the background, and each of the three dots as its View billboard projects, a square of the
// dot's size facing the camera in the dot's colour (the particle material draws the white texture
// times the vertex colour), and the "Fade" row (ShowcaseFadeFrame.h). Nothing else of the showcase
// lies in that view; its screen-space GUI (and, for simplicity, every pixel the GUI painter
// touches) is masked. Rows run top down.
#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Foundation/Math/Vector2.h"
#include "tests/Player/Tests/ExpectedFrame.h"
#include "tests/Player/Tests/ShowcaseFadeFrame.h"

struct ShowcaseParticlesFrame : ExpectedFrame
{
    // Per dot: its projected square (convex, pixels) and the pixel centres it holds.
    std::vector<Vector2f> squares[3];
    size_t dotPixels[3] = {};
    // The "Fade" row below the dots.
    ShowcaseFadeRow fade;
};

ShowcaseParticlesFrame ComputeShowcaseParticlesFrame(uint32_t width, uint32_t height);
