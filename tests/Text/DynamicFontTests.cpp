// Dynamic fonts: glyphs rasterised through FreeType into the font's Alpha8 texture (the CPU-image
// path here, the device path in DynamicFontGLESTests.cpp), equal to FreeType's own rendering at
// their recorded rectangles; synthetic styles; pages, rebuilds and growth; broken font data.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <cmath>
#include <string>
#include <vector>
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "Runtime/Text/FontRebuildHooks.h"
#include "tests/Foundation/Logging/LogCapture.h"
#include "tests/Text/TextTestSupport.h"

namespace
{
using namespace texttest;

// Where a recorded glyph's bitmap starts in the texture: the rectangle's corner plus the padding.
struct StoredGlyph
{
    int32_t x, y, width, rows;
    Rectf vert, uv;
    bool flipped;
};

StoredGlyph Stored(Font& font, uint16_t character, int32_t size = 0, int32_t style = 0)
{
    StoredGlyph glyph{};
    font.GetCharacterRenderInfo(character, size, style, glyph.vert, glyph.uv, glyph.flipped);
    const float width = float(font.GetAtlas().textureWidth), height = float(font.GetAtlas().textureHeight);
    const int32_t padding = font.m_CharacterPadding;
    glyph.x = int32_t(std::lround(glyph.uv.x * width)) + padding;
    glyph.y = int32_t(std::lround((glyph.uv.y + glyph.uv.height) * height)) + padding;
    glyph.width = int32_t(std::lround(glyph.uv.width * width)) - 2 * padding;
    glyph.rows = int32_t(std::lround(-glyph.uv.height * height)) - 2 * padding;
    return glyph;
}

bool Request(Font& font, const std::u16string& text, int32_t size = 0, int32_t style = 0)
{
    return font.RequestCharacters(reinterpret_cast<const uint16_t*>(text.data()), int32_t(text.size()), size, style, nullptr, 0, 1.0f);
}

// The first characters DejaVu Sans has a glyph for, from "!" on.
std::u16string DejaVuCharacters(size_t count)
{
    static const std::u16string all = [] {
        std::u16string text;
        FT_Library library = nullptr;
        FT_Face face = nullptr;
        if (FT_Init_FreeType(&library) == 0 && FT_New_Face(library, DejaVuFile("DejaVuSans.ttf").c_str(), 0, &face) == 0)
        {
            for (uint32_t c = 0x21; c < 0xFFFF && text.size() < 3000; ++c)
                if (FT_Get_Char_Index(face, c) != 0)
                    text.push_back(char16_t(c));
            FT_Done_Face(face);
        }
        FT_Done_FreeType(library);
        return text;
    }();
    return all.substr(0, count);
}

class DynamicFontTest : public FontTest
{
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        GetGraphicsCaps().updateTexturesThroughCPUImage = true;
        GetGraphicsCaps().maxTextureSize = 4096;
        m_Sans = ReadFile(DejaVuFile("DejaVuSans.ttf"));
    }
    std::string m_Sans;
};
}

TEST_F(DynamicFontTest, GlyphsSitInTheTextureAsFreeTypeDrawsThem)
{
    for (int32_t padding : {0, 2})
    {
        SCOPED_TRACE(padding);
        Font* font = MakeDynamicFont(m_Sans);
        font->m_CharacterPadding = padding;
        ASSERT_TRUE(font->ResetCachedTexture());
        ASSERT_TRUE(Request(*font, u"mAgj ."));
        const std::vector<uint8_t> pixels = TexturePixels(*font);
        ASSERT_EQ(pixels.size(), 256u * 256u);
        for (char16_t c : std::u16string(u"mAgj."))
        {
            SCOPED_TRACE(int(c));
            const ReferenceGlyph reference = RenderReferenceGlyph(DejaVuFile("DejaVuSans.ttf"), c, 16);
            ASSERT_GT(reference.width * reference.rows, 0);
            const StoredGlyph glyph = Stored(*font, c);
            // A glyph wider than tall is stored turned.
            EXPECT_EQ(glyph.flipped, reference.width > reference.rows);
            EXPECT_EQ(glyph.width, glyph.flipped ? reference.rows : reference.width);
            EXPECT_EQ(glyph.rows, glyph.flipped ? reference.width : reference.rows);
            EXPECT_TRUE(GlyphMatches(pixels, 256, glyph.x, glyph.y, reference, glyph.flipped));
            // The quad is the glyph's own box grown by the padding on every side.
            EXPECT_FLOAT_EQ(glyph.vert.x, float(reference.left - padding));
            EXPECT_FLOAT_EQ(glyph.vert.y, float(reference.top + padding));
            EXPECT_FLOAT_EQ(glyph.vert.width, float(reference.width + 2 * padding));
            EXPECT_FLOAT_EQ(glyph.vert.height, -float(reference.rows + 2 * padding));
            EXPECT_FLOAT_EQ(font->GetCharacterAdvance(c, 0, 0), reference.advance);
            // The padding is empty texture around the bitmap.
            for (int32_t i = 1; i <= padding; ++i)
                EXPECT_EQ(pixels[size_t(glyph.y - i) * 256 + size_t(glyph.x)], 0);
        }
        EXPECT_TRUE(Stored(*font, 'm').flipped);
        // A space has an advance but no bitmap.
        EXPECT_TRUE(font->HasCharacterInTexture(' ', 0, 0));
        EXPECT_GT(font->GetCharacterAdvance(' ', 0, 0), 0.0f);
    }
}

TEST_F(DynamicFontTest, SyntheticStylesAreFreeTypesRenderingUnderTheSameTransform)
{
    Font* font = MakeDynamicFont(m_Sans);
    ASSERT_TRUE(Request(*font, u"Hm", 0, kFontStyleBold));
    ASSERT_TRUE(Request(*font, u"Hm", 0, kFontStyleItalic));
    ASSERT_TRUE(Request(*font, u"Hm", 24, kFontStyleBoldAndItalic));
    const std::vector<uint8_t> pixels = TexturePixels(*font);
    struct Case
    {
        int32_t size, style;
    };
    for (const Case& c : {Case{16, kFontStyleBold}, Case{16, kFontStyleItalic}, Case{24, kFontStyleBoldAndItalic}})
        for (char16_t character : std::u16string(u"Hm"))
        {
            SCOPED_TRACE(testing::Message() << c.style << " " << char(character));
            const ReferenceGlyph reference = RenderReferenceGlyph(DejaVuFile("DejaVuSans.ttf"), character, c.size, c.style);
            const StoredGlyph glyph = Stored(*font, character, c.size, c.style);
            EXPECT_TRUE(GlyphMatches(pixels, 256, glyph.x, glyph.y, reference, glyph.flipped));
            EXPECT_FLOAT_EQ(font->GetCharacterAdvance(character, c.size, c.style), reference.advance);
        }
    // Bold widens the glyph by the transform's 1.25.
    const ReferenceGlyph plain = RenderReferenceGlyph(DejaVuFile("DejaVuSans.ttf"), 'H', 16);
    EXPECT_GT(font->GetCharacterAdvance('H', 0, kFontStyleBold), plain.advance);

    // A bold face draws bold with no transform of its own.
    Font* bold = MakeDynamicFont(ReadFile(DejaVuFile("DejaVuSans-Bold.ttf")));
    ASSERT_TRUE(Request(*bold, u"H", 0, kFontStyleBold));
    const ReferenceGlyph reference = RenderReferenceGlyph(DejaVuFile("DejaVuSans-Bold.ttf"), 'H', 16);
    const StoredGlyph glyph = Stored(*bold, 'H', 0, kFontStyleBold);
    EXPECT_TRUE(GlyphMatches(TexturePixels(*bold), 256, glyph.x, glyph.y, reference, glyph.flipped));
}

TEST_F(DynamicFontTest, RenderingModesHintAndRaster)
{
    struct Case
    {
        int32_t mode;
        int32_t loadFlags;
    };
    for (const Case& c : {Case{kFontRenderingHintedSmooth, FT_LOAD_DEFAULT}, Case{kFontRenderingOSDefault, FT_LOAD_NO_HINTING}})
    {
        Font* font = MakeDynamicFont(m_Sans);
        font->m_FontRenderingMode = c.mode;
        ASSERT_TRUE(Request(*font, u"R"));
        const StoredGlyph glyph = Stored(*font, 'R');
        EXPECT_TRUE(GlyphMatches(TexturePixels(*font), 256, glyph.x, glyph.y, RenderReferenceGlyph(DejaVuFile("DejaVuSans.ttf"), 'R', 16, 0, c.loadFlags),
                                 glyph.flipped))
            << c.mode;
    }
    // One bit per pixel, widened to 0 and 255.
    Font* mono = MakeDynamicFont(m_Sans);
    mono->m_FontRenderingMode = kFontRenderingHintedRaster;
    ASSERT_TRUE(Request(*mono, u"R"));
    const StoredGlyph glyph = Stored(*mono, 'R');
    const std::vector<uint8_t> pixels = TexturePixels(*mono);
    int32_t on = 0;
    for (int32_t r = 0; r < glyph.rows; ++r)
        for (int32_t c = 0; c < glyph.width; ++c)
        {
            const uint8_t value = pixels[size_t(glyph.y + r) * 256 + size_t(glyph.x + c)];
            EXPECT_TRUE(value == 0 || value == 255) << int(value);
            on += value == 255;
        }
    EXPECT_GT(on, 10);

    LogCapture log;
    Font* unknown = MakeDynamicFont(m_Sans);
    unknown->m_FontRenderingMode = 9;
    ASSERT_TRUE(Request(*unknown, u"R"));
    EXPECT_TRUE(unknown->HasCharacterInTexture('R', 0, 0));
    bool logged = false;
    for (const LogCapture::Message& message : log.Messages())
        logged = logged || message.message == "Unknown font rendering mode.";
    EXPECT_TRUE(logged);
}

TEST_F(DynamicFontTest, PagesGrowthAndTheMaximumSize)
{
    Font* font = MakeDynamicFont(m_Sans);
    // Size 16: 128-pixel pages, four of them on the first texture.
    EXPECT_EQ(font->GetAtlas().pageSize, 128u);
    EXPECT_EQ(font->GetAtlas().GetPageCount(), 4);
    ASSERT_TRUE(Request(*font, u"A"));
    EXPECT_EQ(Stored(*font, 'A').x, 0);

    // Every glyph stays in use (no frames pass), so a full texture grows: one side after the other.
    std::vector<std::pair<uint32_t, uint32_t>> sizes{{256, 256}};
    const std::u16string text = DejaVuCharacters(900);
    for (size_t n = 1; n <= text.size(); ++n)
    {
        ASSERT_TRUE(Request(*font, text.substr(0, n)));
        const std::pair<uint32_t, uint32_t> now{font->GetAtlas().textureWidth, font->GetAtlas().textureHeight};
        if (now != sizes.back())
            sizes.push_back(now);
    }
    ASSERT_GE(sizes.size(), 3u);
    EXPECT_EQ(sizes[1], (std::pair<uint32_t, uint32_t>{256, 512}));
    EXPECT_EQ(sizes[2], (std::pair<uint32_t, uint32_t>{512, 512}));
    EXPECT_EQ(FontTexture(*font)->GetStoredWidth(), int32_t(sizes.back().first));
    EXPECT_EQ(FontTexture(*font)->GetStoredHeight(), int32_t(sizes.back().second));
    for (char16_t c : text)
        ASSERT_TRUE(font->HasCharacterInTexture(c, 0, 0)) << int(c);

    // With a maximum of 2048, the request that would need 4096 fails and names the font and 2048.
    GetGraphicsCaps().maxTextureSize = 2048;
    Font* large = MakeDynamicFont(m_Sans, 16, "Large Font");
    LogCapture log;
    bool failed = false;
    for (size_t n = 1; n <= 120 && !failed; ++n)
        failed = !Request(*large, DejaVuCharacters(n), 500);
    ASSERT_TRUE(failed);
    EXPECT_EQ(large->GetAtlas().textureWidth, 2048u);
    EXPECT_EQ(large->GetAtlas().textureHeight, 2048u);
    EXPECT_EQ(FontTexture(*large)->GetStoredHeight(), 2048);
    EXPECT_TRUE(large->GetCharacterRects().empty());
    bool named = false;
    for (const LogCapture::Message& message : log.Messages())
        named = named || message.message ==
                             "Failed to update dynamic font (Large Font) texture; all the needed characters do not fit onto a single texture "
                             "(max size 2048). Try using less text or a smaller font size.";
    EXPECT_TRUE(named);
}

TEST_F(DynamicFontTest, ARebuildKeepsTheGlyphsOfTheFrameAndGrowsWhenTheyAreMost)
{
    TimeManager* time = static_cast<TimeManager*>(Object::Produce(TimeManager::kClassID, 0, kMemBaseObject, kRegisterLocking));
    time->SetDefaultValues();
    time->ResetTime(true);
    time->SetCaptureFrameRate(30);
    SetManagerInContext(kTimeManager, time);

    // How many glyphs the first texture holds.
    const std::u16string text = DejaVuCharacters(900);
    size_t capacity = 0;
    {
        Font* probe = MakeDynamicFont(m_Sans);
        while (capacity < text.size() && probe->GetAtlas().textureHeight == 256)
            ASSERT_TRUE(Request(*probe, text.substr(0, ++capacity)));
        capacity -= 1;
    }
    ASSERT_GT(capacity, 100u);

    Font* font = MakeDynamicFont(m_Sans);
    int notices = 0;
    static int* s_Notices = nullptr;
    s_Notices = &notices;
    FontRebuildHooks hooks;
    hooks.textureRebuilt = [](Font&) { ++*s_Notices; };
    SetFontRebuildHooks(hooks);

    time->Update();
    const std::u16string first = text.substr(0, capacity - 5);
    ASSERT_TRUE(Request(*font, first));
    EXPECT_EQ(notices, 0);
    // The next frame asks for few new glyphs: the texture is rebuilt at its size with these alone.
    time->Update();
    const std::u16string second = text.substr(capacity - 5, 20);
    ASSERT_TRUE(Request(*font, second));
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(font->GetAtlas().textureHeight, 256u);
    for (char16_t c : second)
        EXPECT_TRUE(font->HasCharacterInTexture(c, 0, 0)) << int(c);
    EXPECT_FALSE(font->HasCharacterInTexture(first[0], 0, 0));
    EXPECT_LE(font->GetCharacterRects().size(), second.size() + 5);

    // Asked for more than the texture holds, most of them new: the texture grows first.
    time->Update();
    ASSERT_TRUE(Request(*font, text.substr(0, capacity + 40)));
    EXPECT_EQ(font->GetAtlas().textureHeight, 512u);
    EXPECT_EQ(notices, 2);

    SetManagerInContext(kTimeManager, nullptr);
    Object::DeleteObject(time);
}

TEST_F(DynamicFontTest, ANestedRebuildDuringTheRefreshNotifiesOnce)
{
    Font* font = MakeDynamicFont(m_Sans);
    static Font* s_Font = nullptr;
    static int s_Notices = 0, s_Refreshes = 0;
    s_Font = font;
    s_Notices = 0;
    s_Refreshes = 0;
    FontRebuildHooks hooks;
    // A text laid out again asks for characters of its own, rebuilding the texture once more.
    hooks.refreshAllText = [] {
        if (++s_Refreshes == 1)
        {
            EXPECT_TRUE(Request(*s_Font, DejaVuCharacters(700), 20));
        }
    };
    hooks.textureRebuilt = [](Font&) { ++s_Notices; };
    SetFontRebuildHooks(hooks);
    ASSERT_TRUE(Request(*font, DejaVuCharacters(500)));
    EXPECT_EQ(s_Refreshes, 2);
    EXPECT_EQ(s_Notices, 1);
    EXPECT_TRUE(font->HasCharacterInTexture(DejaVuCharacters(700).back(), 20, 0));
}

TEST_F(DynamicFontTest, CharactersNoFaceHasAreRecordedOnce)
{
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(library, DejaVuFile("DejaVuSans.ttf").c_str(), 0, &face), 0);
    const std::u16string missing = u"\x7f\x80\x85\x9f";
    for (char16_t c : missing)
        ASSERT_EQ(FT_Get_Char_Index(face, c), 0u) << int(c);
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    Font* font = MakeDynamicFont(m_Sans);
    ASSERT_TRUE(Request(*font, missing + u"A"));
    const size_t recorded = font->GetCharacterRects().size();
    EXPECT_EQ(recorded, missing.size() + 1);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Request(*font, missing + u"A"));
    EXPECT_EQ(font->GetCharacterRects().size(), recorded);
    for (char16_t c : missing)
    {
        EXPECT_TRUE(font->HasCharacterInTexture(c, 0, 0));
        EXPECT_EQ(font->GetCharacterAdvance(c, 0, 0), 0.0f);
    }
    // Characters 31 and below are never requested.
    ASSERT_TRUE(Request(*font, u"\x01\x1f"));
    EXPECT_EQ(font->GetCharacterRects().size(), recorded);
}

TEST_F(DynamicFontTest, FontDataThatIsNoFontFileFallsBackWithoutCrashing)
{
    Font* good = MakeDynamicFont(m_Sans, 16, "Good");
    LogCapture log;
    // Named after the good font's family, whose face the fallback has open.
    Font* broken = MakeDynamicFont(std::string(4000, 'x'), 16, "DejaVu Sans");
    int failures = 0;
    for (const LogCapture::Message& message : log.Messages())
        failures += message.message == "Failed to load font from memory";
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(broken->GetFaceMap().empty());
    broken->m_FallbackFonts.push_back(PPtr<Font>(good));
    ASSERT_TRUE(Request(*broken, u"Ab"));
    EXPECT_FLOAT_EQ(broken->GetCharacterAdvance('A', 0, 0), RenderReferenceGlyph(DejaVuFile("DejaVuSans.ttf"), 'A', 16).advance);
    // Without a fallback nothing draws: the glyphs are recorded empty, and nothing breaks.
    Font* alone = MakeDynamicFont(std::string("\0\1\0\0", 4), 16, "Nothing Installed");
    ASSERT_TRUE(Request(*alone, u"Ab"));
    EXPECT_EQ(alone->GetCharacterAdvance('A', 0, 0), 0.0f);
    EXPECT_TRUE(alone->HasCharacterInTexture('A', 0, 0));
}

TEST_F(DynamicFontTest, AFontWithoutATextureMakesNoGlyphs)
{
    Font* font = MakeDynamicFont(m_Sans);
    font->m_Texture = PPtr<Texture>();
    EXPECT_FALSE(Request(*font, u"A"));
    EXPECT_FALSE(font->ResetCachedTexture());
    // A static font asks nothing of its texture.
    font->m_ConvertCase = 0;
    EXPECT_TRUE(Request(*font, u"A"));
}

TEST_F(DynamicFontTest, MetricsComeFromTheFaceAtTheFontSize)
{
    Font* font = MakeDynamicFont(m_Sans, 20);
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(library, DejaVuFile("DejaVuSans.ttf").c_str(), 0, &face), 0);
    EXPECT_FLOAT_EQ(font->m_Ascent, float(face->ascender) * 20.0f / float(face->units_per_EM));
    EXPECT_FLOAT_EQ(font->m_LineSpacing, float(face->height) * 20.0f / float(face->units_per_EM));
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    // The file's family goes first among the names.
    ASSERT_EQ(font->m_FontNames.size(), 2u);
    EXPECT_EQ(font->m_FontNames[0], "DejaVu Sans");
    EXPECT_EQ(font->m_FontNames[1], "Test Font");
}

TEST_F(DynamicFontTest, ARebuildAsksAgainForTheCharactersOfItsGlyphs)
{
    // With a start offset, a glyph's table index is its character less the offset: the rebuild
    // asks for the character again, not for the index.
    Font* font = MakeDynamicFont(m_Sans);
    font->m_AsciiStartOffset = 32;
    const std::u16string text = DejaVuCharacters(500);
    ASSERT_TRUE(Request(*font, text));
    EXPECT_GT(font->GetAtlas().textureHeight, 256u);  // it was rebuilt, larger
    EXPECT_EQ(font->GetCharacterRects().size(), text.size());
    for (char16_t c : text)
        ASSERT_TRUE(font->HasCharacterInTexture(c, 0, 0)) << int(c);
    EXPECT_EQ(font->GetCharacterRects().front().index, uint32_t(text.front() - 32));
}

// Glyphs that no texture can hold (here a size-500 font drawn at 40 pixels a point, 20000 pixels
// high) are measured, never rendered, recorded without pixels and warned about once; a request
// whose glyphs keep filling the texture renders each glyph a bounded number of times and returns.
TEST_F(DynamicFontTest, GlyphsLargerThanAnyTextureAreLeftOutAndRequestsRenderABoundedNumberOfTimes)
{
    Font* font = MakeDynamicFont(m_Sans, 16, "Huge Glyphs");
    const std::u16string text = u"ABAB";
    LogCapture log;
    auto requestHuge = [&](const std::u16string& characters) {
        return font->RequestCharacters(reinterpret_cast<const uint16_t*>(characters.data()), int32_t(characters.size()), 500, 0, nullptr, 0, 40.0f);
    };
    ASSERT_TRUE(requestHuge(text));
    EXPECT_EQ(font->GetGlyphRenderCount(), 2u);
    ASSERT_TRUE(requestHuge(text + u"C"));
    EXPECT_EQ(font->GetGlyphRenderCount(), 3u);
    EXPECT_TRUE(font->HasCharacterInTexture('A', 500, 0));
    EXPECT_GT(font->GetCharacterAdvance('A', 500, 0), 0.0f);
    Rectf vert, uv;
    bool flipped = true;
    font->GetCharacterRenderInfo('B', 500, 0, vert, uv, flipped);
    EXPECT_EQ(uv.width, 0.0f);
    int warnings = 0;
    for (const LogCapture::Message& message : log.Messages())
        warnings += message.message.find("Font 'Huge Glyphs': the glyph of character 65 at size 500 takes ") == 0 &&
                    message.message.find(", more than the largest font texture (4096); glyphs that large are left out.") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(log.Messages().size(), 1u);

    // On a device whose textures stop at 512, glyphs of 200 pixels fill it after a few: the request
    // grows, rebuilds and gives up, each glyph drawn once a pass at most.
    GetGraphicsCaps().maxTextureSize = 512;
    Font* filling = MakeDynamicFont(m_Sans, 16, "Filling");
    const std::u16string many = DejaVuCharacters(40);
    const bool fitted = Request(*filling, many, 200);
    EXPECT_FALSE(fitted);
    EXPECT_LE(filling->GetGlyphRenderCount(), uint64_t(Font::kMaxRequestPasses) * many.size());
    EXPECT_GT(filling->GetGlyphRenderCount(), 0u);
}
