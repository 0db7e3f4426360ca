// TextLayout: one pass of the text generator over a UTF-16 string in one font. Every character,
// visible or not, takes the four vertices 4i..4i+3 of the caller's buffer, so indices never need
// remapping; visible quads get six 16-bit indices in the list of their material (up to eight).
// Rich-text tags, line feeds, word wrap, tabs, kerning, alignment and pixel snapping are applied
// here; layout space has x to the right and y downward from the top of the first line.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Text/RichTextMarkup.h"

class Font;

struct TextVertex
{
    Vector3f position;  // z is always 0
    ColorRGBA32 color;
    Vector2f uv;
};

// The line height of a text size in a font: its line spacing scaled from its own size (sizes cap
// at 500); the line spacing itself for size 0 or a font without a size.
float FontLineHeight(const Font& font, float size);

class TextLayout
{
public:
    enum
    {
        kMaxMaterials = 8,
        // 4 * (kMaxCharacters + 1) vertices stay below 65536 for 16-bit indices.
        kMaxCharacters = 16382
    };

    // The buffer holds 4 * length + 4 vertices; the text is copied.
    TextLayout(const uint16_t* text, int32_t length, Font& font, ColorRGBA32 color, int32_t size, float wrapWidth, bool richText, int32_t style,
               float lineSpacing, float pixelsPerPoint, int32_t alignment, float tabSize, bool pixelCorrection, TextVertex* vertices);

    // Markup, materials, glyph requests and the derived sizes.
    void Setup();
    // Hands index list 0 a buffer of 6 * GetCharacterCount() entries that it does not own.
    void SetFirstIndexBuffer(uint16_t* indices);
    // The character loop: writes vertices, indices and cursor positions.
    void Layout();
    Rectf GetTextRect() const;

    // The characters laid out (the text's length, or the cut).
    int32_t GetCharacterCount() const { return m_CharacterCount; }
    int32_t GetMaterialCount() const { return m_MaterialCount; }
    const dynamic_array<uint16_t>& GetIndices(int material) const { return m_Indices[material]; }
    // One per character and one for the end of the text.
    const dynamic_array<Vector2f>& GetCursorPositions() const { return m_CursorPositions; }
    // The line height of a size (the font's line spacing scaled from its own size).
    float LineHeight(float size) const;
    float GetBaseLineHeight() const { return m_BaseLineHeight; }

private:
    struct Format
    {
        int32_t style;
        ColorRGBA32 color;
        int32_t size;
        int32_t material;
    };

    float Snap(float value) const;
    const Format& Top() const { return m_Formats.back(); }
    TextVertex* Quad(int32_t index) { return m_Vertices + size_t(index) * 4; }
    void AddIndices(int32_t material, int32_t index);
    void SetInvisibleQuad(int32_t index);
    void ApplyFormatChanges();
    void AddInlineQuad(const TextFormatChange& change);
    void AddGlyph(uint16_t character);
    void AddSpace();
    void AddTab();
    void BreakLine();
    void EndLine();
    void AlignLine(int32_t first, int32_t lastVisible, int32_t last);
    void ShiftBaseline(int32_t first, int32_t end, float lineHeight);
    // The characters from first through last moved by the offset (vertices and cursors).
    void Move(int32_t first, int32_t last, float dx, float dy);

    dynamic_array<uint16_t> m_Text;
    Font& m_Font;
    ColorRGBA32 m_Color;
    int32_t m_Size;
    float m_WrapWidth;
    bool m_RichText;
    int32_t m_Style;
    float m_LineSpacing;
    float m_PixelsPerPoint;
    int32_t m_Alignment;
    float m_TabSize;
    bool m_PixelCorrection;
    TextVertex* m_Vertices;

    TextFormatChanges m_Changes;
    size_t m_NextChange = 0;
    dynamic_array<uint16_t> m_Indices[kMaxMaterials];
    dynamic_array<Format> m_Formats;
    dynamic_array<Vector2f> m_CursorPositions;
    dynamic_array<float> m_Widths;
    dynamic_array<float> m_LineHeights;

    int32_t m_CharacterCount = 0;
    int32_t m_MaterialCount = 1;
    float m_BaseLineHeight = 0.0f;
    float m_ExtraSpacing = 0.0f;
    float m_TabWidth = 4.0f;

    float m_CursorX = 0.0f, m_CursorY = 0.0f;
    int32_t m_Index = 0;
    int32_t m_PreviousCharacter = -1;
    int32_t m_LineStart = 0;
    int32_t m_BreakIndex = 0;
    float m_XAtBreak = 0.0f;
    float m_WordWidth = 0.0f;
    float m_LineWidth = 0.0f;
    float m_LineHeight = 0.0f;
    int32_t m_WhiteSpaceCount = 0;
    int32_t m_LastVisible = -1;
    float m_WidestLine = 0.0f;
};
