#include "Tools/ContentBuilder/KitAtlasContent.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <ft2build.h>
#include FT_FREETYPE_H
#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Tools/ContentBuilder/FontContent.h"

const char* const kKitAtlasBoxSprite = "box";
const char* const kKitAtlasFrameSprite = "frame";
const char* const kKitAtlasIconSprites[3] = {"arrow", "dot", "cross"};
const char* const kKitAtlasPanelSprite = "panel";
const char* const kKitAtlasButtonSprites[4] = {"button", "button focused", "button pressed", "button disabled"};
const char* const kKitAtlasTrackSprite = "track";
const char* const kKitAtlasThumbSprite = "thumb";
const char* const kKitAtlasCheckBoxSprite = "check box";
const char* const kKitAtlasCheckSprite = "check";
const char* const kKitAtlasPipSprite = "pip";
const char* const kKitAtlasPipFillSprite = "pip fill";

namespace
{
    constexpr int32_t kIconSize = 12;
    constexpr int32_t kShapesLeft = 72;  // the menus' shapes start right of the icons
    constexpr int32_t kGlyphTop = 52;    // glyph rows start below the shapes
    constexpr int32_t kGlyphSpacing = 1;
    // Samples per texel side when a shape's edge is covered.
    constexpr int32_t kShapeSamples = 4;

    void Put(KitAtlasBake& bake, int32_t x, int32_t y, uint8_t alpha, uint8_t grey = 255)
    {
        uint8_t* p = &bake.rgba[(size_t(y) * kKitAtlasWidth + size_t(x)) * 4];
        p[0] = p[1] = p[2] = grey;
        p[3] = alpha;
    }

    // A shape's texel: how much of it is covered, and its grey where covered.
    struct ShapeTexel
    {
        uint8_t grey;
        uint8_t alpha;
    };

    // Whether the point lies in the rectangle [inset, size - inset] with corners of the radius.
    bool InRoundedSquare(float x, float y, float size, float inset, float radius)
    {
        const float lo = inset + radius, hi = size - inset - radius;
        const float dx = x < lo ? lo - x : x > hi ? x - hi : 0.0f;
        const float dy = y < lo ? lo - y : y > hi ? y - hi : 0.0f;
        if (x < inset || y < inset || x > size - inset || y > size - inset)
            return false;
        return dx * dx + dy * dy <= radius * radius;
    }

    float SegmentDistance(float px, float py, float ax, float ay, float bx, float by)
    {
        const float vx = bx - ax, vy = by - ay;
        const float t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
        const float dx = px - (ax + t * vx), dy = py - (ay + t * vy);
        return std::sqrt(dx * dx + dy * dy);
    }

    // A texel of a shape given by where a point lies: outside (-1), on the rim (255) or inside it
    // (the middle's grey), averaged over kShapeSamples squared points of the texel.
    template<class Where>
    ShapeTexel Covered(int32_t column, int32_t row, Where where)
    {
        int32_t covered = 0, grey = 0;
        for (int32_t sy = 0; sy < kShapeSamples; ++sy)
            for (int32_t sx = 0; sx < kShapeSamples; ++sx)
            {
                const float x = float(column) + (float(sx) + 0.5f) / float(kShapeSamples);
                const float y = float(row) + (float(sy) + 0.5f) / float(kShapeSamples);
                const int32_t value = where(x, y);
                if (value < 0)
                    continue;
                ++covered;
                grey += value;
            }
        const int32_t samples = kShapeSamples * kShapeSamples;
        return ShapeTexel{uint8_t(covered > 0 ? (grey + covered / 2) / covered : 255), uint8_t((covered * 255 + samples / 2) / samples)};
    }

    // Fills a sprite's rectangle by a function of the pixel within it, inside a gutter of one texel
    // that repeats its edge texels: a widget stretching the sprite samples it filtered, and at the
    // rectangle's edge the filter then reads the sprite's own edge, not its neighbour's texels.
    // x and y are the gutter's top-left corner.
    template<class Alpha>
    void AddSprite(KitAtlasBake& bake, const char* name, int32_t x, int32_t y, int32_t size, int32_t border, Alpha alpha)
    {
        for (int32_t row = -1; row <= size; ++row)
            for (int32_t column = -1; column <= size; ++column)
                Put(bake, x + 1 + column, y + 1 + row, alpha(std::clamp(column, 0, size - 1), std::clamp(row, 0, size - 1)));
        bake.sprites.push_back(KitAtlasBakedSprite{name, x + 1, y + 1, size, size, border, border, border, border});
    }

    // A shape's sprite, its texels by Covered; the same edge gutter as AddSprite.
    template<class Where>
    void AddShape(KitAtlasBake& bake, const char* name, int32_t& x, int32_t size, int32_t border, Where where)
    {
        for (int32_t row = -1; row <= size; ++row)
            for (int32_t column = -1; column <= size; ++column)
            {
                const ShapeTexel texel = Covered(std::clamp(column, 0, size - 1), std::clamp(row, 0, size - 1), where);
                Put(bake, x + 1 + column, 1 + row, texel.alpha, texel.grey);
            }
        bake.sprites.push_back(KitAtlasBakedSprite{name, x + 1, 1, size, size, border, border, border, border});
        x += size + 2;
    }

    // A rounded square with a rim of white round a middle of the grey (alpha 0 for a clear middle).
    void AddRimmedSquare(KitAtlasBake& bake, const char* name, int32_t& x, int32_t size, int32_t border, float radius, float rim, int32_t middle)
    {
        const float side = float(size);
        AddShape(bake, name, x, size, border, [=](float px, float py) {
            if (!InRoundedSquare(px, py, side, 0.0f, radius))
                return -1;
            return InRoundedSquare(px, py, side, rim, std::max(0.0f, radius - rim)) ? middle : 255;
        });
    }

    void AddMenuShapes(KitAtlasBake& bake)
    {
        int32_t x = kShapesLeft;
        AddRimmedSquare(bake, kKitAtlasPanelSprite, x, 48, 16, 12.0f, 3.0f, kKitAtlasPanelMiddle);
        const float rims[4] = {3.0f, 6.0f, 3.0f, 2.0f};
        for (int32_t state = 0; state < 4; ++state)
            AddRimmedSquare(bake, kKitAtlasButtonSprites[state], x, 48, 16, 12.0f, rims[state], kKitAtlasButtonMiddles[state]);
        AddRimmedSquare(bake, kKitAtlasTrackSprite, x, 24, 10, 9.0f, 0.0f, 255);
        AddShape(bake, kKitAtlasThumbSprite, x, 48, 0, [](float px, float py) {
            const float dx = px - 24.0f, dy = py - 24.0f, d = std::sqrt(dx * dx + dy * dy);
            return d > 23.0f ? -1 : d > 19.0f ? 200 : 255;
        });
        // The check box's middle is clear: what it is drawn over shows through.
        AddShape(bake, kKitAtlasCheckBoxSprite, x, 48, 16, [](float px, float py) {
            if (!InRoundedSquare(px, py, 48.0f, 0.0f, 10.0f))
                return -1;
            return InRoundedSquare(px, py, 48.0f, 4.0f, 6.0f) ? -1 : 255;
        });
        AddShape(bake, kKitAtlasCheckSprite, x, 48, 0, [](float px, float py) {
            const float d = std::min(SegmentDistance(px, py, 11.0f, 25.0f, 20.0f, 34.0f), SegmentDistance(px, py, 20.0f, 34.0f, 37.0f, 14.0f));
            return d <= 3.5f ? 255 : -1;
        });
        AddShape(bake, kKitAtlasPipSprite, x, 32, 0, [](float px, float py) {
            const float dx = px - 16.0f, dy = py - 16.0f, d = std::sqrt(dx * dx + dy * dy);
            return d <= 15.0f && d >= 11.0f ? 255 : -1;
        });
        AddShape(bake, kKitAtlasPipFillSprite, x, 32, 0, [](float px, float py) {
            const float dx = px - 16.0f, dy = py - 16.0f;
            return dx * dx + dy * dy <= 15.0f * 15.0f ? 255 : -1;
        });
    }

    void AddBoxesAndIcons(KitAtlasBake& bake)
    {
        // Left to right, each sprite's gutter beside the last one's.
        AddSprite(bake, kKitAtlasBoxSprite, 0, 0, 8, 0, [](int32_t, int32_t) { return uint8_t(255); });
        AddSprite(bake, kKitAtlasFrameSprite, 10, 0, 16, 4, [](int32_t c, int32_t r) {
            const bool rim = c < 3 || r < 3 || c >= 13 || r >= 13;
            return uint8_t(rim ? 255 : 64);
        });
        const float half = kIconSize * 0.5f;
        // A triangle pointing right.
        AddSprite(bake, kKitAtlasIconSprites[0], 28, 0, kIconSize, 0, [half](int32_t c, int32_t r) {
            const float y = std::fabs(float(r) + 0.5f - half);
            return uint8_t(float(c) + 0.5f <= float(kIconSize) - 2.0f * y ? 255 : 0);
        });
        // A disc.
        AddSprite(bake, kKitAtlasIconSprites[1], 42, 0, kIconSize, 0, [half](int32_t c, int32_t r) {
            const float dx = float(c) + 0.5f - half, dy = float(r) + 0.5f - half;
            return uint8_t(dx * dx + dy * dy <= half * half ? 255 : 0);
        });
        // A cross of two diagonal bars.
        AddSprite(bake, kKitAtlasIconSprites[2], 56, 0, kIconSize, 0, [](int32_t c, int32_t r) {
            return uint8_t(std::abs(c - r) <= 1 || std::abs(c + r - (kIconSize - 1)) <= 1 ? 255 : 0);
        });
    }

    struct FreeTypeFace
    {
        FT_Library library = nullptr;
        FT_Face face = nullptr;
        ~FreeTypeFace()
        {
            if (face != nullptr)
                FT_Done_Face(face);
            if (library != nullptr)
                FT_Done_FreeType(library);
        }
    };
}

bool BakeKitAtlas(KitAtlasBake& bake, std::string& error)
{
    bake = KitAtlasBake{};
    bake.rgba.assign(size_t(kKitAtlasWidth) * kKitAtlasHeight * 4, 0);
    for (size_t i = 0; i < bake.rgba.size(); i += 4)
        bake.rgba[i] = bake.rgba[i + 1] = bake.rgba[i + 2] = 255;
    AddBoxesAndIcons(bake);
    AddMenuShapes(bake);

    std::string bytes;
    if (!ReadFontFile(GetBuiltinFontFilePath(), bytes))
    {
        error = std::string("cannot read the font file ") + GetBuiltinFontFilePath();
        return false;
    }
    FreeTypeFace ft;
    if (FT_Init_FreeType(&ft.library) != 0 ||
        FT_New_Memory_Face(ft.library, reinterpret_cast<const FT_Byte*>(bytes.data()), FT_Long(bytes.size()), 0, &ft.face) != 0)
    {
        error = std::string("FreeType cannot open ") + GetBuiltinFontFilePath();
        return false;
    }
    // Shelves left to right, each as tall as its tallest glyph; each font starts a shelf of its own.
    int32_t x = 0, y = kGlyphTop, shelf = 0;
    for (int32_t font = 0; font < kKitAtlasFontCount; ++font)
    {
        if (FT_Set_Pixel_Sizes(ft.face, 0, FT_UInt(kKitAtlasFontPixels[font])) != 0)
        {
            error = std::string("FreeType cannot size ") + GetBuiltinFontFilePath();
            return false;
        }
        KitAtlasBakedFont& baked = bake.fonts[font];
        const int32_t ascent = int32_t(ft.face->size->metrics.ascender >> 6);
        baked.lineHeight = int32_t(ft.face->size->metrics.height >> 6);
        if (x > 0)
        {
            x = 0;
            y += shelf + kGlyphSpacing;
            shelf = 0;
        }
        for (int32_t character = kKitAtlasFirstCharacter; character <= kKitAtlasLastCharacter; ++character)
        {
            if (FT_Load_Char(ft.face, FT_ULong(character), FT_LOAD_RENDER) != 0 || ft.face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
            {
                error = "FreeType cannot render character " + std::to_string(character);
                return false;
            }
            const FT_GlyphSlot slot = ft.face->glyph;
            const int32_t width = int32_t(slot->bitmap.width), height = int32_t(slot->bitmap.rows);
            if (x + width > kKitAtlasWidth)
            {
                x = 0;
                y += shelf + kGlyphSpacing;
                shelf = 0;
            }
            if (y + height > kKitAtlasHeight)
            {
                error = "the glyphs do not fit the kit atlas";
                return false;
            }
            for (int32_t row = 0; row < height; ++row)
                for (int32_t column = 0; column < width; ++column)
                    Put(bake, x + column, y + row, slot->bitmap.buffer[row * slot->bitmap.pitch + column]);
            const bool drawn = width > 0 && height > 0;
            baked.glyphs.push_back(KitAtlasBakedGlyph{character, drawn ? x : 0, drawn ? y : 0, width, height, int32_t(slot->bitmap_left),
                                                      ascent - int32_t(slot->bitmap_top), int32_t(slot->advance.x >> 6)});
            if (drawn)
            {
                x += width + kGlyphSpacing;
                shelf = std::max(shelf, height);
            }
        }
    }
    return true;
}

Texture2D* MakeKitAtlasTexture(const KitAtlasBake& bake)
{
    auto* texture = static_cast<Texture2D*>(Object::Produce(kClassID_Texture2D, 0, kMemBaseObject, kRegisterLocking));
    if (texture == nullptr)
        return nullptr;
    texture->SetDefaultValues();
    texture->SetName("Kit Atlas");
    if (!texture->InitTexture(kKitAtlasWidth, kKitAtlasHeight, kTexFormatRGBA32, 0) || texture->GetTextureData() == nullptr ||
        bake.rgba.size() != size_t(kKitAtlasWidth) * kKitAtlasHeight * 4)
    {
        Object::DeleteObject(texture);
        return nullptr;
    }
    uint8_t* pixels = texture->GetTextureData()->GetData().data();
    const size_t rowBytes = size_t(kKitAtlasWidth) * 4;
    for (int32_t row = 0; row < kKitAtlasHeight; ++row)
        std::memcpy(pixels + size_t(kKitAtlasHeight - 1 - row) * rowBytes, bake.rgba.data() + size_t(row) * rowBytes, rowBytes);
    return texture;
}
