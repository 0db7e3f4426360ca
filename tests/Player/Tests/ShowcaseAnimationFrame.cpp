#include "tests/Player/Tests/ShowcaseAnimationFrame.h"
#include <algorithm>
#include "Tools/ContentBuilder/ShowcaseAnimationContent.h"
#include "Tools/ContentBuilder/ShowcaseContent.h"
#include "tests/Player/Tests/ShowcaseGuiFrame.h"
#include "tests/Player/Tests/ShowcaseSamples.h"

namespace
{
    using namespace ShowcaseAnimation;

    std::vector<Vector2f> CubeOutline(const Vector3f& centre, float size, uint32_t width, uint32_t height)
    {
        std::vector<Vector2f> corners;
        for (int i = 0; i < 8; ++i)
        {
            const Vector3f offset((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
            corners.push_back(ProjectShowcasePoint(centre + offset * size, width, height, kViewpoint, Showcase::kFieldOfView));
        }
        return ConvexHullOf(corners);
    }

    std::vector<Vector2f> SquareOutline(const Vector3f& centre, float size, uint32_t width, uint32_t height)
    {
        std::vector<Vector2f> corners;
        for (const Vector2f& c : {Vector2f(-0.5f, -0.5f), Vector2f(0.5f, -0.5f), Vector2f(0.5f, 0.5f), Vector2f(-0.5f, 0.5f)})
            corners.push_back(ProjectShowcasePoint(centre + Vector3f(c.x, c.y, 0.0f) * size, width, height, kViewpoint, Showcase::kFieldOfView));
        return ConvexHullOf(corners);
    }

    void Bytes(const ColorRGBA& c, uint8_t out[4])
    {
        out[0] = ChannelByte(c.r);
        out[1] = ChannelByte(c.g);
        out[2] = ChannelByte(c.b);
        out[3] = 255;
    }
}

ShowcaseAnimationFrame ComputeShowcaseAnimationFrame(uint32_t width, uint32_t height, std::optional<float> sampledTime)
{
    ShowcaseAnimationFrame frame;
    frame.width = width;
    frame.height = height;
    const size_t pixels = size_t(width) * height;
    frame.rgba.resize(pixels * 4);
    frame.nearOutline.assign(pixels, 0);

    // "Glide" at the sampled time: x along the rail, the red of the renderer's own block (its other
    // components 0), the sprite and the flag's activity from their stepped keys.
    const float t = sampledTime.value_or(0.0f);
    const float x = sampledTime ? GlideX(t) : 0.0f;
    uint8_t back[4], glider[4], flag[4], mark[4];
    Bytes(Showcase::kBackground, back);
    Bytes(sampledTime ? ColorRGBA(GlideRed(t), 0.0f, 0.0f, 0.0f) : kGliderColor, glider);
    Bytes(kFlagColor, flag);
    const ColorRGBA32 sprite = sampledTime && t >= kSpriteSwitchTime ? kSpriteBColor : kSpriteAColor;
    mark[0] = sprite.r, mark[1] = sprite.g, mark[2] = sprite.b, mark[3] = 255;
    const bool flagShown = !sampledTime || t < kSwitchOffTime;

    const Vector3f centre = kCorner + kSampledRail + Vector3f(x, 0.0f, 0.0f);
    frame.glider = CubeOutline(centre, 1.0f, width, height);
    if (flagShown)
        frame.flag = CubeOutline(centre + kFlagPosition, kFlagScale, width, height);
    frame.mark = SquareOutline(centre + kMarkPosition, kSpriteSize, width, height);

    const std::vector<Vector2f>* outlines[3] = {&frame.glider, &frame.flag, &frame.mark};
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t px = 0; px < width; ++px)
        {
            const size_t i = size_t(y) * width + px;
            const Vector2f p(float(px) + 0.5f, float(y) + 0.5f);
            const uint8_t* colour = back;
            const bool inGlider = InsideConvexHull(frame.glider, p);
            const bool inFlag = !frame.flag.empty() && InsideConvexHull(frame.flag, p);
            if (inGlider)
            {
                colour = glider;
                ++frame.gliderPixels;
            }
            if (inFlag)
            {
                colour = flag;
                ++frame.flagPixels;
            }
            frame.overlappingPixels += inGlider && inFlag ? 1 : 0;
            // The sprite stands in front of the cube's near face.
            if (InsideConvexHull(frame.mark, p))
            {
                colour = mark;
                ++frame.markPixels;
            }
            for (const std::vector<Vector2f>* outline : outlines)
                if (!outline->empty() && DistanceToOutline(*outline, p) < 1.5f)
                    frame.nearOutline[i] = 1;
            std::copy(colour, colour + 4, &frame.rgba[i * 4]);
        }

    // The GUI: wherever its painter changes a frame of one sentinel colour or masks a pixel.
    MaskShowcaseGui(frame);
    return frame;
}
