// The kit atlas the content builder bakes: its boxes, icons, menu shapes and the glyphs of each of
// its fonts in rectangles of their own inside the texture, the frame's nine-slice rim, the shapes'
// rims and middles, the glyphs' placement on the line, and a label in the baked font sampling
// exactly its glyphs' texels from the texture as stored (y flipped).
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include "Platform/WidgetKit/KitAtlas.h"
#include "Platform/WidgetKit/KitBitmapFont.h"
#include "Platform/WidgetKit/KitPanelGeometry.h"
#include "Platform/WidgetKit/KitTestDriver.h"
#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Tools/ContentBuilder/KitAtlasContent.h"
#include "tests/Platform/WidgetKit/KitTestScene.h"

using namespace VexelEngine;

namespace
{
    const KitAtlasBake& Baked()
    {
        static const KitAtlasBake bake = [] {
            KitAtlasBake made;
            std::string error;
            EXPECT_TRUE(BakeKitAtlas(made, error)) << error;
            return made;
        }();
        return bake;
    }

    uint8_t AlphaAt(const KitAtlasBake& bake, int32_t x, int32_t y) { return bake.rgba[(size_t(y) * kKitAtlasWidth + size_t(x)) * 4 + 3]; }

    const KitAtlasBakedGlyph* GlyphOf(const KitAtlasBake& bake, int32_t character, int32_t font = kKitAtlasSmallFont)
    {
        for (const KitAtlasBakedGlyph& glyph : bake.fonts[font].glyphs)
            if (glyph.character == character)
                return &glyph;
        return nullptr;
    }

    struct Area
    {
        std::string what;
        int32_t x, y, width, height;
    };

    class KitAtlasBakeTest : public KitSceneTest
    {
    };
}

TEST(KitAtlasBake, EveryRectangleIsItsOwnInsideTheTexture)
{
    const KitAtlasBake& bake = Baked();
    std::vector<Area> areas;
    for (const KitAtlasBakedSprite& sprite : bake.sprites)
        areas.push_back(Area{sprite.name, sprite.x, sprite.y, sprite.width, sprite.height});
    for (int32_t font = 0; font < kKitAtlasFontCount; ++font)
        for (const KitAtlasBakedGlyph& glyph : bake.fonts[font].glyphs)
            if (glyph.width > 0 && glyph.height > 0)
                areas.push_back(Area{"font " + std::to_string(font) + " glyph " + std::to_string(glyph.character), glyph.x, glyph.y, glyph.width, glyph.height});
    ASSERT_GT(areas.size(), 3u * 90u);
    for (size_t i = 0; i < areas.size(); ++i)
    {
        const Area& a = areas[i];
        EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.width <= kKitAtlasWidth && a.y + a.height <= kKitAtlasHeight) << a.what;
        for (size_t j = i + 1; j < areas.size(); ++j)
        {
            const Area& b = areas[j];
            const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << a.what << " overlaps " << b.what;
        }
    }
}

TEST(KitAtlasBake, BoxesAndIconsAreWhiteShapesAndTheFrameHasANineSliceRim)
{
    const KitAtlasBake& bake = Baked();
    const std::set<std::string> plain = {kKitAtlasBoxSprite, kKitAtlasFrameSprite, kKitAtlasIconSprites[0], kKitAtlasIconSprites[1], kKitAtlasIconSprites[2]};
    std::set<std::string> names;
    for (const KitAtlasBakedSprite& sprite : bake.sprites)
    {
        SCOPED_TRACE(sprite.name);
        names.insert(sprite.name);
        int opaque = 0, clear = 0;
        for (int32_t y = sprite.y; y < sprite.y + sprite.height; ++y)
            for (int32_t x = sprite.x; x < sprite.x + sprite.width; ++x)
            {
                const uint8_t* p = &bake.rgba[(size_t(y) * kKitAtlasWidth + size_t(x)) * 4];
                EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]) << "grey, for the widget's colour to tint";
                if (plain.count(sprite.name) != 0)
                {
                    EXPECT_EQ(255, p[0]) << "a plain sprite is white";
                }
                opaque += p[3] == 255 ? 1 : 0;
                clear += p[3] == 0 ? 1 : 0;
            }
        if (sprite.name == kKitAtlasBoxSprite)
            EXPECT_EQ(sprite.width * sprite.height, opaque);
        else if (sprite.name == kKitAtlasFrameSprite)
        {
            EXPECT_EQ(4, sprite.borderLeft);
            EXPECT_EQ(4, sprite.borderTop);
            // The rim is opaque, the middle (inside the borders) faint.
            EXPECT_EQ(255, AlphaAt(bake, sprite.x + 1, sprite.y + sprite.height / 2));
            EXPECT_EQ(255, AlphaAt(bake, sprite.x + sprite.width / 2, sprite.y + sprite.height - 1));
            EXPECT_EQ(64, AlphaAt(bake, sprite.x + sprite.width / 2, sprite.y + sprite.height / 2));
        }
        else if (plain.count(sprite.name) != 0 || sprite.borderLeft == 0)
        {
            EXPECT_GT(opaque, 0) << "an icon has a shape";
            EXPECT_GT(clear, 0) << "and room around it";
            EXPECT_EQ(0, sprite.borderLeft + sprite.borderRight + sprite.borderTop + sprite.borderBottom);
        }
        else
        {
            // A bordered shape: rounded, so its corner texel is clear while its edges' middles are covered.
            EXPECT_EQ(0, AlphaAt(bake, sprite.x, sprite.y)) << "a rounded corner";
            EXPECT_EQ(255, AlphaAt(bake, sprite.x, sprite.y + sprite.height / 2));
            EXPECT_EQ(255, AlphaAt(bake, sprite.x + sprite.width / 2, sprite.y + sprite.height - 1));
        }
    }
    std::set<std::string> expected = plain;
    for (const char* name : {kKitAtlasPanelSprite, kKitAtlasTrackSprite, kKitAtlasThumbSprite, kKitAtlasCheckBoxSprite, kKitAtlasCheckSprite,
                             kKitAtlasPipSprite, kKitAtlasPipFillSprite})
        expected.insert(name);
    for (const char* name : kKitAtlasButtonSprites)
        expected.insert(name);
    EXPECT_EQ(expected, names);
}

// The panel and the button states: a white rim round a grey middle, the focused button's rim the
// widest and its middle the brightest, the pressed and disabled ones darker than the normal one.
TEST(KitAtlasBake, PanelAndButtonStatesHaveTheirRimAndMiddle)
{
    const KitAtlasBake& bake = Baked();
    auto sprite = [&bake](const char* name) -> const KitAtlasBakedSprite* {
        for (const KitAtlasBakedSprite& s : bake.sprites)
            if (s.name == name)
                return &s;
        return nullptr;
    };
    auto grey = [](const KitAtlasBake& b, int32_t x, int32_t y) { return b.rgba[(size_t(y) * kKitAtlasWidth + size_t(x)) * 4]; };
    // The rim's width along the middle row, in texels of white.
    auto rim = [&](const KitAtlasBakedSprite& s) {
        int32_t width = 0;
        while (width < s.width / 2 && grey(bake, s.x + width, s.y + s.height / 2) == 255)
            ++width;
        return width;
    };
    const KitAtlasBakedSprite* panel = sprite(kKitAtlasPanelSprite);
    ASSERT_NE(nullptr, panel);
    EXPECT_EQ(kKitAtlasPanelMiddle, grey(bake, panel->x + panel->width / 2, panel->y + panel->height / 2));
    EXPECT_EQ(255, AlphaAt(bake, panel->x + panel->width / 2, panel->y + panel->height / 2)) << "a panel hides what lies below it";
    int32_t rims[4] = {};
    for (int32_t state = 0; state < 4; ++state)
    {
        SCOPED_TRACE(kKitAtlasButtonSprites[state]);
        const KitAtlasBakedSprite* button = sprite(kKitAtlasButtonSprites[state]);
        ASSERT_NE(nullptr, button);
        EXPECT_EQ(kKitAtlasButtonMiddles[state], grey(bake, button->x + button->width / 2, button->y + button->height / 2));
        rims[state] = rim(*button);
        EXPECT_GE(rims[state], 2);
    }
    EXPECT_GT(rims[1], rims[0]) << "focus shows in a wider rim";
    EXPECT_GT(kKitAtlasButtonMiddles[1], kKitAtlasButtonMiddles[0]);
    EXPECT_LT(kKitAtlasButtonMiddles[2], kKitAtlasButtonMiddles[0]);
    EXPECT_LT(kKitAtlasButtonMiddles[3], kKitAtlasButtonMiddles[0]);
}

// A widget stretches a sprite with filtering: the texel ring round each sprite repeats its nearest
// edge texel, so a stretched box stays flat to its edges instead of fading into its neighbours.
TEST(KitAtlasBake, EachSpriteIsRingedByItsOwnEdgeTexels)
{
    const KitAtlasBake& bake = Baked();
    for (const KitAtlasBakedSprite& sprite : bake.sprites)
    {
        SCOPED_TRACE(sprite.name);
        ASSERT_TRUE(sprite.x >= 1 && sprite.y >= 1 && sprite.x + sprite.width < kKitAtlasWidth && sprite.y + sprite.height < kKitAtlasHeight);
        int mismatched = 0;
        for (int32_t y = sprite.y - 1; y <= sprite.y + sprite.height; ++y)
            for (int32_t x = sprite.x - 1; x <= sprite.x + sprite.width; ++x)
            {
                const bool inside = x >= sprite.x && x < sprite.x + sprite.width && y >= sprite.y && y < sprite.y + sprite.height;
                if (inside)
                    continue;
                const int32_t edgeX = std::clamp(x, sprite.x, sprite.x + sprite.width - 1);
                const int32_t edgeY = std::clamp(y, sprite.y, sprite.y + sprite.height - 1);
                mismatched += AlphaAt(bake, x, y) != AlphaAt(bake, edgeX, edgeY) ? 1 : 0;
            }
        EXPECT_EQ(0, mismatched);
    }
}

TEST(KitAtlasBake, GlyphsSitOnTheLineAsTheFontPlacesThem)
{
    const KitAtlasBake& bake = Baked();
    for (int32_t font = 0; font < kKitAtlasFontCount; ++font)
    {
    SCOPED_TRACE("font " + std::to_string(font));
    ASSERT_EQ(size_t(kKitAtlasLastCharacter - kKitAtlasFirstCharacter + 1), bake.fonts[font].glyphs.size());
    for (const KitAtlasBakedGlyph& glyph : bake.fonts[font].glyphs)
    {
        SCOPED_TRACE(glyph.character);
        EXPECT_GT(glyph.advance, 0);
        if (glyph.character == ' ')
        {
            EXPECT_EQ(0, glyph.width * glyph.height) << "a space has no area";
            continue;
        }
        ASSERT_GT(glyph.width * glyph.height, 0);
        int inked = 0;
        for (int32_t y = glyph.y; y < glyph.y + glyph.height; ++y)
            for (int32_t x = glyph.x; x < glyph.x + glyph.width; ++x)
                inked += AlphaAt(bake, x, y) >= 128 ? 1 : 0;
        EXPECT_GT(inked, 0) << "its rectangle holds its ink";
        EXPECT_GE(glyph.offsetY, 0) << "below the line's top";
        EXPECT_LE(glyph.offsetY + glyph.height, bake.fonts[font].lineHeight) << "above the next line's top";
    }
    // Down from the line's top: a lower-case letter starts lower than a capital, a descender ends
    // lower than a letter on the baseline.
    const KitAtlasBakedGlyph *x = GlyphOf(bake, 'x', font), *capital = GlyphOf(bake, 'X', font), *g = GlyphOf(bake, 'g', font), *o = GlyphOf(bake, 'o', font);
    ASSERT_TRUE(x && capital && g && o);
    EXPECT_GT(x->offsetY, capital->offsetY);
    EXPECT_GT(g->offsetY + g->height, o->offsetY + o->height);
    EXPECT_EQ(capital->offsetY + capital->height, x->offsetY + x->height) << "both on the baseline";
    }
    // Each font larger than the last: the title's line is taller than the body's, the body's than the small one's.
    EXPECT_LT(bake.fonts[kKitAtlasSmallFont].lineHeight, bake.fonts[kKitAtlasBodyFont].lineHeight);
    EXPECT_LT(bake.fonts[kKitAtlasBodyFont].lineHeight, bake.fonts[kKitAtlasTitleFont].lineHeight);
}

TEST_F(KitAtlasBakeTest, ALabelInTheBakedFontSamplesItsGlyphsFromTheStoredTexture)
{
    const KitAtlasBake& bake = Baked();
    Texture2D* texture = MakeKitAtlasTexture(bake);
    ASSERT_NE(nullptr, texture);
    m_Owned.push_back(texture->GetInstanceID());
    GameObject_Instance* root = MakeObject("Panel");
    auto* panel = Add<KitPanel_Instance>(root, &KitPanel_Class);
    auto* atlas = Add<KitAtlas_Instance>(root, &KitAtlas_Class);
    auto* font = Add<KitBitmapFont_Instance>(root, &KitBitmapFont_Class);
    ASSERT_TRUE(panel && atlas && font);
    atlas->texture = reinterpret_cast<ManagedObjectHeader*>(GetManagedWrapper(texture));
    font->atlas = atlas;
    font->lineHeight = bake.fonts[kKitAtlasSmallFont].lineHeight;
    for (const KitAtlasBakedGlyph& glyph : bake.fonts[kKitAtlasSmallFont].glyphs)
        KitBitmapFont_AddGlyph(font, glyph.character, glyph.x, glyph.y, glyph.width, glyph.height, glyph.offsetX, glyph.offsetY, glyph.advance,
                               nullptr);
    auto* label = Add<UILabel_Instance>(MakeObject("Caption", root), &UILabel_Class);
    ASSERT_NE(nullptr, label);
    UILabel_set_font(label, font, nullptr);
    UILabel_set_text(label, StringFromUtf8("Hg"), nullptr);
    KitTestDriver::Step(0.0f, 0.0f);
    ASSERT_EQ(2 * kKitVerticesPerQuad, panel->vertexCount);

    const uint8_t* stored = texture->GetTextureData()->GetData().data();
    const Vector2* uvs = panel->uvs->Data<Vector2>();
    const Vector3* positions = panel->vertices->Data<Vector3>();
    const int32_t characters[2] = {'H', 'g'};
    for (int q = 0; q < 2; ++q)
    {
        SCOPED_TRACE(q);
        const KitAtlasBakedGlyph& glyph = *GlyphOf(bake, characters[q]);
        // The quad is the glyph's size, and its bottom-left corner's texel row is the glyph's
        // bottom row in the stored (bottom first) texture.
        EXPECT_EQ(float(glyph.width), positions[q * 4 + 2].x - positions[q * 4].x);
        EXPECT_EQ(float(glyph.height), positions[q * 4 + 2].y - positions[q * 4].y);
        const int32_t column0 = int32_t(std::lround(uvs[q * 4].x * kKitAtlasWidth));
        const int32_t row0 = int32_t(std::lround(uvs[q * 4].y * kKitAtlasHeight));
        int differing = 0;
        for (int32_t r = 0; r < glyph.height; ++r)
            for (int32_t c = 0; c < glyph.width; ++c)
                differing += stored[(size_t(row0 + r) * kKitAtlasWidth + size_t(column0 + c)) * 4 + 3] !=
                                     AlphaAt(bake, glyph.x + c, glyph.y + glyph.height - 1 - r)
                                 ? 1
                                 : 0;
        EXPECT_EQ(0, differing);
    }
}
