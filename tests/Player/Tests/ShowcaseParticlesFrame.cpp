#include "tests/Player/Tests/ShowcaseParticlesFrame.h"
#include "Tools/ContentBuilder/ShowcaseContent.h"
#include "Tools/ContentBuilder/ShowcaseParticlesContent.h"
#include "tests/Player/Tests/ShowcaseFrame.h"
#include "tests/Player/Tests/ShowcaseGuiFrame.h"
#include "tests/Player/Tests/ShowcaseSamples.h"

ShowcaseParticlesFrame ComputeShowcaseParticlesFrame(uint32_t width, uint32_t height)
{
    using namespace ShowcaseParticles;
    ShowcaseParticlesFrame frame;
    frame.width = width;
    frame.height = height;
    const size_t pixels = size_t(width) * height;
    frame.rgba.resize(pixels * 4);
    frame.nearOutline.assign(pixels, 0);
    const ColorRGBA& background = Showcase::kBackground;
    const uint8_t back[4] = {ChannelByte(background.r), ChannelByte(background.g), ChannelByte(background.b), 255};

    for (int d = 0; d < 3; ++d)
    {
        const Vector3f centre = kCorner + kDots[d].position;
        std::vector<Vector2f> corners;
        for (const Vector2f& c : {Vector2f(-0.5f, -0.5f), Vector2f(0.5f, -0.5f), Vector2f(0.5f, 0.5f), Vector2f(-0.5f, 0.5f)})
            corners.push_back(ProjectShowcasePoint(centre + Vector3f(c.x, c.y, 0.0f) * kDotSize, width, height, kViewpoint, Showcase::kFieldOfView));
        frame.squares[d] = ConvexHullOf(corners);
    }
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            const size_t i = size_t(y) * width + x;
            const Vector2f p(float(x) + 0.5f, float(y) + 0.5f);
            const uint8_t* colour = back;
            for (int d = 0; d < 3; ++d)
            {
                const std::vector<Vector2f>& square = frame.squares[d];
                if (InsideConvexHull(square, p))
                {
                    colour = kDots[d].color;
                    ++frame.dotPixels[d];
                }
                if (DistanceToOutline(square, p) < 1.5f)
                    frame.nearOutline[i] = 1;
            }
            std::copy(colour, colour + 4, &frame.rgba[i * 4]);
        }

    DrawShowcaseFadeRow(frame, frame.fade);
    // The GUI: wherever its painter changes a frame of one sentinel colour or masks a pixel.
    MaskShowcaseGui(frame);
    return frame;
}
