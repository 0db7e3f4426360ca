#include "Classes/Vexel/DisplayTargetCache.h"
#include "Classes/Vexel/CVTextureCache.h"
#include "Classes/Vexel/DisplaySurface.h"

void CreateCachedDisplayTarget(VexelDisplaySurfaceBase* surface)
{
    if (!surface->useTextureCache)
        return;
    surface->textureCache = CreateCVTextureCache();
    if (surface->textureCache == nullptr)
        return;
    CVPixelBuffer* buffer = nullptr;
    CVObject* texture =
        CreateCachedRenderTarget(static_cast<CVObject*>(surface->textureCache), surface->targetWidth, surface->targetHeight, &buffer);
    surface->cachePixelBuffer = buffer;
    surface->cacheTexture = texture;
}

void ReleaseCachedDisplayTarget(VexelDisplaySurfaceBase* surface)
{
    CFRelease(static_cast<CVObject*>(surface->cacheTexture));
    CFRelease(static_cast<CVObject*>(surface->cachePixelBuffer));
    CFRelease(static_cast<CVObject*>(surface->textureCache));
    surface->cacheTexture = surface->cachePixelBuffer = surface->textureCache = nullptr;
}
