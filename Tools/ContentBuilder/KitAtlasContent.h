// The widget kit's atlas as the content builder bakes it: one RGBA32 texture with white and grey
// shapes (a plain box, a frame, the menus' panel and buttons in their four states with rounded
// corners and a rim brighter than their middle, a slider's track, fill and thumb, a check box and
// its mark, level pips), a few icons of our own and the printable ASCII glyphs of the built-in
// font's file (DejaVu Sans) rendered by FreeType at each of kKitAtlasFontPixels, with the named
// rectangles and glyph placements the kit's KitAtlas and KitBitmapFont take. White and grey so
// that a widget's colour tints it; rectangles count from the texture's top-left corner.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class Texture2D;

constexpr int32_t kKitAtlasWidth = 1024;
constexpr int32_t kKitAtlasHeight = 512;
// The fonts' sizes: small (the in-run display's), body (the menus' captions and lines) and title.
constexpr int32_t kKitAtlasFontCount = 3;
constexpr int32_t kKitAtlasFontPixels[kKitAtlasFontCount] = {16, 28, 46};
constexpr int32_t kKitAtlasSmallFont = 0;
constexpr int32_t kKitAtlasBodyFont = 1;
constexpr int32_t kKitAtlasTitleFont = 2;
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

struct KitAtlasBakedFont
{
    std::vector<KitAtlasBakedGlyph> glyphs;
    int32_t lineHeight = 0;
};

struct KitAtlasBake
{
    std::vector<uint8_t> rgba;  // kKitAtlasWidth x kKitAtlasHeight, the top row first
    std::vector<KitAtlasBakedSprite> sprites;
    KitAtlasBakedFont fonts[kKitAtlasFontCount];
};

// The sprites' names.
extern const char* const kKitAtlasBoxSprite;    // 8 x 8, opaque
extern const char* const kKitAtlasFrameSprite;  // 16 x 16: an opaque 3-pixel rim round a faint middle, borders 4
extern const char* const kKitAtlasIconSprites[3];
// The menus' shapes, each opaque with rounded corners (their edges partly covered) unless said
// otherwise; a rim of white round a grey middle, so that one tint gives both.
extern const char* const kKitAtlasPanelSprite;  // 48 x 48, borders 16: a 3-pixel rim round a middle of kKitAtlasPanelMiddle
// The button in its states: normal, focused (a wider rim, a brighter middle), pressed (darker) and
// disabled (a thin rim, dark). 48 x 48, borders 16.
extern const char* const kKitAtlasButtonSprites[4];
extern const char* const kKitAtlasTrackSprite;  // 24 x 24, borders 10: a slider's track and fill, flat
extern const char* const kKitAtlasThumbSprite;  // 48 x 48: a disc with a grey 4-pixel rim, no borders
extern const char* const kKitAtlasCheckBoxSprite;  // 48 x 48, borders 16: a 4-pixel rim round a clear middle
extern const char* const kKitAtlasCheckSprite;     // 48 x 48: a check mark, no borders
extern const char* const kKitAtlasPipSprite;       // 32 x 32: a ring 4 pixels wide
extern const char* const kKitAtlasPipFillSprite;   // 32 x 32: a disc
// The grey of a panel's middle and a button's in each state (0..255, the rims are 255).
constexpr uint8_t kKitAtlasPanelMiddle = 170;
constexpr uint8_t kKitAtlasButtonMiddles[4] = {205, 230, 150, 130};

// Bakes the atlas; false with the reason when the font file cannot be read or rendered or the
// glyphs do not fit.
bool BakeKitAtlas(KitAtlasBake& bake, std::string& error);
// The texture "Kit Atlas" of the bake (rows stored bottom first, as textures hold them), without
// mip maps; null when it cannot be made. The caller owns it.
Texture2D* MakeKitAtlasTexture(const KitAtlasBake& bake);
