#include "tests/Player/Tests/ShowcaseSamples.h"
#include <cmath>
#include "Tools/ContentBuilder/ShowcaseContent.h"

Vector2f ProjectShowcasePoint(const Vector3f& world, uint32_t width, uint32_t height)
{
    const double tanHalf = std::tan(double(Showcase::kFieldOfView) * 0.5 * M_PI / 180.0);
    const double aspect = double(width) / double(height);
    const Vector3f view = world - Showcase::kCameraPosition;  // the camera looks along +z, unrotated
    const double ndcX = view.x / (view.z * tanHalf * aspect), ndcY = view.y / (view.z * tanHalf);
    return Vector2f(float((ndcX + 1.0) * 0.5 * width), float((1.0 - ndcY) * 0.5 * height));
}

namespace
{
uint8_t Times(uint8_t texel, float tint) { return uint8_t(std::lround(float(texel) * tint)); }
}

std::vector<ShowcaseSample> CheckerQuadSamples(uint32_t width, uint32_t height)
{
    using namespace Showcase;
    const Placement& quad = Find(kCheckerQuad);
    std::vector<ShowcaseSample> samples;
    for (int cy = 0; cy < 4; ++cy)
        for (int cx = 0; cx < 4; ++cx)
        {
            // The built-in quad spans -0.5..0.5 with texture coordinates 0..1 along x and y.
            const float u = (float(cx) * 4.0f + 2.0f) / float(kCheckerSize), v = (float(cy) * 4.0f + 2.0f) / float(kCheckerSize);
            const Vector3f world = quad.position + Vector3f(u - 0.5f, v - 0.5f, 0.0f) * quad.scale;
            const uint8_t grey = CheckerGrey(cx * 4 + 2, cy * 4 + 2);
            samples.push_back({"checker cell " + std::to_string(cx) + "," + std::to_string(cy), ProjectShowcasePoint(world, width, height),
                               ColorRGBA32(Times(grey, kCheckerTint.r), Times(grey, kCheckerTint.g), Times(grey, kCheckerTint.b), 255)});
        }
    return samples;
}

std::vector<ShowcaseSample> SpriteSamples(uint32_t width, uint32_t height)
{
    using namespace Showcase;
    const Placement& sprite = Find(kTintedSprite);
    const int size = kSpriteRect[2], half = size / 2;
    // The tint as the vertices carry it (gamma space), then multiplied in by the shader.
    const ColorRGBA32 tint(uint8_t(kSpriteTint.r * 255.0f + 0.5f), uint8_t(kSpriteTint.g * 255.0f + 0.5f), uint8_t(kSpriteTint.b * 255.0f + 0.5f), 255);
    std::vector<ShowcaseSample> samples;
    for (int qy = 0; qy < 2; ++qy)
        for (int qx = 0; qx < 2; ++qx)
        {
            // Two texels off the diagonal, in the middle of the quadrant's other half.
            const int tx = qx * half + 2, ty = qy * half + 5;
            const ColorRGBA32 texel = AtlasTexel(tx, ty);
            float localX = (float(tx) + 0.5f - 0.5f * float(size)) / kSpritePixelsPerUnit;
            const float localY = (float(ty) + 0.5f - 0.5f * float(size)) / kSpritePixelsPerUnit;
            if (kSpriteFlipX)
                localX = -localX;
            const Vector3f world = sprite.position + Vector3f(localX, localY, 0.0f) * sprite.scale;
            samples.push_back({"sprite quadrant " + std::to_string(qx) + "," + std::to_string(qy), ProjectShowcasePoint(world, width, height),
                               ColorRGBA32(Times(texel.r, tint.r / 255.0f), Times(texel.g, tint.g / 255.0f), Times(texel.b, tint.b / 255.0f), 255)});
        }
    return samples;
}
