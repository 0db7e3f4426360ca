#include "Tools/ContentBuilder/KitWidgetFields.h"

namespace
{
    typedef ScriptFieldValue Value;

    ColorRGBA ShadedColour(const ColorRGBA& color, float factor) { return ColorRGBA(color.r * factor, color.g * factor, color.b * factor, color.a); }
}

namespace KitFields
{
    ScriptFieldValues AtlasSpriteRecord(const KitAtlasBakedSprite& sprite)
    {
        return {Value::String("name", sprite.name), Value::Int("x", sprite.x), Value::Int("y", sprite.y), Value::Int("width", sprite.width),
                Value::Int("height", sprite.height), Value::Int("borderLeft", sprite.borderLeft), Value::Int("borderRight", sprite.borderRight),
                Value::Int("borderTop", sprite.borderTop), Value::Int("borderBottom", sprite.borderBottom)};
    }

    ScriptFieldValues GlyphRecord(const KitAtlasBakedGlyph& glyph)
    {
        return {Value::Int("character", glyph.character), Value::Int("x", glyph.x), Value::Int("y", glyph.y), Value::Int("width", glyph.width),
                Value::Int("height", glyph.height), Value::Int("offsetX", glyph.offsetX), Value::Int("offsetY", glyph.offsetY),
                Value::Int("advance", glyph.advance)};
    }

    ScriptFieldValues AtlasFields(const KitAtlasBake& bake, InstanceID texture)
    {
        std::vector<ScriptFieldValues> sprites;
        for (const KitAtlasBakedSprite& sprite : bake.sprites)
            sprites.push_back(AtlasSpriteRecord(sprite));
        return {Value::Reference("texture", "Texture", texture), Value::Records("sprites", "KitAtlasSprite", AtlasSpriteRecord(KitAtlasBakedSprite{}), sprites)};
    }

    ScriptFieldValues FontFields(const KitAtlasBake& bake, InstanceID atlas, int32_t font)
    {
        std::vector<ScriptFieldValues> glyphs;
        for (const KitAtlasBakedGlyph& glyph : bake.fonts[font].glyphs)
            glyphs.push_back(GlyphRecord(glyph));
        return {Value::Reference("atlas", "KitAtlas", atlas), Value::Int("lineHeight", bake.fonts[font].lineHeight),
                Value::Records("glyphs", "KitGlyph", GlyphRecord(KitAtlasBakedGlyph{}), glyphs)};
    }

    ScriptFieldValues WidgetFields(const ColorRGBA& color, int32_t width, int32_t height, int32_t depth)
    {
        return {Value::Color("color", color), Value::Int("width", width), Value::Int("height", height), Value::Int("depth", depth)};
    }

    ScriptFieldValues ButtonFields(const ColorRGBA& color, const char* const* stateSprites)
    {
        return ButtonFields(color, ShadedColour(color, 1.1f), ShadedColour(color, 0.8f), ShadedColour(color, 0.5f), stateSprites);
    }

    ScriptFieldValues ButtonFields(const ColorRGBA& normal, const ColorRGBA& hover, const ColorRGBA& pressed, const ColorRGBA& disabled,
                                   const char* const* stateSprites)
    {
        auto sprite = [&](int state) { return stateSprites != nullptr ? stateSprites[state] : ""; };
        return {Value::Reference("tweenTarget", "GameObject", 0), Value::Color("defaultColor", normal), Value::Color("hoverColor", hover),
                Value::Color("pressedColor", pressed), Value::Color("disabledColor", disabled),
                Value::String("normalSprite", sprite(0)), Value::String("hoverSprite", sprite(1)),
                Value::String("pressedSprite", sprite(2)), Value::String("disabledSprite", sprite(3))};
    }

    ScriptFieldValues Joined(ScriptFieldValues first, const ScriptFieldValues& second)
    {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    }
}
