// Composed character sequences by ICU's character break iterator: combining marks, emoji modifier
// and joiner sequences, regional-indicator pairs, Hangul syllables and what the UTF-8 decoding
// refuses. Lengths are in UTF-16 units.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Classes/UI/ComposedSequences.h"

namespace
{
    std::vector<size_t> SequenceLengths(const std::string& text)
    {
        std::u16string units;
        EXPECT_TRUE(UTF8ToUTF16Units(text, units)) << text;
        std::vector<size_t> ends, lengths;
        EXPECT_TRUE(ComposedSequenceEnds(units.data(), units.size(), ends));
        size_t start = 0;
        for (size_t end : ends)
        {
            lengths.push_back(end - start);
            start = end;
        }
        EXPECT_EQ(start, units.size()) << "the sequences cover the text";
        return lengths;
    }
}

TEST(ComposedSequences, CharacterBreaksJoinWhatExtendsACharacter)
{
    const struct
    {
        const char* name;
        const char* text;
        std::vector<size_t> lengths;
    } cases[] = {
        {"plain letters", "abc", {1, 1, 1}},
        {"e + acute, then a", "e\xCC\x81" "a", {2, 1}},
        {"a + two stacked marks", "a\xCC\x80\xCC\xA3", {3}},
        {"keycap: a + U+20E3", "a\xE2\x83\xA3", {2}},
        {"thumbs up + skin tone", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", {4}},
        {"waving hand + darkest tone, then x", "\xF0\x9F\x91\x8B\xF0\x9F\x8F\xBF" "x", {4, 1}},
        {"family joined by U+200D", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", {8}},
        {"two flags", "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", {4, 4}},
        {"a flag and one indicator left over", "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xF0\x9F\x87\xA9", {4, 2}},
        {"heart + variation selector", "\xE2\x9D\xA4\xEF\xB8\x8F", {2}},
        {"Hangul L V T", "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8", {3}},
        {"CR LF", "\r\n", {2}},
        {"unpaired high surrogate, then a", "\xED\xA0\x80" "a", {1, 1}},
        {"empty", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SequenceLengths(c.text), c.lengths) << c.name;
}

TEST(ComposedSequences, MalformedUTF8IsRefused)
{
    std::u16string units;
    for (const char* text : {"\xF0\x9F", "\xC3", "\x80", "\xF4\x90\x80\x80", "ab\xFF"})
        EXPECT_FALSE(UTF8ToUTF16Units(text, units)) << testing::PrintToString(std::string(text));
    ASSERT_TRUE(UTF8ToUTF16Units("\xF0\x9F\x98\x80", units));
    EXPECT_EQ(units, std::u16string(u"\U0001F600"));
}
