// A display's render target backed by a CoreVideo pixel buffer: the surface record's texture cache,
// its pixel buffer and its cache texture of the target size, made and let go together by the
// target steps of either rendering API. Main thread only.
#pragma once

struct VexelDisplaySurfaceBase;

// With `useTextureCache` set: the texture cache, then a pixel buffer and a texture of the target
// size through it. A failure leaves the object that failed (and those after it) null, after the
// texture cache's message; the caller then makes a target of its own.
void CreateCachedDisplayTarget(VexelDisplaySurfaceBase* surface);
// Releases the cache texture, the pixel buffer and the cache, in that order, and clears them.
void ReleaseCachedDisplayTarget(VexelDisplaySurfaceBase* surface);
