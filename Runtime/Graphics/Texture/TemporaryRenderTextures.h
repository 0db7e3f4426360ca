// The texture library's way to the temporary render-texture pool, which sits above it
// (Runtime/Camera/Effects/TempRenderTexturePool): the pool installs these functions when the
// engine starts, and the script calls of RenderTexture lend and take back through them.
#pragma once
#include <cstdint>

class RenderTexture;

enum TemporaryRenderTextureFlags : uint32_t
{
    kTempBufferCube = 1 << 0,
    // Surfaces are not created now; a reused texture's contents are discarded.
    kTempBufferScriptOwned = 1 << 1,
    // Stored in the texture, which adds its option when it creates its depth surface.
    kTempBufferDepthSurfaceOption = 1 << 2
};

struct TemporaryRenderTextureFunctions
{
    // depthFormat: 0 none, 1 16-bit, 2 24-bit; the pool documents the other parameters.
    RenderTexture* (*get)(int32_t width, int32_t height, int32_t depthFormat, int32_t format, uint32_t flags, int32_t readWrite,
                          int32_t antiAliasing);
    void (*release)(RenderTexture* texture);
};

// Null uninstalls; the table must outlive its use.
void SetTemporaryRenderTextureFunctions(const TemporaryRenderTextureFunctions* functions);
// Null while no pool is installed.
RenderTexture* GetTemporaryRenderTexture(int32_t width, int32_t height, int32_t depthFormat, int32_t format, uint32_t flags,
                                         int32_t readWrite, int32_t antiAliasing);
void ReleaseTemporaryRenderTexture(RenderTexture* texture);
