// Rich-text markup: tags into format records, nesting checked, values parsed.
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Foundation/Utilities/UTF16String.h"
#include "Runtime/Text/RichTextMarkup.h"

namespace
{
TextFormatChanges Parse(const char* text)
{
    const UTF16String units(text);
    TextFormatChanges changes(kMemTempAlloc);
    ParseRichText(units.GetData(), units.GetLength(), changes);
    return changes;
}

const ColorRGBA32 kWhite(255, 255, 255, 255), kRed(255, 0, 0, 255);
}

TEST(RichTextMarkup, TagsGiveRecordsInTextOrder)
{
    struct Record
    {
        int32_t start, length, flags;
    };
    struct Case
    {
        const char* text;
        std::vector<Record> records;
    };
    const Case cases[] = {
        {"a<b>c</b>d", {{1, 3, kTextFormatBold}, {5, 4, kTextFormatClosing | kTextFormatBold}}},
        {"<B>x</B>", {{0, 3, kTextFormatBold}, {4, 4, kTextFormatClosing | kTextFormatBold}}},
        {"<i><b>x</b></i>", {{0, 3, kTextFormatItalic}, {3, 3, kTextFormatBold}, {7, 4, kTextFormatClosing | kTextFormatBold},
                             {11, 4, kTextFormatClosing | kTextFormatItalic}}},
        {"<size=20>x</size>", {{0, 9, kTextFormatSize}, {10, 7, kTextFormatClosing | kTextFormatSize}}},
        // A value its kind does not read ends the opening record at the "=": "1>x" is shown bold.
        {"<b=1>x</b>", {{0, 3, kTextFormatBold}, {6, 4, kTextFormatClosing | kTextFormatBold}}},
        // Not tags: a closing tag with a space, a "<" at the end, an unknown name.
        {"<b>x</b ></b>", {{0, 3, kTextFormatBold}, {9, 4, kTextFormatClosing | kTextFormatBold}}},
        {"x<", {}},
        {"<bold>x", {}},
        // Markup that does not nest gives no records at all.
        {"<b>x", {}},
        {"<b><i>x</b></i>", {}},
        {"x</b>", {}},
        {"<x=1>y", {}},
        {"<b>a</width></b>", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const TextFormatChanges changes = Parse(c.text);
        ASSERT_EQ(changes.size(), c.records.size());
        for (size_t i = 0; i < changes.size(); ++i)
        {
            EXPECT_EQ(changes[i].start, c.records[i].start) << i;
            EXPECT_EQ(changes[i].length, c.records[i].length) << i;
            EXPECT_EQ(changes[i].flags, c.records[i].flags) << i;
        }
    }
}

TEST(RichTextMarkup, ColourAndNumberValues)
{
    struct Case
    {
        const char* text;
        ColorRGBA32 color;
    };
    const Case colours[] = {
        {"<color=#ff0000>x</color>", kRed},
        {"<color=\"red\">x</color>", kRed},
        {"<color='RED'>x</color>", kRed},
        {"<color=#f00>x</color>", kRed},
        {"<color=#ff000080>x</color>", ColorRGBA32(255, 0, 0, 128)},
        {"<color=lightblue>x</color>", ColorRGBA32(173, 216, 230, 255)},
        {"<color=foo>x</color>", kWhite},
        {"<color=red >x</color>", kWhite},        // the space belongs to the value
        {"<color=#ff00000000>x</color>", kWhite},  // longer than nine characters
    };
    for (const Case& c : colours)
    {
        SCOPED_TRACE(c.text);
        const TextFormatChanges changes = Parse(c.text);
        ASSERT_EQ(changes.size(), 2u);
        EXPECT_EQ(changes[0].flags, kTextFormatColor);
        EXPECT_EQ(changes[0].color, c.color);
    }
    const TextFormatChanges size = Parse("<size=abc>x</size><material=7>y</material>");
    ASSERT_EQ(size.size(), 4u);
    EXPECT_EQ(size[0].size, 0);
    EXPECT_EQ(size[2].material, 7);
    EXPECT_EQ(size[2].flags, kTextFormatMaterial);
}

TEST(RichTextMarkup, QuadGivesAnOpeningAndAnEmptyClosingRecord)
{
    const TextFormatChanges changes = Parse("a<quad material=1 size=20 x=0.5 y=0 width=0.5 height=1>b");
    ASSERT_EQ(changes.size(), 2u);
    const TextFormatChange& quad = changes[0];
    EXPECT_EQ(quad.start, 1);
    EXPECT_EQ(quad.length, 54);
    EXPECT_EQ(quad.flags, kTextFormatQuad | kTextFormatMaterial | kTextFormatSize);
    EXPECT_EQ(quad.material, 1);
    EXPECT_EQ(quad.size, 20);
    EXPECT_FLOAT_EQ(quad.x, 0.5f);
    EXPECT_FLOAT_EQ(quad.y, 0.0f);
    EXPECT_FLOAT_EQ(quad.width, 0.5f);
    EXPECT_FLOAT_EQ(quad.height, 1.0f);
    const TextFormatChange& end = changes[1];
    EXPECT_EQ(end.start, 1);
    EXPECT_EQ(end.length, 0);
    EXPECT_EQ(end.flags, quad.flags | kTextFormatClosing);
    EXPECT_EQ(end.material, 1);

    // Attributes it does not know are skipped; a colour ends at its space.
    const TextFormatChanges coloured = Parse("<quad junk color=red b=1 width=2>");
    ASSERT_EQ(coloured.size(), 2u);
    EXPECT_EQ(coloured[0].color, kRed);
    EXPECT_EQ(coloured[0].flags, kTextFormatQuad | kTextFormatColor);
    EXPECT_FLOAT_EQ(coloured[0].width, 2.0f);
    EXPECT_FLOAT_EQ(coloured[0].height, 1.0f);

    // A quad whose ">" never comes covers the rest of the text.
    const TextFormatChanges open = Parse("x<quad size=3");
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0].length, 12);
    EXPECT_EQ(open[0].size, 3);
}

TEST(RichTextMarkup, TagAndAttributeNamesAtAPosition)
{
    const UTF16String text("</color><quad x=1>");
    int32_t position = 0;
    bool closing = false;
    EXPECT_EQ(ParseRichTextTag(text.GetData(), text.GetLength(), position, closing), kRichTextTagColor);
    EXPECT_TRUE(closing);
    EXPECT_EQ(position, 7);
    position = 8;
    EXPECT_EQ(ParseRichTextTag(text.GetData(), text.GetLength(), position, closing), kRichTextTagQuad);
    EXPECT_FALSE(closing);
    position = 14;
    EXPECT_EQ(ParseQuadAttributeName(text.GetData(), text.GetLength(), position), kRichTextTagX);
    EXPECT_EQ(position, 15);
    position = 0;
    EXPECT_EQ(ParseQuadAttributeName(text.GetData(), text.GetLength(), position), kRichTextTagNone);
    // A value in quotation marks loses them, a lone mark does not.
    const UTF16String quoted("=\"ab\">");
    position = 0;
    EXPECT_EQ(ParseTagValue(quoted.GetData(), quoted.GetLength(), position, false), "ab");
    EXPECT_EQ(position, 5);
    const UTF16String lone("=\"\">");
    position = 0;
    EXPECT_EQ(ParseTagValue(lone.GetData(), lone.GetLength(), position, false), "\"\"");
}
