#include "Runtime/GraphicsDevice/PluginInterfaces.h"
#include <map>
#include "Runtime/Foundation/Callbacks/CallbackArray.h"
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Memory/StlLabelAllocator.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"

namespace
{
struct IdLess
{
    bool operator()(const PluginInterfaceId& a, const PluginInterfaceId& b) const
    {
        return a.high != b.high ? a.high < b.high : a.low < b.low;
    }
};

typedef std::map<PluginInterfaceId, void*, IdLess, StlLabelAllocator<std::pair<const PluginInterfaceId, void*>, kMemPermanent>>
    InterfaceMap;

InterfaceMap* g_Interfaces = nullptr;
CallbackArray<int32_t> g_DeviceEventCallbacks;
int32_t g_Renderer = kGfxRendererNone;
dynamic_array<NativePluginEntry>* g_Plugins = nullptr;

void* GetInterfaceImpl(PluginInterfaceId id)
{
    if (g_Interfaces == nullptr)
        return nullptr;
    auto it = g_Interfaces->find(id);
    return it == g_Interfaces->end() ? nullptr : it->second;
}

void RegisterInterfaceImpl(PluginInterfaceId id, void* pointer)
{
    if (g_Interfaces == nullptr)
        return;
    g_Interfaces->emplace(id, pointer);  // the first registration stays
}

int32_t GetRendererImpl() { return g_Renderer; }
void RegisterDeviceEventCallbackImpl(PluginDeviceEventCallback callback) { g_DeviceEventCallbacks.Register(callback); }
void UnregisterDeviceEventCallbackImpl(PluginDeviceEventCallback callback) { g_DeviceEventCallbacks.Unregister(callback); }

PluginInterfaces g_Registry = {GetInterfaceImpl, RegisterInterfaceImpl};
PluginGraphicsInterface g_GraphicsInterface = {GetRendererImpl, RegisterDeviceEventCallbackImpl,
                                               UnregisterDeviceEventCallbackImpl};

// The registry lives from the runtime's start (before the other static callbacks) to its clean-up.
void InitRegistryCallback(void*) { InitPluginInterfaces(); }
void CleanupRegistryCallback(void*) { CleanupPluginInterfaces(); }
StaticCallbackRegistrar s_RegistryRegistrar(&InitRegistryCallback, &CleanupRegistryCallback, -1);
}

PluginInterfaces* GetPluginInterfaces()
{
    InitPluginInterfaces();
    return &g_Registry;
}

void InitPluginInterfaces()
{
    if (g_Interfaces != nullptr)
        return;
    g_Interfaces = VEXEL_NEW(InterfaceMap, kMemPermanent);
    RegisterInterfaceImpl(kPluginGraphicsInterfaceId, &g_GraphicsInterface);
}

void CleanupPluginInterfaces()
{
    if (g_Interfaces != nullptr)
        VEXEL_DELETE(g_Interfaces, kMemPermanent);
    g_Interfaces = nullptr;
    g_Renderer = kGfxRendererNone;
    ClearNativePlugins();
}

void AddNativePlugin(const NativePluginEntry& plugin)
{
    if (g_Plugins == nullptr)
        g_Plugins = VEXEL_NEW(dynamic_array<NativePluginEntry>, kMemPermanent, kMemPermanent);
    g_Plugins->push_back(plugin);
}

void ClearNativePlugins()
{
    if (g_Plugins != nullptr)
        VEXEL_DELETE(g_Plugins, kMemPermanent);
    g_Plugins = nullptr;
}

int32_t GetNativePluginCount()
{
    return g_Plugins != nullptr ? int32_t(g_Plugins->size()) : 0;
}

int32_t GetPluginAudioEffectDefinitions(int32_t pluginIndex, void** definitions)
{
    if (definitions != nullptr)
        *definitions = nullptr;
    if (g_Plugins == nullptr || pluginIndex < 0 || size_t(pluginIndex) >= g_Plugins->size())
        return 0;
    const NativePluginEntry& plugin = (*g_Plugins)[size_t(pluginIndex)];
    if (plugin.audioEffectDefinitions == nullptr || definitions == nullptr)
        return 0;
    const int32_t count = plugin.audioEffectDefinitions(definitions);
    return count > 0 ? count : 0;
}

void SendGfxDeviceEvent(void* pointer, int32_t renderer, int32_t eventType)
{
    if (eventType == kGfxDeviceEventInitialize)
        g_Renderer = renderer;
    g_DeviceEventCallbacks.Invoke(eventType);
    if (g_Plugins != nullptr)
        for (const NativePluginEntry& plugin : *g_Plugins)
            if (plugin.deviceEvent != nullptr)
                plugin.deviceEvent(pointer, renderer, eventType);
}

void InvokeNativePluginRenderEvents(GfxDevice& device, int32_t eventId)
{
    if (g_Plugins == nullptr)
        return;
    for (const NativePluginEntry& plugin : *g_Plugins)
    {
        if (plugin.renderEvent == nullptr)
            continue;
        device.BeforePluginRender();
        plugin.renderEvent(eventId);
        device.AfterPluginRender();
    }
}
