#include "tests/Player/Tests/ShowcaseSamples.h"
#include <algorithm>
#include <cmath>
#include <utility>
#include "Tools/ContentBuilder/ShowcaseContent.h"
#include "tests/Player/Tests/ExpectedFrame.h"

Vector2f ProjectShowcasePoint(const Vector3f& world, uint32_t width, uint32_t height)
{
    return ProjectShowcasePoint(world, width, height, Showcase::kCameraPosition, Showcase::kFieldOfView);
}

Vector2f ProjectShowcasePoint(const Vector3f& world, uint32_t width, uint32_t height, const Vector3f& camera, float fieldOfView)
{
    const double tanHalf = std::tan(double(fieldOfView) * 0.5 * M_PI / 180.0);
    const double aspect = double(width) / double(height);
    const Vector3f view = world - camera;  // the camera looks along +z, unrotated
    const double ndcX = view.x / (view.z * tanHalf * aspect), ndcY = view.y / (view.z * tanHalf);
    return Vector2f(float((ndcX + 1.0) * 0.5 * width), float((1.0 - ndcY) * 0.5 * height));
}

namespace
{
uint8_t Times(uint8_t texel, float tint) { return uint8_t(std::lround(float(texel) * tint)); }
}

namespace
{
// The checker quad's cell middles in the world, with the colour each shows.
std::vector<std::pair<Vector3f, ColorRGBA32>> CheckerCells()
{
    using namespace Showcase;
    const Placement& quad = Find(kCheckerQuad);
    std::vector<std::pair<Vector3f, ColorRGBA32>> cells;
    for (int cy = 0; cy < 4; ++cy)
        for (int cx = 0; cx < 4; ++cx)
        {
            // The built-in quad spans -0.5..0.5 with texture coordinates 0..1 along x and y.
            const float u = (float(cx) * 4.0f + 2.0f) / float(kCheckerSize), v = (float(cy) * 4.0f + 2.0f) / float(kCheckerSize);
            const uint8_t grey = CheckerGrey(cx * 4 + 2, cy * 4 + 2);
            cells.push_back({quad.position + Vector3f(u - 0.5f, v - 0.5f, 0.0f) * quad.scale,
                             ColorRGBA32(Times(grey, kCheckerTint.r), Times(grey, kCheckerTint.g), Times(grey, kCheckerTint.b), 255)});
        }
    return cells;
}
}

std::vector<ShowcaseSample> RenderTextureQuadSamples(uint32_t width, uint32_t height)
{
    using namespace Showcase;
    const Placement& camera = Find(kTextureCamera);
    const Placement& quad = Find(kTextureQuad);
    // A texel (s, t) of the texture, counted from its bottom left, on the quad in the world.
    auto onQuad = [&quad](float s, float t) {
        return quad.position + Vector3f(s / float(kTextureSize) - 0.5f, t / float(kTextureSize) - 0.5f, 0.0f) * quad.scale;
    };
    std::vector<ShowcaseSample> samples;
    int index = 0;
    for (const auto& cell : CheckerCells())
    {
        const Vector2f texel = ProjectShowcasePoint(cell.first, kTextureSize, kTextureSize, camera.position, kTextureCameraFieldOfView);
        samples.push_back({"render texture cell " + std::to_string(index++),
                           ProjectShowcasePoint(onQuad(texel.x, float(kTextureSize) - texel.y), width, height), cell.second});
    }
    samples.push_back({"render texture background", ProjectShowcasePoint(onQuad(4.0f, 4.0f), width, height),
                       ColorRGBA32(uint8_t(std::lround(kTextureBackground.r * 255.0f)), uint8_t(std::lround(kTextureBackground.g * 255.0f)),
                                   uint8_t(std::lround(kTextureBackground.b * 255.0f)), 255)});
    return samples;
}

std::vector<ShowcaseSample> CheckerQuadSamples(uint32_t width, uint32_t height)
{
    std::vector<ShowcaseSample> samples;
    int index = 0;
    for (const auto& cell : CheckerCells())
        samples.push_back({"checker cell " + std::to_string(index++), ProjectShowcasePoint(cell.first, width, height), cell.second});
    return samples;
}

std::vector<ShowcaseSample> SpriteSamples(uint32_t width, uint32_t height)
{
    using namespace Showcase;
    const Placement& sprite = Find(kTintedSprite);
    const int size = kSpriteRect[2], half = size / 2;
    // The tint as the vertices carry it (gamma space), then multiplied in by the shader.
    const ColorRGBA32 tint(uint8_t(kSpriteTint.r * 255.0f + 0.5f), uint8_t(kSpriteTint.g * 255.0f + 0.5f), uint8_t(kSpriteTint.b * 255.0f + 0.5f), 255);
    const uint8_t tints[3] = {tint.r, tint.g, tint.b};
    const float under[3] = {float(ChannelByte(kBackground.r)), float(ChannelByte(kBackground.g)), float(ChannelByte(kBackground.b))};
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
            // The tinted texel times the alpha texture's alpha, over the background by what it
            // leaves (the atlas's own alpha is whole).
            const float a = float(SpriteAlpha(tx, ty)) / 255.0f;
            const uint8_t texels[3] = {texel.r, texel.g, texel.b};
            uint8_t blended[3];
            for (int c = 0; c < 3; ++c)
                blended[c] = uint8_t(std::lround(float(texels[c]) * float(tints[c]) / 255.0f * a + under[c] * (1.0f - a)));
            samples.push_back({"sprite quadrant " + std::to_string(qx) + "," + std::to_string(qy), ProjectShowcasePoint(world, width, height),
                               ColorRGBA32(blended[0], blended[1], blended[2], 255)});
        }
    return samples;
}

std::vector<ShowcaseSample> DecodedImageSamples(Showcase::ObjectKind image, uint32_t width, uint32_t height)
{
    using namespace Showcase;
    const Placement& quad = Find(image);
    const int blocks = kImageSize / kImageBlock;
    std::vector<ShowcaseSample> samples;
    for (int by = 0; by < blocks; ++by)
        for (int bx = 0; bx < blocks; ++bx)
        {
            // Texture coordinates 0..1 across the quad, rows from the image's bottom.
            const int tx = bx * kImageBlock + kImageBlock / 2, ty = by * kImageBlock + kImageBlock / 2;
            const Vector3f world = quad.position + Vector3f(float(tx) / kImageSize - 0.5f, float(ty) / kImageSize - 0.5f, 0.0f) * quad.scale;
            samples.push_back({std::string(quad.name) + " block " + std::to_string(bx) + "," + std::to_string(by), ProjectShowcasePoint(world, width, height),
                               ImageTexel(image, tx, ty)});
        }
    return samples;
}

namespace
{
// A point of the non-power-of-two quad at texture coordinates (u, v): the built-in quad's
// -0.5..0.5 scaled by kNpotQuadScale, then turned a quarter about z (x onto y, y onto -x).
Vector3f OnNpotQuad(float u, float v)
{
    using namespace Showcase;
    const float lx = (u - 0.5f) * kNpotQuadScale.x, ly = (v - 0.5f) * kNpotQuadScale.y;
    return Find(kNpotQuad).position + Vector3f(-ly, lx, 0.0f);
}
}

std::vector<ShowcaseSample> NpotQuadSamples(const std::vector<uint8_t>& texels, int width, int height, uint32_t screenWidth, uint32_t screenHeight)
{
    std::vector<ShowcaseSample> samples;
    if (width <= 0 || height <= 0 || texels.size() < size_t(width) * size_t(height) * 4)
        return samples;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const uint8_t* p = &texels[(size_t(y) * width + x) * 4];
            const Vector3f world = OnNpotQuad((float(x) + 0.5f) / float(width), (float(y) + 0.5f) / float(height));
            samples.push_back({"texel " + std::to_string(x) + "," + std::to_string(y), ProjectShowcasePoint(world, screenWidth, screenHeight),
                               ColorRGBA32(p[0], p[1], p[2], 255)});
        }
    return samples;
}

void NpotQuadScreenBox(uint32_t screenWidth, uint32_t screenHeight, Vector2f& low, Vector2f& high)
{
    low = Vector2f(1e9f, 1e9f);
    high = Vector2f(-1e9f, -1e9f);
    for (int corner = 0; corner < 4; ++corner)
    {
        const Vector2f p = ProjectShowcasePoint(OnNpotQuad(float(corner & 1), float(corner >> 1)), screenWidth, screenHeight);
        low = Vector2f(std::min(low.x, p.x), std::min(low.y, p.y));
        high = Vector2f(std::max(high.x, p.x), std::max(high.y, p.y));
    }
}
