#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <limits>
#include "Platform/ManagedRuntime/ClassLibrary/Exceptions.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberFormatting.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "tests/Platform/ManagedRuntime/ClassLibrary/ClassLibraryTestSupport.h"

using namespace ClassLibraryTests;

namespace
{
    struct SingleCase
    {
        float value;
        const char* format;  // null: ToString()
        const char* expected;
    };

    std::string SingleText(float value, const char* format)
    {
        return Utf8(format == nullptr ? Single_ToString(&value, nullptr) : Single_ToString_Format(&value, Text(format), nullptr));
    }

    TEST(SingleText, SevenSignificantDigitsAndFixedPoint)
    {
        const float inf = std::numeric_limits<float>::infinity();
        const SingleCase cases[] = {
            {1.0f, nullptr, "1"},
            {-2.5f, nullptr, "-2.5"},
            {0.1f, nullptr, "0.1"},
            {1.0f / 3.0f, nullptr, "0.3333333"},
            {123456.7f, nullptr, "123456.7"},
            {1234567.0f, nullptr, "1234567"},
            {100.0f, nullptr, "100"},
            // The exponent once it reaches the precision, and below -4.
            {12345678.0f, nullptr, "1.234568E+07"},
            {16777216.0f, nullptr, "1.677722E+07"},
            {0.0001f, nullptr, "0.0001"},
            {0.00001f, nullptr, "1E-05"},
            {std::numeric_limits<float>::max(), nullptr, "3.402823E+38"},
            {std::numeric_limits<float>::denorm_min(), nullptr, "1.401298E-45"},
            {-0.0f, nullptr, "0"},
            {std::nanf(""), nullptr, "NaN"},
            {inf, nullptr, "Infinity"},
            {-inf, nullptr, "-Infinity"},
            {2.5f, "G", "2.5"},
            {2.5f, "", "2.5"},
            {12345678.0f, "g", "1.234568e+07"},
            // Fixed point rounds half away from zero on the seven digits.
            {2.25f, "F1", "2.3"},
            {-2.25f, "F1", "-2.3"},
            {0.125f, "F2", "0.13"},
            {1.0f, "F1", "1.0"},
            {2.5f, "F0", "3"},
            {0.5f, "F0", "1"},
            {9.96f, "F1", "10.0"},
            {1.5f, "F", "1.50"},
            {1.5f, "f3", "1.500"},
            {1234.5678f, "F5", "1234.56800"},
            {123456789.0f, "F1", "123456800.0"},
            {1e-10f, "F3", "0.000"},
            {0.05f, "F1", "0.1"},
            {-0.05f, "F1", "-0.1"},
            // What shows as zero has no sign.
            {-0.04f, "F1", "0.0"},
            {-0.0f, "F2", "0.00"},
            {std::nanf(""), "F1", "NaN"},
            {-inf, "F3", "-Infinity"},
        };
        for (const SingleCase& c : cases)
            EXPECT_EQ(SingleText(c.value, c.format), c.expected) << c.value << " " << (c.format ? c.format : "<none>");
    }

    TEST(DoubleText, FifteenSignificantDigitsAndFixedPoint)
    {
        struct Case
        {
            double value;
            const char* format;
            const char* expected;
        };
        const Case cases[] = {
            {0.1, nullptr, "0.1"},
            {0.1 + 0.2, nullptr, "0.3"},
            {1.0 / 3.0, nullptr, "0.333333333333333"},
            {123456789012345.0, nullptr, "123456789012345"},
            {1e15, nullptr, "1E+15"},
            {1e20, nullptr, "1E+20"},
            {1e-5, nullptr, "1E-05"},
            {-1.5e-7, nullptr, "-1.5E-07"},
            // The largest double below one carries into a new leading digit.
            {std::nextafter(1.0, 0.0), nullptr, "1"},
            {std::numeric_limits<double>::max(), nullptr, "1.79769313486232E+308"},
            {std::numeric_limits<double>::denorm_min(), nullptr, "4.94065645841247E-324"},
            {-0.0, nullptr, "0"},
            // 2.675 is stored just below; its fifteen digits end in 5, which rounds up.
            {2.675, "F2", "2.68"},
            {-1234.5, "F0", "-1235"},
            {1e21, "F1", "1000000000000000000000.0"},
            {std::nan(""), "F2", "NaN"},
        };
        for (const Case& c : cases)
        {
            double value = c.value;
            ManagedString* text = c.format == nullptr ? Double_ToString(&value, nullptr) : Double_ToString_Format(&value, Text(c.format), nullptr);
            EXPECT_EQ(Utf8(text), c.expected) << c.value << " " << (c.format ? c.format : "<none>");
        }
    }

    TEST(IntegerText, EveryWidthInDecimalAndFixedPoint)
    {
        int8_t sbyte = -128;
        uint8_t byte = 255;
        int16_t int16 = -32768;
        uint16_t uint16 = 65535;
        int32_t int32 = std::numeric_limits<int32_t>::min();
        uint32_t uint32 = 4000000000u;
        int64_t int64 = std::numeric_limits<int64_t>::min();
        uint64_t uint64 = std::numeric_limits<uint64_t>::max();
        EXPECT_EQ(Utf8(SByte_ToString(&sbyte, nullptr)), "-128");
        EXPECT_EQ(Utf8(Byte_ToString(&byte, nullptr)), "255");
        EXPECT_EQ(Utf8(Int16_ToString(&int16, nullptr)), "-32768");
        EXPECT_EQ(Utf8(UInt16_ToString(&uint16, nullptr)), "65535");
        EXPECT_EQ(Utf8(Int32_ToString(&int32, nullptr)), "-2147483648");
        EXPECT_EQ(Utf8(UInt32_ToString(&uint32, nullptr)), "4000000000");
        EXPECT_EQ(Utf8(Int64_ToString(&int64, nullptr)), "-9223372036854775808");
        EXPECT_EQ(Utf8(UInt64_ToString(&uint64, nullptr)), "18446744073709551615");

        struct Case
        {
            int32_t value;
            const char* format;
            const char* expected;
        };
        const Case cases[] = {
            {0, nullptr, "0"}, {1000, nullptr, "1000"}, {5, "G", "5"}, {5, "F2", "5.00"}, {-3, "F1", "-3.0"},
            {0, "F0", "0"},    {7, "F", "7.00"},        {12, "", "12"},
        };
        for (const Case& c : cases)
        {
            int32_t value = c.value;
            EXPECT_EQ(Utf8(Int32_ToString_Format(&value, Text(c.format), nullptr)), c.expected) << c.value << " " << (c.format ? c.format : "<null>");
        }
        EXPECT_EQ(Utf8(UInt64_ToString_Format(&uint64, Text("F1"), nullptr)), "18446744073709551615.0");
        EXPECT_EQ(Utf8(Int64_ToString_Format(&int64, Text("F0"), nullptr)), "-9223372036854775808");
    }

    TEST(NumberFormatErrors, FormatsNothingHereWritesRaiseFormatException)
    {
        for (const char* format : {"Q", "F1x", "F123", "1F", " F1", "G5"})
        {
            float single = 1.5f;
            int32_t int32 = 3;
            ManagedException* e = Catch([&] { Single_ToString_Format(&single, Text(format), nullptr); });
            ASSERT_NE(e, nullptr) << format;
            EXPECT_EQ(e->klass, &FormatException_Class) << format;
            EXPECT_EQ(Utf8(e->message), "Format specifier was invalid.") << format;
            EXPECT_EQ(ClassName(Catch([&] { Int32_ToString_Format(&int32, Text(format), nullptr); })), "System.FormatException") << format;
        }
    }

    TEST(PrimitiveText, BooleanAndCharText)
    {
        ManagedBool yes = 1, no = 0, stored2 = 2;
        EXPECT_EQ(Utf8(Boolean_ToString(&yes, nullptr)), "True");
        EXPECT_EQ(Utf8(Boolean_ToString(&no, nullptr)), "False");
        EXPECT_EQ(Utf8(Boolean_ToString(&stored2, nullptr)), "True");
        ManagedChar c = u'\u00E9';
        EXPECT_EQ(Utf8(Char_ToString(&c, nullptr)), "\xC3\xA9");
    }

    TEST(PrimitiveText, BoxedValuesFormatThroughTheirVirtualTable)
    {
        struct Case
        {
            ManagedObjectHeader* boxed;
            const char* expected;
        };
        const Case cases[] = {
            {Box(&Boolean_Class, ManagedBool(0)), "False"},
            {Box(&Char_Class, ManagedChar(u'x')), "x"},
            {Box(&SByte_Class, int8_t(-5)), "-5"},
            {Box(&Byte_Class, uint8_t(200)), "200"},
            {Box(&Int16_Class, int16_t(-300)), "-300"},
            {Box(&UInt16_Class, uint16_t(60000)), "60000"},
            {Box(&Int32_Class, int32_t(1024)), "1024"},
            {Box(&UInt32_Class, uint32_t(7)), "7"},
            {Box(&Int64_Class, int64_t(-1)), "-1"},
            {Box(&UInt64_Class, uint64_t(10)), "10"},
            {Box(&Single_Class, 2.25f), "2.25"},
            {Box(&Double_Class, 0.1), "0.1"},
        };
        for (const Case& c : cases)
            EXPECT_EQ(Utf8(VirtualCall<ManagedString*>(kSlotToString, c.boxed)), c.expected) << c.expected;
        // Composite formatting applies an item format to boxed numbers only.
        EXPECT_EQ(Utf8(FormatBoxedNumber(Box(&Single_Class, 2.25f), Text("F1"))), "2.3");
        EXPECT_EQ(FormatBoxedNumber(Box(&Boolean_Class, ManagedBool(1)), Text("F1")), nullptr);
        EXPECT_EQ(FormatBoxedNumber(nullptr, Text("F1")), nullptr);
    }

    TEST(PrimitiveText, ReflectionFindsBothToStringsAndPassesTheValueAddress)
    {
        const MethodRecord* plain = FindMethod(&Double_Class, "ToString", 0);
        const MethodRecord* formatted = FindMethod(&Double_Class, "ToString", 1);
        ASSERT_NE(plain, nullptr);
        ASSERT_NE(formatted, nullptr);
        double value = 1.0 / 3.0;
        ManagedException* exception = nullptr;
        EXPECT_EQ(Utf8(reinterpret_cast<ManagedString*>(InvokeMethod(plain, &value, nullptr, &exception))), "0.333333333333333");
        void* arguments[] = {Text("F3")};
        EXPECT_EQ(Utf8(reinterpret_cast<ManagedString*>(InvokeMethod(formatted, &value, arguments, &exception))), "0.333");
        EXPECT_EQ(exception, nullptr);
        // IntPtr has no text members of its own.
        EXPECT_EQ(FindMethod(&IntPtr_Class, "ToString", 1, kFindMethodThisClassOnly), nullptr);
    }

    TEST(CharIsWhiteSpace, SeparatorsControlsAndTheRest)
    {
        for (ManagedChar c : {u' ', u'\t', u'\n', u'\v', u'\f', u'\r', u'\u0085', u'\u00A0', u'\u1680', u'\u2000', u'\u200A', u'\u2028', u'\u2029',
                              u'\u202F', u'\u205F', u'\u3000'})
            EXPECT_EQ(Char_IsWhiteSpace(nullptr, c, nullptr), 1) << static_cast<int>(c);
        for (ManagedChar c : {u'a', u'_', u'\0', u'\u0008', u'\u200B', u'\uFEFF', u'\u180F'})
            EXPECT_EQ(Char_IsWhiteSpace(nullptr, c, nullptr), 0) << static_cast<int>(c);
        EXPECT_NE(FindMethod(&Char_Class, "IsWhiteSpace", 1, kFindMethodStaticOnly), nullptr);
    }
}
