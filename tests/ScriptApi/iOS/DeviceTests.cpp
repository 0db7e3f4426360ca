// VexelEngine.iOS.Device over a double of the engine's call: the class is found by scripts' name
// and `generation` reads what the engine answers, unchanged.
#include <gtest/gtest.h>
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/iOS/Device.h"

namespace
{
    int32_t s_DeviceGeneration = 0;
    int32_t DeviceGenerationDouble() { return s_DeviceGeneration; }
}

TEST(IOSDeviceScript, GenerationReadsTheEngineAnswerUnchanged)
{
    RegisterInternalCallDouble<VexelEngine::InternalCalls::Device_get_generation>(&DeviceGenerationDouble);
    EXPECT_EQ(FindClass("VexelEngine.iOS", "Device"), &VexelEngine::iOS::Device_Class);
    for (const int32_t generation : {17, 18, 0, -1, 1 << 20})
    {
        s_DeviceGeneration = generation;
        EXPECT_EQ(VexelEngine::iOS::Device_get_generation(nullptr, nullptr), generation);
    }
}
