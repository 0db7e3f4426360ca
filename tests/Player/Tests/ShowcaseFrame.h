// The frame the showcase data (Tools/ContentBuilder/ShowcaseContent.h) should show, computed from
// its description alone. Every object but the compressed cube lies in the plane z = 0 facing the
// camera: a pixel's centre shows the object whose projected outline holds it, in the colour of its
// texture coordinates there: the checker's texels (repeated) filtered bilinearly times the
// material's tint; the render texture's texels, each the texture camera's view of the checker quad
// (or its background) stored in bytes, filtered bilinearly; the sprite's atlas texels (clamped,
// mirrored on x) times its tint, filtered bilinearly, blended premultiplied over the background
// by the alpha texture's filtered texels (the atlas's own alpha, which is whole, is not read); the
// decoded PNG's and JPEG's texels (the JPEG's as the engine's decoder gives them,
// not the source's) filtered bilinearly; the skinned bar in its colour, its triangles skinned as
// the bones stand once the second is turned; the line in its colour, its strip's triangles as the
// line renderer builds them; the trail in its colour, its strip's triangles as the trail renderer
// builds them from the points it holds at that frame of the virtual clock. Rows run top down.
//
// Not modelled (masked, counted in `unmodelled`): the compressed cube and the non-power-of-two
// quad (their screen boxes).
// nearOutline holds the pixels within 1.5 pixels of a projected edge (of an outline, of a
// triangle, of the checker quad inside the render texture), the filter ramps and the masked ones.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Tools/ContentBuilder/ShowcaseContent.h"
#include "tests/Player/Tests/ExpectedFrame.h"

// A text's glyph box in the frame (pixels, rows top down, ends exclusive), masked in comparisons:
// its ink colour over its background, and how many pixels FreeType's glyphs cover at least a quarter.
struct ShowcaseTextBox
{
    std::string text;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ColorRGBA32 ink, background;
    size_t glyphPixels = 0;
};

struct ShowcaseFrame : ExpectedFrame
{
    static constexpr uint8_t kBackgroundObject = Showcase::kObjectKindCount;
    // Per pixel: the kind of object its centre shows, kBackgroundObject for the background.
    std::vector<uint8_t> object;
    // Per pixel: 1 where the description does not give the colour.
    std::vector<uint8_t> unmodelled;
    // Per pixel: 1 where the bilinear lookup reads unlike texels (a ramp between two colours). The
    // frame holds the exact bilinear colour there; the device's rasteriser draws these ramps
    // unevenly (steps of up to a tenth of the ramp between neighbouring pixels), so the comparison
    // with drawn frames leaves them out with the edges.
    std::vector<uint8_t> filterRamp;
    // Per object kind: its projected outlines (convex, pixels) and the pixel centres they hold.
    std::vector<std::vector<Vector2f>> outlines[Showcase::kObjectKindCount];
    size_t objectPixels[Showcase::kObjectKindCount] = {};
    // Pixel centres that more than one object's outline holds.
    size_t overlappingPixels = 0;
    // The text mesh's and the HUD panel's texts (ShowcaseGuiFrame.h).
    std::vector<ShowcaseTextBox> textBoxes;
};

// The virtual clock the player runs the showcase on (-virtual-clock), frames a second.
constexpr int kShowcaseFramesPerSecond = 30;

// The frame at that size (the main screen's of the device profile, in the tests) that the player
// presents as frame frameNumber (counted from 1, as -screenshot-at counts them).
ShowcaseFrame ComputeShowcaseFrame(uint32_t width, uint32_t height, int frameNumber);

// The expected image of that frame beside the player tests.
std::string ShowcaseExpectedImagePath(int frameNumber);
