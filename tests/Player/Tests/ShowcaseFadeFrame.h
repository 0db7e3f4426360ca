// The particles corner's "Fade" row (Tools/ContentBuilder/ShowcaseFadeContent.h) in the corner's
// view, from its description: system k posed at kPoseTimes[k] is held at the age the fixed steps give
// it (ShowcasePosedAge), age fraction f = age / kLifetime, and draws a
// View billboard square of side 0.5 + 0.5 f turned by 22.5° a second of its age (a positive
// rotation turns a View billboard counter-clockwise on screen), flat in sheet tile k times the colour
// lerp(red, blue, f) of colour over lifetime. Rows run top down.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "Runtime/Foundation/Math/Vector2.h"
#include "tests/Player/Tests/ExpectedFrame.h"

struct ShowcaseFadeRow
{
    static constexpr int kSystems = 4;
    // Per system: its projected square (convex, pixels), the pixel centres it holds and its colour.
    std::vector<Vector2f> squares[kSystems];
    size_t pixels[kSystems] = {};
    uint8_t colors[kSystems][4] = {};
};

// The age of a burst particle born at time 0 after a restarting Simulate of t seconds.
float ShowcasePosedAge(float t);

// Paints the row over the frame (its width and height set, its pixels the background) and marks
// its outlines near.
void DrawShowcaseFadeRow(ExpectedFrame& frame, ShowcaseFadeRow& row);
