#include <gtest/gtest.h>
#include <limits>
#include <vector>
#include "Platform/ManagedRuntime/ClassLibrary/StringMethods.h"
#include "tests/Platform/ManagedRuntime/ClassLibrary/ClassLibraryTestSupport.h"

using namespace ClassLibraryTests;

namespace
{
    std::vector<std::string> Segments(ManagedArray* array)
    {
        std::vector<std::string> result;
        for (int32_t i = 0; i < array->GetLength(); ++i)
            result.push_back(Utf8(array->At<ManagedString*>(static_cast<uint32_t>(i))));
        return result;
    }

    ManagedArray* Chars(std::u16string chars)
    {
        ManagedArray* array = NewManagedArray(ArrayClassOf(&Char_Class), static_cast<int32_t>(chars.size()));
        for (size_t i = 0; i < chars.size(); ++i)
            array->At<ManagedChar>(static_cast<uint32_t>(i)) = chars[i];
        return array;
    }

    void ExpectRaise(ManagedException* e, ManagedClassRecord* klass, const char* message)
    {
        ASSERT_NE(e, nullptr) << message;
        EXPECT_EQ(e->klass, klass) << message;
        EXPECT_EQ(Utf8(e->message), message);
    }

    TEST(StringSearch, IndexOfAndLastIndexOfOfAString)
    {
        struct Case
        {
            const char* text;
            const char* value;
            int32_t start;
            int32_t indexOf;      // IndexOf(value, start)
            int32_t lastIndexOf;  // LastIndexOf(value)
        };
        const Case cases[] = {
            {"abcabc", "bc", 0, 1, 4},  {"abcabc", "bc", 2, 4, 4},   {"abcabc", "x", 0, -1, -1}, {"abc", "abc", 0, 0, 0},
            {"abc", "abcd", 0, -1, -1}, {"abc", "", 2, 2, 2},         {"abc", "", 3, 3, 2},       {"", "", 0, 0, 0},
            {"", "a", 0, -1, -1},       {"aaa", "aa", 1, 1, 1},
        };
        for (const Case& c : cases)
        {
            ManagedString* text = Text(c.text);
            EXPECT_EQ(String_IndexOf_StringInt(text, Text(c.value), c.start, nullptr), c.indexOf) << c.text << " / " << c.value;
            EXPECT_EQ(String_LastIndexOf_String(text, Text(c.value), nullptr), c.lastIndexOf) << c.text << " / " << c.value;
        }
        EXPECT_EQ(String_IndexOf_String(Text("xyz"), Text("z"), nullptr), 2);

        ManagedString* text = Text("abc");
        ExpectRaise(Catch([&] { String_IndexOf_StringInt(text, Text("a"), 4, nullptr); }), &ArgumentOutOfRangeException_Class,
                    "Index was out of range. Must be non-negative and less than the size of the collection.\nParameter name: startIndex");
        ExpectRaise(Catch([&] { String_IndexOf_StringInt(text, Text("a"), -1, nullptr); }), &ArgumentOutOfRangeException_Class,
                    "Index was out of range. Must be non-negative and less than the size of the collection.\nParameter name: startIndex");
        ExpectRaise(Catch([&] { String_IndexOf_String(text, nullptr, nullptr); }), &ArgumentNullException_Class,
                    "Value cannot be null.\nParameter name: value");
        ExpectRaise(Catch([&] { String_LastIndexOf_String(text, nullptr, nullptr); }), &ArgumentNullException_Class,
                    "Value cannot be null.\nParameter name: value");
        EXPECT_EQ(Catch([&] { String_IndexOf_String(nullptr, text, nullptr); })->klass, &NullReferenceException_Class);
    }

    TEST(StringTrimAndSplit, WhiteSpaceAndSeparators)
    {
        ManagedString* clean = Text("ab c");
        EXPECT_EQ(String_Trim(clean, nullptr), clean);
        EXPECT_EQ(Utf8(String_Trim(Text(" \t\r\n ab c \xC2\xA0\xE3\x80\x80"), nullptr)), "ab c");
        EXPECT_EQ(Utf8(String_Trim(Text(" \n "), nullptr)), "");

        EXPECT_EQ(Segments(String_Split(Text("a\nb\n\nc\n"), Chars(u"\n"), nullptr)), (std::vector<std::string>{"a", "b", "", "c", ""}));
        EXPECT_EQ(Segments(String_Split(Text("a,b;c"), Chars(u",;"), nullptr)), (std::vector<std::string>{"a", "b", "c"}));
        EXPECT_EQ(Segments(String_Split(Text(""), Chars(u","), nullptr)), (std::vector<std::string>{""}));
        // No separators: split at white space.
        EXPECT_EQ(Segments(String_Split(Text("a b\tc"), nullptr, nullptr)), (std::vector<std::string>{"a", "b", "c"}));
        EXPECT_EQ(Segments(String_Split(Text("a  b"), Chars(u""), nullptr)), (std::vector<std::string>{"a", "", "b"}));
        ManagedString* whole = Text("abc");
        EXPECT_EQ(String_Split(whole, Chars(u","), nullptr)->At<ManagedString*>(0), whole);
    }

    TEST(StringEdits, RemoveInsertAndReplace)
    {
        ManagedString* text = Text("abcdef");
        EXPECT_EQ(Utf8(String_Remove(text, 1, 2, nullptr)), "adef");
        EXPECT_EQ(Utf8(String_Remove(text, 6, 0, nullptr)), "abcdef");
        EXPECT_EQ(Utf8(String_Remove(text, 0, 6, nullptr)), "");
        EXPECT_EQ(Utf8(String_Insert(text, 0, Text(">"), nullptr)), ">abcdef");
        EXPECT_EQ(Utf8(String_Insert(text, 6, Text("<"), nullptr)), "abcdef<");
        EXPECT_EQ(Utf8(String_Insert(text, 3, Text("--"), nullptr)), "abc--def");
        EXPECT_EQ(Utf8(text), "abcdef");

        ExpectRaise(Catch([&] { String_Remove(text, -1, 1, nullptr); }), &ArgumentOutOfRangeException_Class,
                    "StartIndex cannot be less than zero.\nParameter name: startIndex");
        ExpectRaise(Catch([&] { String_Remove(text, 1, -1, nullptr); }), &ArgumentOutOfRangeException_Class,
                    "Count cannot be less than zero.\nParameter name: count");
        ExpectRaise(Catch([&] { String_Remove(text, 4, 3, nullptr); }), &ArgumentOutOfRangeException_Class,
                    "Index and count must refer to a location within the string.\nParameter name: count");
        ExpectRaise(Catch([&] { String_Remove(text, 7, 0, nullptr); }), &ArgumentOutOfRangeException_Class,
                    "Index and count must refer to a location within the string.\nParameter name: count");
        ExpectRaise(Catch([&] { String_Insert(text, 7, Text("x"), nullptr); }), &ArgumentOutOfRangeException_Class,
                    "Specified argument was out of the range of valid values.\nParameter name: startIndex");
        ExpectRaise(Catch([&] { String_Insert(text, 0, nullptr, nullptr); }), &ArgumentNullException_Class,
                    "Value cannot be null.\nParameter name: value");

        struct Case
        {
            const char* text;
            const char* oldValue;
            const char* newValue;
            const char* expected;
        };
        const Case cases[] = {
            {"a.b.c", ".", "::", "a::b::c"}, {"aaaa", "aa", "b", "bb"}, {"aaa", "aa", "b", "ba"}, {"abc", "abc", "", ""},
            {"abc", "b", nullptr, "ac"},     {"abc", "x", "y", "abc"},  {"", "a", "b", ""},
        };
        for (const Case& c : cases)
            EXPECT_EQ(Utf8(String_Replace(Text(c.text), Text(c.oldValue), Text(c.newValue), nullptr)), c.expected) << c.text;
        ManagedString* untouched = Text("abc");
        EXPECT_EQ(String_Replace(untouched, Text("x"), Text("y"), nullptr), untouched);
        ExpectRaise(Catch([&] { String_Replace(text, nullptr, Text("y"), nullptr); }), &ArgumentNullException_Class,
                    "Value cannot be null.\nParameter name: oldValue");
        ExpectRaise(Catch([&] { String_Replace(text, Text(""), Text("y"), nullptr); }), &ArgumentException_Class,
                    "String cannot be of zero length.\nParameter name: oldValue");

        ManagedString* path = Text("a\\b\\c");
        EXPECT_EQ(Utf8(String_Replace_Char(path, u'\\', u'/', nullptr)), "a/b/c");
        EXPECT_EQ(Utf8(path), "a\\b\\c");
        EXPECT_EQ(String_Replace_Char(untouched, u'x', u'y', nullptr), untouched);
    }

    TEST(StringEqualsUtf8, AsciiAndBeyond)
    {
        EXPECT_TRUE(StringEqualsUtf8(Text("VexelEngine"), "VexelEngine"));
        EXPECT_FALSE(StringEqualsUtf8(Text("VexelEngine"), "VexelEngin"));
        EXPECT_FALSE(StringEqualsUtf8(Text("Vexel"), "VexelEngine"));
        EXPECT_TRUE(StringEqualsUtf8(Text("caf\xC3\xA9"), "caf\xC3\xA9"));
        EXPECT_FALSE(StringEqualsUtf8(Text("cafe"), "caf\xC3\xA9"));
        EXPECT_TRUE(StringEqualsUtf8(nullptr, nullptr));
        EXPECT_FALSE(StringEqualsUtf8(Text(""), nullptr));
    }

    TEST(StringBuilderAppend, IntegersInTheInvariantDigits)
    {
        auto* builder = static_cast<ManagedStringBuilder*>(NewManagedObject(&StringBuilder_Class));
        StringBuilder_ctor(builder, nullptr);
        for (const int32_t value : {0, -7, 1234567, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()})
        {
            StringBuilder_AppendInt32(builder, value, nullptr);
            StringBuilder_AppendChar(builder, u' ', nullptr);
        }
        EXPECT_EQ(Utf8(StringBuilder_ToString(builder, nullptr)), "0 -7 1234567 -2147483648 2147483647 ");
    }

    TEST(StringMembers, ReachableByTheirManagedNames)
    {
        struct Case
        {
            const char* name;
            int32_t parameters;
            uint32_t flags;
        };
        for (const Case& c : {Case{"Trim", 0, kFindMethodInstanceOnly}, Case{"Split", 1, kFindMethodInstanceOnly}, Case{"IndexOf", 2, kFindMethodInstanceOnly},
                              Case{"LastIndexOf", 1, kFindMethodInstanceOnly}, Case{"Remove", 2, kFindMethodInstanceOnly},
                              Case{"Insert", 2, kFindMethodInstanceOnly}, Case{"Replace", 2, kFindMethodInstanceOnly},
                              Case{"Format", 2, kFindMethodStaticOnly}})
            EXPECT_NE(FindMethod(&String_Class, c.name, c.parameters, c.flags), nullptr) << c.name;
        // Reflective invocation of the static Format.
        const MethodRecord* format = FindMethod(&String_Class, "Format", 2, kFindMethodStaticOnly);
        ASSERT_NE(format, nullptr);
        ManagedArray* args = NewManagedArray(ArrayClassOf(&Object_Class), 1);
        float value = 0.5f;
        ArrayStoreReference(args, 0, BoxValue(&Single_Class, &value));
        void* arguments[] = {Text("<{0:F2}>"), args};
        ManagedException* exception = nullptr;
        EXPECT_EQ(Utf8(reinterpret_cast<ManagedString*>(InvokeMethod(format, nullptr, arguments, &exception))), "<0.50>");
        EXPECT_EQ(exception, nullptr);
    }
}
