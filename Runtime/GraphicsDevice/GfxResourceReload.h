// The device's resource reload, run when its graphics context was recreated: render textures
// released (created again on use), textures unloaded and uploaded again, and shaders, which cannot
// be reloaded on this platform. The texture layer above fills the hooks for its parts.
#pragma once
#include <cstdint>

enum GfxReloadFlags : uint32_t
{
    kGfxReloadReleaseRenderTextures = 1,
    kGfxReloadShaders = 2,
    kGfxReloadTextures = 4,
    kGfxReloadAll = 7
};

struct GfxResourceReloadHooks
{
    // Makes the back buffer the active target and releases every render texture.
    void (*releaseRenderTextures)() = nullptr;
    // Unloads every texture's device copy and uploads it again.
    void (*reloadTextures)() = nullptr;
};
void SetGfxResourceReloadHooks(const GfxResourceReloadHooks& hooks);
const GfxResourceReloadHooks& GetGfxResourceReloadHooks();

// Runs the parts the flags name; a part whose hook is not installed is skipped.
void ReloadGfxResources(uint32_t flags);
