#include "Runtime/GraphicsDevice/NativePluginEvents.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/PluginInterfaces.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"

void NotifyGfxDeviceEvent(void* userArgument, int32_t renderer, int32_t eventType)
{
    GetEngineEventCallbacks().gfxDeviceEvent.Invoke(eventType, renderer);
    // Records the renderer, tells the graphics interface's subscribers and the plugins.
    SendGfxDeviceEvent(userArgument, renderer, eventType);
}

void IssuePluginRenderEvent(int32_t eventId)
{
    if (!IsGfxDeviceCreated())
        return;
    InvokeNativePluginRenderEvents(*GetRealGfxDevice(), eventId);
}
