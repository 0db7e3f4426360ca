#include "tests/Player/Tests/ShowcaseServicesFrame.h"
#include "Tools/ContentBuilder/ShowcaseContent.h"
#include "tests/Player/Tests/ShowcaseFrame.h"
#include "tests/Player/Tests/ShowcaseGuiFrame.h"
#include "tests/Player/Tests/ShowcaseSamples.h"

ShowcaseServicesFrame ComputeShowcaseServicesFrame(uint32_t width, uint32_t height)
{
    ShowcaseServicesFrame frame;
    frame.width = width;
    frame.height = height;
    const size_t pixels = size_t(width) * height;
    frame.rgba.resize(pixels * 4);
    frame.nearOutline.assign(pixels, 0);
    const ColorRGBA& background = Showcase::kBackground;
    const uint8_t back[4] = {ChannelByte(background.r), ChannelByte(background.g), ChannelByte(background.b), 255};
    for (size_t i = 0; i < pixels; ++i)
        std::copy(back, back + 4, &frame.rgba[i * 4]);

    // The GUI: wherever its painter changes a frame of one sentinel colour or masks a pixel.
    frame.maskedPixels += MaskShowcaseGui(frame);
    return frame;
}
