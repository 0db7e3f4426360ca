// CoreVideo pixel buffers as textures of the selected rendering API without a copy: one set of
// calls over the OpenGL ES and Metal texture caches, choosing by VexelSelectedRenderingAPI. Every
// cache texture is 32-bit BGRA (an RGBA texture fed from BGRA under OpenGL ES, BGRA8Unorm under
// Metal). Objects returned are owned by the caller and released with CFRelease. Main thread only.
#pragma once
#include <cstdint>
#include "Platform/CoreVideo/CoreVideo.h"

// The cache of the selected API (over the main display's context or the Metal device), or null
// after printing "Error at CVOpenGLESTextureCacheCreate: %d" (under Metal too).
CVObject* CreateCVTextureCache();
void FlushCVTextureCache(CVObject* cache);
// A cache texture of the pixel buffer, or null after printing
// "Error at CVOpenGLESTextureCacheCreateTextureFromImage: %d".
CVObject* CreateTextureFromCVTextureCache(CVObject* cache, CVPixelBuffer* buffer, size_t width, size_t height);
// The GL texture name (fatal under Metal) and the Metal texture (fatal under OpenGL ES).
uint32_t GetGLTextureFromCVTextureCache(CVObject* texture);
void* GetMetalTextureFromCVTextureCache(CVObject* texture);
// The native texture of the selected API as one pointer-sized value (a GL name widened).
uintptr_t GetTextureFromCVTextureCache(CVObject* texture);
// An IOSurface-backed BGRA pixel buffer compatible with the selected API; null on failure.
CVPixelBuffer* CreatePixelBufferForTextureCache(size_t width, size_t height);
// A pixel buffer of that size (stored in `pixelBuffer`) wrapped as a cache texture.
CVObject* CreateCachedRenderTarget(CVObject* cache, size_t width, size_t height, CVPixelBuffer** pixelBuffer);
