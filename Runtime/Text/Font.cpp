#include "Runtime/Text/Font.h"
#include <ft2build.h>
#include FT_FREETYPE_H
#include <algorithm>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "Runtime/Serialization/Transfer/FieldRenames.h"
#include "Runtime/Text/FontRebuildHooks.h"
#include "Runtime/Text/FreeTypeLibrary.h"

namespace
{
    bool GlyphKeyLess(const CharacterInfo& a, uint32_t index, int32_t size, int32_t style)
    {
        if (a.index != index)
            return a.index < index;
        if (a.size != size)
            return a.size < size;
        return a.style < style;
    }

    int32_t StyleOfFace(FT_Face face)
    {
        return ((face->style_flags & FT_STYLE_FLAG_BOLD) != 0 ? kFontStyleBold : 0) |
               ((face->style_flags & FT_STYLE_FLAG_ITALIC) != 0 ? kFontStyleItalic : 0);
    }
}

Font::Font(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_CharacterRects(kMemFont), m_FontData(label), m_DirectTable(kMemFont)
{
    m_DirectTable.resize_initialized(kDirectTableSize, CharacterInfo());
    m_FallbackFonts = FontFallbackList(kMemFont);
}

Font::~Font() { CloseFaces(); }

void Font::SetDefaultValues()
{
    Super::SetDefaultValues();
    m_Tracking = 1.0f;
    m_LineSpacing = 0.1f;
    m_AsciiStartOffset = 0;
    m_ConvertCase = 0;
}

void Font::InitializeClass()
{
    CreateFontLibrary();
    RegisterFieldRename("CharacterInfo", "width", "advance");
}

void Font::CleanupClass()
{
    // Faces belong to the library: every font lets go of its faces before the library goes.
    dynamic_array<Object*> fonts(kMemTempAlloc);
    Object::FindAllDerivedObjects(kClassID, fonts, false);
    for (Object* font : fonts)
        static_cast<Font*>(font)->CloseFaces();
    DestroyFontLibrary();
    CleanupFontFaceLookup();
}

void Font::CloseFaces() { CloseFontFaces(m_FaceMap); }

void Font::SetFontData(const uint8_t* bytes, size_t size)
{
    CloseFaces();
    m_FontData.assign(reinterpret_cast<const char*>(bytes), reinterpret_cast<const char*>(bytes) + size);
}

uint32_t Font::CharacterToTableIndex(uint32_t character) const
{
    if (m_ConvertCase == kConvertToLower || m_ConvertCase == kConvertToUpper)
    {
        uint8_t low = uint8_t(character & 0xFF);
        if (m_ConvertCase == kConvertToLower && low >= 'A' && low <= 'Z')
            low = uint8_t(low + 32);
        else if (m_ConvertCase == kConvertToUpper && low >= 'a' && low <= 'z')
            low = uint8_t(low - 32);
        return uint32_t(int32_t(int8_t(low)) - m_AsciiStartOffset);
    }
    return uint32_t(int32_t(character & 0xFFFF) - m_AsciiStartOffset);
}

void Font::NormalizeSizeAndStyle(int32_t& size, int32_t& style) const
{
    if (size == m_FontSize)
        size = 0;
    if (size > kMaxFontSize)
        size = kMaxFontSize;
    if (!IsDynamic() && (size != 0 || style != 0))
    {
        ErrorStringObject("Font size and style overrides are only supported for dynamic fonts.", GetInstanceID());
        size = 0;
        style = 0;
    }
}

const CharacterInfo* Font::FindGlyph(uint32_t index, int32_t size, int32_t style) const
{
    if (index < uint32_t(kDirectTableSize) && size == 0 && style == 0)
    {
        // A recorded glyph of a dynamic font stays found with advance 0 (a character no face
        // has); asked again it would be recorded again on every request.
        const CharacterInfo& direct = m_DirectTable[index];
        if (direct.advance != 0.0f || (IsDynamic() && !direct.IsEmpty()))
            return &direct;
    }
    const SortedCharacterTable::const_iterator it =
        std::lower_bound(m_SortedTable.begin(), m_SortedTable.end(), index,
                         [size, style](const CharacterInfo& glyph, uint32_t key) { return GlyphKeyLess(glyph, key, size, style); });
    if (it != m_SortedTable.end() && it->index == index && it->size == size && it->style == style)
        return &*it;
    return nullptr;
}

CharacterInfo* Font::FindGlyph(uint32_t index, int32_t size, int32_t style)
{
    return const_cast<CharacterInfo*>(static_cast<const Font*>(this)->FindGlyph(index, size, style));
}

void Font::GetCharacterRenderInfo(uint32_t character, int32_t size, int32_t style, Rectf& vert, Rectf& uv, bool& flipped) const
{
    NormalizeSizeAndStyle(size, style);
    const uint32_t index = CharacterToTableIndex(character);
    const CharacterInfo* glyph = index < uint32_t(kDirectTableSize) && size == 0 && style == 0 ? &m_DirectTable[index] : FindGlyph(index, size, style);
    if (glyph == nullptr)
    {
        vert = uv = Rectf();
        flipped = false;
        return;
    }
    vert = glyph->vert;
    uv = glyph->uv;
    flipped = glyph->flipped;
}

bool Font::HasCharacterInTexture(uint32_t character, int32_t size, int32_t style)
{
    NormalizeSizeAndStyle(size, style);
    CharacterInfo* glyph = FindGlyph(CharacterToTableIndex(character), size, style);
    if (glyph == nullptr)
        return false;
    const TimeManager* time = GetTimeManagerPtr();
    glyph->lastUsedFrame = time != nullptr ? int32_t(time->GetFrameCount()) : 0;
    return true;
}

bool Font::HasCharacter(uint32_t character)
{
    if (IsDynamic())
        return character >= 32;
    return HasCharacterInTexture(character, 0, 0);
}

float Font::GetCharacterAdvance(uint32_t character, int32_t size, int32_t style) const
{
    NormalizeSizeAndStyle(size, style);
    const uint32_t index = CharacterToTableIndex(character);
    const CharacterInfo* glyph = index < uint32_t(kDirectTableSize) && size == 0 && style == 0 ? &m_DirectTable[index] : FindGlyph(index, size, style);
    return glyph != nullptr ? glyph->advance * m_Tracking : 0.0f;
}

float Font::GetLineSpacing(int32_t size) const
{
    if (size == 0 || m_FontSize == 0)
        return m_LineSpacing;
    return m_LineSpacing * float(std::min(size, int32_t(kMaxFontSize))) / float(m_FontSize);
}

InstanceID Font::GetTexture() const
{
    if (Texture* texture = m_Texture.Get())
        return texture->GetInstanceID();
    // A font without a texture of its own draws with its material's main texture.
    static const int32_t kMainTex = PropertyNameToID("_MainTex");
    Vexel::Material* material = m_DefaultMaterial.Get();
    Texture* texture = material != nullptr ? material->GetTexture(kMainTex) : nullptr;
    return texture != nullptr ? texture->GetInstanceID() : 0;
}

void Font::InsertIntoTables(const CharacterInfo& glyph)
{
    if (glyph.index < uint32_t(kDirectTableSize) && glyph.size == 0 && glyph.style == 0)
    {
        m_DirectTable[glyph.index] = glyph;
        return;
    }
    const SortedCharacterTable::iterator it =
        std::lower_bound(m_SortedTable.begin(), m_SortedTable.end(), glyph.index,
                         [&glyph](const CharacterInfo& entry, uint32_t key) { return GlyphKeyLess(entry, key, glyph.size, glyph.style); });
    if (it != m_SortedTable.end() && it->index == glyph.index && it->size == glyph.size && it->style == glyph.style)
        return;
    m_SortedTable.insert(it, glyph);
}

void Font::RebuildCharacterTables()
{
    m_DirectTable.clear();
    m_DirectTable.resize_initialized(kDirectTableSize, CharacterInfo());
    m_SortedTable.clear();
    for (size_t i = 0; i < m_CharacterRects.size(); ++i)
    {
        CharacterInfo& glyph = m_CharacterRects[i];
        if (glyph.IsEmpty())
            glyph.index = uint32_t(i);
        InsertIntoTables(glyph);
    }
}

void Font::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    // A grid font's unit cells become texture pixels.
    if (m_PixelScale < 0.0f)
    {
        const Texture* texture = dynamic_pptr_cast<Texture>(IDToPointer(GetTexture()));
        float scale = 1.0f;
        if (texture != nullptr && texture->GetStoredWidth() > 0)
            scale = -m_PixelScale / float(texture->GetStoredWidth());
        m_PixelScale = scale;
        for (CharacterInfo& glyph : m_CharacterRects)
        {
            glyph.vert = Rectf(0.0f, 0.0f, 1.0f / scale, -1.0f / scale);
            glyph.advance /= scale;
        }
        m_LineSpacing /= scale;
    }
    RebuildCharacterTables();
    if (IsDynamic())
        SetUpDynamicFontAfterLoad(mode);
    if ((mode & 1) == 0)
        RefreshAllText();
}

void Font::SetUpDynamicFontAfterLoad(int mode)
{
    if (m_FontNames.empty())
    {
        ErrorStringObject("Font does not contain font names!", GetInstanceID());
        m_FontNames.push_back(EngineString("Arial"));
    }
    LoadFontData();
    if (m_Ascent == 0.0f)
        ReadFontMetrics();
    ResetCachedTexture();
    if (mode == 0 || (mode & 1) != 0)
        InvokeTextureRebuilt();
}

void Font::LoadFontData()
{
    FT_Library library = GetFontLibrary();
    if (m_FontData.empty() || !m_FaceMap.empty() || library == nullptr)
        return;
    const FT_Byte* bytes = reinterpret_cast<const FT_Byte*>(m_FontData.data());
    const FT_Long size = FT_Long(m_FontData.size());
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, bytes, size, 0, &face) != 0)
    {
        ErrorStringObject("Failed to load font from memory", GetInstanceID());
        return;
    }
    const EngineString family(face->family_name != nullptr ? face->family_name : "Unreadeable font name.");
    if (m_FontNames.empty() || m_FontNames.front() != family)
        m_FontNames.insert(m_FontNames.begin(), family);
    const int32_t style = StyleOfFace(face);
    m_FaceMap[FontFaceKey{family, style}] = face;
    // A styled file also serves its family's regular key, drawn with its own style.
    FT_Face plain = nullptr;
    if (style != 0 && FT_New_Memory_Face(library, bytes, size, 0, &plain) == 0)
        m_FaceMap[FontFaceKey{family, 0}] = plain;
}

void Font::ReadFontMetrics()
{
    FT_Face face = nullptr;
    for (const EngineString& name : m_FontNames)
        if ((face = GetFontFace(m_FaceMap, FontFaceKey{name, 0}, m_FallbackFonts)) != nullptr)
            break;
    if (face == nullptr)
        for (const char* name : GetFallbackFontNames())
            if ((face = GetFontFace(m_FaceMap, FontFaceKey{EngineString(name), 0}, m_FallbackFonts)) != nullptr)
                break;
    if (face == nullptr || face->units_per_EM == 0 || FT_Set_Pixel_Sizes(face, FT_UInt(std::max(m_FontSize, 0)), 0) != 0)
        return;
    const float scale = float(face->size->metrics.y_ppem) / float(face->units_per_EM);
    m_Ascent = float(face->ascender) * scale;
    m_LineSpacing = float(face->height) * scale;
}
