#include "tests/Player/Tests/ShowcaseParticlesFrame.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include "Tools/ContentBuilder/ShowcaseContent.h"
#include "Tools/ContentBuilder/ShowcaseParticlesContent.h"
#include "tests/Player/Tests/ShowcaseFrame.h"
#include "tests/Player/Tests/ShowcaseGuiFrame.h"
#include "tests/Player/Tests/ShowcaseSamples.h"

namespace
{
    // Mover kind's travel from its start over the steps after its particle's birth.
    Vector3f MoverTravel(ShowcaseParticles::MoverKind kind, const std::vector<float>& steps)
    {
        using namespace ShowcaseParticles;
        Vector3f travel(0.0f, 0.0f, 0.0f), velocity(0.0f, 0.0f, 0.0f);
        for (float h : steps)
            switch (kind)
            {
                case kMovedByVelocity: travel += kMoverVelocity * h; break;
                // The force's velocity change comes before each move.
                case kMovedByForce:
                    velocity += kMoverForce * h;
                    travel += velocity * h;
                    break;
                // The limit holds the speed from before the first move.
                case kMovedByLimit: travel += Vector3f(kMoverLimit * h, 0.0f, 0.0f); break;
            }
        return travel;
    }

    // A View billboard's square of kDotSize about centre, facing the camera, projected.
    std::vector<Vector2f> ProjectedSquare(const Vector3f& centre, uint32_t width, uint32_t height)
    {
        using namespace ShowcaseParticles;
        std::vector<Vector2f> corners;
        for (const Vector2f& c : {Vector2f(-0.5f, -0.5f), Vector2f(0.5f, -0.5f), Vector2f(0.5f, 0.5f), Vector2f(-0.5f, 0.5f)})
            corners.push_back(ProjectShowcasePoint(centre + Vector3f(c.x, c.y, 0.0f) * kDotSize, width, height, kViewpoint, Showcase::kFieldOfView));
        return ConvexHullOf(corners);
    }

    // The cone's swept region: its base, its rim carried up the side to the longest reach, and the
    // axis's own reach, each widened by half a particle's diagonal.
    std::vector<Vector2f> ConeRegion(uint32_t width, uint32_t height)
    {
        using namespace ShowcaseParticles;
        const Vector3f origin = kCorner + kConePosition;
        const float reach = kConeSpeed * kConeLifetime;
        const float radians = kConeAngle * 3.14159265f / 180.0f;
        const float widen = 0.5f * kConeSize * 1.41421356f;
        const struct Ring { float radius, up; } rings[] = {
            {kConeRadius + widen, -widen},
            {kConeRadius + reach * std::sin(radians) + widen, reach * std::cos(radians) + widen},
            {widen, reach + widen},
        };
        std::vector<Vector2f> points;
        for (const Ring& ring : rings)
            for (int a = 0; a < 64; ++a)
            {
                const float phi = float(a) * 2.0f * 3.14159265f / 64.0f;
                // The circle's polygon lies inside it: reach a little past.
                const float r = ring.radius / std::cos(3.14159265f / 64.0f);
                const Vector3f p = origin + Vector3f(r * std::cos(phi), ring.up, r * std::sin(phi));
                points.push_back(ProjectShowcasePoint(p, width, height, kViewpoint, Showcase::kFieldOfView));
            }
        return ConvexHullOf(points);
    }
}

void CountConePixels(const ShowcaseParticlesFrame& frame, const std::vector<uint8_t>& drawn, size_t& outside, size_t& inside)
{
    outside = inside = 0;
    const uint8_t* cone = ShowcaseParticles::kConeColor;
    for (size_t i = 0; i < size_t(frame.width) * frame.height; ++i)
    {
        const uint8_t* p = &drawn[i * 4];
        if (std::abs(p[0] - cone[0]) > 2 || std::abs(p[1] - cone[1]) > 2 || std::abs(p[2] - cone[2]) > 2)
            continue;
        ++(frame.coneRegion[i] != 0 ? inside : outside);
    }
}

std::vector<float> ParticleStepsAfterFirst(const std::vector<float>& frameDeltas)
{
    // A frame's time in equal steps of at most 0.03 s; time left short of a step waits for the
    // next frame, as the system's own accumulator does.
    std::vector<float> steps;
    float pending = 0.0f;
    for (float dt : frameDeltas)
    {
        if (!(dt > 0.0f))
            continue;
        const float step = dt > 0.03f ? dt / std::ceil(dt / 0.03f) : dt;
        pending += dt;
        for (; pending >= step; pending -= step)
            steps.push_back(step);
    }
    if (!steps.empty())
        steps.erase(steps.begin());
    return steps;
}

ShowcaseParticlesFrame ComputeShowcaseParticlesFrame(uint32_t width, uint32_t height, const std::vector<float>& moverSteps)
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

    // Each one-particle system's square: its projection, its colour and the pixels it holds.
    struct Square
    {
        const std::vector<Vector2f>* outline;
        const uint8_t* colour;
        size_t* pixels;
    };
    std::vector<Square> squares;
    for (int d = 0; d < 3; ++d)
    {
        frame.squares[d] = ProjectedSquare(kCorner + kDots[d].position, width, height);
        squares.push_back({&frame.squares[d], kDots[d].color, &frame.dotPixels[d]});
    }
    for (int m = 0; m < 3; ++m)
    {
        frame.moverCentres[m] = kCorner + kMovers[m].position + MoverTravel(kMovers[m].kind, moverSteps);
        frame.moverSquares[m] = ProjectedSquare(frame.moverCentres[m], width, height);
        squares.push_back({&frame.moverSquares[m], kMovers[m].color, &frame.moverPixels[m]});
    }
    const std::vector<Vector2f> cone = ConeRegion(width, height);
    frame.coneRegion.assign(pixels, 0);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            const size_t i = size_t(y) * width + x;
            const Vector2f p(float(x) + 0.5f, float(y) + 0.5f);
            const uint8_t* colour = back;
            for (const Square& square : squares)
            {
                if (InsideConvexHull(*square.outline, p))
                {
                    colour = square.colour;
                    ++*square.pixels;
                }
                if (DistanceToOutline(*square.outline, p) < 1.5f)
                    frame.nearOutline[i] = 1;
            }
            if (InsideConvexHull(cone, p) || DistanceToOutline(cone, p) < 1.0f)
            {
                frame.coneRegion[i] = 1;
                frame.nearOutline[i] = 1;
            }
            std::copy(colour, colour + 4, &frame.rgba[i * 4]);
        }

    DrawShowcaseFadeRow(frame, frame.fade);
    // The GUI: wherever its painter changes a frame of one sentinel colour or masks a pixel.
    MaskShowcaseGui(frame);
    return frame;
}
