#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "Runtime/Foundation/Utilities/EngineVersion.h"
#include "Runtime/Foundation/Utilities/TextUtilities.h"

TEST(TextUtilities, StrICmpFoldsOnlyASCII)
{
    EXPECT_LT(StrICmp("ABC", "abd"), 0);
    EXPECT_EQ(StrICmp("HeLLo", "hello"), 0);
    EXPECT_GT(StrICmp("abc", "ab"), 0);
    EXPECT_LT(StrICmp("ab", "abc"), 0);
    // Bytes above 0x7F are compared unsigned and without folding.
    EXPECT_NE(StrICmp("\xC4", "\xE4"), 0);
    EXPECT_GT(StrICmp("\xE4", "a"), 0);
    EXPECT_LT(StrCmp("ABC", "abc"), 0);
    EXPECT_EQ(StrCmp("abc", "abc"), 0);
}

TEST(TextUtilities, PrefixAndSuffixTests)
{
    EXPECT_TRUE(BeginsWith("prefix-rest", "prefix"));
    EXPECT_TRUE(BeginsWith("anything", ""));
    EXPECT_FALSE(BeginsWith("pre", "prefix"));
    EXPECT_TRUE(EndsWith("abc", 3, "bc", 2));
    EXPECT_FALSE(EndsWith("c", 1, "bc", 2));
    EXPECT_FALSE(EndsWith("abc", 3, "BC", 2));
    EXPECT_TRUE(EndsWithCaseInsensitive("file.PNG", 8, ".png", 4));
    EXPECT_FALSE(EndsWithCaseInsensitive("g", 1, ".png", 4));
}

TEST(TextUtilities, NumberConversion)
{
    EXPECT_EQ(StringToInt("123"), 123);
    EXPECT_EQ(StringToInt("-9000000000"), -9000000000ll);
    EXPECT_EQ(StringToInt("x1"), 0);
    EXPECT_EQ(IntToString(-42), "-42");

    struct Case { const char* text; float value; int32_t consumed; } cases[] = {
        {"-1.5x", -1.5f, 4},
        {"7.", 7.0f, 2},
        {"+0.25", 0.25f, 5},
        {"12", 12.0f, 2},
        {"1e5", 1.0f, 1},
        {"abc", 0.0f, 0},
    };
    for (const Case& c : cases)
    {
        int32_t consumed = -1;
        EXPECT_FLOAT_EQ(SimpleStringToFloat(c.text, &consumed), c.value) << c.text;
        EXPECT_EQ(consumed, c.consumed) << c.text;
    }
    EXPECT_FLOAT_EQ(SimpleStringToFloat("3.75", nullptr), 3.75f);
}

TEST(TextUtilities, HexRoundTrip)
{
    uint8_t bytes[4];
    HexToBytes("0aFfB0c1", 4, bytes);
    EXPECT_EQ(bytes[0], 0x0A);
    EXPECT_EQ(bytes[1], 0xFF);
    EXPECT_EQ(bytes[2], 0xB0);
    EXPECT_EQ(bytes[3], 0xC1);
    EXPECT_EQ(BytesToHex(bytes, 4), "0affb0c1");

    // A text shorter than the byte count is never read past its end.
    uint8_t shortOut[3] = {9, 9, 9};
    HexToBytes("ab", 3, shortOut);
    EXPECT_EQ(shortOut[0], 0xAB);
    EXPECT_EQ(shortOut[1], 0);
    EXPECT_EQ(shortOut[2], 0);
}

TEST(TextUtilities, ConcatAndJoin)
{
    EXPECT_EQ(ConcatCStrings("ab", "cd"), "abcd");
    EXPECT_EQ(ConcatStringAndCString(std::string("ab"), ""), "ab");
    EXPECT_EQ(JoinWithSeparator("a", ", ", "b"), EngineString("a, b"));
    EXPECT_EQ(JoinWithSeparator("", ", ", "b"), EngineString("b"));
    EXPECT_EQ(JoinWithSeparator("a", ", ", ""), EngineString("a"));
}

TEST(TextUtilities, TrimAndSplit)
{
    EXPECT_EQ(Trim("--a-b--", "-"), "a-b");
    EXPECT_EQ(Trim("----", "-"), "");
    EXPECT_EQ(Trim(" \tx\n", " \t\n"), "x");

    struct Case { const char* text; int32_t limit; std::vector<std::string> pieces; } cases[] = {
        {"a  b c", 0, {"a", "b", "c"}},
        {"a  b c", 2, {"a", "b c"}},
        {"a  b c", 1, {"a  b c"}},
        {"a  b c", 3, {"a", "b", "c"}},
        {"  a b  ", -1, {"a", "b"}},
        {"a b  ", 2, {"a", "b  "}},
        {"a   ", 2, {"a"}},
        {"", 0, {}},
        {"", 1, {}},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> out;
        Split(c.text, ' ', out, c.limit);
        EXPECT_EQ(out, c.pieces) << '"' << c.text << "\" limit " << c.limit;
    }

    std::vector<std::string> appended = {"keep"};
    Split("x y", ' ', appended);
    EXPECT_EQ(appended, (std::vector<std::string>{"keep", "x", "y"}));

    const char buffer[] = {'a', '\n', '\n', 'b', 'c', '\n'};
    EXPECT_EQ(SplitBuffer(buffer, sizeof(buffer), '\n'), (std::vector<std::string>{"a", "bc"}));
}

TEST(TextUtilities, VersionTextToNumber)
{
    struct Case { const char* text; uint32_t number; } cases[] = {
        {"", 0},
        {"2.6.1f3", 0x02618003u},
        {"2.6", 0x02608000u},
        {"2.", 0x02008000u},
        {"4.6.9D123", 0x04692123u},
        {"3.5.7x9", 0x03570009u},
        {"1.0.0f1234", 0x01008123u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VersionTextToNumber(c.text), c.number) << c.text;

    // Other releases of the project's own version: a beta with a two-digit build, and a patch
    // release of a two-digit major (a "1" put before the one-digit major).
    const std::string own = GetEngineVersionString();
    const std::string numbers = own.substr(0, own.find_first_not_of("0123456789."));
    ASSERT_EQ(numbers.find('.'), 1u) << own;
    const uint32_t ownNumbers = VersionTextToNumber(numbers.c_str()) & 0x0FFF0000u;
    EXPECT_EQ(VersionTextToNumber((numbers + "b12").c_str()), ownNumbers | 0x6012u);
    EXPECT_EQ(VersionTextToNumber(("1" + numbers + "p1").c_str()), 0x10000000u | ownNumbers | 0xA001u);
    EXPECT_LT(VersionTextToNumber("1.0.0b1"), VersionTextToNumber("1.0.0f1"));
    EXPECT_LT(VersionTextToNumber("1.0.0f1"), VersionTextToNumber("1.0.1a1"));
}

TEST(TextUtilities, CopyBufferKeepsText)
{
    const std::string previous = GetCopyBufferText();
    SetCopyBufferText("copied");
    EXPECT_EQ(GetCopyBufferText(), "copied");
    SetCopyBufferText(previous);
}
