// The dynamic half of Font: glyphs rasterised through FreeType on request, packed into the font's
// Alpha8 texture, and the texture's rebuild and growth when it is full.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_OUTLINE_H
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Foundation/Containers/ScopedTempBuffer.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Objects/Managers/BuiltinResourceManager.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/FontRebuildHooks.h"
#include "Runtime/Text/FontTextureWriter.h"
#include "Runtime/Text/FreeTypeLibrary.h"

struct Font::RenderedGlyph
{
    int32_t width = 0, rows = 0, pitch = 0;
    Rectf quad;
    float advance = 0.0f;
    const uint8_t* bitmap = nullptr;  // 8-bit grey, valid until the next FreeType call
    // Measured larger than the largest texture page: not rendered, width and rows as measured.
    bool oversized = false;
};

namespace
{
    // Rebuilds in progress; the scripts hear of a rebuild once, from the outermost request.
    int32_t s_RebuildNesting = 0;  // main thread only

    struct FontScriptMethods
    {
        bool built = false;
        ScriptingMethodPtr invokeTextureRebuilt = nullptr;
    };
    FontScriptMethods s_ScriptMethods;
    bool s_ScriptCacheRegistered = false;

    void BuildFontScriptMethods()
    {
        s_ScriptMethods.invokeTextureRebuilt = FindScriptingMethodOptional("VexelEngine.dll", "VexelEngine", "Font", "InvokeTextureRebuilt_Internal");
        s_ScriptMethods.built = true;
    }
    void ClearFontScriptMethods() { s_ScriptMethods = FontScriptMethods(); }

    ScriptingMethodPtr GetInvokeTextureRebuiltMethod()
    {
        if (!s_ScriptCacheRegistered)
        {
            s_ScriptCacheRegistered = true;
            RegisterScriptClassCacheCallbacks(&BuildFontScriptMethods, &ClearFontScriptMethods);
        }
        if (!s_ScriptMethods.built)
            BuildFontScriptMethods();
        return s_ScriptMethods.invokeTextureRebuilt;
    }

    int32_t CurrentFrame()
    {
        const TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? int32_t(time->GetFrameCount()) : 0;
    }

    FT_Int32 LoadFlagsOfRenderingMode(int32_t mode, InstanceID font)
    {
        switch (mode)
        {
            case kFontRenderingSmooth:
            case kFontRenderingOSDefault: return FT_LOAD_NO_HINTING;
            case kFontRenderingHintedSmooth: return FT_LOAD_DEFAULT;
            case kFontRenderingHintedRaster: return FT_LOAD_TARGET_MONO;
            default:
                ErrorStringObject("Unknown font rendering mode.", font);
                return FT_LOAD_NO_HINTING;
        }
    }

    Texture2D* GetFontTexture(const PPtr<Texture>& texture) { return dynamic_pptr_cast<Texture2D>(texture.Get()); }

    // The side of the largest page a font texture can ever have.
    int32_t LargestAtlasSide() { return std::max(std::min(GetGraphicsCaps().maxTextureSize, int32_t(Font::kMaxTextureSize)), 1); }

    // Where a request takes each character's size and style from: the format stack, or, after a
    // rebuild, the glyphs of the current frame beside the requested characters (size -1: stack).
    struct CharacterOverrides
    {
        dynamic_array<uint16_t> characters{kMemFont};
        dynamic_array<int32_t> sizes{kMemFont};
        dynamic_array<int32_t> styles{kMemFont};

        void Add(uint16_t character, int32_t size, int32_t style)
        {
            characters.push_back(character);
            sizes.push_back(size);
            styles.push_back(style);
        }
    };

    struct FormatEntry
    {
        int32_t style, size;
    };

    void ApplyFormatChange(dynamic_array<FormatEntry>& stack, const TextFormatChange& change)
    {
        if (change.IsClosing())
        {
            if (stack.size() > 1)
                stack.pop_back();
            return;
        }
        FormatEntry entry = stack.back();
        if (change.flags & kTextFormatBold)
            entry.style |= kFontStyleBold;
        if (change.flags & kTextFormatItalic)
            entry.style |= kFontStyleItalic;
        if (change.flags & kTextFormatSize)
            entry.size = change.size;
        stack.push_back(entry);
    }
}

bool Font::ResetCachedTexture()
{
    if (!IsDynamic())
        return true;
    m_CharacterRects.clear();
    RebuildCharacterTables();

    const int32_t maxSize = std::min(GetGraphicsCaps().maxTextureSize, int32_t(kMaxTextureSize));
    if (int64_t(m_Atlas.textureWidth) > maxSize || int64_t(m_Atlas.textureHeight) > maxSize)
    {
        ErrorStringObject(FormatString("Failed to update dynamic font (%s) texture; all the needed characters do not fit onto a single "
                                       "texture (max size %i). Try using less text or a smaller font size.",
                                       EscapeForLog(GetName()).c_str(), maxSize)
                              .c_str(),
                          GetInstanceID());
        m_Atlas.textureWidth = m_Atlas.textureHeight = uint32_t(std::max(maxSize, 1));
        return false;
    }
    Texture2D* texture = GetFontTexture(m_Texture);
    if (texture == nullptr)
        return false;
    FontTextureWriter writer(*texture);
    if (!writer.Recreate(int32_t(m_Atlas.textureWidth), int32_t(m_Atlas.textureHeight), false))
        return false;
    writer.Clear();
    m_Atlas.Reset();
    m_Atlas.SetPageSizeForFont(m_FontSize);
    return true;
}

void Font::GrowTexture(int32_t largestSize) { m_Atlas.Grow(largestSize); }

void Font::RenderGlyph(uint32_t character, int32_t size, int32_t style, float pixelsPerPoint, RenderedGlyph& out)
{
    out = RenderedGlyph();
    if (size == 0)
        size = m_FontSize;
    FT_Face face = FindFontFace(m_FaceMap, m_FontNames, m_FallbackFonts, style, character);
    if (face == nullptr)
    {
        Font* builtin = dynamic_pptr_cast<Font>(GetBuiltinResourceManager().GetResource(kClassID, "Arial.ttf"));
        if (builtin != nullptr && builtin != this)
            face = FindFontFace(builtin->m_FaceMap, builtin->m_FontNames, builtin->m_FallbackFonts, style, character);
    }
    FT_Library library = GetFontLibrary();
    if (face == nullptr || library == nullptr || !(pixelsPerPoint > 0.0f))
        return;

    // Styles the face lacks are drawn synthetically: widened for bold, sheared for italic.
    const bool boldFace = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0, italicFace = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    FT_Matrix transform;
    transform.xx = (style & kFontStyleBold) != 0 && !boldFace ? FT_Fixed(1.25 * 0x10000) : FT_Fixed(0x10000);
    transform.xy = (style & kFontStyleItalic) != 0 && !italicFace ? FT_Fixed(0.25 * 0x10000) : FT_Fixed(0);
    transform.yx = 0;
    transform.yy = 0x10000;
    FT_Set_Transform(face, &transform, nullptr);
    const double height = double(size) * double(pixelsPerPoint) * 64.0;
    if (!(height >= 0.0 && height < 1e9) || FT_Set_Char_Size(face, 0, FT_F26Dot6(height), 72, 72) != 0)
        return;
    const FT_UInt glyph = FT_Get_Char_Index(face, character);
    if (glyph == 0)
        return;
    const FT_Int32 flags = LoadFlagsOfRenderingMode(m_FontRenderingMode, GetInstanceID());
    if (FT_Load_Glyph(face, glyph, flags) != 0)
        return;
    FT_GlyphSlot slot = face->glyph;
    ++m_GlyphRenderCount;
    out.advance = std::floor(float(slot->advance.x) / 64.0f / pixelsPerPoint + 0.5f);
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE)
    {
        // Measured before rendering: an outline larger than any texture page is never drawn (the
        // bitmap of a hostile or vastly scaled outline could take seconds and gigabytes). The
        // control box holds the transformed outline; a pixel of margin on each side.
        FT_BBox box;
        FT_Outline_Get_CBox(&slot->outline, &box);
        const int64_t width = (int64_t(box.xMax) - int64_t(box.xMin)) / 64 + 2, rows = (int64_t(box.yMax) - int64_t(box.yMin)) / 64 + 2;
        const int64_t largest = LargestAtlasSide();
        if (std::max(width, rows) > largest)
        {
            out.oversized = true;
            out.width = int32_t(std::min<int64_t>(width, INT32_MAX));
            out.rows = int32_t(std::min<int64_t>(rows, INT32_MAX));
            return;
        }
    }
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_Render_Mode(FT_LOAD_TARGET_MODE(flags))) != 0)
        return;
    const FT_Bitmap* bitmap = &slot->bitmap;
    if (bitmap->pixel_mode != FT_PIXEL_MODE_GRAY)
    {
        FT_Bitmap* converted = GetFontConversionBitmap();
        if (FT_Bitmap_Convert(library, bitmap, converted, 4) != 0)
            return;
        if (converted->num_grays != 256 && converted->num_grays > 1)
        {
            const unsigned levels = unsigned(converted->num_grays - 1);
            const size_t bytes = size_t(converted->rows) * size_t(std::abs(converted->pitch));
            for (size_t i = 0; i < bytes; ++i)
                converted->buffer[i] = uint8_t(unsigned(converted->buffer[i]) * 255u / levels);
        }
        bitmap = converted;
    }
    if (bitmap->pitch < 0)
        return;

    out.width = int32_t(bitmap->width);
    out.rows = int32_t(bitmap->rows);
    out.pitch = bitmap->pitch;
    out.quad = Rectf(float(slot->bitmap_left) / pixelsPerPoint, float(slot->bitmap_top) / pixelsPerPoint, float(out.width) / pixelsPerPoint,
                     -float(out.rows) / pixelsPerPoint);
    if (out.width != 0 && out.rows != 0)
        out.bitmap = bitmap->buffer;
}

bool Font::AddCharacterToTexture(uint32_t character, int32_t size, int32_t style, float pixelsPerPoint)
{
    Texture2D* texture = GetFontTexture(m_Texture);
    if (texture == nullptr)
        return false;
    RenderedGlyph glyph;
    RenderGlyph(character, size, style | int32_t(m_DefaultStyle), pixelsPerPoint, glyph);
    // Stored values outside 0..4096 cannot describe an atlas: they count as 0 or the limit.
    const int32_t padding = std::clamp(m_CharacterPadding, 0, int32_t(kMaxTextureSize));
    const int32_t spacing = std::clamp(m_CharacterSpacing, 0, int32_t(kMaxTextureSize));
    const int64_t largest = LargestAtlasSide(), margin = int64_t(spacing) + 2 * int64_t(padding);
    if (glyph.oversized || std::max(glyph.width, glyph.rows) + margin > largest)
    {
        // No texture can ever hold it: recorded without pixels (it keeps its advance), so the
        // request goes on and the glyph is not drawn again until the next rebuild.
        if (!m_WarnedOversizedGlyph)
            WarningStringObject(FormatString("Font '%s': the glyph of character %u at size %d takes %dx%d pixels, more than the largest font "
                                             "texture (%d); glyphs that large are left out.",
                                             EscapeForLog(GetName()).c_str(), character, size == 0 ? m_FontSize : size, glyph.width,
                                             glyph.rows, int32_t(largest)).c_str(),
                                GetInstanceID());
        m_WarnedOversizedGlyph = true;
        CharacterInfo info;
        info.index = uint32_t(int32_t(character) - m_AsciiStartOffset);
        info.advance = glyph.advance;
        info.size = size == m_FontSize ? 0 : size;
        info.style = style;
        info.lastUsedFrame = CurrentFrame();
        m_CharacterRects.push_back(info);
        InsertIntoTables(info);
        return true;
    }

    // A glyph wider than tall is stored turned by 90 degrees; rows are always stored tight.
    int32_t width = glyph.width, rows = glyph.rows, pitch = glyph.pitch;
    const uint8_t* bitmap = glyph.bitmap;
    bool flipped = false;
    ScopedTempBuffer copy;
    if (bitmap != nullptr && width > rows)
    {
        uint8_t* turned = static_cast<uint8_t*>(copy.Allocate(size_t(width) * size_t(rows)));
        for (int32_t r = 0; r < width; ++r)
            for (int32_t c = 0; c < rows; ++c)
                turned[r * rows + c] = bitmap[(rows - 1 - c) * pitch + (width - 1 - r)];
        std::swap(width, rows);
        pitch = width;
        bitmap = turned;
        flipped = true;
    }
    else if (bitmap != nullptr && pitch > width)
    {
        uint8_t* tight = static_cast<uint8_t*>(copy.Allocate(size_t(width) * size_t(rows)));
        for (int32_t r = 0; r < rows; ++r)
            std::memcpy(tight + r * width, bitmap + r * pitch, size_t(width));
        pitch = width;
        bitmap = tight;
    }

    Rectf quad = glyph.quad;
    quad.x -= float(padding);
    quad.y += float(padding);
    quad.width += float(2 * padding);
    quad.height -= float(2 * padding);

    int32_t x = 0, y = 0;
    if (!m_Atlas.Place(width + spacing + 2 * padding, rows + spacing + 2 * padding, x, y))
        return false;
    FontTextureWriter writer(*texture);
    if (bitmap != nullptr)
        writer.WriteGlyph(x + padding, y + padding, width, rows, pitch, bitmap);

    const float textureWidth = float(m_Atlas.textureWidth), textureHeight = float(m_Atlas.textureHeight);
    CharacterInfo info;
    info.index = uint32_t(int32_t(character) - m_AsciiStartOffset);
    info.uv = Rectf(float(x) / textureWidth, float(y + rows + 2 * padding) / textureHeight, float(width + 2 * padding) / textureWidth,
                    -float(rows + 2 * padding) / textureHeight);
    info.vert = quad;
    info.advance = glyph.advance;
    info.size = size == m_FontSize ? 0 : size;
    info.style = style;
    info.lastUsedFrame = CurrentFrame();
    info.flipped = flipped;
    m_CharacterRects.push_back(info);
    InsertIntoTables(info);
    return true;
}

bool Font::RequestCharacters(const uint16_t* characters, int32_t count, int32_t size, int32_t style, const TextFormatChange* changes,
                             int32_t changeCount, float pixelsPerPoint)
{
    if (!IsDynamic())
        return true;
    if (GetFontTexture(m_Texture) == nullptr && !ResetCachedTexture())
        return false;
    count = characters != nullptr ? std::max(count, 0) : 0;
    changeCount = changes != nullptr ? std::max(changeCount, 0) : 0;

    CharacterOverrides overrides;
    bool rebuilt = false, changed = false;
    int32_t largestSize = 0;
    dynamic_array<FormatEntry> stack(kMemTempAlloc);
    for (int32_t pass = 0;; ++pass)
    {
        const uint16_t* text = rebuilt ? overrides.characters.data() : characters;
        const int32_t length = rebuilt ? int32_t(overrides.characters.size()) : count;
        stack.clear();
        stack.push_back(FormatEntry{style, size});
        bool full = false;
        int32_t next = 0;
        for (int32_t i = 0; i < length;)
        {
            // The tag's own characters are not requested.
            for (; next < changeCount && changes[next].start <= i; ++next)
            {
                ApplyFormatChange(stack, changes[next]);
                i += std::max(changes[next].length, 0);
            }
            if (i >= length)
                break;
            int32_t glyphSize = stack.back().size, glyphStyle = stack.back().style;
            if (rebuilt && overrides.sizes[size_t(i)] != -1)
            {
                glyphSize = overrides.sizes[size_t(i)];
                glyphStyle = overrides.styles[size_t(i)];
            }
            if (glyphSize == m_FontSize)
                glyphSize = 0;
            glyphSize = std::min(glyphSize, int32_t(kMaxFontSize));
            largestSize = std::max(largestSize, glyphSize);
            const uint16_t character = text[i];
            if (character > 31 && !HasCharacterInTexture(character, glyphSize, glyphStyle))
            {
                if (!AddCharacterToTexture(character, glyphSize, glyphStyle, pixelsPerPoint))
                {
                    full = true;
                    break;
                }
                changed = true;
            }
            ++i;
        }
        if (!full)
            break;
        // Each pass renders every character once at most; growth ends any sound request well
        // before this (a stored atlas that does not grow ends here instead of spinning).
        if (pass + 1 >= kMaxRequestPasses)
        {
            ErrorStringObject(FormatString("Failed to update dynamic font (%s) texture; its characters did not fit after %d attempts.",
                                           EscapeForLog(GetName()).c_str(), int32_t(kMaxRequestPasses)).c_str(),
                              GetInstanceID());
            return false;
        }

        // Full: keep what this request and the current frame need, growing the texture when that
        // is most of what it holds (or when a rebuild was not enough), and start again.
        if (!rebuilt)
        {
            const int32_t frame = CurrentFrame();
            for (int32_t i = 0; i < count; ++i)
                overrides.Add(characters[i], -1, -1);
            auto addUsed = [&](const CharacterInfo& glyph) {
                if (!glyph.IsEmpty() && glyph.lastUsedFrame == frame)
                    overrides.Add(uint16_t(int64_t(glyph.index) + m_AsciiStartOffset), glyph.size, glyph.style);
            };
            for (const CharacterInfo& glyph : m_DirectTable)
                addUsed(glyph);
            for (const CharacterInfo& glyph : m_SortedTable)
                addUsed(glyph);
            rebuilt = true;
            if (double(overrides.characters.size()) > 0.8 * double(m_CharacterRects.size()))
                GrowTexture(largestSize);
        }
        else
            GrowTexture(largestSize);
        if (!ResetCachedTexture())
            return false;
    }

    if (changed)
        if (Texture2D* texture = GetFontTexture(m_Texture))
            FontTextureWriter(*texture).ApplyCPUImage();
    if (rebuilt)
    {
        ++s_RebuildNesting;
        RefreshAllText();
        --s_RebuildNesting;
        if (s_RebuildNesting == 0)
            InvokeTextureRebuilt();
    }
    return true;
}

void Font::InvokeTextureRebuilt()
{
    if (GetFontRebuildHooks().textureRebuilt != nullptr)
        GetFontRebuildHooks().textureRebuilt(*this);
    if (ScriptingGetDomain() == nullptr)
        return;
    ScriptingMethodPtr method = GetInvokeTextureRebuiltMethod();
    if (method == nullptr)
        return;
    ScriptingObject wrapper = ScriptingWrapperForInstanceID(GetInstanceID(), 0);
    if (wrapper == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.Arguments().AddObject(wrapper);
    invocation.objectInstanceIDContextForException = GetInstanceID();
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
}

void RebuildAllDynamicFonts()
{
    dynamic_array<Object*> fonts(kMemTempAlloc);
    Object::FindAllDerivedObjects(Font::kClassID, fonts, false);
    for (Object* font : fonts)
        static_cast<Font*>(font)->ResetCachedTexture();
    RefreshAllText();
}
