#include "tests/Player/Tests/ShowcaseFadeFrame.h"
#include <cmath>
#include "Tools/ContentBuilder/ShowcaseContent.h"
#include "Tools/ContentBuilder/ShowcaseParticlesContent.h"
#include "tests/Player/Tests/ShowcaseSamples.h"

namespace
{
    // The showcase's Fixed Timestep (the time manager's default), the step a restarting Simulate takes.
    constexpr float kFixedStep = 0.02f;
}

float ShowcasePosedAge(float t)
{
    // The simulated time runs in whole fixed steps while the pending float time holds one, so a
    // time that is a whole number of steps can leave its last step pending; the burst at time 0 is
    // born at the end of the first step and ages from there.
    int steps = 0;
    for (float pending = t; pending >= kFixedStep; pending -= kFixedStep)
        ++steps;
    return steps > 0 ? float(steps - 1) * kFixedStep : 0.0f;
}

void DrawShowcaseFadeRow(ExpectedFrame& frame, ShowcaseFadeRow& row)
{
    using namespace ShowcaseFade;
    const uint32_t width = frame.width, height = frame.height;
    HullBox boxes[kSystemCount];
    for (int k = 0; k < kSystemCount; ++k)
    {
        const float age = ShowcasePosedAge(kPoseTimes[k]);
        const float f = age / kLifetime;
        const float half = 0.5f * (kSizeFrom + (kSizeTo - kSizeFrom) * f);
        const float angle = kDegreesPerSecond * age * 3.14159265358979f / 180.0f;
        const float c = std::cos(angle), s = std::sin(angle);
        const Vector3f centre = ShowcaseParticles::kCorner + kRowPosition + Vector3f(kSystemX[k], 0.0f, 0.0f);
        std::vector<Vector2f> corners;
        for (const Vector2f& q : {Vector2f(-half, -half), Vector2f(half, -half), Vector2f(half, half), Vector2f(-half, half)})
        {
            // Counter-clockwise by angle, x right and y up.
            const Vector3f corner = centre + Vector3f(q.x * c - q.y * s, q.x * s + q.y * c, 0.0f);
            corners.push_back(ProjectShowcasePoint(corner, width, height, ShowcaseParticles::kViewpoint, Showcase::kFieldOfView));
        }
        row.squares[k] = ConvexHullOf(corners);
        boxes[k] = BoxAround(row.squares[k], 2.0f);
        // The sheet frame's tile times the vertex colour.
        for (int ch = 0; ch < 4; ++ch)
        {
            const float vertex = (float(kFrom[ch]) + (float(kTo[ch]) - float(kFrom[ch])) * f) / 255.0f;
            row.colors[k][ch] = ChannelByte(float(kTileColors[k][ch]) / 255.0f * vertex);
        }
    }
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            const Vector2f p(float(x) + 0.5f, float(y) + 0.5f);
            const size_t i = size_t(y) * width + x;
            for (int k = 0; k < kSystemCount; ++k)
            {
                if (!boxes[k].Holds(p))
                    continue;
                if (InsideConvexHull(row.squares[k], p))
                {
                    std::copy(row.colors[k], row.colors[k] + 4, &frame.rgba[i * 4]);
                    ++row.pixels[k];
                }
                if (DistanceToOutline(row.squares[k], p) < 1.5f)
                    frame.nearOutline[i] = 1;
            }
        }
}
