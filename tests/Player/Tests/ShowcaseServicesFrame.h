// The frame of the showcase's services corner (Tools/ContentBuilder/ShowcaseServicesContent.h)
// once Driven.CornerView has put the main camera at its viewpoint, computed from the description:
// the corner's one object draws nothing and no other object of the showcase lies in that view, so
// it is the background; the screen-space GUI (every pixel the GUI painter touches) is masked.
// Rows run top down.
#pragma once
#include <cstdint>
#include "tests/Player/Tests/ExpectedFrame.h"

struct ShowcaseServicesFrame : ExpectedFrame
{
    size_t maskedPixels = 0;
};

ShowcaseServicesFrame ComputeShowcaseServicesFrame(uint32_t width, uint32_t height);
