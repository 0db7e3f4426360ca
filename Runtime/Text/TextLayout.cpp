#include "Runtime/Text/TextLayout.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Text/Font.h"

namespace
{
    const uint16_t kSpace = 0x20;
}

TextLayout::TextLayout(const uint16_t* text, int32_t length, Font& font, ColorRGBA32 color, int32_t size, float wrapWidth, bool richText,
                       int32_t style, float lineSpacing, float pixelsPerPoint, int32_t alignment, float tabSize, bool pixelCorrection,
                       TextVertex* vertices)
    : m_Text(kMemTempAlloc), m_Font(font), m_Color(color), m_Size(size != 0 ? size : font.m_FontSize), m_WrapWidth(wrapWidth),
      m_RichText(richText), m_Style(style), m_LineSpacing(lineSpacing), m_PixelsPerPoint(pixelsPerPoint > 0.0f ? pixelsPerPoint : 1.0f),
      m_Alignment(alignment), m_TabSize(tabSize), m_PixelCorrection(pixelCorrection), m_Vertices(vertices), m_Changes(kMemTempAlloc),
      m_Formats(kMemTempAlloc), m_CursorPositions(kMemFont), m_Widths(kMemTempAlloc), m_LineHeights(kMemTempAlloc)
{
    if (length > 0 && text != nullptr)
        m_Text.assign(text, text + length);
    for (dynamic_array<uint16_t>& list : m_Indices)
        list = dynamic_array<uint16_t>(kMemFont);
    m_Formats.push_back(Format{m_Style, m_Color, m_Size, 0});
}

float TextLayout::Snap(float value) const
{
    return m_PixelCorrection ? std::floor(value * m_PixelsPerPoint + 0.5f) / m_PixelsPerPoint : value;
}

float FontLineHeight(const Font& font, float size)
{
    if (size != 0.0f && font.m_FontSize != 0)
        return font.m_LineSpacing * std::min(size, float(Font::kMaxFontSize)) / float(font.m_FontSize);
    return font.m_LineSpacing;
}

float TextLayout::LineHeight(float size) const { return FontLineHeight(m_Font, size); }

void TextLayout::Setup()
{
    const int32_t length = int32_t(m_Text.size());
    if (m_RichText)
        ParseRichText(m_Text.data(), length, m_Changes);

    for (TextFormatChange& change : m_Changes)
    {
        if ((change.flags & kTextFormatSize) != 0 && change.size == 0)
            change.size = m_Size;
        if ((change.flags & (kTextFormatMaterial | kTextFormatQuad)) != 0)
        {
            if (change.material < 0 || change.material >= kMaxMaterials)
            {
                WarningString(FormatString("Only %d materials are allowed per TextMesh.", int(kMaxMaterials)).c_str());
                change.material = 0;
            }
            m_MaterialCount = std::max(m_MaterialCount, change.material + 1);
        }
    }

    const uint16_t space = kSpace;
    m_Font.RequestCharacters(&space, 1, m_Size, m_Style, nullptr, 0, m_PixelsPerPoint);
    m_Font.RequestCharacters(m_Text.data(), length, m_Size, m_Style, m_Changes.data(), int32_t(m_Changes.size()), m_PixelsPerPoint);

    // A tab stop of at least one whole pixel: a tab size of 0 (it is serialized) or a font without
    // a space would otherwise make every stop divide by zero.
    float spaceAdvance = m_Font.GetCharacterAdvance(kSpace, m_Size, m_Style);
    if (spaceAdvance == 0.0f)
        spaceAdvance = 4.0f;
    const float wholeTabSize = std::max(1.0f, std::trunc(m_TabSize));
    m_TabWidth = std::max(1.0f, std::trunc(wholeTabSize * spaceAdvance));
    m_BaseLineHeight = LineHeight(float(m_Size));
    m_ExtraSpacing = m_BaseLineHeight * (m_LineSpacing - 1.0f);
    m_LineHeight = m_BaseLineHeight;
    m_CursorX = m_CursorY = 0.0f;

    m_CharacterCount = length;
    if (4 * int64_t(length) + 4 >= 65536)
    {
        ErrorString("String too long for TextMeshGenerator. Cutting off characters.");
        m_CharacterCount = kMaxCharacters;
    }
    // Every tag ends inside the text laid out, so that the end of the text keeps its own quad and
    // cursor at index N: records past the cut go, and an extent reaching beyond it is clipped.
    const int32_t count = m_CharacterCount;
    size_t kept = 0;
    while (kept < m_Changes.size() && m_Changes[kept].start < count)
    {
        TextFormatChange& change = m_Changes[kept];
        change.length = std::clamp(change.length, 0, count - change.start);
        ++kept;
    }
    m_Changes.resize_uninitialized(kept);

    m_CursorPositions.resize_initialized(size_t(count) + 1, Vector2f());
    m_Widths.resize_initialized(size_t(count) + 1, 0.0f);
    m_LineHeights.resize_initialized(size_t(count) + 1, 0.0f);
}

void TextLayout::SetFirstIndexBuffer(uint16_t* indices)
{
    m_Indices[0].assign_external(indices, indices + size_t(m_CharacterCount) * 6);
    m_Indices[0].clear();
}

void TextLayout::AddIndices(int32_t material, int32_t index)
{
    VEXEL_ASSERT(material >= 0 && material < kMaxMaterials);
    dynamic_array<uint16_t>& list = m_Indices[material];
    const uint16_t base = uint16_t(index * 4);
    const uint16_t quad[6] = {uint16_t(base + 1), uint16_t(base + 2), base, uint16_t(base + 2), uint16_t(base + 3), base};
    for (uint16_t value : quad)
    {
        // The external buffer of list 0 holds six entries per character; it never grows.
        VEXEL_ASSERT(list.owns_data() || list.size() < list.capacity());
        list.push_back(value);
    }
}

void TextLayout::SetInvisibleQuad(int32_t index)
{
    TextVertex* quad = Quad(index);
    for (int k = 0; k < 4; ++k)
        quad[k] = TextVertex{Vector3f(m_CursorX, m_CursorY, 0.0f), Top().color, Vector2f()};
}

void TextLayout::ApplyFormatChanges()
{
    while (m_NextChange < m_Changes.size() && m_Changes[m_NextChange].start <= m_Index)
    {
        const TextFormatChange& change = m_Changes[m_NextChange++];
        if (change.IsClosing())
        {
            if (m_Formats.size() > 1)
                m_Formats.pop_back();
        }
        else
        {
            Format format = Top();
            format.style |= change.flags & (kTextFormatBold | kTextFormatItalic);
            if ((change.flags & kTextFormatColor) != 0)
                format.color = change.color;
            if ((change.flags & kTextFormatSize) != 0)
                format.size = change.size;
            if ((change.flags & kTextFormatMaterial) != 0)
                format.material = change.material;
            m_Formats.push_back(format);
        }
        if ((change.flags & kTextFormatQuad) != 0 && !change.IsClosing() && m_Index < m_CharacterCount)
        {
            m_CursorPositions[m_Index] = Vector2f(m_CursorX, m_CursorY);
            AddInlineQuad(change);
            ++m_Index;
        }
        const int32_t end = std::min(change.start + change.length, m_CharacterCount);
        for (; m_Index < end; ++m_Index)
        {
            SetInvisibleQuad(m_Index);
            m_LineHeights[m_Index] = 0.0f;
            m_CursorPositions[m_Index] = Vector2f(m_CursorX, m_CursorY);
            m_Widths[m_Index] = 0.0f;
        }
    }
    m_LineHeights[m_Index] = LineHeight(float(Top().size));
}

void TextLayout::AddInlineQuad(const TextFormatChange& change)
{
    const int32_t i = m_Index;
    const Format& format = Top();
    float q = Snap(float(format.size));
    if (q == 0.0f)
        q = Snap(m_Font.m_FontSize != 0 ? float(m_Font.m_FontSize) : m_Font.m_Ascent);
    const float d = Snap(float(m_Font.m_FontSize) - m_Font.m_Ascent);
    const float bottom = m_CursorY + d, top = bottom - q, left = m_CursorX;
    // A quad of no height has no aspect: it is drawn square.
    const float aspect = change.height != 0.0f ? change.width / change.height : 1.0f;
    const float w = Snap(q * aspect);

    TextVertex* quad = Quad(i);
    const Rectf uv(change.x, change.y, change.width, change.height);
    quad[0] = TextVertex{Vector3f(left, top, 0.0f), format.color, Vector2f(uv.x, uv.y + uv.height)};
    quad[1] = TextVertex{Vector3f(left + w, top, 0.0f), format.color, Vector2f(uv.x + uv.width, uv.y + uv.height)};
    quad[2] = TextVertex{Vector3f(left + w, bottom, 0.0f), format.color, Vector2f(uv.x + uv.width, uv.y)};
    quad[3] = TextVertex{Vector3f(left, bottom, 0.0f), format.color, Vector2f(uv.x, uv.y)};
    AddIndices(format.material, i);

    m_LineHeights[i] = LineHeight(q);
    m_LineHeight = std::max(m_LineHeight, m_LineHeights[i]);
    m_Widths[i] = w;
    if (m_WhiteSpaceCount != 0)
    {
        m_WhiteSpaceCount = 0;
        m_BreakIndex = i;
        m_XAtBreak = m_CursorX;
    }
    if (m_WrapWidth > 0.0f && m_CursorX + w > m_WrapWidth)
        BreakLine();
    m_WordWidth += w;
    m_CursorX += w;
    m_LineWidth += w;
    m_PreviousCharacter = 0;
}

void TextLayout::AddGlyph(uint16_t character)
{
    const int32_t i = m_Index;
    const Format& format = Top();
    Rectf vert, uv;
    bool flipped = false;
    m_Font.GetCharacterRenderInfo(character, format.size, format.style, vert, uv, flipped);
    const float advance = Snap(m_Font.GetCharacterAdvance(character, format.size, format.style));
    m_Widths[i] = advance;
    if (vert.width == 0.0f)
    {
        vert.width = advance;
        vert.height = 0.0f;
    }
    const float top = Snap(-vert.y), bottom = Snap(-(vert.y + vert.height));
    const float left = Snap(vert.x), right = Snap(vert.x + vert.width);

    if (!m_Font.m_KerningValues.empty() && m_PreviousCharacter != -1)
    {
        Font::KerningValues::const_iterator found = m_Font.m_KerningValues.find(Font::KerningPair(uint16_t(m_PreviousCharacter), character));
        if (found != m_Font.m_KerningValues.end())
        {
            float kerning = found->second;
            if (m_Size != 0)
                kerning *= float(m_Font.m_FontSize != 0 ? format.size / m_Font.m_FontSize : 0);
            kerning = Snap(kerning);
            m_CursorX += kerning;
            m_LineWidth += kerning;
            m_WordWidth += kerning;
        }
    }

    const float cx = m_CursorX, cy = m_CursorY;
    Vector2f topLeftUV(uv.x, uv.y + uv.height), bottomRightUV(uv.x + uv.width, uv.y);
    if (flipped)
        std::swap(topLeftUV, bottomRightUV);
    TextVertex* quad = Quad(i);
    quad[0] = TextVertex{Vector3f(left + cx, top + cy, 0.0f), format.color, topLeftUV};
    quad[1] = TextVertex{Vector3f(right + cx, top + cy, 0.0f), format.color, Vector2f(uv.x + uv.width, uv.y + uv.height)};
    quad[2] = TextVertex{Vector3f(right + cx, bottom + cy, 0.0f), format.color, bottomRightUV};
    quad[3] = TextVertex{Vector3f(left + cx, bottom + cy, 0.0f), format.color, Vector2f(uv.x, uv.y)};
    AddIndices(format.material, i);

    m_LineHeight = std::max(m_LineHeight, m_LineHeights[i]);
    if (m_WhiteSpaceCount != 0)
    {
        m_WhiteSpaceCount = 0;
        m_BreakIndex = i;
        m_XAtBreak = m_CursorX;
    }
    if (m_WrapWidth > 0.0f && m_CursorX + advance > m_WrapWidth)
        BreakLine();
    m_WordWidth += advance;
    m_CursorX += advance;
    m_LineWidth += advance;
    m_PreviousCharacter = character;
}

void TextLayout::AddSpace()
{
    const int32_t i = m_Index;
    const Format& format = Top();
    const float a = Snap(m_Font.GetCharacterAdvance(kSpace, format.size, format.style));
    TextVertex* quad = Quad(i);
    quad[0] = quad[3] = TextVertex{Vector3f(m_CursorX, m_CursorY, 0.0f), format.color, Vector2f()};
    quad[1] = quad[2] = TextVertex{Vector3f(m_CursorX + a, m_CursorY, 0.0f), format.color, Vector2f()};
    m_Widths[i] = a;
    if (m_WhiteSpaceCount++ == 0)
        m_LastVisible = i - 1;
    m_LineWidth += a;
    m_WordWidth = 0.0f;
    m_CursorX += a;
}

void TextLayout::AddTab()
{
    if (m_WhiteSpaceCount++ == 0)
        m_LastVisible = m_Index;
    const float k = std::floor(m_CursorX / m_TabWidth);
    const float stop = (k + 1.0f) * m_TabWidth;
    m_CursorX = m_LineWidth = Snap(stop);
    SetInvisibleQuad(m_Index);
    m_WordWidth = 0.0f;
    if (m_WrapWidth > 0.0f && stop > m_WrapWidth)
        BreakLine();
}

void TextLayout::Move(int32_t first, int32_t last, float dx, float dy)
{
    for (int32_t c = first; c <= last; ++c)
    {
        TextVertex* quad = Quad(c);
        for (int k = 0; k < 4; ++k)
        {
            quad[k].position.x += dx;
            quad[k].position.y += dy;
        }
        m_CursorPositions[c].x += dx;
        m_CursorPositions[c].y += dy;
    }
}

void TextLayout::ShiftBaseline(int32_t first, int32_t end, float lineHeight)
{
    // The baseline lies the ascent below the line top, scaled like the line's height.
    const float scale = m_Font.m_LineSpacing != 0.0f ? lineHeight / m_Font.m_LineSpacing : 0.0f;
    const float offset = Snap(scale * m_Font.m_Ascent);
    for (int32_t c = first; c < end; ++c)
    {
        TextVertex* quad = Quad(c);
        for (int k = 0; k < 4; ++k)
            quad[k].position.y += offset;
    }
}

void TextLayout::BreakLine()
{
    const int32_t i = m_Index;
    if (m_BreakIndex == m_LineStart)
    {
        m_BreakIndex = i;
        m_WordWidth = 0.0f;
        m_XAtBreak = m_CursorX;
        m_LastVisible = i - 1;
    }
    float finished = 0.0f;
    if (m_BreakIndex > m_LineStart)
        for (int32_t c = m_LineStart; c < m_BreakIndex; ++c)
            finished = std::max(finished, m_LineHeights[c]);
    else
        finished = m_LineHeights[m_LineStart];
    float carried = m_BaseLineHeight;
    for (int32_t c = m_BreakIndex; c <= i; ++c)
        carried = std::max(carried, m_LineHeights[c]);

    ShiftBaseline(m_LineStart, m_BreakIndex, finished);
    AlignLine(m_LineStart, m_LastVisible, m_BreakIndex - 1);
    m_WidestLine = std::max(m_WidestLine, m_XAtBreak);
    const float advance = Snap(finished) + Snap(m_ExtraSpacing);
    m_CursorY += advance;
    Move(m_BreakIndex, i, -m_XAtBreak, advance);
    m_CursorX -= m_XAtBreak;
    m_LineWidth = m_WordWidth;
    m_LineHeight = carried;
    m_LineStart = m_LastVisible = m_BreakIndex;
    m_XAtBreak = 0.0f;
}

void TextLayout::EndLine()
{
    const int32_t i = m_Index;
    SetInvisibleQuad(i);
    m_Widths[i] = 0.0f;
    AlignLine(m_LineStart, i - 1, i);
    ShiftBaseline(m_LineStart, i + 1, m_LineHeight);
    m_WidestLine = std::max(m_WidestLine, m_LineWidth);
    m_CursorY += Snap(m_LineHeight) + Snap(m_ExtraSpacing);
    m_CursorX = m_LineWidth = m_WordWidth = m_XAtBreak = 0.0f;
    m_WhiteSpaceCount = 0;
    m_LineHeight = m_BaseLineHeight;
    m_LineStart = m_BreakIndex = m_LastVisible = i + 1;
}

void TextLayout::AlignLine(int32_t first, int32_t lastVisible, int32_t last)
{
    if (lastVisible < first)
        return;
    const float end = m_CursorPositions[lastVisible].x + m_Widths[lastVisible];
    const float start = m_CursorPositions[first].x;
    float shift = -start;
    if (m_Alignment == 1)
        shift = -(start + end) * 0.5f;
    else if (m_Alignment == 2)
        shift = -end;
    shift = Snap(shift);
    if (shift != 0.0f)
        Move(first, last, shift, 0.0f);
}

void TextLayout::Layout()
{
    const int32_t count = m_CharacterCount;
    for (m_Index = 0; m_Index <= count; ++m_Index)
    {
        ApplyFormatChanges();
        m_CursorPositions[m_Index] = Vector2f(m_CursorX, m_CursorY);
        if (m_Index == count)
        {
            EndLine();
            break;
        }
        const uint16_t unit = m_Text[m_Index];
        if (unit == '\t')
            AddTab();
        else if (unit == kSpace)
            AddSpace();
        else if (unit == '\n')
            EndLine();
        else
            AddGlyph(unit);
    }
}

Rectf TextLayout::GetTextRect() const
{
    const float width = Snap(m_WidestLine);
    float x = 0.0f;
    if (m_Alignment == 1)
        x = -Snap(width * 0.5f);
    else if (m_Alignment == 2)
        x = -width;
    return Rectf(x, 0.0f, width, m_CursorY - Snap(m_ExtraSpacing));
}
