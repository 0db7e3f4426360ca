// The documentation attributes: ParameterDefaultAttribute's equality and hash as one table (null
// values, texts, another attribute class) and DocumentationExcludedAttribute's plain construction.
#include <gtest/gtest.h>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "ScriptApi/Records/RecordAttributes.h"

using namespace VexelEngine;

namespace
{
    ParameterDefaultAttribute_Instance* Default(const char* value)
    {
        auto* attribute = static_cast<ParameterDefaultAttribute_Instance*>(NewManagedObject(&ParameterDefaultAttribute_Class));
        ParameterDefaultAttribute_ctor(attribute, value != nullptr ? StringFromUtf8(value) : nullptr, nullptr);
        return attribute;
    }
}

TEST(ParameterDefaultAttributeTest, EqualityFollowsTheValuesAndTheHashTheValueOrTheBase)
{
    struct Case
    {
        const char* name;
        const char* left;
        const char* right;
        bool otherClass;
        bool equal;
    };
    const Case kCases[] = {
        {"two nulls", nullptr, nullptr, false, true},   {"null and a text", nullptr, "a", false, false}, {"a text and null", "a", nullptr, false, false},
        {"the same text", "a", "a", false, true},        {"other texts", "a", "b", false, false},
        {"another attribute class", "a", nullptr, true, false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        ParameterDefaultAttribute_Instance* left = Default(c.left);
        ManagedObjectHeader* right =
            c.otherClass ? NewManagedObject(&DocumentationExcludedAttribute_Class) : static_cast<ManagedObjectHeader*>(Default(c.right));
        EXPECT_EQ(ParameterDefaultAttribute_Equals(left, right, nullptr) != 0, c.equal);
        // Through the virtual table, as collections and scripts call it.
        EXPECT_EQ(VirtualCall<ManagedBool>(kSlotEquals, left, right) != 0, c.equal);
    }
    ParameterDefaultAttribute_Instance* none = Default(nullptr);
    EXPECT_EQ(ParameterDefaultAttribute_Equals(none, nullptr, nullptr), 0) << "null is no attribute";
    EXPECT_EQ(ParameterDefaultAttribute_get_value(none, nullptr), nullptr);
    EXPECT_EQ(ParameterDefaultAttribute_GetHashCode(none, nullptr), BaseCall<int32_t>(&::Attribute_Class, kSlotGetHashCode, none));
    ParameterDefaultAttribute_Instance* text = Default("a");
    EXPECT_EQ(ParameterDefaultAttribute_GetHashCode(text, nullptr), VirtualCall<int32_t>(kSlotGetHashCode, text->value));
    EXPECT_EQ(ParameterDefaultAttribute_GetHashCode(text, nullptr), ParameterDefaultAttribute_GetHashCode(Default("a"), nullptr));
}

TEST(DocumentationExcludedAttributeTest, IsAnAttributeMadeByItsPlainConstructor)
{
    EXPECT_TRUE(IsAssignableFrom(&::Attribute_Class, &DocumentationExcludedAttribute_Class));
    EXPECT_TRUE(IsAssignableFrom(&::Attribute_Class, &ParameterDefaultAttribute_Class));
    const MethodRecord* constructor = FindMethod(&DocumentationExcludedAttribute_Class, ".ctor", 0);
    ASSERT_NE(constructor, nullptr);
    EXPECT_NE(FindMethod(&ParameterDefaultAttribute_Class, ".ctor", 1), nullptr);
}
