#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GfxDeviceNull.h"
#include "Runtime/GraphicsDevice/NativePluginEvents.h"
#include "Runtime/GraphicsDevice/PluginInterfaces.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"

namespace
{
std::vector<std::string> g_Events;

// A device that records the plugin-render brackets around each plugin call.
class BracketDevice : public GfxDeviceNull
{
public:
    void BeforePluginRender() override { g_Events.push_back("before"); GfxDeviceNull::BeforePluginRender(); }
    void AfterPluginRender() override { g_Events.push_back("after"); GfxDeviceNull::AfterPluginRender(); }
};

int g_EffectTable[3] = {7, 8, 9};
int argumentSentinel = 0;

// Two test plugins, registered in-process as the player registers linked plugins.
void PluginARender(int32_t id) { g_Events.push_back("A render " + std::to_string(id)); }
void PluginADevice(void* argument, int32_t renderer, int32_t type)
{
    g_Events.push_back("A device " + std::to_string(renderer) + " " + std::to_string(type) + (argument ? " arg" : ""));
}
int32_t PluginAEffects(void** definitions)
{
    *definitions = g_EffectTable;
    return 3;
}
void PluginBRender(int32_t id) { g_Events.push_back("B render " + std::to_string(id)); }
void EngineDeviceEvent(int32_t type, int32_t renderer)
{
    g_Events.push_back("engine " + std::to_string(type) + " " + std::to_string(renderer));
}

class NativePluginTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ClearNativePlugins();
        g_Events.clear();
        GetEngineEventCallbacks().gfxDeviceEvent.Register(&EngineDeviceEvent);
    }
    void TearDown() override
    {
        GetEngineEventCallbacks().gfxDeviceEvent.Unregister(&EngineDeviceEvent);
        SetGfxDevice(nullptr);
        ClearNativePlugins();
    }
};
}

TEST_F(NativePluginTest, PluginsReceiveDeviceAndRenderEventsInRegistryOrder)
{
    AddNativePlugin(NativePluginEntry{&PluginARender, &PluginADevice, &PluginAEffects});
    AddNativePlugin(NativePluginEntry{&PluginBRender, nullptr, nullptr});
    ASSERT_EQ(GetNativePluginCount(), 2);

    // Before the device exists a render event reaches nobody.
    IssuePluginRenderEvent(5);
    EXPECT_TRUE(g_Events.empty());

    BracketDevice device;
    SetGfxDevice(&device);
    int argument = 0;
    NotifyGfxDeviceEvent(&argument, kGfxRendererOpenGLES3x, kGfxDeviceEventInitialize);
    EXPECT_EQ(GetPluginInterfaces()->GetInterface(kPluginGraphicsInterfaceId) != nullptr, true);
    const PluginGraphicsInterface* graphics =
        static_cast<const PluginGraphicsInterface*>(GetPluginInterfaces()->GetInterface(kPluginGraphicsInterfaceId));
    EXPECT_EQ(graphics->GetRenderer(), kGfxRendererOpenGLES3x);

    device.InvokePluginEvent(42);  // the device's own entry goes through the same dispatch
    NotifyGfxDeviceEvent(nullptr, kGfxRendererOpenGLES3x, kGfxDeviceEventShutdown);
    const std::vector<std::string> expected = {
        "engine 0 11", "A device 11 0 arg",
        "before", "A render 42", "after", "before", "B render 42", "after",
        "engine 1 11", "A device 11 1",
    };
    EXPECT_EQ(g_Events, expected);
}

TEST_F(NativePluginTest, DeviceEventsFireTheEngineCallbacksWithoutPlugins)
{
    EXPECT_EQ(GetNativePluginCount(), 0);
    NotifyGfxDeviceEvent(nullptr, kGfxRendererMetal, kGfxDeviceEventInitialize);
    EXPECT_EQ(g_Events, (std::vector<std::string>{"engine 0 16"}));
}

TEST_F(NativePluginTest, AudioEffectDefinitionsByPluginIndex)
{
    AddNativePlugin(NativePluginEntry{nullptr, nullptr, &PluginAEffects});
    AddNativePlugin(NativePluginEntry{&PluginBRender, nullptr, nullptr});
    void* definitions = nullptr;
    EXPECT_EQ(GetPluginAudioEffectDefinitions(0, &definitions), 3);
    EXPECT_EQ(definitions, static_cast<void*>(g_EffectTable));
    for (int32_t index : {1, 2, -1})
    {
        definitions = &argumentSentinel;
        EXPECT_EQ(GetPluginAudioEffectDefinitions(index, &definitions), 0) << index;
        EXPECT_EQ(definitions, nullptr) << index;
    }
}
