// The widget kit's atlas as the content builder bakes it: one RGBA32 texture with flat white boxes
// (a plain box and a frame cut in nine slices), a few icons of our own and the printable ASCII
// glyphs of the built-in font's file (DejaVu Sans) rendered by FreeType at kKitAtlasFontPixels,
// with the named rectangles and glyph placements the kit's KitAtlas and KitBitmapFont take. White
// so that a widget's colour tints it; rectangles count from the texture's top-left corner.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class Texture2D;

constexpr int32_t kKitAtlasWidth = 256;
constexpr int32_t kKitAtlasHeight = 128;
constexpr int32_t kKitAtlasFontPixels = 16;
// The first and last characters baked.
constexpr int32_t kKitAtlasFirstCharacter = 32;
constexpr int32_t kKitAtlasLastCharacter = 126;

struct KitAtlasBakedSprite
{
    std::string name;
    int32_t x, y, width, height;
    int32_t borderLeft, borderRight, borderTop, borderBottom;
};

struct KitAtlasBakedGlyph
{
    int32_t character;
    int32_t x, y, width, height;  // a space has no area
    int32_t offsetX;              // pen to the glyph's left edge
    int32_t offsetY;              // the line's top down to the glyph's top edge
    int32_t advance;
};

struct KitAtlasBake
{
    std::vector<uint8_t> rgba;  // kKitAtlasWidth x kKitAtlasHeight, the top row first
    std::vector<KitAtlasBakedSprite> sprites;
    std::vector<KitAtlasBakedGlyph> glyphs;
    int32_t lineHeight = 0;
};

// The sprites' names.
extern const char* const kKitAtlasBoxSprite;    // 8 x 8, opaque
extern const char* const kKitAtlasFrameSprite;  // 16 x 16: an opaque 3-pixel rim round a faint middle, borders 4
extern const char* const kKitAtlasIconSprites[3];

// Bakes the atlas; false with the reason when the font file cannot be read or rendered or the
// glyphs do not fit.
bool BakeKitAtlas(KitAtlasBake& bake, std::string& error);
// The texture "Kit Atlas" of the bake (rows stored bottom first, as textures hold them), without
// mip maps; null when it cannot be made. The caller owns it.
Texture2D* MakeKitAtlasTexture(const KitAtlasBake& bake);
