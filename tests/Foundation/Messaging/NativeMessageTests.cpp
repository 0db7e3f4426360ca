#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Foundation/Messaging/NativeMessage.h"

namespace
{
    // Builds descriptions instead of script objects: each result is an index into `made`.
    class DescribingFactory : public NativeMessageArgumentFactory
    {
    public:
        void* NewInteger(int32_t value) override { return Make("int " + std::to_string(value)); }
        void* NewFloat(float value) override { return Make("float " + std::to_string(value)); }
        void* NewString(const char* text, int32_t length) override { return Make("string '" + std::string(text, size_t(length)) + "'"); }
        void* NewObjectArray(int32_t count) override
        {
            void* array = Make("array");
            elements.emplace_back(size_t(count), nullptr);
            return array;
        }
        void SetArrayElement(void* array, int32_t index, void* element) override { elements[arrayOf[Index(array)]][size_t(index)] = element; }

        std::string Describe(void* object) const
        {
            if (object == nullptr)
                return "null";
            const size_t index = Index(object);
            std::string text = made[index];
            if (text == "array")
            {
                text += "[";
                const std::vector<void*>& items = elements[arrayOf[index]];
                for (size_t i = 0; i < items.size(); ++i)
                    text += (i ? ", " : "") + Describe(items[i]);
                text += "]";
            }
            return text;
        }

    private:
        void* Make(const std::string& text)
        {
            made.push_back(text);
            arrayOf.push_back(text == "array" ? elements.size() : size_t(-1));
            return reinterpret_cast<void*>(made.size());
        }
        size_t Index(void* object) const { return reinterpret_cast<size_t>(object) - 1; }

        std::vector<std::string> made;
        std::vector<size_t> arrayOf;
        std::vector<std::vector<void*>> elements;
    };

    NativeMessageArgument Nested(int levels)
    {
        NativeMessageArgument leaf;
        leaf.type = kNativeArgumentInteger;
        leaf.integerValue = 7;
        for (int i = 0; i < levels; ++i)
        {
            NativeMessageArgument array;
            array.MakeArray(1);
            array.GetArrayElement(0) = leaf;
            leaf = array;
        }
        return leaf;
    }
}

TEST(NativeCountedString, CopiesTextAndKeepsNullAndEmptyAsNoCharacters)
{
    NativeCountedString none(nullptr);
    EXPECT_EQ(none.Chars(), nullptr);
    EXPECT_EQ(none.Length(), 0);
    NativeCountedString empty("");
    EXPECT_EQ(empty.Chars(), nullptr);

    char source[] = "hello";
    NativeCountedString text(source);
    source[0] = 'j';
    ASSERT_NE(text.Chars(), nullptr);
    EXPECT_STREQ(text.Chars(), "hello");
    EXPECT_EQ(text.Length(), 5);

    NativeCountedString copy(text);
    EXPECT_NE(copy.Chars(), text.Chars());
    EXPECT_STREQ(copy.Chars(), "hello");
    copy = none;
    EXPECT_EQ(copy.Chars(), nullptr);
    NativeCountedString& itself = copy;
    copy = itself;
    NativeCountedString counted("abcdef", 3);
    EXPECT_STREQ(counted.Chars(), "abc");
}

TEST(NativeMessageArgument, CopiesAreDeepIncludingNestedArrays)
{
    NativeMessageArgument original;
    ASSERT_TRUE(original.MakeArray(2));
    EXPECT_EQ(original.GetArrayElement(0).type, kNativeArgumentNone);
    EXPECT_EQ(original.GetArrayElement(0).integerValue, 0);
    original.GetArrayElement(0).type = kNativeArgumentText;
    original.GetArrayElement(0).text = NativeCountedString("inner");
    original.GetArrayElement(1) = Nested(2);

    NativeMessageArgument copy(original);
    original.GetArrayElement(0).text = NativeCountedString("changed");
    original.GetArrayElement(1).GetArrayElement(0).GetArrayElement(0).integerValue = 99;
    ASSERT_EQ(copy.type, kNativeArgumentArray);
    ASSERT_EQ(copy.GetArrayCount(), 2);
    EXPECT_STREQ(copy.GetArrayElement(0).text.Chars(), "inner");
    EXPECT_EQ(copy.GetArrayElement(1).GetArrayElement(0).GetArrayElement(0).integerValue, 7);

    NativeMessageArgument assigned;
    assigned = copy;
    NativeMessageArgument& itself = assigned;
    assigned = itself;
    EXPECT_EQ(assigned.GetArrayCount(), 2);
    EXPECT_TRUE(assigned.MakeArray(0));
    EXPECT_EQ(assigned.GetArrayCount(), 0);
}

TEST(NativeMessageArgument, ConvertsEachTypeToItsScriptObject)
{
    struct Case { int32_t type; int32_t integer; float floating; const char* text; const char* expected; };
    const Case cases[] = {
        {kNativeArgumentInteger, -3, 0.0f, nullptr, "int -3"},
        {kNativeArgumentFloat, 0, 1.5f, nullptr, "float 1.500000"},
        {kNativeArgumentText, -1, -1.0f, "message", "string 'message'"},
        {kNativeArgumentText, -1, -1.0f, "", "string ''"},
        {kNativeArgumentText, -1, -1.0f, nullptr, "string ''"},
        {kNativeArgumentNone, 5, 5.0f, nullptr, "null"},
        {9, 5, 5.0f, nullptr, "null"},
    };
    for (const Case& c : cases)
    {
        NativeMessageArgument argument;
        argument.type = c.type;
        argument.integerValue = c.integer;
        argument.floatValue = c.floating;
        argument.text = NativeCountedString(c.text);
        DescribingFactory factory;
        EXPECT_EQ(factory.Describe(ConvertNativeMessageArgument(argument, factory)), c.expected) << c.type;
    }

    NativeMessageArgument array;
    array.MakeArray(3);
    array.GetArrayElement(0).type = kNativeArgumentInteger;
    array.GetArrayElement(0).integerValue = 1;
    array.GetArrayElement(1).type = kNativeArgumentText;
    array.GetArrayElement(1).text = NativeCountedString("two");
    DescribingFactory factory;
    EXPECT_EQ(factory.Describe(ConvertNativeMessageArgument(array, factory)), "array[int 1, string 'two', null]");
}

// Ten levels convert completely; at eleven the innermost level becomes null.
TEST(NativeMessageArgument, ConversionStopsBelowTenNestedLevels)
{
    std::string tenDeep = "int 7";
    std::string elevenDeep = "null";
    for (int i = 0; i < 9; ++i)
        tenDeep = "array[" + tenDeep + "]";
    for (int i = 0; i < 10; ++i)
        elevenDeep = "array[" + elevenDeep + "]";
    DescribingFactory factory;
    EXPECT_EQ(factory.Describe(ConvertNativeMessageArgument(Nested(9), factory)), tenDeep);
    EXPECT_EQ(factory.Describe(ConvertNativeMessageArgument(Nested(10), factory)), elevenDeep);
    // The depth does not leak into the next conversion.
    EXPECT_EQ(factory.Describe(ConvertNativeMessageArgument(Nested(0), factory)), "int 7");
}
