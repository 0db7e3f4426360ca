// The C interface registry of native plugins, with the graphics interface the device publishes
// there and the device events it sends to plugins.
#pragma once
#include <cstdint>

struct PluginInterfaceId
{
    uint64_t high;
    uint64_t low;
};

struct PluginInterfaces
{
    void* (*GetInterface)(PluginInterfaceId id);
    void (*RegisterInterface)(PluginInterfaceId id, void* pointer);
};

typedef void (*PluginDeviceEventCallback)(int32_t eventType);

struct PluginGraphicsInterface
{
    int32_t (*GetRenderer)();
    void (*RegisterDeviceEventCallback)(PluginDeviceEventCallback callback);
    void (*UnregisterDeviceEventCallback)(PluginDeviceEventCallback callback);
};

inline constexpr PluginInterfaceId kPluginGraphicsInterfaceId = {0x7CBA0A9CA4DDB544ull, 0x8C5AD4926EB17B11ull};

enum GfxDeviceEventType : int32_t { kGfxDeviceEventInitialize = 0, kGfxDeviceEventShutdown = 1 };

PluginInterfaces* GetPluginInterfaces();

// A loaded native plugin's optional entry points.
struct NativePluginEntry
{
    void (*renderEvent)(int32_t eventId);
    void (*deviceEvent)(void* pointer, int32_t renderer, int32_t eventType);
    // Points definitions at the plugin's array of audio effect definitions; returns their count.
    int32_t (*audioEffectDefinitions)(void** definitions);
};
// Plugins are loaded by the player; it hands their entry points here in load order.
void AddNativePlugin(const NativePluginEntry& plugin);
void ClearNativePlugins();
int32_t GetNativePluginCount();
// The plugin's audio effect definitions; 0 (and definitions null) when the index is out of range
// or the plugin supplies none.
int32_t GetPluginAudioEffectDefinitions(int32_t pluginIndex, void** definitions);

void SendGfxDeviceEvent(void* pointer, int32_t renderer, int32_t eventType);

class GfxDevice;
// Runs every plugin render event between the device's before and after plugin-render calls.
void InvokeNativePluginRenderEvents(GfxDevice& device, int32_t eventId);

// Brings the registry up and publishes the graphics interface; a second call does nothing.
void InitPluginInterfaces();
// Frees the registry and forgets the recorded renderer and the plugins: the next start-up finds
// the state of a process that never had a device. Device-event callbacks stay with their owners.
void CleanupPluginInterfaces();
