// VexelEngine.RectOffset's parameterless constructor: it asks the engine for the native
// counterpart through Init, passing the new object itself.
#include <gtest/gtest.h>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Math/RectOffset.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

using namespace VexelEngine;

namespace
{
    ManagedObjectHeader* g_InitReceiver = nullptr;
    int g_InitCount = 0;
    int g_NativeOffsets[4];

    TEST(RectOffsetConstruction, TheConstructorCallsInitWithTheObject)
    {
        RegisterInternalCallDouble<VexelEngine::InternalCalls::RectOffset_Init>([](ManagedObjectHeader* self) {
            g_InitReceiver = self;
            ++g_InitCount;
            static_cast<RectOffset_Instance*>(self)->m_Ptr = g_NativeOffsets;
        });
        auto* offset = static_cast<RectOffset_Instance*>(NewManagedObject(&RectOffset_Class));
        EXPECT_EQ(offset->m_Ptr, nullptr);
        ManagedException* exception = nullptr;
        RunDefaultConstructor(offset, &exception);
        EXPECT_EQ(exception, nullptr);
        EXPECT_EQ(g_InitReceiver, offset);
        EXPECT_EQ(g_InitCount, 1);
        EXPECT_EQ(offset->m_Ptr, g_NativeOffsets);
        EXPECT_EQ(FindClass("VexelEngine", "RectOffset"), &RectOffset_Class);
    }
}
