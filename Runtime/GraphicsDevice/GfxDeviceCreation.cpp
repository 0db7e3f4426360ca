#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include <atomic>
#include <thread>
#include "Runtime/Foundation/CommandLine/CommandLine.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/TextureIdMap.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"

namespace
{
GfxDevice* g_CurrentDevice = nullptr;
// The real device and the render thread are written by the render thread when it starts and
// takes the device over, and read by the thread that drives the client.
std::atomic<GfxDevice*> g_RealDevice{nullptr};
std::atomic<std::thread::id> g_RenderThread{};
TextureIdMap* g_TextureIdMap = nullptr;
GfxDeviceFactory g_Factory = nullptr;
GfxRenderingAPIQuery g_RenderingAPIQuery = nullptr;
GfxRenderingAPIQuery g_ProcessorCountQuery = nullptr;
int32_t g_LastCreationFlags = 0;
GfxDeviceCreationHooks g_CreationHooks;

bool IsThreadedRequest()
{
    int32_t processors = g_ProcessorCountQuery ? g_ProcessorCountQuery() : int32_t(std::thread::hardware_concurrency());
    return processors > 1 && IsInteractiveMode();
}
}

void SetGfxDeviceFactory(GfxDeviceFactory factory) { g_Factory = factory; }
GfxDeviceFactory GetGfxDeviceFactory() { return g_Factory; }
void SetGfxRenderingAPIQuery(GfxRenderingAPIQuery query) { g_RenderingAPIQuery = query; }
void SetGfxProcessorCountQuery(GfxRenderingAPIQuery query) { g_ProcessorCountQuery = query; }
TextureIdMap* GetTextureIdMap() { return g_TextureIdMap; }
int32_t GetLastGfxCreationFlags() { return g_LastCreationFlags; }

int32_t RendererFromRenderingAPI(int32_t api)
{
    switch (api)
    {
        case 2: return kGfxRendererOpenGLES20;
        case 3: return kGfxRendererOpenGLES3x;
        case 4: return kGfxRendererMetal;
        default: return kGfxRendererNone;
    }
}

GfxDevice* CreateRealGfxDevice(int32_t renderer, int32_t)
{
    switch (renderer)
    {
        case kGfxRendererOpenGLES20:
        case kGfxRendererOpenGLES3x:
        case kGfxRendererOpenGLCore:
        case kGfxRendererMetal:
            return g_Factory != nullptr ? g_Factory(renderer) : nullptr;
        default:
            return nullptr;
    }
}

GfxDevice* CreateThreadedOrDirectGfxDevice(int32_t renderer, int32_t flags)
{
    g_LastCreationFlags = flags;
    if ((flags & kGfxCreateDirect) != 0)
        return CreateRealGfxDevice(renderer, flags & kGfxCreatePassThrough);
    return CreateGfxDeviceClient(renderer, flags);
}

GfxDevice* CreateGfxDevice(int32_t flags)
{
    GetEngineEventCallbacks().beforeGfxDeviceCreation.Invoke();
    const bool threaded = IsThreadedRequest();
    const int32_t renderer = RendererFromRenderingAPI(g_RenderingAPIQuery ? g_RenderingAPIQuery() : 0);
    flags |= kGfxCreateDirect;
    if (threaded)
        flags |= kGfxCreateThreaded;
    GfxDevice* device = CreateThreadedOrDirectGfxDevice(renderer, flags);
    if (device == nullptr)
        return nullptr;
    if ((flags & kGfxCreateDontInstall) == 0)
        SetGfxDevice(device);
    // The active colour space is computed from the capabilities whenever it is asked for
    // (PlayerSettings::GetEffectiveColorSpace), so it follows the new device without a step here.
    if (g_CreationHooks.finishCapabilities != nullptr)
        g_CreationHooks.finishCapabilities(*device);
    if (g_TextureIdMap == nullptr)
        g_TextureIdMap = VEXEL_NEW(TextureIdMap, kMemRenderer);
    if (g_CreationHooks.createRenderTextureMap != nullptr)
        g_CreationHooks.createRenderTextureMap();
    if (g_CreationHooks.activateBackBuffer != nullptr)
        g_CreationHooks.activateBackBuffer();
    return device;
}

void SetGfxDeviceCreationHooks(const GfxDeviceCreationHooks& hooks) { g_CreationHooks = hooks; }
const GfxDeviceCreationHooks& GetGfxDeviceCreationHooks() { return g_CreationHooks; }

GfxDevice* GetGfxDevice() { return g_CurrentDevice; }
GfxDevice* GetGfxDeviceRaw() { return g_CurrentDevice; }
bool IsGfxDeviceCreated() { return g_CurrentDevice != nullptr; }
void SetGfxDevice(GfxDevice* device) { g_CurrentDevice = device; }
GfxDevice* GetRealGfxDevice()
{
    GfxDevice* real = g_RealDevice.load(std::memory_order_acquire);
    return real != nullptr ? real : g_CurrentDevice;
}
GfxDevice* GetRealGfxDeviceForResources() { return GetRealGfxDevice(); }

void SetRealGfxDevice(GfxDevice* device)
{
    SetRenderThread();
    g_RealDevice.store(device, std::memory_order_release);
}

void SetRenderThread() { g_RenderThread.store(std::this_thread::get_id(), std::memory_order_release); }

bool IsRenderThread()
{
    return g_RealDevice.load(std::memory_order_acquire) == nullptr ||
           std::this_thread::get_id() == g_RenderThread.load(std::memory_order_acquire);
}

void DestroyRealGfxDevice()
{
    GfxDevice* real = g_RealDevice.load(std::memory_order_acquire);
    if (real == nullptr)
        return;
    VEXEL_DELETE(real, kMemGfxDevice);
    g_RealDevice.store(nullptr, std::memory_order_release);
}

void DestroyGfxDeviceForTests()
{
    if (g_CurrentDevice != nullptr)
        VEXEL_DELETE(g_CurrentDevice, kMemGfxDevice);
    g_CurrentDevice = nullptr;
}
