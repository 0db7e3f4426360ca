// Creation of the one graphics device of the process and the records of which device is
// current, which back-end device stands behind a threaded client and which thread renders.
#pragma once
#include <cstdint>

class GfxDevice;

enum GfxCreateFlags : int32_t
{
    kGfxCreateThreaded = 0x1,
    kGfxCreatePassThrough = 0x2,
    kGfxCreateDirect = 0x4,
    kGfxCreateNoWorker = 0x8,
    kGfxCreateNoRenderThread = 0x10,
    kGfxCreateDontInstall = 0x20
};

// The seam through which the back-end devices are made: the platform back ends register their
// factory; tests and the player may install the null or recording device instead.
typedef GfxDevice* (*GfxDeviceFactory)(int32_t renderer);
void SetGfxDeviceFactory(GfxDeviceFactory factory);
GfxDeviceFactory GetGfxDeviceFactory();

// The shell's answers that device creation depends on.
typedef int32_t (*GfxRenderingAPIQuery)();
void SetGfxRenderingAPIQuery(GfxRenderingAPIQuery query);
void SetGfxProcessorCountQuery(GfxRenderingAPIQuery query);

// Shell rendering API (2, 3, 4) to renderer number (8, 11, 16); anything else gives 4.
int32_t RendererFromRenderingAPI(int32_t api);

// The steps of CreateGfxDevice that belong to later layers, filled by those layers: the
// capabilities' finishing step for the created device, the texture module's render-texture map,
// and making the back buffer the active render texture (until then a new device keeps its own
// default target, which follows the display's surfaces).
struct GfxDeviceCreationHooks
{
    void (*finishCapabilities)(GfxDevice& device) = nullptr;
    void (*createRenderTextureMap)() = nullptr;
    void (*activateBackBuffer)() = nullptr;
};
void SetGfxDeviceCreationHooks(const GfxDeviceCreationHooks& hooks);
const GfxDeviceCreationHooks& GetGfxDeviceCreationHooks();

GfxDevice* CreateGfxDevice(int32_t flags);
GfxDevice* CreateRealGfxDevice(int32_t renderer, int32_t passThroughFlag);
// The flags of the last CreateThreadedOrDirectGfxDevice call (for diagnostics and tests).
int32_t GetLastGfxCreationFlags();
GfxDevice* CreateThreadedOrDirectGfxDevice(int32_t renderer, int32_t flags);

GfxDevice* GetGfxDevice();
GfxDevice* GetGfxDeviceRaw();
bool IsGfxDeviceCreated();
void SetGfxDevice(GfxDevice* device);
GfxDevice* GetRealGfxDevice();
GfxDevice* GetRealGfxDeviceForResources();
void SetRealGfxDevice(GfxDevice* device);
void SetRenderThread();
bool IsRenderThread();
void DestroyRealGfxDevice();

// Destroys the current device and forgets it. The process never does this; tests that create
// devices through CreateGfxDevice use it to start again.
void DestroyGfxDeviceForTests();
