// Font (class 128): the engine's font asset. A static font carries a prebuilt glyph texture and the
// table of its glyph rectangles; a dynamic font (m_ConvertCase -2) carries a whole font file in
// m_FontData and rasterises glyphs into its 8-bit alpha texture as they are requested, through
// FreeType (DynamicFont.cpp). Glyphs are kept in two tables rebuilt from m_CharacterRects: a direct
// table of 256 entries for the characters below 256 at the font's own size and style 0, and a
// table sorted by (index, size, style) for every other glyph.
#pragma once
#include <cstdint>
#include <map>
#include <vector>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Memory/StlLabelAllocator.h"
#include "Runtime/Objects/BaseClasses/NamedObject.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Text/CharacterInfo.h"
#include "Runtime/Text/FontFaceLookup.h"
#include "Runtime/Text/GlyphAtlas.h"
#include "Runtime/Text/RichTextMarkup.h"

class Texture;
class Texture2D;
namespace Vexel
{
class Material;
}

enum FontStyle : int32_t
{
    kFontStyleNormal = 0,
    kFontStyleBold = 1,
    kFontStyleItalic = 2,
    kFontStyleBoldAndItalic = 3
};

enum FontRenderingMode : int32_t
{
    kFontRenderingSmooth = 0,       // unhinted
    kFontRenderingHintedSmooth = 1,
    kFontRenderingHintedRaster = 2, // one bit per pixel
    kFontRenderingOSDefault = 3     // as smooth
};

class Font : public NamedObject
{
    VEXEL_DECLARE_OBJECT_CLASS(Font, NamedObject, false)
public:
    enum
    {
        kClassVersion = 4,
        kDynamicFont = -2,
        kConvertToUpper = 1,
        kConvertToLower = 2,
        kDirectTableSize = 256,
        kMaxFontSize = 500,
        kMaxTextureSize = 4096,
        // Passes of one request over its characters: the first, the rebuild, and one per growth
        // of the texture from a single pixel to the largest size.
        kMaxRequestPasses = 2 + 2 * 12
    };

    typedef std::pair<uint16_t, uint16_t> KerningPair;
    typedef std::map<KerningPair, float, std::less<KerningPair>, StlLabelAllocator<std::pair<const KerningPair, float>, kMemFont>> KerningValues;
    typedef std::vector<CharacterInfo, StlLabelAllocator<CharacterInfo, kMemFont>> SortedCharacterTable;

    Font(MemoryLabel label, ObjectCreationMode mode);
    ~Font() override;

    void AwakeAfterLoad(int mode) override;
    void SetDefaultValues() override;

    // Class initialisation: the FreeType library and the old "width" name of the glyph advance;
    // clean-up: every live font's faces, the library and the process-wide face lookup state.
    static void InitializeClass();
    static void CleanupClass();

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    bool IsDynamic() const { return m_ConvertCase == kDynamicFont; }

    // Glyph queries; size and style are normalised first (the font's own size becomes 0, sizes
    // cap at 500, and a static font answers every size and style with its one glyph after an
    // error).
    uint32_t CharacterToTableIndex(uint32_t character) const;
    // Zero rectangles (and false) when the glyph is missing.
    void GetCharacterRenderInfo(uint32_t character, int32_t size, int32_t style, Rectf& vert, Rectf& uv, bool& flipped) const;
    // Whether the glyph is in the tables; when it is, it counts as used in the current frame.
    bool HasCharacterInTexture(uint32_t character, int32_t size, int32_t style);
    // A dynamic font has every character from 32 on; a static one its size-0 glyphs.
    bool HasCharacter(uint32_t character);
    // The advance times the tracking; 0 when the glyph is missing.
    float GetCharacterAdvance(uint32_t character, int32_t size, int32_t style) const;
    float GetLineSpacing(int32_t size) const;
    // The glyph texture: m_Texture when it is live, else the default material's main texture; 0.
    InstanceID GetTexture() const;
    void RebuildCharacterTables();

    // Dynamic fonts (DynamicFont.cpp).
    // Makes sure every character (above 31) is in the tables at its size and style, the format
    // changes of rich text applied; rebuilds and grows the texture when it is full. True at once
    // for a static font; false when the texture is missing or would exceed the maximum size.
    bool RequestCharacters(const uint16_t* characters, int32_t count, int32_t size, int32_t style, const TextFormatChange* changes,
                           int32_t changeCount, float pixelsPerPoint);
    // Rasterises and packs one glyph; false when it fits on no page of the current texture.
    bool AddCharacterToTexture(uint32_t character, int32_t size, int32_t style, float pixelsPerPoint);
    // Empties the glyph tables and the texture and restarts packing; false when the texture is
    // missing, cannot be made, or would be larger than the maximum texture size.
    bool ResetCachedTexture();
    void GrowTexture(int32_t largestSize);
    // Opens the font file of m_FontData as the font's own face (once).
    void LoadFontData();
    // Tells the scripts that the texture was rebuilt.
    void InvokeTextureRebuilt();
    // Glyphs measured or rendered through FreeType since the font was made: the work that
    // requests have cost.
    uint64_t GetGlyphRenderCount() const { return m_GlyphRenderCount; }

    FontFaceMap& GetFaceMap() { return m_FaceMap; }
    const FontFaceMap& GetFaceMap() const { return m_FaceMap; }
    const GlyphAtlas& GetAtlas() const { return m_Atlas; }
    const dynamic_array<CharacterInfo>& GetCharacterRects() const { return m_CharacterRects; }
    const SortedCharacterTable& GetSortedTable() const { return m_SortedTable; }
    void SetCharacterRects(const dynamic_array<CharacterInfo>& rects) { m_CharacterRects = rects; }
    // The bytes of a font file; the faces opened from the old bytes are closed first.
    void SetFontData(const uint8_t* bytes, size_t size);
    const dynamic_array<char>& GetFontData() const { return m_FontData; }

    float m_LineSpacing = 0.1f;
    int32_t m_FontSize = 0;
    PPtr<Vexel::Material> m_DefaultMaterial;
    PPtr<Texture> m_Texture;
    KerningValues m_KerningValues;
    float m_Tracking = 1.0f;
    int32_t m_CharacterSpacing = 1;
    int32_t m_CharacterPadding = 0;
    int32_t m_AsciiStartOffset = 0;
    int32_t m_ConvertCase = 0;
    float m_PixelScale = 0.1f;
    FontNameList m_FontNames;
    FontFallbackList m_FallbackFonts;
    uint32_t m_DefaultStyle = 0;
    float m_Ascent = 0.0f;
    int32_t m_FontRenderingMode = kFontRenderingSmooth;

private:
    struct RenderedGlyph;

    void NormalizeSizeAndStyle(int32_t& size, int32_t& style) const;
    // The table entry of a normalised key, or null.
    const CharacterInfo* FindGlyph(uint32_t index, int32_t size, int32_t style) const;
    CharacterInfo* FindGlyph(uint32_t index, int32_t size, int32_t style);
    void InsertIntoTables(const CharacterInfo& glyph);
    void RenderGlyph(uint32_t character, int32_t size, int32_t style, float pixelsPerPoint, RenderedGlyph& out);
    void SetUpDynamicFontAfterLoad(int mode);
    void ReadFontMetrics();
    void CloseFaces();

    dynamic_array<CharacterInfo> m_CharacterRects;
    dynamic_array<char> m_FontData;
    dynamic_array<CharacterInfo> m_DirectTable;
    SortedCharacterTable m_SortedTable;
    GlyphAtlas m_Atlas;
    FontFaceMap m_FaceMap;
    uint64_t m_GlyphRenderCount = 0;
    // A glyph larger than the largest texture was left out and warned about (once per font).
    bool m_WarnedOversizedGlyph = false;
};

// Resets the texture of every live font and lays all text out again (the graphics device's
// rebuild of dynamic font textures).
void RebuildAllDynamicFonts();
