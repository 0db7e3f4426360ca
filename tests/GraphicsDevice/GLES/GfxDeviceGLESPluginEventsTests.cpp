// The GLES device tells native plugins and the engine's device-event callbacks that it started
// (after Init, with the renderer of its context level) and that it shuts down (while it still
// exists); a device that never initialised tells them nothing.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/EAGL/EAGLContext.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/PluginInterfaces.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"

namespace
{
std::vector<std::string> g_Events;
bool g_DeviceAtShutdown = false;
int32_t g_PluginEventsAPI = 3;

int32_t QueryPluginEventsAPI() { return g_PluginEventsAPI; }

// An in-process plugin, registered as the player registers linked plugins. At shutdown it notes
// whether the device is still there to release its resources with.
void PluginDeviceEvent(void* argument, int32_t renderer, int32_t type)
{
    g_Events.push_back("plugin " + std::to_string(renderer) + " " + std::to_string(type) + (argument ? " arg" : ""));
    if (type == kGfxDeviceEventShutdown)
        g_DeviceAtShutdown = IsGfxDeviceCreated();
}
void EngineDeviceEvent(int32_t type, int32_t renderer)
{
    g_Events.push_back("engine " + std::to_string(type) + " " + std::to_string(renderer));
}

class GfxDeviceGLESPluginEvents : public ::testing::TestWithParam<int32_t>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EAGLIsAvailable());
        g_PluginEventsAPI = GetParam();
        g_Events.clear();
        g_DeviceAtShutdown = false;
        ClearNativePlugins();
        AddNativePlugin(NativePluginEntry{nullptr, &PluginDeviceEvent, nullptr});
        GetEngineEventCallbacks().gfxDeviceEvent.Register(&EngineDeviceEvent);
        m_Context = EAGLContext::Create(EAGLRenderingAPI(g_PluginEventsAPI));
        ASSERT_NE(m_Context, nullptr);
        SetGLESSelectedRenderingAPI(g_PluginEventsAPI);
        SetGfxRenderingAPIQuery(&QueryPluginEventsAPI);
        SetGfxDeviceFactory(&CreateGfxDeviceGLES);
    }
    void TearDown() override
    {
        EAGLContext::SetCurrentContext(m_Context);
        DestroyGfxDeviceForTests();
        SetGfxDeviceFactory(nullptr);
        SetGfxRenderingAPIQuery(nullptr);
        EAGLContext::SetCurrentContext(nullptr);
        EAGLContext::Destroy(m_Context);
        GetEngineEventCallbacks().gfxDeviceEvent.Unregister(&EngineDeviceEvent);
        ClearNativePlugins();
    }
    EAGLContext* m_Context = nullptr;
};
}

TEST_P(GfxDeviceGLESPluginEvents, InitAndShutdownReachPluginsWithTheRenderer)
{
    ASSERT_TRUE(EAGLContext::SetCurrentContext(m_Context));
    ASSERT_NE(CreateGfxDevice(0), nullptr);
    const std::string renderer = std::to_string(GetParam() == 3 ? kGfxRendererOpenGLES3x : kGfxRendererOpenGLES20);
    EXPECT_EQ(g_Events, (std::vector<std::string>{"engine 0 " + renderer, "plugin " + renderer + " 0"}));
    const PluginGraphicsInterface* graphics =
        static_cast<const PluginGraphicsInterface*>(GetPluginInterfaces()->GetInterface(kPluginGraphicsInterfaceId));
    ASSERT_NE(graphics, nullptr);
    EXPECT_EQ(std::to_string(graphics->GetRenderer()), renderer);

    g_Events.clear();
    DestroyGfxDeviceForTests();
    EXPECT_EQ(g_Events, (std::vector<std::string>{"engine 1 " + renderer, "plugin " + renderer + " 1"}));
    EXPECT_TRUE(g_DeviceAtShutdown);
}

TEST_P(GfxDeviceGLESPluginEvents, DeviceThatFailedToInitialiseSendsNothing)
{
    EAGLContext::SetCurrentContext(nullptr);
    {
        GfxDeviceGLES device;
        EXPECT_FALSE(device.Init(GetParam() == 3 ? kGLContextLevelES3 : kGLContextLevelES2));
    }
    EXPECT_TRUE(g_Events.empty());
}

INSTANTIATE_TEST_SUITE_P(API, GfxDeviceGLESPluginEvents, ::testing::Values(3, 2));
