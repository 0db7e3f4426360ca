#include <gtest/gtest.h>
#include "Runtime/Foundation/Utilities/UTF16String.h"
#include "Runtime/Foundation/Utilities/UTFConversion.h"

TEST(UTFConversion, OneUnitPerCharacter)
{
    struct Case { const char* utf8; std::vector<uint16_t> units; } cases[] = {
        {"abc", {'a', 'b', 'c'}},
        {"\xC3\xA9", {0x00E9}},
        {"\xE2\x82\xAC!", {0x20AC, '!'}},
        {"\xF0\x9F\x98\x80", {0xFFFD}},        // above U+FFFF
        {"\xED\xA0\x80", {0xFFFD}},            // a surrogate code point
        {"\xF8\x88\x80\x80\x80", {0xFFFD}},    // five bytes, above U+10FFFF
        {"a\xE2\x82", {'a'}},                  // cut off by the end: success so far
    };
    for (const Case& c : cases)
    {
        uint16_t out[16];
        int32_t count = -1;
        ASSERT_TRUE(ConvertUTF8toUTF16(c.utf8, strlen(c.utf8), out, &count)) << c.utf8;
        EXPECT_EQ(std::vector<uint16_t>(out, out + count), c.units) << c.utf8;
    }
}

TEST(UTFConversion, IllFormedInputFails)
{
    const char* cases[] = {
        "\xC0\x80xyz",      // overlong
        "\x80",             // continuation as lead
        "\xC3\x28",         // bad continuation
        "\xFE",             // bad lead
        "\xE0\x80\x80",     // overlong three-byte form
    };
    for (const char* c : cases)
    {
        uint16_t out[16];
        int32_t count = -1;
        EXPECT_FALSE(ConvertUTF8toUTF16(c, strlen(c), out, &count));
        EXPECT_EQ(count, 0);
    }
}

TEST(UTF16String, ConvertsOwnsAndCopies)
{
    UTF16String text("h\xC3\xA9llo");
    ASSERT_EQ(text.GetLength(), 5);
    EXPECT_TRUE(text.Owns());
    EXPECT_EQ(text[1], 0x00E9);

    UTF16String copy(text);
    EXPECT_TRUE(copy.Owns());
    EXPECT_NE(copy.GetData(), text.GetData());
    EXPECT_EQ(copy.GetLength(), 5);
    EXPECT_EQ(copy[4], 'o');

    UTF16String assigned("x");
    assigned = text;
    EXPECT_EQ(assigned.GetLength(), 5);
    UTF16String& itself = assigned;
    assigned = itself;
    EXPECT_EQ(assigned[0], 'h');
}

TEST(UTF16String, EmptyInvalidAndBorrowed)
{
    UTF16String empty("");
    EXPECT_EQ(empty.GetLength(), 0);
    EXPECT_FALSE(empty.Owns());
    UTF16String emptyCopy(empty);
    EXPECT_FALSE(emptyCopy.Owns());
    EXPECT_EQ(emptyCopy.GetData(), nullptr);

    UTF16String invalid("\xC0\x80");
    EXPECT_EQ(invalid.GetLength(), 0);

    const uint16_t units[] = {'o', 'k'};
    UTF16String borrowed("replaced");
    borrowed.Borrow(units, 2);
    EXPECT_FALSE(borrowed.Owns());
    EXPECT_EQ(borrowed.GetData(), units);
    EXPECT_EQ(borrowed.GetLength(), 2);
}
