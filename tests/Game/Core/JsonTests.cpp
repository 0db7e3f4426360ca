// The JSON reader and writer: texts read into the reader's containers (written out as JSON again
// to compare), the lenient reads that give null and the ends of text that raise; the writer's
// escapes, keys and numbers; a written value reads back to the same text.
#include <gtest/gtest.h>
#include "Game/Core/JsonReader.h"
#include "Game/Core/JsonText.h"
#include "Game/Core/JsonWriter.h"
#include "tests/Game/GameTestScene.h"

namespace
{
    using ManagedTestText::Catch;
    using ManagedTestText::Text;
    using ManagedTestText::Utf8;

    // The kind and value of what the reader gave, with its container classes checked.
    std::string Shape(ManagedObjectHeader* value)
    {
        if (value == nullptr)
            return "null";
        if (value->klass == &::Int64_Class)
            return "long " + std::to_string(*static_cast<int64_t*>(UnboxValue(value)));
        if (value->klass == &::Double_Class)
            return "double " + Utf8(JsonWriter_Write(nullptr, value, nullptr));
        if (value->klass == JsonObjectClass() || value->klass == JsonArrayClass())
            return Utf8(JsonWriter_Write(nullptr, value, nullptr));
        return ClassFullName(value->klass) + " " + Utf8(JsonWriter_Write(nullptr, value, nullptr));
    }

    template<class T>
    ManagedObjectHeader* Box(ManagedClassRecord* klass, T value)
    {
        return BoxValue(klass, &value);
    }

    class JsonTest : public GameSceneTest
    {
    };
}

TEST_F(JsonTest, TextsReadIntoMapsListsAndValues)
{
    const struct
    {
        const char* text;
        const char* shape;
    } kCases[] = {
        {R"([1, 2.5, "a", true, null])", R"([1,2.5,"a",true,null])"},
        {R"({"a":1,"a":2})", R"({"a":2})"},
        {"[1 2]", "[1,2]"},
        {R"({"a":1 "b":2})", R"({"a":1,"b":2})"},
        {R"([[], {}, [{"x": [false]}]])", R"([[],{},[{"x":[false]}]])"},
        // An exponent without a decimal point is a double too.
        {"1e5", "double 100000"},
        {"-2.5E-3", "double -0.0025"},
        {"[1E2, 7, -0]", "[100,7,0]"},
        {"9223372036854775807", "long 9223372036854775807"},
        {"-12", "long -12"},
        // Words that do not read as numbers give 0 of their kind.
        {"12abc ", "long 0"},
        {"1.2.3 ", "double 0"},
        {R"("tab\t \u00e9 \/ \"q\" \\ \x")", "System.String \"tab\\t \\u00e9 / \\\"q\\\" \\\\ \""},
        {R"("open)", "System.String \"open\""},
        // The first value only.
        {"true false", "System.Boolean true"},
        {R"({"a":[1,2]} trailing)", R"({"a":[1,2]})"},
        // Structural faults: the container, and everything around it, is null.
        {"[1 ", "null"},
        {R"({"a" 1})", "null"},
        {R"({"a":[1, nope]})", "null"},
        {"[1:2]", "null"},
        {"nope", "null"},
    };
    for (const auto& test : kCases)
    {
        ManagedObjectHeader* value = nullptr;
        ManagedException* raised = Catch([&] { value = JsonText_Parse(nullptr, Text(test.text), nullptr); });
        ASSERT_EQ(raised, nullptr) << test.text << ": " << DescribeGameException(raised);
        EXPECT_EQ(Shape(value), test.shape) << test.text;
    }
    EXPECT_EQ(JsonText_Parse(nullptr, nullptr, nullptr), nullptr);
}

TEST_F(JsonTest, TheTextEndingRightAfterATokenRaisesTheFormatError)
{
    for (const char* text : {"", "[1", R"({"a":1)", "[true", R"("\u00)", R"(["\u12G4"])"})
        EXPECT_EQ(DescribeGameException(Catch([&] { JsonText_Parse(nullptr, Text(text), nullptr); })).rfind("System.FormatException", 0), 0u)
            << "\"" << text << "\"";
}

// Nesting at the bound reads; one level deeper, or an answer of 100,000 open brackets, raises the
// format error instead of exhausting the stack, and the list reader of web answers gives null.
TEST_F(JsonTest, NestingDeeperThanTheBoundRaisesTheFormatError)
{
    const auto nested = [](int32_t depth, char open, char close) { return std::string(size_t(depth), open) + std::string(size_t(depth), close); };
    const struct
    {
        int32_t depth;
        char open;
        char close;
        bool reads;
    } kCases[] = {
        {255, '[', ']', true},
        {kJsonMaxNestingDepth, '[', ']', true},
        {kJsonMaxNestingDepth + 1, '[', ']', false},
        {100000, '[', ']', false},
    };
    for (const auto& test : kCases)
    {
        const std::string text = nested(test.depth, test.open, test.close);
        ManagedObjectHeader* value = nullptr;
        const std::string raised = DescribeGameException(Catch([&] { value = JsonText_Parse(nullptr, Text(text.c_str()), nullptr); }));
        if (test.reads)
        {
            EXPECT_EQ(raised, "<none>") << test.depth;
            EXPECT_EQ(Utf8(JsonText_Write(nullptr, value, nullptr)), text) << test.depth;
        }
        else
        {
            EXPECT_EQ(raised.rfind("System.FormatException", 0), 0u) << test.depth << ": " << raised;
            EXPECT_NE(raised.find("deeper than 256 levels"), std::string::npos) << raised;
        }
    }
    // Objects count as arrays do: 257 objects, each holding the next under one key.
    std::string objects;
    for (int32_t i = 0; i <= kJsonMaxNestingDepth; ++i)
        objects += R"({"a":)";
    objects += "1" + std::string(size_t(kJsonMaxNestingDepth + 1), '}');
    EXPECT_EQ(DescribeGameException(Catch([&] { JsonText_Parse(nullptr, Text(objects.c_str()), nullptr); })).rfind("System.FormatException", 0), 0u);
    // Unclosed brackets, as a hostile answer sends them, raise as well.
    const std::string open(100000, '[');
    EXPECT_EQ(DescribeGameException(Catch([&] { JsonText_Parse(nullptr, Text(open.c_str()), nullptr); })).rfind("System.FormatException", 0), 0u);
}

TEST_F(JsonTest, ValuesAreWrittenWithTheirEscapesKeysAndNumbers)
{
    ManagedDictionary* keyed = static_cast<ManagedDictionary*>(NewManagedObject(&::Hashtable_Class));
    Hashtable_ctor(keyed, nullptr);
    Hashtable_set_Item(keyed, Box(&::Int32_Class, int32_t(7)), Text("seven"), nullptr);
    Hashtable_set_Item(keyed, Text("list"), NewManagedObject(&::ArrayList_Class), nullptr);
    ArrayList_ctor(static_cast<ManagedList*>(Hashtable_get_Item(keyed, Text("list"), nullptr)), nullptr);
    ArrayList_Add(static_cast<ManagedList*>(Hashtable_get_Item(keyed, Text("list"), nullptr)), Box(&::Char_Class, ManagedChar(u'"')), nullptr);

    const struct
    {
        const char* what;
        ManagedObjectHeader* value;
        const char* json;
    } kCases[] = {
        {"null", nullptr, "null"},
        {"a tab and U+00E9", Text("a\tb\xC3\xA9"), R"("a\tb\u00e9")"},
        {"the named escapes, the solidus as it is", Text("\"\\\b\f\n\r/"), R"("\"\\\b\f\n\r/")"},
        {"other controls and units above 126", Text("\x01\x7F\xE2\x82\xAC"), R"("\u0001\u007f\u20ac")"},
        {"booleans", Box(&::Boolean_Class, ManagedBool(1)), "true"},
        {"a map with an integer key, in its order", keyed, R"({"7":"seven","list":["\""]})"},
        {"integers", Box(&::Int64_Class, int64_t(-9007199254740993)), "-9007199254740993"},
        {"unsigned", Box(&::UInt32_Class, uint32_t(4000000000u)), "4000000000"},
        {"a double round-trips", Box(&::Double_Class, 0.1 + 0.2), "0.30000000000000004"},
        {"a float round-trips", Box(&::Single_Class, 1.01f), "1.01"},
        {"a large double keeps its exponent", Box(&::Double_Class, 1e300), "1E+300"},
        {"anything else as its quoted text", Box(&::DateTime_Class, int64_t(0)), R"("01/01/0001 00:00:00")"},
    };
    for (const auto& test : kCases)
        EXPECT_EQ(Utf8(JsonText_Write(nullptr, test.value, nullptr)), test.json) << test.what;
}

TEST_F(JsonTest, AWrittenTextReadsBackToTheSameText)
{
    const char* text = R"({"name":"Mesa \u00e9","n":-3,"ratio":0.125,"big":1E+300,"list":[true,false,null,[],{}],"deep":{"a":{"b":[1,2,3]}}})";
    ManagedObjectHeader* read = JsonText_Parse(nullptr, Text(text), nullptr);
    ManagedString* written = JsonText_Write(nullptr, read, nullptr);
    EXPECT_EQ(Utf8(written), text);
    EXPECT_EQ(Utf8(JsonText_Write(nullptr, JsonText_Parse(nullptr, written, nullptr), nullptr)), text);
}
