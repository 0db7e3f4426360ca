// VexelEngine.FieldRangeAttribute: an attribute class holding the two bounds of its constructor.
#include <gtest/gtest.h>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Math/FieldRangeAttribute.h"

using namespace VexelEngine;

TEST(FieldRangeAttribute, DerivesFromAttributeAndStoresItsBounds)
{
    ASSERT_EQ(FindClass("VexelEngine", "FieldRangeAttribute"), &FieldRangeAttribute_Class);
    EXPECT_TRUE(ClassIsSubclassOf(&FieldRangeAttribute_Class, &Attribute_Class));
    auto* attribute = static_cast<FieldRangeAttribute_Instance*>(NewManagedObject(&FieldRangeAttribute_Class));
    FieldRangeAttribute_ctor(attribute, -2.5f, 10.0f, nullptr);
    EXPECT_EQ(attribute->min, -2.5f);
    EXPECT_EQ(attribute->max, 10.0f);
    const FieldRecord* max = FindField(&FieldRangeAttribute_Class, "max");
    ASSERT_NE(max, nullptr);
    EXPECT_EQ(max->offset, 20u);
    EXPECT_EQ(max->fieldClass, &Single_Class);
    // Through reflection, as the runtime's custom-attribute constructors run it.
    const MethodRecord* ctor = FindMethod(&FieldRangeAttribute_Class, ".ctor", 2);
    ASSERT_NE(ctor, nullptr);
    float min = 1;
    float maximum = 3;
    void* arguments[] = {&min, &maximum};
    ManagedException* exception = nullptr;
    InvokeMethod(ctor, attribute, arguments, &exception);
    EXPECT_EQ(exception, nullptr);
    EXPECT_EQ(attribute->min, 1.0f);
    EXPECT_EQ(attribute->max, 3.0f);
}
