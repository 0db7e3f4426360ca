// VexelEngine.MethodModeAttribute: a method attribute whose mode is 0 until set.
#include <gtest/gtest.h>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Math/MethodModeAttribute.h"

using namespace VexelEngine;

TEST(MethodModeAttribute, ModeStartsAtZeroAndKeepsWhatIsSet)
{
    ASSERT_EQ(FindClass("VexelEngine", "MethodModeAttribute"), &MethodModeAttribute_Class);
    EXPECT_TRUE(ClassIsSubclassOf(&MethodModeAttribute_Class, &Attribute_Class));
    auto* attribute = static_cast<MethodModeAttribute_Instance*>(NewManagedObject(&MethodModeAttribute_Class));
    attribute->m_Mode = 7;
    MethodModeAttribute_ctor(attribute, nullptr);
    EXPECT_EQ(MethodModeAttribute_get_mode(attribute, nullptr), 0);
    MethodModeAttribute_set_mode(attribute, -3, nullptr);
    EXPECT_EQ(MethodModeAttribute_get_mode(attribute, nullptr), -3);
    EXPECT_EQ(attribute->m_Mode, -3);
}
