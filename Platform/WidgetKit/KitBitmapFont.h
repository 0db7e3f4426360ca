// KitBitmapFont: a font baked into a kit atlas, its glyphs rectangles of the atlas texture with
// their placement on the line, so that labels draw in the same batch as the atlas's sprites.
#pragma once
#include "Platform/WidgetKit/KitCommon.h"

struct KitAtlas_Instance;

struct KitGlyph_Instance : ManagedObjectHeader
{
    int32_t character;            // UTF-16 unit
    int32_t x, y, width, height;  // pixels of the atlas texture, from its top-left corner
    int32_t offsetX;              // from the pen to the glyph's left edge
    int32_t offsetY;              // from the line's top down to the glyph's top edge
    int32_t advance;              // how far the pen moves after it
};

struct KitBitmapFont_Instance : VexelEngine::MonoBehaviour_Instance
{
    KitAtlas_Instance* atlas;  // the atlas whose texture holds the glyphs
    int32_t lineHeight;        // pixels from one line's top to the next's
    ManagedList* glyphs;       // List<KitGlyph>
};

extern ManagedClassRecord KitGlyph_Class;
extern ManagedClassRecord KitBitmapFont_Class;

// The glyph of the character, or null when the font has none.
KitGlyph_Instance* KitBitmapFont_GetGlyph(KitBitmapFont_Instance* self, int32_t character, const MethodRecord* method);
// Adds a glyph (the content builder's and the tests' way of filling a font).
KitGlyph_Instance* KitBitmapFont_AddGlyph(KitBitmapFont_Instance* self, int32_t character, int32_t x, int32_t y, int32_t width, int32_t height,
                                          int32_t offsetX, int32_t offsetY, int32_t advance, const MethodRecord* method);
// The size in pixels the text takes: its widest line's advances by its lines' heights.
VexelEngine::Vector2 KitBitmapFont_CalculatePrintedSize(KitBitmapFont_Instance* self, ManagedString* text, const MethodRecord* method);

void DefineKitBitmapFontClasses(ManagedImage* image);
