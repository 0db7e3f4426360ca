// The field values the widget kit's components store, shared by the builders of kit scenes: an
// atlas's sprite records and a font's glyph records from the baked atlas, a widget's own fields,
// a button's four colours from its base colour, and joining two field lists.
#pragma once
#include "Runtime/Foundation/Math/Color.h"
#include "Tools/ContentBuilder/KitAtlasContent.h"
#include "Tools/SerializedFileWriter/ScriptFieldValues.h"

namespace KitFields
{
    ScriptFieldValues AtlasSpriteRecord(const KitAtlasBakedSprite& sprite);
    ScriptFieldValues GlyphRecord(const KitAtlasBakedGlyph& glyph);
    // KitAtlas's fields: its texture and every baked sprite; KitBitmapFont's: its atlas, line height
    // and the glyphs of one of the bake's fonts (kKitAtlasSmallFont, ...).
    ScriptFieldValues AtlasFields(const KitAtlasBake& bake, InstanceID texture);
    ScriptFieldValues FontFields(const KitAtlasBake& bake, InstanceID atlas, int32_t font);
    // KitWidget's own fields.
    ScriptFieldValues WidgetFields(const ColorRGBA& color, int32_t width, int32_t height, int32_t depth);
    // KitButton's fields: no tween target, the colour as it is, lighter hovered, darker pressed and
    // disabled; the atlas sprite of each state (normal, hover, pressed, disabled) from the four
    // names, or none (the widget keeps its sprite).
    ScriptFieldValues ButtonFields(const ColorRGBA& color, const char* const* stateSprites = nullptr);
    ScriptFieldValues ButtonFields(const ColorRGBA& normal, const ColorRGBA& hover, const ColorRGBA& pressed, const ColorRGBA& disabled,
                                   const char* const* stateSprites = nullptr);
    ScriptFieldValues Joined(ScriptFieldValues first, const ScriptFieldValues& second);
}
