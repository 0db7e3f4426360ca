#include "Runtime/Text/TextMeshGenerator.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Math/AABB.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/StaticCallbacks/RuntimeStatic.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Objects/Managers/BuiltinResourceManager.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextLayout.h"

namespace
{
    typedef dynamic_array<TextMeshGenerator*> GeneratorList;

    struct GeneratorCache
    {
        GeneratorList list{kMemUtility};  // in creation order; main thread only
    };
    // Made on first use, freed with the runtime's statics (the module has flushed it by then).
    RuntimeStatic<GeneratorCache> s_Cache(kMemUtility, 16, "Text", "TextMeshGeneratorCache", kRuntimeStaticCreateByOwner);

    GeneratorList& Generators()
    {
        if (s_Cache.Get() == nullptr)
            s_Cache.Create();
        return s_Cache->list;
    }

    // A generator not asked for in more frames than this is destroyed.
    const int32_t kGeneratorLifetime = 5;
    const uint32_t kMaxGeneratorVertices = 4 * (TextLayout::kMaxCharacters + 1);
    // Index list 0 lives on the stack below this many bytes.
    const size_t kStackIndexBytes = 2000;
    const int32_t kHideAndDontSave = 61;

    InstanceID s_BuiltinFont = 0;  // fetched once, kept for the process

    int32_t CurrentGeneratorFrame()
    {
        const TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? int32_t(time->GetFrameCount()) : 0;
    }

    bool SameText(const UTF16String& a, const UTF16String& b)
    {
        return a.GetLength() == b.GetLength() &&
               (a.GetLength() == 0 || std::memcmp(a.GetData(), b.GetData(), size_t(a.GetLength()) * sizeof(uint16_t)) == 0);
    }

    bool SameColor(ColorRGBA32 a, ColorRGBA32 b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

    void DestroyGenerator(TextMeshGenerator* generator) { VEXEL_DELETE(generator, kMemFont); }

    // The column (0 left, 1 centre, 2 right) and row of a TextAnchor 0..8.
    int32_t AnchorColumn(int32_t anchor) { return anchor % 3; }
    int32_t AnchorRow(int32_t anchor) { return anchor / 3; }
    bool IsAnchor(int32_t anchor) { return anchor >= 0 && anchor <= 8; }
}

Font* GetBuiltinTextFont()
{
    if (s_BuiltinFont == 0)
    {
        Font* font = dynamic_pptr_cast<Font>(GetBuiltinResourceManager().GetResource(Font::kClassID, "Arial.ttf"));
        if (font == nullptr)
            return nullptr;
        s_BuiltinFont = font->GetInstanceID();
        return font;
    }
    return PPtr<Font>(s_BuiltinFont).Get();
}

Mesh* CreateTextMeshObject()
{
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kRegisterLocking));
    if (mesh == nullptr)
        return nullptr;
    mesh->SetDefaultValues();
    mesh->AwakeAfterLoad(4);
    mesh->SetHideFlags(kHideAndDontSave);
    return mesh;
}

TextMeshGenerator::~TextMeshGenerator()
{
    if (m_Mesh != nullptr)
        Object::DeleteObject(m_Mesh);
}

float TextMeshGenerator::GetLineHeight() const
{
    Font* object = PPtr<Font>(font).Get();
    if (object == nullptr)
        return 0.0f;
    const float height = FontLineHeight(*object, float(fontSize != 0 ? fontSize : object->m_FontSize));
    return pixelCorrection ? std::floor(height + 0.5f) : height;
}

Vector2f TextMeshGenerator::GetTextOffset(const Rectf& rectangle) const
{
    if (!IsAnchor(anchor))
        return Vector2f(0.0f, 0.0f);
    const float h = rect.height;
    float x = rectangle.x, y = rectangle.y;
    if (AnchorColumn(anchor) == 1)
        x = rectangle.x + rectangle.width * 0.5f;
    else if (AnchorColumn(anchor) == 2)
        x = rectangle.x + rectangle.width;
    if (AnchorRow(anchor) == 1)
        y = (rectangle.y + (rectangle.y + rectangle.height) - h) * 0.5f;
    else if (AnchorRow(anchor) == 2)
        y = rectangle.y + rectangle.height - h;
    if (pixelCorrection)
    {
        x = std::floor(x + 0.5f);
        y = std::floor(y + 0.5f);
    }
    return Vector2f(x, y);
}

void TextMeshGenerator::Generate(Font* fontObject)
{
    cursorPositions.clear();
    if (fontObject == nullptr)
    {
        // No font to lay out in: an empty text with its one cursor.
        rect = Rectf();
        cursorPositions.push_back(Vector2f());
        return;
    }
    const int32_t length = text.GetLength();
    // Only the characters up to the cut are ever written.
    const uint32_t vertexCount = std::min(uint32_t(length) * 4 + 4, kMaxGeneratorVertices);
    TextVertex* vertices = static_cast<TextVertex*>(VEXEL_MALLOC(kMemTempAlloc, sizeof(TextVertex) * vertexCount));
    if (vertices == nullptr)
    {
        ErrorString("Out of memory laying out text.");
        rect = Rectf();
        cursorPositions.push_back(Vector2f());
        return;
    }
    {
        TextLayout layout(text.GetData(), length, *fontObject, color, fontSize, wrapWidth, richText, fontStyle, lineSpacing, pixelsPerPoint,
                          alignment, std::trunc(tabSize), pixelCorrection, vertices);
        layout.Setup();
        const size_t indexCount = size_t(layout.GetCharacterCount()) * 6;
        uint16_t stackIndices[kStackIndexBytes / sizeof(uint16_t)];
        uint16_t* indices = stackIndices;
        if (indexCount * sizeof(uint16_t) + 15 >= kStackIndexBytes)
            indices = static_cast<uint16_t*>(VEXEL_MALLOC(kMemTempAlloc, indexCount * sizeof(uint16_t)));
        if (indices != nullptr)
        {
            layout.SetFirstIndexBuffer(indices);
            layout.Layout();
            rect = layout.GetTextRect();
            FillMesh(vertices, uint32_t(layout.GetCharacterCount() + 1) * 4, layout);
            cursorPositions = layout.GetCursorPositions();
        }
        else
        {
            ErrorString("Out of memory laying out text.");
            rect = Rectf();
            cursorPositions.push_back(Vector2f());
        }
        if (indices != stackIndices && indices != nullptr)
            VEXEL_FREE(kMemTempAlloc, indices);
    }
    VEXEL_FREE(kMemTempAlloc, vertices);
}

void TextMeshGenerator::FillMesh(const TextVertex* vertices, uint32_t vertexCount, const TextLayout& layout)
{
    VEXEL_ASSERT(vertexCount <= kMaxGeneratorVertices);
    if (m_Mesh == nullptr)
    {
        m_Mesh = CreateTextMeshObject();
        if (m_Mesh == nullptr)
            return;
        // Refilled whenever its text is laid out again.
        m_Mesh->MarkDynamic();
    }
    else
        m_Mesh->Clear(true);

    dynamic_array<Vector3f> positions(kMemTempAlloc);
    dynamic_array<ColorRGBA32> colors(kMemTempAlloc);
    dynamic_array<Vector2f> uvs(kMemTempAlloc);
    positions.resize_uninitialized(vertexCount);
    colors.resize_uninitialized(vertexCount);
    uvs.resize_uninitialized(vertexCount);
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        positions[v] = vertices[v].position;
        colors[v] = vertices[v].color;
        uvs[v] = vertices[v].uv;
    }
    m_Mesh->SetVertices(positions.data(), vertexCount);
    m_Mesh->SetColors32(colors.data(), vertexCount);
    m_Mesh->SetUVs(0, &uvs.data()->x, 2, vertexCount);

    const int32_t materials = layout.GetMaterialCount();
    m_Mesh->SetSubMeshCount(uint32_t(materials), false);
    for (int32_t k = 0; k < materials; ++k)
    {
        const dynamic_array<uint16_t>& indices = layout.GetIndices(k);
        if (!indices.empty())
            m_Mesh->SetIndices(indices.data(), uint32_t(indices.size()), uint32_t(k), kMeshTopologyTriangles, Mesh::kIndices16Bit);
    }
    m_Mesh->SetBounds(AABB(Vector3f(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f, 0.0f), Vector3f(rect.width * 0.5f, rect.height * 0.5f, 0.0f)));
    m_Mesh->SetChannelsDirty(m_Mesh->GetAvailableChannels(), false);
}

TextMeshGenerator* GetTextMeshGenerator(const UTF16String& text, Font* font, int32_t anchor, int32_t alignment, bool richText,
                                        bool pixelCorrection, ColorRGBA32 color, int32_t fontSize, float wrapWidth, float tabSize,
                                        float lineSpacing, float pixelsPerPoint, int32_t fontStyle)
{
    if (font == nullptr)
        font = GetBuiltinTextFont();
    const InstanceID fontID = font != nullptr ? font->GetInstanceID() : 0;
    const bool dynamicFont = font != nullptr && font->IsDynamic();
    const bool overridesIgnored = !dynamicFont && (fontSize != 0 || fontStyle != 0);
    if (!dynamicFont)
        fontSize = fontStyle = 0;
    else if (fontSize > Font::kMaxFontSize)
        fontSize = Font::kMaxFontSize;
    if (alignment == TextMeshGenerator::kAlignmentFromAnchor && IsAnchor(anchor))
        alignment = AnchorColumn(anchor);

    const bool anyAnchor = anchor == TextMeshGenerator::kAnyAnchor;
    const int32_t frame = CurrentGeneratorFrame();
    for (TextMeshGenerator* generator : Generators())
    {
        if (generator->font != fontID)
            continue;
        if (!anyAnchor && (generator->anchor != anchor || generator->alignment != alignment))
            continue;
        if (generator->wrapWidth != wrapWidth || generator->tabSize != tabSize || generator->lineSpacing != lineSpacing)
            continue;
        if (!SameText(generator->text, text))
            continue;
        if (generator->fontSize != fontSize || generator->fontStyle != fontStyle || generator->richText != richText ||
            generator->pixelCorrection != pixelCorrection || generator->pixelsPerPoint != pixelsPerPoint || !SameColor(generator->color, color))
            continue;
        generator->lastUsed = frame;
        return generator;
    }

    if (overridesIgnored)
        WarningString("Font size and style overrides are only supported for dynamic fonts.");
    TextMeshGenerator* generator = VEXEL_NEW(TextMeshGenerator, kMemFont);
    generator->font = fontID;
    // A miss of "any anchor" is stored as the upper left; its alignment 3 then takes that column.
    if (anyAnchor)
    {
        anchor = 0;
        if (alignment == TextMeshGenerator::kAlignmentFromAnchor)
            alignment = AnchorColumn(anchor);
    }
    generator->anchor = anchor;
    generator->alignment = alignment;
    generator->pixelCorrection = pixelCorrection;
    generator->wrapWidth = wrapWidth;
    generator->lineSpacing = lineSpacing;
    generator->tabSize = tabSize;
    generator->richText = richText;
    generator->fontSize = fontSize;
    generator->pixelsPerPoint = pixelsPerPoint;
    generator->fontStyle = fontStyle;
    generator->color = color;
    generator->text = text;  // an owned copy, also of a borrowed text
    generator->Generate(font);
    generator->lastUsed = frame;
    Generators().push_back(generator);
    return generator;
}

Vector2f GetCursorPosition(const TextMeshGenerator& generator, const Rectf& rectangle, int32_t index)
{
    const dynamic_array<Vector2f>& cursors = generator.GetCursorPositions();
    if (index < 0)
        index = 0;
    else
    {
        index = std::min(index, generator.text.GetLength());
        if (4 * int64_t(index) + 4 > 65535)
            index = TextLayout::kMaxCharacters;
    }
    if (cursors.empty())
        return generator.GetTextOffset(rectangle);
    index = std::min(index, int32_t(cursors.size()) - 1);
    return cursors[size_t(index)] + generator.GetTextOffset(rectangle);
}

int32_t GetCursorStringIndex(const TextMeshGenerator& generator, const Rectf& rectangle, const Vector2f& point)
{
    const dynamic_array<Vector2f>& cursor = generator.GetCursorPositions();
    const Vector2f offset = generator.GetTextOffset(rectangle);
    const Vector2f p(point.x - offset.x, point.y - offset.y);
    const int32_t count = int32_t(cursor.size());
    const float lineHeight = generator.GetLineHeight();
    int32_t lo = 0, hi = count - 1;
    while (hi >= lo)
    {
        const int32_t mid = (lo + hi) / 2;
        const float y = cursor[mid].y;
        if (y <= p.y - lineHeight)
        {
            lo = mid + 1;
            continue;
        }
        if (p.y < y)
        {
            hi = mid - 1;
            continue;
        }
        float nextX = 10000.0f;
        if (mid == count - 1)
            nextX = cursor[mid].x;
        else if (cursor[mid + 1].y == y)
            nextX = cursor[mid + 1].x;
        if ((cursor[mid].x + nextX) * 0.5f < p.x)
        {
            lo = mid + 1;
            continue;
        }
        float previousX = -10000.0f;
        if (mid == 0)
            previousX = cursor[0].x;
        else if (cursor[mid - 1].y == y)
            previousX = cursor[mid - 1].x;
        if ((cursor[mid].x + previousX) * 0.5f <= p.x)
            return mid;
        hi = mid - 1;
    }
    return std::max(hi, 0);
}

void FlushTextMeshGenerators()
{
    GeneratorList& list = Generators();
    while (!list.empty())
    {
        TextMeshGenerator* generator = list.back();
        list.pop_back();
        DestroyGenerator(generator);
    }
}

void CollectTextMeshGenerators()
{
    GeneratorList& list = Generators();
    const int32_t frame = CurrentGeneratorFrame();
    size_t kept = list.size();
    for (size_t i = list.size(); i-- > 0;)
    {
        if (frame - list[i]->lastUsed <= kGeneratorLifetime)
            continue;
        DestroyGenerator(list[i]);
        list[i] = nullptr;
        --kept;
    }
    if (kept == list.size())
        return;
    // The survivors keep their order.
    size_t write = 0;
    for (size_t read = 0; read < list.size(); ++read)
        if (list[read] != nullptr)
            list[write++] = list[read];
    list.resize_uninitialized(write);
}

size_t GetTextMeshGeneratorCount() { return Generators().size(); }
