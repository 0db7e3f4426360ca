// The floor of the "gi" data as vexel-player draws it, computed from the scene's description alone
// (Tools/ContentBuilder/GISceneContent.h) and a realtime lightmap atlas: a ray through each
// pixel's centre from level0's camera meets the floor plane; the point's second texture
// coordinate, placed by the floor renderer's realtime lightmap rectangle, reads the atlas
// bilinearly with repeat (as the GI atlas texture samples), and the RGBM texel so read is decoded
// as "Lightmapped/Realtime" does in gamma space, pow(5 m rgb, 1 / 2.2), times the floor's colour.
// Rows run top down. The floor's border, within half a texel of its edges, is set apart: there the
// repeat sampling blends in texels of the atlas's far side (the wall's top row, the floor's other
// end), a seam the data's charts leave unpadded.
#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector3.h"

struct GIFloorFrame
{
    // What each pixel's centre shows of the floor.
    enum Coverage : uint8_t { kNotFloor = 0, kFloor = 1, kFloorBorder = 2 };
    uint32_t width = 0;
    uint32_t height = 0;
    // Per pixel: kFloorBorder within 1.5 pixels of the floor's outline, where the rasteriser may
    // decide either way, and on the floor's border.
    std::vector<uint8_t> coverage;
    // Per pixel: the expected bytes (red, green, blue) of a floor pixel, zero elsewhere.
    std::vector<uint8_t> rgb;

    const uint8_t* Pixel(uint32_t x, uint32_t y) const { return &rgb[(size_t(y) * width + x) * 3]; }
};

// The frame of a width x height screen over the atlas texels (GIScene::kAtlasSize squared, rows
// from the texture's first, each texel's red in its lowest byte).
GIFloorFrame ComputeGIFloorFrame(uint32_t width, uint32_t height, const std::vector<uint32_t>& atlas);
// Where level0's camera shows a world point, in pixels (rows top down).
Vector2f GIScenePixelOf(const Vector3f& point, uint32_t width, uint32_t height);
