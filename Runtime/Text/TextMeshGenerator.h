// TextMeshGenerator: the laid-out form of one text under one set of settings (its mesh with a
// sub-mesh per material, a cursor position per character plus the end, and the text rectangle),
// kept in one process-wide cache that is searched linearly. Generators nobody asked for in the
// last 5 frames are destroyed by the per-frame collection; callers never keep one beyond the frame.
#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Utilities/UTF16String.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

class Font;
class Mesh;

class TextMeshGenerator
{
public:
    enum { kAnyAnchor = 9, kAlignmentFromAnchor = 3 };

    TextMeshGenerator() = default;
    ~TextMeshGenerator();
    TextMeshGenerator(const TextMeshGenerator&) = delete;
    TextMeshGenerator& operator=(const TextMeshGenerator&) = delete;

    // Lays the text out in the font and fills the mesh; a null font leaves an empty layout.
    void Generate(Font* fontObject);
    // Where the text stands in the rectangle by its anchor.
    Vector2f GetTextOffset(const Rectf& rectangle) const;
    Mesh* GetMesh() const { return m_Mesh; }
    const dynamic_array<Vector2f>& GetCursorPositions() const { return cursorPositions; }
    // The line height of the generator's font size in its font (pixel-corrected when it is).
    float GetLineHeight() const;

    InstanceID font = 0;
    Rectf rect;
    int32_t anchor = 0;
    bool pixelCorrection = false;
    float wrapWidth = 0.0f;
    int32_t alignment = 0;
    float lineSpacing = 1.0f;
    float tabSize = 4.0f;
    bool richText = true;
    int32_t fontSize = 0;
    float pixelsPerPoint = 1.0f;
    int32_t fontStyle = 0;
    ColorRGBA32 color;
    UTF16String text;
    dynamic_array<Vector2f> cursorPositions{kMemFont};
    int32_t lastUsed = 0;

private:
    void FillMesh(const struct TextVertex* vertices, uint32_t vertexCount, const class TextLayout& layout);

    Mesh* m_Mesh = nullptr;
};

// The cached generator for exactly these settings, made on a miss; never null, owned by the cache.
// A null font is the built-in "Arial.ttf"; anchor 9 matches any anchor and alignment; alignment 3
// takes the anchor's column.
TextMeshGenerator* GetTextMeshGenerator(const UTF16String& text, Font* font, int32_t anchor, int32_t alignment, bool richText,
                                        bool pixelCorrection, ColorRGBA32 color, int32_t fontSize, float wrapWidth, float tabSize,
                                        float lineSpacing, float pixelsPerPoint, int32_t fontStyle);
// The cursor before character index (clamped to the text and the generator's cap) in the rectangle.
Vector2f GetCursorPosition(const TextMeshGenerator& generator, const Rectf& rectangle, int32_t index);
// The character index whose cursor is nearest to the point.
int32_t GetCursorStringIndex(const TextMeshGenerator& generator, const Rectf& rectangle, const Vector2f& point);
// Destroys every generator.
void FlushTextMeshGenerators();
// Destroys the generators whose last use lies more than 5 frames back (the text module's frame hook).
void CollectTextMeshGenerators();
size_t GetTextMeshGeneratorCount();
// A mesh made by code for laid-out text: a new instance id, its defaults and after-load step, and
// hidden and never saved (hide flags 61); null when it cannot be made.
Mesh* CreateTextMeshObject();
// The built-in font that texts without a font use (fetched once); null when it is missing.
Font* GetBuiltinTextFont();
