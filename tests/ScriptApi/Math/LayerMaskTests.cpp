// VexelEngine.LayerMask: one int32 whose value passes unchanged both ways, and the engine's layer
// lookup by name through its internal call.
#include <gtest/gtest.h>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Math/LayerMask.h"
#include "tests/ScriptApi/Objects/ObjectTestSupport.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

using namespace VexelEngine;
using ObjectTests::Catch;
using ObjectTests::Utf8;

namespace
{
    std::string s_LastName;

    // The tag manager's layer table as the double knows it.
    int32_t NameToLayerDouble(ManagedString* layerName)
    {
        s_LastName = Utf8(layerName);
        if (s_LastName == "Default")
            return 0;
        if (s_LastName == "Water")
            return 4;
        return -1;
    }
}

TEST(LayerMask, LayoutAndValue)
{
    EXPECT_EQ(sizeof(LayerMask), 4u);
    ASSERT_EQ(FindClass("VexelEngine", "LayerMask"), &LayerMask_Class);
    EXPECT_TRUE(LayerMask_Class.IsValueType());
    EXPECT_EQ(LayerMask_Class.valueSize, 4u);
    LayerMask mask = LayerMask_op_Implicit_FromInt(nullptr, -2147483647 - 1, nullptr);
    EXPECT_EQ(LayerMask_get_value(&mask, nullptr), -2147483647 - 1);
    EXPECT_EQ(LayerMask_op_Implicit_ToInt(nullptr, mask, nullptr), -2147483647 - 1);
    EXPECT_EQ(LayerMask_op_Implicit_ToInt(nullptr, LayerMask_op_Implicit_FromInt(nullptr, 0x11, nullptr), nullptr), 0x11);
}

TEST(LayerMask, NameToLayerAsksTheEngine)
{
    ManagedException* e = Catch([] { LayerMask_NameToLayer(nullptr, StringFromUtf8("Water"), nullptr); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->klass, &MissingMethodException_Class);
    EXPECT_EQ(Utf8(e->message), "VexelEngine.LayerMask::NameToLayer(System.String)");

    RegisterInternalCallDouble<VexelEngine::InternalCalls::LayerMask_NameToLayer>(&NameToLayerDouble);
    EXPECT_EQ(LayerMask_NameToLayer(nullptr, StringFromUtf8("Water"), nullptr), 4);
    EXPECT_EQ(s_LastName, "Water");
    EXPECT_EQ(LayerMask_NameToLayer(nullptr, StringFromUtf8("Default"), nullptr), 0);
    EXPECT_EQ(LayerMask_NameToLayer(nullptr, StringFromUtf8("No Such Layer"), nullptr), -1);
    // Null goes to the engine as it is.
    EXPECT_EQ(LayerMask_NameToLayer(nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(s_LastName, "<null>");
}
