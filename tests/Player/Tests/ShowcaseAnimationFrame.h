// The frame of the showcase's animation corner (Tools/ContentBuilder/ShowcaseAnimationContent.h)
// once Driven.CornerView has put the main camera at its viewpoint, computed from the description:
// the background, and "Sampled Glider" as it stands before Driven.ClipSampler writes "Glide" or
// after, at the sampled time: the cube's silhouette (the convex hull of its eight projected
// corners; "Unlit/Color" draws every face alike) in its colour, "Mark"'s square in front of it in
// its sprite's flat colour, and "Flag"'s silhouette above it while it is active. Nothing else of
// the showcase lies in that view; its screen-space GUI (and every pixel the GUI painter touches)
// is masked. Rows run top down.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>
#include "Runtime/Foundation/Math/Vector2.h"
#include "tests/Player/Tests/ExpectedFrame.h"

struct ShowcaseAnimationFrame : ExpectedFrame
{
    // The projected outlines (convex, pixels) and the pixel centres each shows.
    std::vector<Vector2f> glider, flag, mark;
    size_t gliderPixels = 0, flagPixels = 0, markPixels = 0;
    // Pixel centres both the cube's and the flag's outlines hold.
    size_t overlappingPixels = 0;
};

// The corner's frame with the glider untouched (no sampled time) or written at sampledTime.
ShowcaseAnimationFrame ComputeShowcaseAnimationFrame(uint32_t width, uint32_t height, std::optional<float> sampledTime);
