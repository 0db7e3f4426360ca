// The serialized form of Font (version 4), shared by every transfer backend, with the older layouts
// the type-tree reader converts: version 1 stored the line spacing one less, versions up to 3 the
// grid fonts (a texture of equal cells). A read whose data is cut short is refused with an error
// and leaves the font as it was.
#pragma once
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Objects/GameObjects/GameObjectTransfer.h"
#include "Runtime/Text/Font.h"

namespace FontTransferDetail
{
// The fields a refused read puts back.
struct Snapshot
{
    explicit Snapshot(const Font& font)
        : lineSpacing(font.m_LineSpacing), fontSize(font.m_FontSize), defaultMaterial(font.m_DefaultMaterial), texture(font.m_Texture),
          kerning(font.m_KerningValues), tracking(font.m_Tracking), spacing(font.m_CharacterSpacing), padding(font.m_CharacterPadding),
          asciiStartOffset(font.m_AsciiStartOffset), convertCase(font.m_ConvertCase), pixelScale(font.m_PixelScale),
          names(font.m_FontNames), fallbacks(font.m_FallbackFonts), defaultStyle(font.m_DefaultStyle), ascent(font.m_Ascent),
          renderingMode(font.m_FontRenderingMode), name(font.GetName())
    {
    }
    void Restore(Font& font) const
    {
        font.m_LineSpacing = lineSpacing;
        font.m_FontSize = fontSize;
        font.m_DefaultMaterial = defaultMaterial;
        font.m_Texture = texture;
        font.m_KerningValues = kerning;
        font.m_Tracking = tracking;
        font.m_CharacterSpacing = spacing;
        font.m_CharacterPadding = padding;
        font.m_AsciiStartOffset = asciiStartOffset;
        font.m_ConvertCase = convertCase;
        font.m_PixelScale = pixelScale;
        font.m_FontNames = names;
        font.m_FallbackFonts = fallbacks;
        font.m_DefaultStyle = defaultStyle;
        font.m_Ascent = ascent;
        font.m_FontRenderingMode = renderingMode;
        font.SetName(name.c_str());
    }

    float lineSpacing;
    int32_t fontSize;
    PPtr<Vexel::Material> defaultMaterial;
    PPtr<Texture> texture;
    Font::KerningValues kerning;
    float tracking;
    int32_t spacing, padding, asciiStartOffset, convertCase;
    float pixelScale;
    FontNameList names;
    FontFallbackList fallbacks;
    uint32_t defaultStyle;
    float ascent;
    int32_t renderingMode;
    EngineString name;
};

// Grids beyond one cell per UTF-16 code unit are refused: the cells are made, not read.
constexpr int64_t kMaxGridCells = 65536;

// The cells of a grid font of countX x countY, in unit rectangles; row 0 is the texture's top row.
inline void AppendGridCells(dynamic_array<CharacterInfo>& rects, int32_t countX, int32_t countY, int32_t asciiStartOffset,
                            const std::vector<std::pair<int32_t, float>>& perCharacter)
{
    const int32_t cells = countX * countY;
    for (int32_t i = 0; i < cells; ++i)
    {
        CharacterInfo cell;
        cell.index = uint32_t(i);
        const int16_t column = int16_t(i % countX), row = int16_t(i / countX);
        cell.uv = Rectf(float(column) / float(countX), 1.0f - float(row + 1) / float(countY), 1.0f / float(countX), 1.0f / float(countY));
        cell.vert = Rectf(0.0f, 0.0f, 1.0f, -1.0f);
        cell.advance = 1.0f;
        for (const std::pair<int32_t, float>& pair : perCharacter)
            if (int64_t(pair.first) - asciiStartOffset == i)
                cell.advance = pair.second;
        rects.push_back(cell);
    }
}

inline int32_t TruncateFontSize(float size)
{
    if (!(size > float(INT_MIN) && size < float(INT_MAX)))
        return 0;
    return int32_t(size);
}
}

template<class TransferFunction>
void Font::Transfer(TransferFunction& transfer)
{
    using namespace FontTransferDetail;
    constexpr bool kReading = TransferFunction::IsReading();
    const TransferMetaFlags kHidden = kTransferMetaHidden;
    const TransferMetaFlags kHiddenAligned = kTransferMetaHidden | kTransferMetaAlignBytes;

    // What a refused read restores, taken before any field is read.
    std::optional<Snapshot> snapshot;
    if constexpr (kReading)
        snapshot.emplace(*this);

    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    transfer.Transfer(m_AsciiStartOffset, "m_AsciiStartOffset");
    transfer.Transfer(m_Tracking, "m_Tracking");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_CharacterSpacing, "m_CharacterSpacing");
    transfer.Transfer(m_CharacterPadding, "m_CharacterPadding");
    transfer.Transfer(m_ConvertCase, "m_ConvertCase");
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");

    // A dynamic font makes its glyphs at run time: it stores none and drops what it reads.
    // Reads go into these and are taken only when the whole record is sound.
    dynamic_array<CharacterInfo> rects(kMemFont);
    dynamic_array<char> data(GetMemoryLabel());
    if (kReading && m_CharacterRects.size() != 0)
        rects = m_CharacterRects;
    transfer.Transfer(kReading || IsDynamic() ? rects : m_CharacterRects, "m_CharacterRects");

    transfer.Transfer(m_Texture, "m_Texture", kHidden);
    transfer.Transfer(m_KerningValues, "m_KerningValues", kHidden);
    if (transfer.IsOldVersion(1))
        m_LineSpacing += 1.0f;
    transfer.Transfer(m_PixelScale, "m_PixelScale", kHiddenAligned);

    if constexpr (kReading && !TransferFunction::IsStreamed())
        if (transfer.IsVersionSmallerOrEqual(3))
        {
            bool gridFont = false;
            transfer.Transfer(gridFont, "m_GridFont");
            if (gridFont)
            {
                int32_t countX = 0, countY = 0;
                std::vector<std::pair<int32_t, float>> perCharacter;
                transfer.Transfer(countX, "m_FontCountX");
                transfer.Transfer(countY, "m_FontCountY");
                transfer.Transfer(perCharacter, "m_PerCharacterKerning");
                if (countX > 0 && countY > 0 && int64_t(countX) * countY <= kMaxGridCells)
                {
                    m_PixelScale = -float(countX);
                    AppendGridCells(rects, countX, countY, m_AsciiStartOffset, perCharacter);
                }
                else
                    ErrorStringObject(FormatString("Font '%s' has a grid of %d x %d cells, which is refused", EscapeForLog(GetName()).c_str(), countX, countY).c_str(),
                                      GetInstanceID());
            }
        }

    if (kReading && m_FontData.size() != 0)
        data = m_FontData;
    transfer.Transfer(kReading ? data : m_FontData, "m_FontData", kHiddenAligned);
    float fontSize = float(m_FontSize);
    transfer.Transfer(fontSize, "m_FontSize", kHidden);
    transfer.Transfer(m_Ascent, "m_Ascent", kHidden);
    transfer.Transfer(m_DefaultStyle, "m_DefaultStyle", kHidden);
    transfer.Transfer(m_FontNames, "m_FontNames", kHidden);
    transfer.Transfer(m_FallbackFonts, "m_FallbackFonts", kHiddenAligned);
    transfer.Transfer(m_FontRenderingMode, "m_FontRenderingMode");

    if constexpr (kReading)
    {
        if (SceneGraphTransfer::ReadFailed(transfer))
        {
            snapshot->Restore(*this);
            ErrorStringObject(FormatString("Font '%s' is not loaded: its stored data is cut short", EscapeForLog(GetName()).c_str()).c_str(), GetInstanceID());
        }
        else
        {
            m_FontSize = TruncateFontSize(fontSize);
            if (IsDynamic())
                rects.clear();
            m_CharacterRects.swap(rects);
            // Memory faces read the bytes in place: they close before the bytes change.
            if (data.size() != m_FontData.size() || (data.size() != 0 && std::memcmp(data.data(), m_FontData.data(), data.size()) != 0))
            {
                CloseFaces();
                m_FontData.swap(data);
            }
        }
    }
}
