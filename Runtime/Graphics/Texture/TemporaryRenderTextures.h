// Lending and taking back the temporary render textures of the process's pool
// (Runtime/Objects/Misc/TempRenderTexturePool): a free texture of the same description is reused,
// otherwise a new one is made. The pool's per-frame collection destroys free textures nobody took
// back for more than 15 frames.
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

// depthFormat: 0 none, 1 16-bit, 2 24-bit. format 7 and 9 are the device's default and default
// HDR formats; readWrite 1 is linear. A width or height below 1 takes the current camera's size
// divided by the negated value (-2: half). Null without a pool, for an invalid anti-aliasing value
// or cube size, or without a camera to size from.
RenderTexture* GetTemporaryRenderTexture(int32_t width, int32_t height, int32_t depthFormat, int32_t format, uint32_t flags,
                                         int32_t readWrite, int32_t antiAliasing);
// Gives a lent texture back (null is ignored); a texture the pool did not lend is reported.
void ReleaseTemporaryRenderTexture(RenderTexture* texture);
