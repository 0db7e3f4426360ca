// The Font asset: glyph tables and their queries (case conversion, the direct and sorted tables,
// size and style on static fonts), the stored form with its older layouts (the advance once named
// "width", version 1's line spacing, version 3's grid fonts) and refused reads.
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "Runtime/Serialization/Transfer/TransferUtility.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "Runtime/Text/FontTransfer.h"
#include "tests/Foundation/Logging/LogCapture.h"
#include "tests/Text/TextTestSupport.h"

namespace
{
using namespace texttest;

CharacterInfo Glyph(uint32_t index, float advance, int32_t size = 0, int32_t style = 0)
{
    CharacterInfo glyph;
    glyph.index = index;
    glyph.advance = advance;
    glyph.size = size;
    glyph.style = style;
    glyph.uv = Rectf(0.1f, 0.2f, 0.3f, -0.4f);
    glyph.vert = Rectf(1.0f, 2.0f, 3.0f, -4.0f);
    return glyph;
}

int Count(const LogCapture& log, const std::string& text)
{
    int count = 0;
    for (const LogCapture::Message& message : log.Messages())
        count += message.message == text;
    return count;
}

const char kOverrideError[] = "Font size and style overrides are only supported for dynamic fonts.";

class FontAssetTest : public FontTest
{
protected:
    Font* MakeStaticFont(const std::vector<CharacterInfo>& glyphs)
    {
        Font* font = Track(static_cast<Font*>(Object::Produce(kClassID_Font, 0, kMemBaseObject, kRegisterLocking)));
        font->SetDefaultValues();
        dynamic_array<CharacterInfo> rects(kMemTempAlloc);
        for (const CharacterInfo& glyph : glyphs)
            rects.push_back(glyph);
        font->SetCharacterRects(rects);
        font->RebuildCharacterTables();
        return font;
    }

    template<class Record>
    void ReadOldRecord(Record& record, Font& font)
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        {
            MemoryCacheWriter cache(bytes);
            StreamedDataWriter writer;
            writer.SetupWrite(cache);
            writer.Transfer(record, "Base");
            writer.CompleteWriting();
        }
        TypeTree stored;
        {
            TypeTreeBuilder builder(stored);
            builder.Transfer(record, "Base");
        }
        MemoryCacheReader cache(bytes);
        TypeTreeMatchReader reader(0, font.GetMemoryLabel());
        reader.SetupRead(cache, 0, bytes.size(), stored.Root());
        TransferObject(font, reader);
        EXPECT_FALSE(reader.IsOutOfBounds());
    }
};

// A glyph as files before the rename stored it.
struct OldCharacterInfo
{
    uint32_t index = 0;
    Rectf uv, vert;
    float width = 0.0f;
    bool flipped = false;
    static const char* GetTypeString() { return "CharacterInfo"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(index, "index");
        CharacterInfoRect uvRect{uv}, vertRect{vert};
        transfer.Transfer(uvRect, "uv");
        transfer.Transfer(vertRect, "vert");
        transfer.Transfer(width, "width");
        transfer.Transfer(flipped, "flipped");
        transfer.Align();
    }
};

// The fields of an old font that these tests need, in an old version's order.
struct OldFontRecord
{
    int32_t version = 3;
    EngineString name{"Old"};
    int32_t asciiStartOffset = 32;
    float lineSpacing = 2.0f;
    std::vector<OldCharacterInfo> rects;
    float pixelScale = 0.1f;
    bool grid = false;
    int32_t countX = 0, countY = 0;
    std::vector<std::pair<int32_t, float>> perCharacter;
    std::map<std::pair<uint16_t, uint16_t>, float> kerning;

    static const char* GetTypeString() { return "Font"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(version);
        transfer.Transfer(name, "m_Name");
        transfer.Align();
        transfer.Transfer(asciiStartOffset, "m_AsciiStartOffset");
        transfer.Transfer(lineSpacing, "m_LineSpacing");
        transfer.Transfer(rects, "m_CharacterRects");
        transfer.Transfer(kerning, "m_KerningValues");
        transfer.Transfer(pixelScale, "m_PixelScale");
        transfer.Transfer(grid, "m_GridFont", kTransferMetaAlignBytes);
        if (grid)
        {
            transfer.Transfer(countX, "m_FontCountX");
            transfer.Transfer(countY, "m_FontCountY");
            transfer.Transfer(perCharacter, "m_PerCharacterKerning");
        }
    }
};
}

TEST_F(FontAssetTest, CaseConversionAndStartOffsetChooseTheTableEntry)
{
    Font* font = MakeStaticFont({Glyph('a', 5.0f), Glyph('A', 7.0f), Glyph(300, 9.0f)});
    EXPECT_EQ(font->GetCharacterAdvance('A', 0, 0), 7.0f);
    EXPECT_EQ(font->GetCharacterAdvance('a', 0, 0), 5.0f);
    font->m_ConvertCase = Font::kConvertToLower;
    EXPECT_EQ(font->GetCharacterAdvance('A', 0, 0), 5.0f);
    font->m_ConvertCase = Font::kConvertToUpper;
    EXPECT_EQ(font->GetCharacterAdvance('a', 0, 0), 7.0f);
    // The low byte is converted: 0x161 has no case of its own but its low byte is 'a'.
    EXPECT_EQ(font->CharacterToTableIndex(0x161), uint32_t('A'));
    font->m_ConvertCase = 0;
    EXPECT_EQ(font->GetCharacterAdvance(300, 0, 0), 9.0f);  // beyond the direct table
    font->m_Tracking = 2.0f;
    EXPECT_EQ(font->GetCharacterAdvance('a', 0, 0), 10.0f);

    // Below the start offset the index wraps to a large number and no direct entry is found.
    font->m_AsciiStartOffset = 32;
    EXPECT_EQ(font->CharacterToTableIndex(20), uint32_t(-12));
    EXPECT_FALSE(font->HasCharacterInTexture(20, 0, 0));
    EXPECT_TRUE(font->HasCharacterInTexture('a' + 32, 0, 0));
    EXPECT_FALSE(font->HasCharacter(20));
}

TEST_F(FontAssetTest, TheTablesKeepTheirOrderAndTheirFirstOrLastEntry)
{
    // Same index at size 0 and style 0: the later one wins the direct table; the same key in the
    // sorted table keeps the earlier. Empty indices take their position.
    CharacterInfo unnamed = Glyph(CharacterInfo::kEmptyIndex, 4.0f);
    Font* font = MakeStaticFont({Glyph('x', 1.0f), Glyph('x', 2.0f), Glyph(400, 3.0f), Glyph(400, 8.0f), unnamed, Glyph(257, 6.0f)});
    EXPECT_EQ(font->GetCharacterAdvance('x', 0, 0), 2.0f);
    EXPECT_EQ(font->GetCharacterAdvance(400, 0, 0), 3.0f);
    EXPECT_EQ(font->GetCharacterAdvance(4, 0, 0), 4.0f);  // the fifth entry became index 4
    const Font::SortedCharacterTable& sorted = font->GetSortedTable();
    ASSERT_EQ(sorted.size(), 2u);
    EXPECT_EQ(sorted[0].index, 257u);
    EXPECT_EQ(sorted[1].index, 400u);

    // A direct entry with no advance counts as missing for a static font.
    Font* blank = MakeStaticFont({Glyph('q', 0.0f)});
    EXPECT_FALSE(blank->HasCharacterInTexture('q', 0, 0));
    Rectf vert, uv;
    bool flipped = true;
    blank->GetCharacterRenderInfo('z', 0, 0, vert, uv, flipped);
    EXPECT_TRUE(vert == Rectf() && uv == Rectf() && !flipped);
    blank->GetCharacterRenderInfo('q', 0, 0, vert, uv, flipped);
    EXPECT_TRUE(vert == Rectf(1.0f, 2.0f, 3.0f, -4.0f));
}

TEST_F(FontAssetTest, SizesAndStylesOnAStaticFont)
{
    Font* font = MakeStaticFont({Glyph('a', 5.0f)});
    font->m_FontSize = 10;
    font->m_LineSpacing = 12.0f;
    {
        LogCapture log;
        EXPECT_EQ(font->GetCharacterAdvance('a', 12, 0), 5.0f);  // the size-0 glyph, after the error
        EXPECT_EQ(Count(log, kOverrideError), 1);
        EXPECT_TRUE(font->HasCharacterInTexture('a', 0, kFontStyleBold));
        EXPECT_EQ(Count(log, kOverrideError), 2);
    }
    {
        LogCapture log;
        EXPECT_EQ(font->GetCharacterAdvance('a', 10, 0), 5.0f);  // its own size is size 0
        EXPECT_TRUE(font->HasCharacter('a'));
        EXPECT_EQ(Count(log, kOverrideError), 0);
    }
    EXPECT_EQ(font->GetLineSpacing(0), 12.0f);
    EXPECT_EQ(font->GetLineSpacing(20), 24.0f);
    EXPECT_EQ(font->GetLineSpacing(900), 600.0f);  // sizes stop at 500
    font->m_FontSize = 0;
    EXPECT_EQ(font->GetLineSpacing(20), 12.0f);
}

TEST_F(FontAssetTest, TheStoredFormRoundTripsAndDynamicFontsStoreNoGlyphs)
{
    Font* source = MakeStaticFont({Glyph('a', 5.0f), Glyph(300, 9.0f)});
    source->SetName("Stored");
    source->m_LineSpacing = 13.0f;
    source->m_FontSize = 17;
    source->m_CharacterPadding = 2;
    source->m_KerningValues[{uint16_t('A'), uint16_t('V')}] = -1.5f;
    source->m_FontNames.push_back(EngineString("One"));
    source->m_FontNames.push_back(EngineString("Two"));
    source->m_DefaultStyle = 2;
    source->m_FontRenderingMode = 2;
    source->m_Ascent = 11.0f;
    const uint8_t fontBytes[] = {1, 2, 3, 4, 5};
    source->SetFontData(fontBytes, sizeof(fontBytes));
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToVector(*source, bytes);

    Font* copy = MakeStaticFont({});
    ReadObjectFromVector(*copy, bytes);
    EXPECT_STREQ(copy->GetName(), "Stored");
    EXPECT_EQ(copy->m_LineSpacing, 13.0f);
    EXPECT_EQ(copy->m_FontSize, 17);
    EXPECT_EQ(copy->m_CharacterPadding, 2);
    EXPECT_EQ(copy->m_KerningValues.size(), 1u);
    EXPECT_EQ((copy->m_KerningValues[{uint16_t('A'), uint16_t('V')}]), -1.5f);
    ASSERT_EQ(copy->m_FontNames.size(), 2u);
    EXPECT_EQ(copy->m_FontNames[1], "Two");
    EXPECT_EQ(copy->m_DefaultStyle, 2u);
    EXPECT_EQ(copy->m_FontRenderingMode, 2);
    EXPECT_EQ(copy->m_Ascent, 11.0f);
    ASSERT_EQ(copy->GetFontData().size(), 5u);
    EXPECT_EQ(copy->GetFontData()[4], 5);
    ASSERT_EQ(copy->GetCharacterRects().size(), 2u);
    EXPECT_EQ(copy->GetCharacterRects()[1].index, 300u);
    EXPECT_TRUE(copy->GetCharacterRects()[1].vert == Rectf(1.0f, 2.0f, 3.0f, -4.0f));
    EXPECT_EQ(copy->GetCharacterRects()[1].advance, 9.0f);

    // A dynamic font writes no glyphs, and drops those a file holds for it.
    source->m_ConvertCase = Font::kDynamicFont;
    WriteObjectToVector(*source, bytes);
    Font* dynamic = MakeStaticFont({Glyph('z', 1.0f)});
    ReadObjectFromVector(*dynamic, bytes);
    EXPECT_TRUE(dynamic->IsDynamic());
    EXPECT_TRUE(dynamic->GetCharacterRects().empty());

    // The type tree: version 4, the glyph as CharacterInfo of version 2 with its rectangles.
    TypeTree tree;
    GenerateTypeTree(*source, tree);
    EXPECT_EQ(tree.Root().GetNode().m_Version, 4);
    std::vector<std::string> names;
    for (TypeTreeIterator field = tree.Root().Children(); field; field = field.Next())
    {
        names.push_back(field.Name());
        const bool hidden = (field.GetNode().m_MetaFlag & kTransferMetaHidden) != 0;
        const std::string name = field.Name();
        const bool expectHidden = name == "m_Name" || name == "m_Texture" || name == "m_KerningValues" || name == "m_PixelScale" || name == "m_FontData" ||
                                  name == "m_FontSize" || name == "m_Ascent" || name == "m_DefaultStyle" || name == "m_FontNames" ||
                                  name == "m_FallbackFonts";
        EXPECT_EQ(hidden, expectHidden) << name;
        if (name == "m_CharacterRects")
        {
            TypeTreeIterator element = field.Children().Children().Next();
            EXPECT_STREQ(element.Type(), "CharacterInfo");
            EXPECT_EQ(element.GetNode().m_Version, 2);
            EXPECT_STREQ(element.Children().Next().Type(), "Rectf");
            EXPECT_EQ(element.Children().Next().GetNode().m_Version, 2);
        }
    }
    const std::vector<std::string> expected = {"m_Name", "m_AsciiStartOffset", "m_Tracking", "m_LineSpacing", "m_CharacterSpacing",
                                               "m_CharacterPadding", "m_ConvertCase", "m_DefaultMaterial", "m_CharacterRects", "m_Texture",
                                               "m_KerningValues", "m_PixelScale", "m_FontData", "m_FontSize", "m_Ascent", "m_DefaultStyle",
                                               "m_FontNames", "m_FallbackFonts", "m_FontRenderingMode"};
    EXPECT_EQ(names, expected);
}

TEST_F(FontAssetTest, ACutShortRecordIsRefusedAndChangesNothing)
{
    Font* source = MakeStaticFont({Glyph('a', 5.0f), Glyph('b', 6.0f)});
    source->SetName("Whole");
    source->m_FontNames.push_back(EngineString("Name"));
    dynamic_array<uint8_t> good(kMemTempAlloc);
    WriteObjectToVector(*source, good);
    for (size_t keep : {size_t(8), good.size() / 2, good.size() - 3})
    {
        SCOPED_TRACE(keep);
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        bytes.assign(good.begin(), good.begin() + keep);
        Font* target = MakeStaticFont({Glyph('z', 3.0f)});
        target->SetName("Before");
        target->m_LineSpacing = 7.0f;
        LogCapture log;
        ReadObjectFromVector(*target, bytes);
        EXPECT_STREQ(target->GetName(), "Before");
        EXPECT_EQ(target->m_LineSpacing, 7.0f);
        ASSERT_EQ(target->GetCharacterRects().size(), 1u);
        EXPECT_EQ(target->GetCharacterRects()[0].index, uint32_t('z'));
        EXPECT_TRUE(target->m_FontNames.empty());
        EXPECT_EQ(Count(log, "Font 'Before' is not loaded: its stored data is cut short"), 1);
    }
}

TEST_F(FontAssetTest, OlderLayoutsAreConverted)
{
    // The advance once stored as "width"; version 1 stored the line spacing less one.
    OldFontRecord renamed;
    renamed.version = 1;
    OldCharacterInfo old;
    old.index = 33;
    old.width = 6.5f;
    renamed.rects.push_back(old);
    Font* font = MakeStaticFont({});
    ReadOldRecord(renamed, *font);
    ASSERT_EQ(font->GetCharacterRects().size(), 1u);
    EXPECT_EQ(font->GetCharacterRects()[0].advance, 6.5f);
    EXPECT_EQ(font->m_LineSpacing, 3.0f);
    EXPECT_EQ(font->m_AsciiStartOffset, 32);
    EXPECT_EQ(font->m_Tracking, 1.0f);  // not stored: kept

    // A version-3 grid font of 16 x 16 cells on a 256-pixel-wide texture.
    OldFontRecord grid;
    grid.grid = true;
    grid.countX = 16;
    grid.countY = 16;
    grid.lineSpacing = 1.0f;
    grid.perCharacter = {{32 + 5, 0.5f}, {32 + 5, 0.75f}};
    Font* gridFont = MakeStaticFont({});
    ReadOldRecord(grid, *gridFont);
    ASSERT_EQ(gridFont->GetCharacterRects().size(), 256u);
    EXPECT_EQ(gridFont->m_PixelScale, -16.0f);
    const CharacterInfo& cell = gridFont->GetCharacterRects()[17];  // column 1 of row 1
    EXPECT_FLOAT_EQ(cell.uv.x, 1.0f / 16.0f);
    EXPECT_FLOAT_EQ(cell.uv.y, 1.0f - 2.0f / 16.0f);
    Texture2D* texture = Track(static_cast<Texture2D*>(Object::Produce(kClassID_Texture2D, 0, kMemBaseObject, kRegisterLocking)));
    ASSERT_TRUE(texture->InitTexture(256, 128, kTexFormatAlpha8, 0));
    gridFont->m_Texture = PPtr<Texture>(texture);
    gridFont->AwakeAfterLoad(3);
    EXPECT_FLOAT_EQ(gridFont->m_PixelScale, 0.0625f);
    EXPECT_FLOAT_EQ(gridFont->GetCharacterRects()[0].vert.width, 16.0f);
    EXPECT_FLOAT_EQ(gridFont->GetCharacterRects()[0].vert.height, -16.0f);
    EXPECT_FLOAT_EQ(gridFont->GetCharacterAdvance(32 + 0, 0, 0), 16.0f);
    EXPECT_FLOAT_EQ(gridFont->GetCharacterAdvance(32 + 5, 0, 0), 12.0f);  // the last pair's 0.75
    EXPECT_FLOAT_EQ(gridFont->m_LineSpacing, 16.0f);

    // Without a texture the cells convert with scale 1; a grid beyond all code units is refused.
    Font* bare = MakeStaticFont({});
    ReadOldRecord(grid, *bare);
    bare->AwakeAfterLoad(3);
    EXPECT_EQ(bare->m_PixelScale, 1.0f);
    EXPECT_EQ(bare->GetCharacterRects()[0].vert.width, 1.0f);
    OldFontRecord huge = grid;
    huge.countX = 1 << 16;
    Font* refused = MakeStaticFont({});
    LogCapture log;
    ReadOldRecord(huge, *refused);
    EXPECT_TRUE(refused->GetCharacterRects().empty());
    EXPECT_EQ(Count(log, "Font 'Old' has a grid of 65536 x 16 cells, which is refused"), 1);
}
