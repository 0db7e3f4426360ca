// The text generator over a dynamic font of DejaVu Sans at 16 pixels: quads, index lists, cursor
// positions and the rectangle, with every expected advance and metric taken from FreeType's own
// reading of the font file (never from stored images). Line breaks, wrapping, tabs, alignment,
// rich-text tags, kerning, the material limit and the cut of long texts.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <cmath>
#include <string>
#include <vector>
#include "Runtime/Text/TextLayout.h"
#include "tests/Foundation/Logging/LogCapture.h"
#include "tests/Text/TextTestSupport.h"

namespace
{
using namespace texttest;

// The face's line metrics at a pixel size as FreeType reads them.
struct FaceMetrics
{
    float ascent = 0.0f, lineSpacing = 0.0f;
};
FaceMetrics DejaVuMetrics(int32_t size)
{
    FaceMetrics metrics;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) == 0 && FT_New_Face(library, DejaVuFile("DejaVuSans.ttf").c_str(), 0, &face) == 0)
    {
        FT_Set_Pixel_Sizes(face, FT_UInt(size), 0);
        const float scale = float(face->size->metrics.y_ppem) / float(face->units_per_EM);
        metrics.ascent = float(face->ascender) * scale;
        metrics.lineSpacing = float(face->height) * scale;
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return metrics;
}

// One layout's results, copied out of the pass.
struct LaidOut
{
    std::vector<TextVertex> vertices;
    std::vector<std::vector<uint16_t>> indices;
    std::vector<Vector2f> cursors;
    int32_t materials = 0;
    int32_t characters = 0;
    Rectf rect;
    float lineHeight = 0.0f;
};

struct Settings
{
    float wrapWidth = 0.0f;
    bool richText = true;
    int32_t alignment = 0;
    float tabSize = 4.0f;
    float lineSpacing = 1.0f;
    int32_t style = 0;
    bool pixelCorrection = false;
};

class TextLayoutTest : public FontTest
{
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        GetGraphicsCaps().updateTexturesThroughCPUImage = true;
        m_File = DejaVuFile("DejaVuSans.ttf");
        m_Font = MakeDynamicFont(ReadFile(m_File), 16);
        m_Metrics = DejaVuMetrics(16);
    }

    LaidOut Lay(const std::u16string& text, const Settings& settings = Settings())
    {
        LaidOut out;
        std::vector<TextVertex> buffer(text.size() * 4 + 4);
        TextLayout layout(reinterpret_cast<const uint16_t*>(text.data()), int32_t(text.size()), *m_Font, ColorRGBA32(255, 255, 255, 255), 0,
                          settings.wrapWidth, settings.richText, settings.style, settings.lineSpacing, 1.0f, settings.alignment, settings.tabSize,
                          settings.pixelCorrection, buffer.data());
        layout.Setup();
        layout.Layout();
        out.characters = layout.GetCharacterCount();
        out.vertices.assign(buffer.begin(), buffer.begin() + size_t(out.characters + 1) * 4);
        for (int k = 0; k < TextLayout::kMaxMaterials; ++k)
            out.indices.emplace_back(layout.GetIndices(k).begin(), layout.GetIndices(k).end());
        out.cursors.assign(layout.GetCursorPositions().begin(), layout.GetCursorPositions().end());
        out.materials = layout.GetMaterialCount();
        out.rect = layout.GetTextRect();
        out.lineHeight = layout.GetBaseLineHeight();
        return out;
    }

    // FreeType's rounded advance of a character at the font's size.
    float Advance(char16_t c) { return RenderReferenceGlyph(m_File, c, 16).advance; }

    std::string m_File;
    Font* m_Font = nullptr;
    FaceMetrics m_Metrics;
};

// The six indices of character i's quad.
std::vector<uint16_t> QuadIndices(uint16_t i)
{
    const uint16_t b = uint16_t(i * 4);
    return {uint16_t(b + 1), uint16_t(b + 2), b, uint16_t(b + 2), uint16_t(b + 3), b};
}
}

TEST_F(TextLayoutTest, TheFontsLineMetricsAreFreeTypes)
{
    ASSERT_GT(m_Metrics.lineSpacing, 0.0f);
    EXPECT_FLOAT_EQ(m_Font->m_LineSpacing, m_Metrics.lineSpacing);
    EXPECT_FLOAT_EQ(m_Font->m_Ascent, m_Metrics.ascent);
}

TEST_F(TextLayoutTest, AnEmptyTextIsOneInvisibleQuadWithOneCursor)
{
    const LaidOut out = Lay(u"");
    EXPECT_EQ(out.characters, 0);
    ASSERT_EQ(out.vertices.size(), 4u);
    for (const std::vector<uint16_t>& list : out.indices)
        EXPECT_TRUE(list.empty());
    ASSERT_EQ(out.cursors.size(), 1u);
    EXPECT_EQ(out.cursors[0].x, 0.0f);
    EXPECT_EQ(out.cursors[0].y, 0.0f);
    EXPECT_EQ(out.rect.width, 0.0f);
    EXPECT_FLOAT_EQ(out.rect.height, m_Metrics.lineSpacing);
    EXPECT_EQ(out.materials, 1);
}

TEST_F(TextLayoutTest, GlyphsAdvanceByFreeTypesAdvancesAndSitOnTheBaseline)
{
    const LaidOut out = Lay(u"Vex");
    ASSERT_EQ(out.cursors.size(), 4u);
    EXPECT_FLOAT_EQ(out.cursors[1].x, Advance('V'));
    EXPECT_FLOAT_EQ(out.cursors[2].x, Advance('V') + Advance('e'));
    EXPECT_FLOAT_EQ(out.cursors[3].x, Advance('V') + Advance('e') + Advance('x'));
    EXPECT_FLOAT_EQ(out.rect.width, out.cursors[3].x);
    EXPECT_FLOAT_EQ(out.rect.height, m_Metrics.lineSpacing);
    // "x" stands on the baseline, the ascent below the line top.
    Rectf vert, uv;
    bool flipped = false;
    m_Font->GetCharacterRenderInfo('x', 16, 0, vert, uv, flipped);
    EXPECT_FLOAT_EQ(vert.y, float(RenderReferenceGlyph(m_File, 'x', 16).top));
    EXPECT_FLOAT_EQ(out.vertices[2 * 4 + 0].position.y, m_Metrics.ascent - vert.y);
    EXPECT_FLOAT_EQ(out.vertices[2 * 4 + 3].position.y, m_Metrics.ascent - (vert.y + vert.height));
    EXPECT_FLOAT_EQ(out.vertices[2 * 4 + 1].position.x - out.vertices[2 * 4 + 0].position.x, vert.width);
    // One quad per glyph, in order.
    std::vector<uint16_t> expected;
    for (uint16_t i = 0; i < 3; ++i)
        for (uint16_t index : QuadIndices(i))
            expected.push_back(index);
    EXPECT_EQ(out.indices[0], expected);
}

TEST_F(TextLayoutTest, BoldTagsDrawTheirTextBoldAndTheTagCharactersInvisible)
{
    const LaidOut out = Lay(u"a<b>c</b>d");
    // The layout asked the font for the bold glyph.
    const float boldC = m_Font->GetCharacterAdvance('c', 16, kFontStyleBold);
    ASSERT_EQ(out.cursors.size(), 11u);
    ASSERT_GT(boldC, 0.0f);
    EXPECT_NE(boldC, m_Font->GetCharacterAdvance('c', 16, 0)) << "the synthetic bold is wider";
    const float a = Advance('a');
    for (int i = 1; i <= 4; ++i)
        EXPECT_FLOAT_EQ(out.cursors[size_t(i)].x, a) << i;
    for (int i = 5; i <= 9; ++i)
        EXPECT_FLOAT_EQ(out.cursors[size_t(i)].x, a + boldC) << i;
    EXPECT_FLOAT_EQ(out.cursors[10].x, a + boldC + Advance('d'));
    // Only a, c and d have indices; the tags' quads are points.
    std::vector<uint16_t> expected;
    for (uint16_t i : {0, 4, 9})
        for (uint16_t index : QuadIndices(i))
            expected.push_back(index);
    EXPECT_EQ(out.indices[0], expected);
    for (int i : {1, 2, 3, 5, 6, 7, 8})
        for (int k = 1; k < 4; ++k)
            EXPECT_EQ(out.vertices[size_t(i * 4 + k)].position.x, out.vertices[size_t(i * 4)].position.x) << i;
    // c's quad is the bold glyph's.
    Rectf vert, uv;
    bool flipped = false;
    m_Font->GetCharacterRenderInfo('c', 16, kFontStyleBold, vert, uv, flipped);
    EXPECT_FLOAT_EQ(out.vertices[17].position.x - out.vertices[16].position.x, vert.width);
}

TEST_F(TextLayoutTest, WithRichTextOffOrUnbalancedTagsTheTagsAreCharacters)
{
    struct Case
    {
        const char16_t* text;
        bool richText;
        size_t quads;
    };
    const Case cases[] = {{u"a<b>c</b>d", false, 10}, {u"a<b>c", true, 5}, {u"a</b>c", true, 6}, {u"<i>x</b>", true, 8}};
    for (const Case& c : cases)
    {
        Settings settings;
        settings.richText = c.richText;
        const LaidOut out = Lay(c.text, settings);
        EXPECT_EQ(out.indices[0].size(), c.quads * 6) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
        EXPECT_FLOAT_EQ(out.cursors[2].x, Advance(c.text[0]) + Advance(c.text[1]));
    }
}

TEST_F(TextLayoutTest, ASizeTagOfZeroIsTheBaseSizeAndOthersScaleTheLine)
{
    const LaidOut zero = Lay(u"<size=0>a</size>");
    EXPECT_FLOAT_EQ(zero.cursors[9].x - zero.cursors[8].x, Advance('a'));
    EXPECT_FLOAT_EQ(zero.rect.height, m_Metrics.lineSpacing);
    const LaidOut big = Lay(u"<size=32>a</size>");
    EXPECT_FLOAT_EQ(big.cursors[10].x - big.cursors[9].x, RenderReferenceGlyph(m_File, 'a', 32).advance);
    EXPECT_FLOAT_EQ(big.rect.height, m_Metrics.lineSpacing * 2.0f);
}

TEST_F(TextLayoutTest, TabsMoveToTheNextStop)
{
    const float space = Advance(' ');
    ASSERT_GT(space, 0.0f);
    Settings settings;
    settings.tabSize = 8.9f;  // truncated to 8 spaces
    const float stop = std::trunc(8.0f * space);
    const LaidOut out = Lay(u"\t\tx", settings);
    EXPECT_FLOAT_EQ(out.cursors[1].x, stop);
    EXPECT_FLOAT_EQ(out.cursors[2].x, 2.0f * stop);
    // From inside a stop to the next one.
    const LaidOut inside = Lay(u"a\tb", settings);
    EXPECT_FLOAT_EQ(inside.cursors[2].x, stop);
    // Tabs draw nothing.
    EXPECT_EQ(out.indices[0], QuadIndices(2));
}

TEST_F(TextLayoutTest, ATabSizeOfZeroStillAdvancesByAWholeStop)
{
    Settings settings;
    settings.tabSize = 0.0f;
    const LaidOut out = Lay(u"\t\t", settings);
    EXPECT_TRUE(std::isfinite(out.cursors[1].x));
    EXPECT_FLOAT_EQ(out.cursors[1].x, std::trunc(Advance(' ')));
    EXPECT_FLOAT_EQ(out.cursors[2].x, 2.0f * std::trunc(Advance(' ')));
}

TEST_F(TextLayoutTest, LineFeedsStartLinesOneLineHeightPlusSpacingDown)
{
    Settings settings;
    settings.lineSpacing = 1.5f;
    const float extra = m_Metrics.lineSpacing * 0.5f;
    const LaidOut out = Lay(u"ab\ncd\n", settings);
    EXPECT_EQ(out.cursors[3].x, 0.0f);
    EXPECT_FLOAT_EQ(out.cursors[3].y, m_Metrics.lineSpacing + extra);
    EXPECT_FLOAT_EQ(out.cursors[6].y, 2.0f * (m_Metrics.lineSpacing + extra));
    // Three lines; the spacing after the last is not counted.
    EXPECT_FLOAT_EQ(out.rect.height, 3.0f * m_Metrics.lineSpacing + 2.0f * extra);
    EXPECT_FLOAT_EQ(out.rect.width, std::max(Advance('a') + Advance('b'), Advance('c') + Advance('d')));
}

TEST_F(TextLayoutTest, WrappingMovesTheWordThatOverflowsToTheNextLine)
{
    Settings settings;
    settings.lineSpacing = 1.25f;
    const float extra = m_Metrics.lineSpacing * 0.25f;
    const float aaa = 3.0f * Advance('a'), bbb = 3.0f * Advance('b'), space = Advance(' ');
    settings.wrapWidth = aaa + space + bbb - 1.0f;
    const LaidOut out = Lay(u"aaa bbb", settings);
    EXPECT_EQ(out.cursors[4].x, 0.0f);
    EXPECT_FLOAT_EQ(out.cursors[4].y, m_Metrics.lineSpacing + extra);
    EXPECT_FLOAT_EQ(out.cursors[7].x, bbb);
    EXPECT_FLOAT_EQ(out.cursors[7].y, m_Metrics.lineSpacing + extra);
    // The first line is as wide as its words up to the break (the space included).
    EXPECT_FLOAT_EQ(out.rect.width, aaa + space);
    EXPECT_FLOAT_EQ(out.rect.height, 2.0f * m_Metrics.lineSpacing + extra);
    // bbb's glyphs moved with their cursors.
    const LaidOut b = Lay(u"b");
    EXPECT_FLOAT_EQ(out.vertices[4 * 4].position.x - out.cursors[4].x, b.vertices[0].position.x - b.cursors[0].x);
    // Wide enough: one line.
    settings.wrapWidth = aaa + space + bbb;
    EXPECT_EQ(Lay(u"aaa bbb", settings).cursors[4].y, 0.0f);
}

TEST_F(TextLayoutTest, AWordWiderThanTheWrapWidthBreaksInsideIt)
{
    Settings settings;
    settings.wrapWidth = Advance('W') * 2.5f;
    const LaidOut out = Lay(u"WWWWW", settings);
    EXPECT_EQ(out.cursors[1].y, 0.0f);
    EXPECT_EQ(out.cursors[2].x, 0.0f);
    EXPECT_FLOAT_EQ(out.cursors[2].y, m_Metrics.lineSpacing);
    EXPECT_FLOAT_EQ(out.cursors[3].x, Advance('W'));
    EXPECT_EQ(out.cursors[4].x, 0.0f);
    EXPECT_FLOAT_EQ(out.cursors[4].y, 2.0f * m_Metrics.lineSpacing);
    EXPECT_FLOAT_EQ(out.rect.height, 3.0f * m_Metrics.lineSpacing);
    // A single glyph wider than the wrap width leaves an empty line above it.
    settings.wrapWidth = Advance('W') * 0.5f;
    const LaidOut narrow = Lay(u"W", settings);
    EXPECT_FLOAT_EQ(narrow.cursors[0].y, m_Metrics.lineSpacing);
    EXPECT_FLOAT_EQ(narrow.vertices[0].position.y, Lay(u"W").vertices[0].position.y + m_Metrics.lineSpacing);
}

TEST_F(TextLayoutTest, AlignmentShiftsEveryLine)
{
    const float ab = Advance('a') + Advance('b'), cde = Advance('c') + Advance('d') + Advance('e');
    struct Case
    {
        int32_t alignment;
        float firstStart, secondStart, rectX;
    };
    const Case cases[] = {
        {0, 0.0f, 0.0f, 0.0f},
        {1, -ab * 0.5f, -cde * 0.5f, -cde * 0.5f},
        {2, -ab, -cde, -cde},
    };
    for (const Case& c : cases)
    {
        Settings settings;
        settings.alignment = c.alignment;
        const LaidOut out = Lay(u"ab\ncde", settings);
        EXPECT_FLOAT_EQ(out.cursors[0].x, c.firstStart) << c.alignment;
        EXPECT_FLOAT_EQ(out.cursors[3].x, c.secondStart) << c.alignment;
        EXPECT_FLOAT_EQ(out.rect.x, c.rectX) << c.alignment;
        EXPECT_FLOAT_EQ(out.rect.width, cde) << c.alignment;
        if (c.alignment == 2)
        {
            // Every line's last visible character ends at x 0.
            EXPECT_FLOAT_EQ(out.cursors[1].x + Advance('b'), 0.0f);
            EXPECT_FLOAT_EQ(out.cursors[5].x + Advance('e'), 0.0f);
        }
    }
}

TEST_F(TextLayoutTest, TheQuadTagDrawsAnImageQuadInItsMaterialList)
{
    const std::u16string tag = u"<quad material=1 size=20 x=0.5 y=0 width=0.5 height=1>";
    const LaidOut out = Lay(tag + u"a");
    EXPECT_EQ(out.materials, 2);
    EXPECT_EQ(out.indices[1], QuadIndices(0));
    const uint16_t a = uint16_t(tag.size());
    EXPECT_EQ(out.indices[0], QuadIndices(a));
    const TextVertex* quad = out.vertices.data();
    EXPECT_FLOAT_EQ(quad[1].position.x - quad[0].position.x, 10.0f);
    EXPECT_FLOAT_EQ(quad[3].position.y - quad[0].position.y, 20.0f);
    EXPECT_FLOAT_EQ(quad[0].uv.x, 0.5f);
    EXPECT_FLOAT_EQ(quad[0].uv.y, 1.0f);
    EXPECT_FLOAT_EQ(quad[2].uv.x, 1.0f);
    EXPECT_FLOAT_EQ(quad[2].uv.y, 0.0f);
    // The tag's other characters are invisible and the text goes on after the quad's width.
    for (size_t i = 1; i < tag.size(); ++i)
        EXPECT_FLOAT_EQ(out.cursors[i].x, 10.0f) << i;
    EXPECT_FLOAT_EQ(out.cursors[a + 1].x, 10.0f + Advance('a'));
}

TEST_F(TextLayoutTest, MaterialsBeyondEightWarnAndUseTheFirst)
{
    {
        LogCapture log;
        const LaidOut out = Lay(u"<material=9>x</material>");
        EXPECT_EQ(out.materials, 1);
        EXPECT_EQ(out.indices[0], QuadIndices(12));
        int warnings = 0;
        for (const LogCapture::Message& message : log.Messages())
            warnings += message.message.find("Only 8 materials are allowed per TextMesh.") != std::string::npos;
        EXPECT_GE(warnings, 1);
    }
    const LaidOut three = Lay(u"<material=3>x</material>");
    EXPECT_EQ(three.materials, 4);
    EXPECT_TRUE(three.indices[1].empty());
    EXPECT_TRUE(three.indices[2].empty());
    EXPECT_EQ(three.indices[3], QuadIndices(12));
}

TEST_F(TextLayoutTest, KerningPairsMoveTheSecondCharacter)
{
    // The pair's value as FreeType reads the face's kerning table, in pixels at 16.
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    ASSERT_EQ(FT_New_Face(library, m_File.c_str(), 0, &face), 0);
    FT_Set_Pixel_Sizes(face, 16, 0);
    FT_Vector kerning{0, 0};
    const bool hasKerning = FT_HAS_KERNING(face) &&
                            FT_Get_Kerning(face, FT_Get_Char_Index(face, 'A'), FT_Get_Char_Index(face, 'V'), FT_KERNING_DEFAULT, &kerning) == 0;
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    float value = float(kerning.x) / 64.0f;
    if (!hasKerning || value == 0.0f)
        value = -2.0f;  // a face without a table: the pair is the font's own record either way
    m_Font->m_KerningValues[Font::KerningPair('A', 'V')] = value;

    const LaidOut out = Lay(u"AVA");
    EXPECT_FLOAT_EQ(out.cursors[1].x, Advance('A'));
    // The kerning moves V's quad and everything after it; the pair (V, A) is not in the table.
    EXPECT_FLOAT_EQ(out.cursors[2].x, Advance('A') + value + Advance('V'));
    EXPECT_FLOAT_EQ(out.cursors[3].x, Advance('A') + value + Advance('V') + Advance('A'));
    const LaidOut plain = Lay(u"V");
    EXPECT_FLOAT_EQ(out.vertices[4].position.x, plain.vertices[0].position.x + Advance('A') + value);
}

TEST_F(TextLayoutTest, PixelCorrectionSnapsToWholePixels)
{
    Settings settings;
    settings.pixelCorrection = true;
    settings.alignment = 1;
    const LaidOut out = Lay(u"abc", settings);
    for (const Vector2f& cursor : out.cursors)
        EXPECT_EQ(cursor.x, std::floor(cursor.x));
    EXPECT_EQ(out.rect.x, std::floor(out.rect.x));
    EXPECT_EQ(out.rect.height, std::floor(m_Metrics.lineSpacing + 0.5f));
}

TEST_F(TextLayoutTest, TextsBeyondTheCutAreLaidOutUpToIt)
{
    struct Case
    {
        size_t length;
        bool cut;
    };
    for (const Case c : {Case{16382, false}, Case{16383, true}, Case{100000, true}})
    {
        LogCapture log;
        const LaidOut out = Lay(std::u16string(c.length, u'a'));
        int errors = 0;
        for (const LogCapture::Message& message : log.Messages())
            errors += message.message.find("String too long for TextMeshGenerator. Cutting off characters.") != std::string::npos;
        EXPECT_EQ(errors, c.cut ? 1 : 0) << c.length;
        EXPECT_EQ(out.characters, 16382) << c.length;
        EXPECT_EQ(out.vertices.size(), 65532u);
        EXPECT_EQ(out.indices[0].size(), 16382u * 6u);
        EXPECT_EQ(out.cursors.size(), 16383u);
    }
}

TEST_F(TextLayoutTest, CutOffAndUnterminatedTagsEndInsideTheText)
{
    // An unterminated quad tag at the end, and tags reaching past the cut: the end of the text still
    // gets its own quad and cursor.
    const std::u16string quad = u"ab<quad size=20 width=1 height=0";
    const LaidOut out = Lay(quad);
    ASSERT_EQ(out.cursors.size(), quad.size() + 1);
    EXPECT_FLOAT_EQ(out.cursors[quad.size()].x, Advance('a') + Advance('b') + 20.0f);
    EXPECT_EQ(out.indices[0], (std::vector<uint16_t>{1, 2, 0, 2, 3, 0, 5, 6, 4, 6, 7, 4, 9, 10, 8, 10, 11, 8}));

    std::u16string cut(16380, u'a');
    cut += u"<b>bb</b><quad>";
    LogCapture log;
    const LaidOut cutOut = Lay(cut);
    EXPECT_EQ(cutOut.characters, 16382);
    EXPECT_EQ(cutOut.cursors.size(), 16383u);
    for (const Vector2f& cursor : cutOut.cursors)
        ASSERT_TRUE(std::isfinite(cursor.x) && std::isfinite(cursor.y));
}
