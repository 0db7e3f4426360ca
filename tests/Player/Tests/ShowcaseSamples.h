// Points of the showcase's frame (Tools/ContentBuilder/ShowcaseContent.h) whose colour follows from
// the description alone: a world point projected through the camera onto the main screen's pixels
// (rows top down), and the colour a texel shows there: the checker's cells times the material's
// tint on the checker quad and, through the texture camera, on the render-texture quad, the
// sprite's texels times its tint, mirrored on x, the decoded images' blocks on their quads, and the
// non-power-of-two texture's texels on its quad.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Tools/ContentBuilder/ShowcaseContent.h"

struct ShowcaseSample
{
    std::string what;
    Vector2f pixel;        // the pixel's position, x from the left, y from the top
    ColorRGBA32 expected;  // alpha unused
};

// Where the world point lands on a screen of that size, seen by the showcase's camera (or by a
// camera at `camera` with that vertical field of view, also looking along +z).
Vector2f ProjectShowcasePoint(const Vector3f& world, uint32_t width, uint32_t height);
Vector2f ProjectShowcasePoint(const Vector3f& world, uint32_t width, uint32_t height, const Vector3f& camera, float fieldOfView);
// The middle of each checker cell on the checker quad, each a 4 x 4 texel block of one grey, so that
// filtering leaves it that grey across a dozen pixels.
std::vector<ShowcaseSample> CheckerQuadSamples(uint32_t width, uint32_t height);
// A point of each quadrant of the sprite, away from its lighter diagonal and the quadrant's edges;
// the translucent quadrant's blended over the background by the alpha texture.
std::vector<ShowcaseSample> SpriteSamples(uint32_t width, uint32_t height);
// The checker cells' middles as the texture camera sees them (through its own projection onto its
// square texture), shown on the render-texture quad, and the texture's background near the quad's
// corner.
std::vector<ShowcaseSample> RenderTextureQuadSamples(uint32_t width, uint32_t height);
// The middle of each flat block of the decoded image on its quad (Showcase::kPngQuad or kJpegQuad),
// with the block's colour.
std::vector<ShowcaseSample> DecodedImageSamples(Showcase::ObjectKind image, uint32_t width, uint32_t height);
// The middle of each texel of the non-power-of-two quad's texture as the device holds it (`texels`,
// width x height RGBA32, rows from the bottom), on the quad, with the texel's colour; and the
// pixels the quad may reach, as [low, high] on each axis.
std::vector<ShowcaseSample> NpotQuadSamples(const std::vector<uint8_t>& texels, int width, int height, uint32_t screenWidth, uint32_t screenHeight);
void NpotQuadScreenBox(uint32_t screenWidth, uint32_t screenHeight, Vector2f& low, Vector2f& high);
