// Text to number in the invariant culture with NumberStyles, the round-trip format "R", and the
// same answers under a decimal-comma process locale.
#include <gtest/gtest.h>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/Exceptions.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberFormatting.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberParsing.h"
#include "tests/Platform/ManagedRuntime/ClassLibrary/ClassLibraryTestSupport.h"

using namespace ClassLibraryTests;

namespace
{
    // What a parse answered: the value's text, or the exception's class.
    template<class F>
    std::string Outcome(F parse)
    {
        std::string result;
        ManagedException* raised = Catch([&] {
            auto value = parse();
            if constexpr (std::is_same_v<decltype(value), float>)
                result = Utf8(Single_ToString_Format(&value, Text("R"), nullptr));
            else if constexpr (std::is_same_v<decltype(value), double>)
                result = Utf8(Double_ToString_Format(&value, Text("R"), nullptr));
            else
                result = std::to_string(value);
        });
        return raised != nullptr ? ClassName(raised) : result;
    }

    struct ParseCase
    {
        const char* text;
        int32_t style;  // -1: Parse(text) with the type's default style
        const char* int32;
        const char* int64;
        const char* single;  // floating values as their "R" text
        const char* dbl;
    };

    constexpr const char* kFormat = "System.FormatException";
    constexpr const char* kOverflow = "System.OverflowException";

    const ParseCase kParseCases[] = {
        {"42", -1, "42", "42", "42", "42"},
        {" -1.5e3 ", NumberStyles_Float, "-1500", "-1500", "-1500", "-1500"},
        {"1.25e1", NumberStyles_Float, kOverflow, kOverflow, "12.5", "12.5"},
        {" -1500 ", NumberStyles_Float, "-1500", "-1500", "-1500", "-1500"},
        {"1.5", NumberStyles_Float, kOverflow, kOverflow, "1.5", "1.5"},
        {"1,234.5", NumberStyles_Number, kOverflow, kOverflow, "1234.5", "1234.5"},
        {"1,234", NumberStyles_Number, "1234", "1234", "1234", "1234"},
        {"1,234.5", NumberStyles_Float, kFormat, kFormat, kFormat, kFormat},
        {"1e3", NumberStyles_Number, kFormat, kFormat, kFormat, kFormat},
        {"5-", NumberStyles_Number, "-5", "-5", "-5", "-5"},
        {"+7", -1, "7", "7", "7", "7"},
        {"1.01", -1, kFormat, kFormat, "1.01", "1.01"},
        {"", -1, kFormat, kFormat, kFormat, kFormat},
        {"  ", NumberStyles_Float, kFormat, kFormat, kFormat, kFormat},
        {"1 2", NumberStyles_Float, kFormat, kFormat, kFormat, kFormat},
        {"1,5", NumberStyles_Float, kFormat, kFormat, kFormat, kFormat},
        {"2147483648", -1, kOverflow, "2147483648", "2.1474836E+09", "2147483648"},
        {"-2147483648", -1, "-2147483648", "-2147483648", "-2.1474836E+09", "-2147483648"},
        {"9223372036854775808", -1, kOverflow, kOverflow, "9.223372E+18", "9.223372036854776E+18"},
        {"1e39", NumberStyles_Float, kOverflow, kOverflow, "Infinity", "1E+39"},
        {"Infinity", NumberStyles_Float, kFormat, kFormat, "Infinity", "Infinity"},
        {"-Infinity", NumberStyles_Float, kFormat, kFormat, "-Infinity", "-Infinity"},
        {"NaN", NumberStyles_Float, kFormat, kFormat, "NaN", "NaN"},
        {"1A", NumberStyles_HexNumber, "26", "26", "System.ArgumentException", "System.ArgumentException"},
        {"0.1", -1, kFormat, kFormat, "0.1", "0.1"},
    };

    std::string Run(const ParseCase& c, int which)
    {
        ManagedString* text = Text(c.text);
        const int32_t style = c.style;
        switch (which)
        {
            case 0: return Outcome([&] { return style < 0 ? Int32_Parse(nullptr, text, nullptr) : Int32_Parse_Style(nullptr, text, style, nullptr); });
            case 1: return Outcome([&] { return style < 0 ? Int64_Parse(nullptr, text, nullptr) : Int64_Parse_Style(nullptr, text, style, nullptr); });
            case 2: return Outcome([&] { return style < 0 ? Single_Parse(nullptr, text, nullptr) : Single_Parse_Style(nullptr, text, style, nullptr); });
            default: return Outcome([&] { return style < 0 ? Double_Parse(nullptr, text, nullptr) : Double_Parse_Style(nullptr, text, style, nullptr); });
        }
    }

    void ExpectParseTable()
    {
        for (const ParseCase& c : kParseCases)
        {
            EXPECT_EQ(Run(c, 0), c.int32) << "Int32 \"" << c.text << "\" style " << c.style;
            EXPECT_EQ(Run(c, 1), c.int64) << "Int64 \"" << c.text << "\" style " << c.style;
            EXPECT_EQ(Run(c, 2), c.single) << "Single \"" << c.text << "\" style " << c.style;
            EXPECT_EQ(Run(c, 3), c.dbl) << "Double \"" << c.text << "\" style " << c.style;
        }
    }

    std::string SingleR(float value) { return Utf8(Single_ToString_Format(&value, Text("R"), nullptr)); }
    std::string DoubleR(double value) { return Utf8(Double_ToString_Format(&value, Text("R"), nullptr)); }

    void ExpectRoundTripText()
    {
        EXPECT_EQ(SingleR(1.01f), "1.01");
        EXPECT_EQ(SingleR(0.1f), "0.1");
        EXPECT_EQ(SingleR(16777216.0f), "16777216");
        EXPECT_EQ(SingleR(123456789.0f), "123456790") << "the shortest digits, not every digit";
        EXPECT_EQ(SingleR(1e20f), "1E+20");
        EXPECT_EQ(SingleR(1e-5f), "1E-05");
        EXPECT_EQ(SingleR(-0.0001f), "-0.0001");
        EXPECT_EQ(DoubleR(0.1), "0.1");
        EXPECT_EQ(DoubleR(1.0 / 3.0), "0.3333333333333333");
        EXPECT_EQ(DoubleR(1e16), "10000000000000000");
        EXPECT_EQ(DoubleR(1e17), "1E+17");
        EXPECT_EQ(DoubleR(std::numeric_limits<double>::max()), "1.7976931348623157E+308");
        float single = 2.5f;
        EXPECT_EQ(Utf8(Single_ToString_Format(&single, Text("r"), nullptr)), "2.5");
        EXPECT_EQ(SingleRoundTripText(1.01f), "1.01");
        EXPECT_EQ(DoubleRoundTripText(-1500.0), "-1500");
        EXPECT_EQ(DoubleRoundTripText(std::nan("")), "NaN");
    }
}

TEST(NumberParsing, TheInvariantCultureWithItsNumberStyles)
{
    ExpectParseTable();
}

TEST(NumberParsing, TryParseAnswersFalseAndNullAndBadStylesRaise)
{
    int32_t integer = 5;
    EXPECT_EQ(Int32_TryParse(nullptr, Text("12x"), &integer, nullptr), 0);
    EXPECT_EQ(integer, 0);
    EXPECT_EQ(Int32_TryParse(nullptr, Text("-12"), &integer, nullptr), 1);
    EXPECT_EQ(integer, -12);
    EXPECT_EQ(Int32_TryParse(nullptr, nullptr, &integer, nullptr), 0);
    float single = 1.0f;
    EXPECT_EQ(Single_TryParse_Style(nullptr, Text(" -1.5e3 "), NumberStyles_Float, CultureInfo_get_InvariantCulture(nullptr, nullptr), &single, nullptr), 1);
    EXPECT_EQ(single, -1500.0f);
    double dbl = 1.0;
    EXPECT_EQ(Double_TryParse(nullptr, Text("1,5e"), &dbl, nullptr), 0);
    EXPECT_EQ(dbl, 0.0);
    int64_t wide = 0;
    EXPECT_EQ(Int64_TryParse_Style(nullptr, Text("1,234"), NumberStyles_Number, nullptr, &wide, nullptr), 1);
    EXPECT_EQ(wide, 1234);

    EXPECT_EQ(ClassName(Catch([] { Int32_Parse(nullptr, nullptr, nullptr); })), "System.ArgumentNullException");
    EXPECT_EQ(ClassName(Catch([] { Double_Parse_Style(nullptr, Text("1"), 1 << 12, nullptr); })), "System.ArgumentException");
    EXPECT_EQ(ClassName(Catch([&] { Int32_TryParse_Style(nullptr, Text("1"), NumberStyles_HexNumber | NumberStyles_AllowDecimalPoint, nullptr, &integer, nullptr); })),
              "System.ArgumentException");
    ManagedException* format = Catch([] { Int32_Parse(nullptr, Text("abc"), nullptr); });
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(Utf8(format->message), "Input string was not in a correct format.");
}

TEST(NumberParsing, RoundTripTextIsTheShortestThatReadsBack)
{
    ExpectRoundTripText();
    // Every shortest text reads back as the value it came from.
    uint32_t bits = 0x3f800000u;
    for (int i = 0; i < 2000; ++i, bits = bits * 1664525u + 1013904223u)
    {
        float value;
        std::memcpy(&value, &bits, sizeof(value));
        if (!std::isfinite(value))
            continue;
        ManagedString* text = Single_ToString_Format(&value, Text("R"), nullptr);
        const float read = Single_Parse_Style(nullptr, text, NumberStyles_Float, nullptr);
        ASSERT_EQ(std::memcmp(&read, &value, sizeof(float)), 0) << Utf8(text);
    }
}

TEST(NumberParsing, AnswersTheSameUnderADecimalCommaLocale)
{
    const std::string before = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not generated (scripts/bootstrap makes it)";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    ExpectParseTable();
    ExpectRoundTripText();
    float value = 1.01f;
    const std::string general = Utf8(Single_ToString(&value, nullptr));
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_EQ(general, "1.01");
}
