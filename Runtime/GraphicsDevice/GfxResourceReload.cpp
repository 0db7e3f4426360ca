#include "Runtime/GraphicsDevice/GfxResourceReload.h"
#include "Runtime/Foundation/Logging/LogAssert.h"

namespace
{
GfxResourceReloadHooks s_Hooks;  // main thread
}

void SetGfxResourceReloadHooks(const GfxResourceReloadHooks& hooks) { s_Hooks = hooks; }

const GfxResourceReloadHooks& GetGfxResourceReloadHooks() { return s_Hooks; }

void ReloadGfxResources(uint32_t flags)
{
    if ((flags & kGfxReloadTextures) && s_Hooks.reloadTextures != nullptr)
        s_Hooks.reloadTextures();
    if ((flags & kGfxReloadReleaseRenderTextures) && s_Hooks.releaseRenderTextures != nullptr)
        s_Hooks.releaseRenderTextures();
    if (flags & kGfxReloadShaders)
        ErrorString("Cannot reload shaders on this platform");
}
